#include "model/actions.h"

const TZxActions& EmptyActions() {
    static const TZxActions empty;
    return empty;
}

void ClearActions(TZxActions& actions) {
    ClearVariableArray(actions.Variables);
    // From the last action to the first, as the records were built.
    while (!actions.Actions.empty()) actions.Actions.pop_back();
}

void ClearActionsGroup(TZxActionsGroup& group) {
    while (!group.ActionsGroup.empty()) {
        ClearActions(group.ActionsGroup.back());
        group.ActionsGroup.pop_back();
    }
}
