/*
 * Shares focus taking and receiver swapping among control executors: focus waits for a shown,
 * enabled control, and another kind's executor can run with a new receiver.
 */
#include "catalogue/control_methods.h"

#include "model/action_error.h"

void SetFocusWhenPossible(QWidget& widget) {
    if (!widget.isVisible() || !widget.isEnabled() || !widget.window()->isVisible()) return;
    widget.setFocus(Qt::OtherFocusReason);
}

void ExecuteOnObject(TExecuteMethodFn execute, QObject* object, const QString& methodName, const TMethodArgs& args,
                     int count, bool isWeb) {
    TMethodArgs inner = args;
    // Without a slot 0 there is nothing to replace, so nothing runs.
    if (inner.empty()) return;
    auto receiver = NewVariable({}, vtPointer);
    receiver->PointerValue = QPointer<QObject>(object);
    inner[0] = receiver;
    execute(methodName, inner, count, isWeb);
}
