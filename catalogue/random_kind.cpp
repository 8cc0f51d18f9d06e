/*
 * Serves the Random kind's two methods from one table, the same in web and desktop projects. The
 * kind has no receiver, so slot 0 takes the result.
 */
#include "catalogue/random_kind.h"

#include "catalogue/arguments.h"
#include "catalogue/method_rows.h"
#include "platform/random.h"

#include <array>

namespace {
const std::array<TMethodRows, 2> kMethods = {{
    {"RandomInteger", {"vior:~~Arg1(ResultInteger)", "ior:~~Arg2(RangeInteger)"}},
    {"RandomFloat", {"vfor:~~Arg1(ResultFloat(0<=X<1))"}},
}};
} // namespace

void RandomGetMethodNames(QStringList& list, bool) {
    AppendMethodNames(list, kMethods);
}

void RandomGetMethodArguments(QStringList& rows, const QString& methodName, bool) {
    const TMethodRows* method = FindMethodRows(kMethods, methodName);
    if (!method) return;
    AppendMethodRows(rows, *method);
}

void RandomExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool) {
    TVariable* slot0 = MethodSlot(args, count, 0);
    if (methodName == u"RandomInteger") {
        int32_t range = 0;
        // When slot 1 is missing or its range cannot be read, slot 0 is left unset.
        if (count >= 2 && GetIntegerArgument(MethodSlot(args, count, 1), range))
            SetIntegerResult(slot0, DrawRandomInteger(range));
    } else if (methodName == u"RandomFloat") {
        // Needs no argument, so count is not checked.
        SetFloatResult(slot0, DrawRandomFloat());
    }
}
