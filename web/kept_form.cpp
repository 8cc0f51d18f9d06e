/*
 * Splits a URL-encoded body on '&' as it arrives in pieces, growing field_ across Add calls until
 * its '&' comes. EndField then files the field in kept_ while the '&'-joined kept fields fit
 * budget_, else in waiting_ under a second budget of the same size, else drops it; order_ numbers
 * every field begun. Fields ends the last field once, may swap the kept fields for more, smaller
 * ones, and joins them in arrival order.
 */
#include "web/kept_form.h"

#include <algorithm>

void TKeptForm::Add(std::string_view bytes) {
    while (!bytes.empty()) {
        const size_t end = bytes.find('&');
        const std::string_view part = bytes.substr(0, end);
        if (!skipping_ && !part.empty()) {
            const size_t size = field_.size() + part.size();
            // Joined adds one '&' per field after the first: with budget_ 10 and two kept fields
            // of 3 bytes, a 2-byte part gives Joined(8, 3) = 10 and still fits.
            const bool fitsKept = Joined(keptBytes_ + size, kept_.size() + 1) <= budget_;
            const bool fitsWaiting = Joined(waitingBytes_ + size, waiting_.size() + 1) <= budget_;
            if (fitsKept || fitsWaiting) {
                field_ += part;
            } else {
                // Later parts of this field are ignored until its '&'.
                skipping_ = true;
                field_.clear();
                field_.shrink_to_fit();
            }
        }
        // No '&' in this piece: the field goes on in the next Add.
        if (end == std::string_view::npos) return;
        EndField();
        bytes.remove_prefix(end + 1);
    }
}

void TKeptForm::EndField() {
    // An empty field, as between "a&&b", is not kept but still uses an order number.
    if (!skipping_ && !field_.empty()) {
        const size_t size = field_.size();
        if (Joined(keptBytes_ + size, kept_.size() + 1) <= budget_) {
            kept_.push_back({order_, std::move(field_)});
            keptBytes_ += size;
        } else if (Joined(waitingBytes_ + size, waiting_.size() + 1) <= budget_) {
            waiting_.push_back({order_, std::move(field_)});
            waitingBytes_ += size;
        }
    }
    ++order_;
    field_ = std::string();
    skipping_ = false;
}

const std::string& TKeptForm::Fields() {
    // A second call returns the same text; EndField ends a last field that had no trailing '&'.
    if (ended_) return fields_;
    ended_ = true;
    EndField();
    std::vector<TField> all = std::move(kept_);
    if (!waiting_.empty()) {
        // the most fields that fit: the smallest ones, the earlier among equals
        std::vector<const TField*> bySize;
        for (const auto* list : {&all, &waiting_})
            for (const TField& f : *list) bySize.push_back(&f);
        std::stable_sort(bySize.begin(), bySize.end(), [](const TField* a, const TField* b) {
            return a->Text.size() != b->Text.size() ? a->Text.size() < b->Text.size() : a->Order < b->Order;
        });
        size_t bytes = 0, most = 0;
        // Taking the smallest first gives the most fields. With budget 6, kept "aaaaa" and waiting
        // "bb", "cc": Joined(2,1)=2, Joined(4,2)=5, then Joined(9,3)=11 stops at most 2, more than
        // the one kept, so "bb&cc" results.
        while (most < bySize.size() && Joined(bytes + bySize[most]->Text.size(), most + 1) <= budget_)
            bytes += bySize[most++]->Text.size();
        // only more fields than came in order take the place of larger ones
        if (most > all.size()) {
            std::vector<TField> chosen;
            for (size_t i = 0; i < most; ++i) chosen.push_back(std::move(*const_cast<TField*>(bySize[i])));
            all = std::move(chosen);
        }
    }
    std::sort(all.begin(), all.end(), [](const TField& a, const TField& b) { return a.Order < b.Order; });
    for (const TField& f : all) {
        if (!fields_.empty()) fields_ += '&';
        fields_ += f.Text;
    }
    kept_.clear();
    waiting_.clear();
    return fields_;
}
