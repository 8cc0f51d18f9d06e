#pragma once
// Building the action lists the interpreter benchmarks run.

#include "model/actions.h"
#include "model/variable.h"

#include <QtCore/QString>

inline TZxAction BenchCommand(TCommandType c, const QString& p1, const QString& p2 = {}, const QString& p3 = {}) {
    TZxAction a;
    a.Command = c;
    a.Param1 = p1;
    a.Param2 = p2;
    a.Param3 = p3;
    return a;
}

// An integer-valued variable of the type given.
inline PVariable BenchVariable(const QString& name, TVariableType type, int value = 0) {
    auto v = NewVariable(name, type);
    v->IntValue = value;
    return v;
}
