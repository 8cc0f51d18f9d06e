#pragma once
// Run-time errors of actions and method calls. An error ends the running
// action, the list that holds it and every list that called it; the entry
// point that started the chain (an event, a timer, the start actions) catches
// it and shows its message once. In the player of a web application errors
// are silent: RaiseActionError returns and the failing command simply stops.

#include "platform/exceptions.h"

class EActionError : public Exception {
public:
    using Exception::Exception;
};

// Raises EActionError with the message, except in a web player, where it
// returns without effect.
void RaiseActionError(const QString& message);
// True in the player of a web application: errors are dropped there.
bool ActionErrorsSilent();
