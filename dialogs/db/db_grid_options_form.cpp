/*
 * Shows the low thirteen bits of a 16-bit grid options word as check boxes, one per bit in caption
 * order, and rebuilds the word from them. Options() starts from the word given to the constructor,
 * so the three highest bits pass through untouched. EditDBGridOptions writes the result back only
 * after OK.
 */
#include "dialogs/db/db_grid_options_form.h"

#include "designer/modal_runner.h"
#include "dialogs/db/button_bar.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
constexpr int kTitleBarRoom = 140;
} // namespace

TDBGridOptionsForm::TDBGridOptionsForm(uint16_t options, QWidget* parent) : QDialog(parent), options_(options) {
    setWindowTitle(QStringLiteral("DBGrid Options"));
    static const char* const kCaptions[13] = {
        "Editing",   "Always Show Editor", "Titles",   "Indicator",      "Column Resize",
        "Column Lines", "Row Lines",      "Tabs",     "Row Select",     "Always Show Selection",
        "Confirm Delete", "Cancel On Exit", "Multi Select"};
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 13; ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(kCaptions[i]), this);
        // Box i mirrors bit i; for example, box 2 ("Titles") is checked when the value-4 bit is
        // set.
        box->setChecked(options & (1u << i));
        Boxes[size_t(i)] = box;
        layout->addWidget(box);
    }
    TButtonBar(*this, *layout).OkCancel(*this, OKButton, CancelButton, [this] {
        Ok = true;
        accept();
    });
    // wide enough for the caption beside the title bar's icon and buttons
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + kTitleBarRoom);
}

uint16_t TDBGridOptionsForm::Options() const {
    uint16_t result = options_;
    for (int i = 0; i < 13; ++i) {
        const uint16_t bit = uint16_t(1u << i);
        // Each box sets or clears only its own bit. For example, 0x2005 with box 0 unchecked and
        // box 2 checked gives 0x2004, with bit 13 kept.
        result = Boxes[size_t(i)]->isChecked() ? uint16_t(result | bit) : uint16_t(result & ~bit);
    }
    return result;
}

bool EditDBGridOptions(uint16_t& options) {
    TDBGridOptionsForm form(options);
    RunModal(form);
    // Ok is set only by the OK button's handler, so closing or Cancel leaves options as they were.
    if (!form.Ok) return false;
    options = form.Options();
    return true;
}
