#include "web/kept_form.h"

void TKeptForm::Add(std::string_view bytes) {
    while (!bytes.empty()) {
        const size_t end = bytes.find('&');
        const std::string_view part = bytes.substr(0, end);
        if (!skipping_) {
            // the field, the separator before it and what is kept already
            if (kept_.size() + (kept_.empty() ? 0 : 1) + field_.size() + part.size() <= budget_) {
                field_ += part;
            } else {
                skipping_ = true;
                field_.clear();
                field_.shrink_to_fit();
            }
        }
        if (end == std::string_view::npos) return;
        EndField();
        bytes.remove_prefix(end + 1);
    }
}

const std::string& TKeptForm::Fields() {
    EndField();
    return kept_;
}

void TKeptForm::EndField() {
    if (!skipping_ && !field_.empty()) {
        if (!kept_.empty()) kept_ += '&';
        kept_ += field_;
    }
    field_.clear();
    skipping_ = false;
}
