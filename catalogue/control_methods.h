#pragma once
// What the executors of the object kinds with live controls share: the
// receiver as its control class, taking the focus and the kind blocks
// behind a control.

#include "catalogue/catalogue.h"
#include "catalogue/host.h"
#include "controls/object_control.h"

#include <QtWidgets/QWidget>

// The control takes the focus when it can: shown on a visible window and
// enabled (its parents included); otherwise nothing happens.
void SetFocusWhenPossible(QWidget& widget);

// The kind block a control shows, or null when the control has no record or
// a block of another class.
template <typename Block> Block* BlockOf(TObjectControl& control) {
    if (!control.ZxObject || !control.ZxObject->Properties) return nullptr;
    return dynamic_cast<Block*>(control.ZxObject->Properties.get());
}

// Changes properties that the control reads from its block: the control's
// live state goes into the block first, then edit changes the block and the
// control shows it again.
template <typename Block, typename Edit> void EditShownBlock(TObjectControl& control, Edit edit) {
    Block* block = BlockOf<Block>(control);
    if (!block) return;
    control.StoreProperties();
    edit(*block);
    control.ApplyProperties();
}

// Runs another kind's executor with slot 0 replaced by object; the caller's
// slots are left as they were.
void ExecuteOnObject(TExecuteMethodFn execute, QObject* object, const QString& methodName, const TMethodArgs& args,
                     int count, bool isWeb);
