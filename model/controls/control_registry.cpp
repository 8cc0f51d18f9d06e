/*
 * Makes the control for a record's kind from a table of factories, one per kind, and links the new
 * control and its record to each other.
 */
#include "model/controls/control_registry.h"

#include "model/controls/text_entry_controls.h"

#include <array>

namespace {
using TControlFactory = TObjectControl* (*)(QWidget* parent);
// Each factory creates its control type under the given parent widget.
template <typename Control> TObjectControl* make(QWidget* parent) { return new Control(parent); }

// One line per kind.
const std::array<TControlFactory, kObjectTypeCount> kControls = [] {
    // The array starts value-initialised, so every kind without a line here keeps a null factory.
    std::array<TControlFactory, kObjectTypeCount> c{};
    c[otEdit] = &make<TZxEdit>;
    c[otMaskEdit] = &make<TZxMaskEdit>;
    c[otSpinEdit] = &make<TZxSpinEdit>;
    c[otDateTimePicker] = &make<TZxDateTimePicker>;
    return c;
}();
} // namespace

TObjectControl* CreateKindControl(TZxObject& object, QWidget* parent, const TControlContext& context) {
    // A kind number at or past kObjectTypeCount, or one with a null factory, yields nullptr and
    // nothing is created.
    if (object.ObjectType >= kObjectTypeCount || !kControls[object.ObjectType]) return nullptr;
    // the parent widget owns the control; the record deletes it when it goes first
    TObjectControl* control = kControls[object.ObjectType](parent);
    control->ZxObject = &object;
    control->DesignLook = context.DesignLook;
    // The record points at the widget, and ObjectControlOf later casts it back to the control.
    object.ObjectControl = control->Widget();
    return control;
}
