#pragma once
// The browser session of the web runtime, as the interpreter and the method
// catalogue see it. Each session holds its own copy of the project variables;
// the web runtime derives its session class from this one.

#include "model/variable.h"

#include <QtCore/QString>

class TIWUserSession {
public:
    virtual ~TIWUserSession() = default;
    // The session's copy of a project variable: "~~" and the name exactly in
    // list syntax, the bare name compared lower-cased in script syntax; none
    // when no variable matches.
    virtual PVariable GetGlobalVariable(const QString& variableName) { return nullptr; }
};
