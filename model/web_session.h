#pragma once
// The browser session of the web runtime, as the interpreter and the method
// catalogue see it. Each session holds its own copy of the project variables;
// the web runtime derives its session class from this one.

#include "model/variable.h"

#include <QtCore/QString>
#include <cstddef>

// What a variable holds at least beside its texts: its record and the shared
// pointer's block that owns it (an array's element included).
constexpr size_t kVariableHeldBytes = sizeof(TVariable) + 32;
// The least an action must be about to make at once before it asks the
// session whether it may (smaller ones are looked at between actions).
constexpr size_t kMakesMuchFrom = 64 * 1024;

class TIWUserSession {
public:
    virtual ~TIWUserSession() = default;
    // The session's copy of a project variable: "~~" and the name exactly in
    // list syntax, the bare name compared lower-cased in script syntax; none
    // when no variable matches.
    virtual PVariable GetGlobalVariable(const QString& variableName) { return nullptr; }
    // Whether the running list may make about bytes more now: asked by an
    // action that can make much at once (a long array, a text joined or
    // replaced) before it makes anything. No: the action makes none of it
    // and the list stops, as at the server's memory bound. Always yes where
    // no bound is kept.
    virtual bool MayMake(size_t bytes) { return true; }
};

// The ask of an action about to make bytes at once, for the session its list
// runs in (none: the desktop's, never bounded); only what is much is asked.
inline bool MayMake(TIWUserSession* session, size_t bytes) {
    return !session || bytes < kMakesMuchFrom || session->MayMake(bytes);
}
