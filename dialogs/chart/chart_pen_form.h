#pragma once
// The pen dialog: colour, style and width of a pen, edited as values. It
// returns true only when OK was pressed after the user changed something.

#include "platform/colors.h"

#include <QtWidgets/QDialog>
#include <cstdint>

class QComboBox;
class QSpinBox;
class TNamedColorBox;

class TChartPenForm : public QDialog {
    Q_OBJECT
public:
    explicit TChartPenForm(QWidget* parent = nullptr);
    // Shows the values; on true writes back the colour, the style (when one
    // is selected) and the width.
    bool EditChartPen(TColor& color, uint8_t& style, int32_t& width);

    TNamedColorBox* ColorBox;
    QComboBox* StyleBox;
    QSpinBox* WidthSpin;

    bool Ok = false;
    bool Changed = false;

private:
    void controlChanged();
    bool filling_ = false;
};

// The pen styles as the list shows them: solid to inside frame, in order.
const QStringList& PenStyleNames();

bool EditChartPen(TColor& color, uint8_t& style, int32_t& width, const QString& caption);
