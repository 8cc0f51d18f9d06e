/*
 * Edits a report frame's colour, width and drawn sides in a modal dialog, reporting a result only
 * when OK was pressed and some value differs. The colour is held in the Color field rather than
 * only in the combo box, so a colour picked through the custom entry is kept. showColor pushes
 * Color into the box with its signals blocked. The pen style list is built but hidden, so the
 * given style passes through unchanged. The free overloads adapt separate variables, or a
 * TReportFrame record, to TReportFrameValues and copy back only on a true result.
 */
#include "dialogs/report_frame_form.h"

#include "designer/modal_runner.h"
#include "designer/pickers/dialog_buttons.h"
#include "editors/editor_service.h"
#include "controls/named_color_box.h"
#include "model/kinds/report.h"
#include "model/records.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

TReportFrameForm::TReportFrameForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Frame"));
    setObjectName(QStringLiteral("ReportFrameForm"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    ColorBox = new TNamedColorBox(this);
    ColorBox->setObjectName(QStringLiteral("ColorBox"));
    ColorBox->setMinimumWidth(160);
    form->addRow(QStringLiteral("Color:"), ColorBox);
    StyleLabel = new QLabel(QStringLiteral("Style:"), this);
    StyleList = new QComboBox(this);
    StyleList->addItems({QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot"), QStringLiteral("DashDot"),
                         QStringLiteral("DashDotDot"), QStringLiteral("Clear"), QStringLiteral("InsideFrame")});
    form->addRow(StyleLabel, StyleList);
    StyleLabel->hide();
    StyleList->hide();
    WidthEdit = new QSpinBox(this);
    WidthEdit->setRange(1, 9999);
    form->addRow(QStringLiteral("Width:"), WidthEdit);
    layout->addLayout(form);
    DrawLeft = new QCheckBox(QStringLiteral("Draw Left"), this);
    DrawRight = new QCheckBox(QStringLiteral("Draw Right"), this);
    DrawTop = new QCheckBox(QStringLiteral("Draw Top"), this);
    DrawBottom = new QCheckBox(QStringLiteral("Draw Bottom"), this);
    for (QCheckBox* box : {DrawLeft, DrawRight, DrawTop, DrawBottom}) layout->addWidget(box);
    const TOkCancel buttons = AddOkCancel(*this, *layout, Ok);
    OkButton = buttons.Ok;
    CancelButton = buttons.Cancel;
    // Index 0 opens the colour picker, starting from the current colour; cancelling the picker
    // keeps Color. Any other index takes the box's selection. In both cases showColor re-selects
    // Color, so the box matches the stored value.
    connect(ColorBox, &QComboBox::activated, this, [this](int index) {
        TColor color = Color;
        // the custom entry: any colour, through the colour picker
        if (index == 0 && Editors().SelectColor(color)) Color = color;
        else if (index != 0) Color = ColorBox->Selected();
        showColor();
    });
}

void TReportFrameForm::showColor() {
    // Blocks the box's signals while its selection is set from code.
    const QSignalBlocker quiet(ColorBox);
    ColorBox->SetSelected(Color);
}

bool TReportFrameForm::EditReportFrame(TReportFrameValues& frame) {
    Color = frame.Color;
    showColor();
    // PenStyle is used directly as the list position; the list stays hidden.
    StyleList->setCurrentIndex(frame.PenStyle);
    WidthEdit->setValue(frame.Width);
    // a stored width outside the box's range is kept unless the box is changed
    const int shownWidth = WidthEdit->value();
    DrawLeft->setChecked(frame.DrawLeft);
    DrawRight->setChecked(frame.DrawRight);
    DrawTop->setChecked(frame.DrawTop);
    DrawBottom->setChecked(frame.DrawBottom);
    Ok = false;
    RunModal(*this);
    if (!Ok) return false;
    TReportFrameValues edited = frame;  // the style list is hidden: the given style stays
    // The colour is read from the box, which showColor keeps in step with Color.
    edited.Color = ColorBox->Selected();
    // Example: a stored width of 0 is shown as 1, the box's minimum. If the box still reads 1 at
    // OK, the stored 0 is kept.
    if (WidthEdit->value() != shownWidth) edited.Width = WidthEdit->value();
    edited.DrawLeft = DrawLeft->isChecked();
    edited.DrawRight = DrawRight->isChecked();
    edited.DrawTop = DrawTop->isChecked();
    edited.DrawBottom = DrawBottom->isChecked();
    // The defaulted member-wise == decides whether anything changed; with no change, false is
    // returned and frame is left as it was.
    if (edited == frame) return false;
    frame = edited;
    return true;
}

bool EditReportFrame(TColor& color, int& penStyle, int& width, bool& drawLeft, bool& drawRight, bool& drawTop,
                     bool& drawBottom) {
    TReportFrameValues frame{color, penStyle, width, drawLeft, drawRight, drawTop, drawBottom};
    TReportFrameForm form;
    if (!form.EditReportFrame(frame)) return false;
    color = frame.Color;
    penStyle = frame.PenStyle;
    width = frame.Width;
    drawLeft = frame.DrawLeft;
    drawRight = frame.DrawRight;
    drawTop = frame.DrawTop;
    drawBottom = frame.DrawBottom;
    return true;
}

TReportFrameValues ReportFrameValues(const TReportFrame& frame) {
    return {frame.Color, frame.Style, frame.Width, frame.DrawLeft, frame.DrawRight, frame.DrawTop, frame.DrawBottom};
}

void SetReportFrame(TReportFrame& frame, const TReportFrameValues& values) {
    frame.Color = values.Color;
    // PenStyle is narrowed to the record's uint8_t style field.
    frame.Style = static_cast<uint8_t>(values.PenStyle);
    frame.Width = values.Width;
    frame.DrawLeft = values.DrawLeft;
    frame.DrawRight = values.DrawRight;
    frame.DrawTop = values.DrawTop;
    frame.DrawBottom = values.DrawBottom;
}

bool EditReportFrame(TReportFrame& frame) {
    TReportFrameValues values = ReportFrameValues(frame);
    TReportFrameForm form;
    if (!form.EditReportFrame(values)) return false;
    SetReportFrame(frame, values);
    return true;
}
