/*
 * Implements a modal dialog that edits a brush's pattern style and colour as plain values, through
 * a style combo box and a named colour box with OK and Cancel. EditChartBrush loads both boxes
 * while filling_ is set, so that loading them is not counted as a change. It then runs the dialog
 * and writes back only when OK was pressed after a box changed. The free EditChartBrush wraps this
 * with a caption.
 */
#include "dialogs/chart/chart_brush_form.h"

#include "designer/modal_runner.h"
#include "dialogs/chart/chart_dialog_parts.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

const QStringList& BrushStyleNames() {
    // A style's stored value is its index here: Solid is 0, Clear is 1, DiagCross is 7.
    static const QStringList names = {QStringLiteral("Solid"),     QStringLiteral("Clear"),
                                      QStringLiteral("Horizontal"), QStringLiteral("Vertical"),
                                      QStringLiteral("FDiagonal"),  QStringLiteral("BDiagonal"),
                                      QStringLiteral("Cross"),      QStringLiteral("DiagCross")};
    return names;
}

TChartBrushForm::TChartBrushForm(QWidget* parent) : QDialog(parent) {
    auto* form = new QFormLayout;
    StyleBox = new QComboBox(this);
    StyleBox->setObjectName(QStringLiteral("Pattern Style:"));
    StyleBox->addItems(BrushStyleNames());
    ColorBox = new TNamedColorBox(this);
    ColorBox->setObjectName(QStringLiteral("Pattern Color:"));
    form->addRow(QStringLiteral("Pattern Style:"), StyleBox);
    form->addRow(QStringLiteral("Pattern Color:"), ColorBox);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Ok = true;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Selections made while filling_ is set do not count; only later index changes mark the dialog
    // as changed.
    const auto changed = [this] {
        if (!filling_) Changed = true;
    };
    connect(StyleBox, &QComboBox::currentIndexChanged, this, changed);
    connect(ColorBox, &QComboBox::currentIndexChanged, this, changed);
}

bool TChartBrushForm::EditChartBrush(uint8_t& style, TColor& color) {
    filling_ = true;
    // a style outside the list shows no selection
    StyleBox->setCurrentIndex(style < StyleBox->count() ? style : -1);
    ColorBox->SetSelected(color);
    filling_ = false;
    Ok = false;
    Changed = false;
    RunModal(*this);
    // Changing a box and changing it back still counts as changed, so OK then writes the same
    // values and returns true.
    if (!(Ok && Changed)) return false;
    // When no style is selected the caller's style is kept, but the colour is always written on
    // true.
    if (StyleBox->currentIndex() >= 0) style = static_cast<uint8_t>(StyleBox->currentIndex());
    color = ColorBox->Selected();
    return true;
}

bool EditChartBrush(uint8_t& style, TColor& color, const QString& caption) {
    TChartBrushForm form;
    form.setWindowTitle(caption);
    return form.EditChartBrush(style, color);
}
