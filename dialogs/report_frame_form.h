#pragma once
// The "Frame" dialog: the frame of a report control or band, its colour,
// width and the sides drawn. The pen style is kept as given: its list is
// hidden.

#include "platform/colors.h"

struct TReportFrame;

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TZxColorBox;

// A report frame's values; PenStyle is the pen style's position in the list
// "Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear", "InsideFrame".
struct TReportFrameValues {
    TColor Color = clBlack;
    int PenStyle = 0;
    int Width = 1;
    bool DrawLeft = false;
    bool DrawRight = false;
    bool DrawTop = false;
    bool DrawBottom = false;
    bool operator==(const TReportFrameValues&) const = default;
};

class TReportFrameForm : public QDialog {
    Q_OBJECT
public:
    explicit TReportFrameForm(QWidget* parent = nullptr);
    // True when OK was pressed and any value differs; all are then replaced.
    bool EditReportFrame(TReportFrameValues& frame);

    // the named colours; its "Custom..." entry opens the colour picker
    TZxColorBox* ColorBox;
    QLabel* StyleLabel;
    QComboBox* StyleList;
    QSpinBox* WidthEdit;
    QCheckBox* DrawLeft;
    QCheckBox* DrawRight;
    QCheckBox* DrawTop;
    QCheckBox* DrawBottom;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    bool Ok = false;
    TColor Color = clBlack;

private:
    void showColor();
};

bool EditReportFrame(TColor& color, int& penStyle, int& width, bool& drawLeft, bool& drawRight, bool& drawTop,
                     bool& drawBottom);

// The dialog on a report, band or element frame record: the record is
// rewritten only when the dialog reports a change, so a cancelled or
// unchanged edit leaves its stored bytes as they were.
TReportFrameValues ReportFrameValues(const TReportFrame& frame);
void SetReportFrame(TReportFrame& frame, const TReportFrameValues& values);
bool EditReportFrame(TReportFrame& frame);
