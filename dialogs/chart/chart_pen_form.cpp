/*
 * A modal pen dialog edits a colour, a style index and a width passed by reference. EditChartPen
 * fills the three controls while filling_ is set, so the change handlers connected in the
 * constructor leave Changed false; only later user edits set it. After the modal run the values
 * are written back only when the OK button set Ok and something changed. Cancel, closing the
 * window or an untouched OK therefore leave the caller's values alone and return false. The free
 * EditChartPen runs a form on the stack under the given caption.
 */
#include "dialogs/chart/chart_pen_form.h"

#include "designer/modal_runner.h"
#include "dialogs/chart/chart_dialog_parts.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

// Entry i stands for style ordinal i, because EditChartPen selects index style and writes the
// selected index back as the style, so this order is the mapping.
const QStringList& PenStyleNames() {
    static const QStringList names = {QStringLiteral("Solid"),   QStringLiteral("Dash"),
                                      QStringLiteral("Dot"),     QStringLiteral("DashDot"),
                                      QStringLiteral("DashDotDot"), QStringLiteral("Clear"),
                                      QStringLiteral("InsideFrame")};
    return names;
}

TChartPenForm::TChartPenForm(QWidget* parent) : QDialog(parent) {
    auto* form = new QFormLayout;
    ColorBox = new TNamedColorBox(this);
    ColorBox->setObjectName(QStringLiteral("Color:"));
    StyleBox = new QComboBox(this);
    StyleBox->setObjectName(QStringLiteral("Style:"));
    StyleBox->addItems(PenStyleNames());
    WidthSpin = new QSpinBox(this);
    WidthSpin->setObjectName(QStringLiteral("Width:"));
    // QSpinBox clamps setValue to this range, so a stored width of 0 or above 9999 shows as 1 or
    // 9999; EditChartPen compares against the shown value for that reason.
    WidthSpin->setRange(1, 9999);
    form->addRow(QStringLiteral("Color:"), ColorBox);
    form->addRow(QStringLiteral("Style:"), StyleBox);
    form->addRow(QStringLiteral("Width:"), WidthSpin);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Cancel"));
    // Ok is set only here, so Cancel, Escape or closing the window all leave it false.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Ok = true;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(ColorBox, &QComboBox::currentIndexChanged, this, [this] { controlChanged(); });
    connect(StyleBox, &QComboBox::currentIndexChanged, this, [this] { controlChanged(); });
    connect(WidthSpin, &QSpinBox::valueChanged, this, [this] { controlChanged(); });
}

void TChartPenForm::controlChanged() {
    if (!filling_) Changed = true;
}

bool TChartPenForm::EditChartPen(TColor& color, uint8_t& style, int32_t& width) {
    filling_ = true;
    ColorBox->SetSelected(color);
    // a style outside the list shows no selection
    StyleBox->setCurrentIndex(style < StyleBox->count() ? style : -1);
    WidthSpin->setValue(width);
    // Read back after clamping: a stored width 0 shows as 1, and if the user leaves it at 1 the
    // later comparison keeps the stored 0.
    const int shownWidth = WidthSpin->value();
    filling_ = false;
    Ok = false;
    // Reset after filling so a second run on the same form starts without the previous run's
    // change.
    Changed = false;
    RunModal(*this);
    if (!(Ok && Changed)) return false;
    color = ColorBox->Selected();
    if (StyleBox->currentIndex() >= 0) style = static_cast<uint8_t>(StyleBox->currentIndex());
    // a width the spin box cannot show stays unless the user set another
    if (WidthSpin->value() != shownWidth) width = WidthSpin->value();
    return true;
}

bool EditChartPen(TColor& color, uint8_t& style, int32_t& width, const QString& caption) {
    TChartPenForm form;
    form.setWindowTitle(caption);
    return form.EditChartPen(color, style, width);
}
