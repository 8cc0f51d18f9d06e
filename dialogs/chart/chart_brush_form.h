#pragma once
// The brush dialog: pattern style and colour of a brush, edited as values.
// It returns true only when OK was pressed after the user changed something.

#include "platform/colors.h"

#include <QtWidgets/QDialog>
#include <cstdint>

class QComboBox;
class TNamedColorBox;

class TChartBrushForm : public QDialog {
    Q_OBJECT
public:
    explicit TChartBrushForm(QWidget* parent = nullptr);
    // Shows the values; on true writes back the style (when one is selected)
    // and the colour.
    bool EditChartBrush(uint8_t& style, TColor& color);

    QComboBox* StyleBox;
    TNamedColorBox* ColorBox;

    bool Ok = false;
    bool Changed = false;

private:
    bool filling_ = false;
};

// The brush styles as the list shows them: solid to diagonal cross, in order.
const QStringList& BrushStyleNames();

bool EditChartBrush(uint8_t& style, TColor& color, const QString& caption);
