#pragma once
// The grid size dialog: the design grid's horizontal and vertical step,
// each 2 to 99 pixels.

#include <QtWidgets/QDialog>
#include <cstdint>

class QPushButton;
class QSpinBox;

class TGridSizeForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinStep = 2;
    static constexpr int kMaxStep = 99;

    explicit TGridSizeForm(QWidget* parent = nullptr);
    // Shows the dialog on X and Y; true when OK was pressed and either value
    // changed, which X and Y then take.
    bool EditGridSize(int32_t& X, int32_t& Y);

    QSpinBox* SpinEdit1;  // "Grid Size X:"
    QSpinBox* SpinEdit2;  // "Grid Size Y:"
    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel
    bool Ok = false;
};

// Creates the dialog, runs it and releases it.
bool EditGridSize(int32_t& X, int32_t& Y);
