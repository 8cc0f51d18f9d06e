/*
 * Asks for the design grid's X and Y steps in two spin boxes bounded by kMinStep and kMaxStep. A
 * change is reported only after OK with a pair that differs from the one passed in.
 */
#include "designer/pickers/grid_size_dialog.h"

#include "designer/modal_runner.h"
#include "designer/pickers/dialog_buttons.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

TGridSizeForm::TGridSizeForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Grid Size"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto spin = [this] {
        auto* s = new QSpinBox(this);
        s->setRange(kMinStep, kMaxStep);  // at most two digits
        return s;
    };
    SpinEdit1 = spin();
    SpinEdit2 = spin();
    form->addRow(QStringLiteral("Grid Size X:"), SpinEdit1);
    form->addRow(QStringLiteral("Grid Size Y:"), SpinEdit2);
    layout->addLayout(form);
    // Enter in a spin edit presses the default OK button, Escape cancels:
    // both are the dialog's own keys.
    const TOkCancel buttons = AddOkCancel(*this, *layout, Ok);
    Button1 = buttons.Ok;
    Button2 = buttons.Cancel;
    // The dialog is fixed at its natural size and cannot be resized.
    setFixedSize(sizeHint());
}

bool TGridSizeForm::EditGridSize(int32_t& X, int32_t& Y) {
    // setValue clamps to 2..99. A stored 1 therefore shows as 2, and after OK it comes back as 2,
    // a change even when untouched.
    SpinEdit1->setValue(X);
    SpinEdit2->setValue(Y);
    Ok = false;
    RunModal(*this);
    if (!Ok) return false;
    const int32_t newX = SpinEdit1->value();
    const int32_t newY = SpinEdit2->value();
    if (newX == X && newY == Y) return false;
    X = newX;
    Y = newY;
    return true;
}

bool EditGridSize(int32_t& X, int32_t& Y) {
    TGridSizeForm form;
    return form.EditGridSize(X, Y);
}
