/*
 * Action errors are dropped only outside the designer in a web stand-alone application.
 */
#include "model/action_error.h"

#include "model/globals.h"

bool ActionErrorsSilent() {
    return !IsDesigner && Project.ApplicationType == atWebStandAlone;
}

void RaiseActionError(const QString& message) {
    if (ActionErrorsSilent()) return;
    throw EActionError(message);
}
