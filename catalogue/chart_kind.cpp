/*
 * Runs the chart's point methods. The executor finds the receiver chart, looks up a series by the
 * title in slot 1, and edits that series' Points vector directly before asking the control to
 * refresh. X and Y values are read through GetChartNumberArgument. kChartMethods feeds both the
 * name list and the argument rows, so a method's row order there is its slot order after the
 * receiver.
 */
#include "catalogue/chart_kind.h"

#include "catalogue/arguments.h"
#include "catalogue/host.h"
#include "catalogue/method_rows.h"
#include "model/action_error.h"
#include "controls/chart_control.h"
#include "platform/format.h"

#include <array>

namespace {
// Each method's rows follow the receiver row, so the first row here is slot 1, and AddValue's
// sixth row makes slot 6 the result index.
const std::array<TMethodRows, 4> kChartMethods = {{
    {"AddValue",
     {"sor:~~SeriesTitle", "vifdo:~~XValue", "vifdo:~~YValue", "so:~~Label", "co:~~Color", "vio:~~ResultValueIndex"}},
    {"DeleteValue", {"sor:~~SeriesTitle", "io:~~ValueIndex"}},
    {"ClearValue", {"sor:~~SeriesTitle"}},
    {"SetValue", {"sor:~~SeriesTitle", "ior:~~ValueIndex", "vifdo:~~XValue", "vifdo:~~YValue"}},
}};

QString quoted(const char* prefix, const QString& name) { return QLatin1String(prefix) + u'"' + name + QStringLiteral("\".");}

// slot k's value when the slot exists, is given and readable
bool number(TMethodArgs& args, int count, int k, double& value) {
    // Checking k against count first makes a slot past the count give false without ever reaching
    // GetChartNumberArgument.
    return k < count && GetChartNumberArgument(MethodSlot(args, count, k), value);
}
} // namespace

bool GetChartNumberArgument(const TVariable* v, double& value) {
    if (IsArgumentOmitted(v)) return false;
    // A raw constant is tried as a float first, so "3.5" gives 3.5; only text that fails that is
    // parsed as a date-time.
    if (v->VarType == vtRaw) {
        if (TryParseFloat(v->StringValue, value)) return true;
        TDateTime dateTime = 0;
        if (!TryStrToDateTime(v->StringValue, dateTime)) return false;
        value = dateTime;
        return true;
    }
    const TVariable* reached = v;
    if (v->VarType == vtPointer) {
        const auto* target = std::get_if<std::weak_ptr<TVariable>>(&v->PointerValue);
        const auto* object = std::get_if<QPointer<QObject>>(&v->PointerValue);
        // A pointer holding a live object rather than a variable is the wrong type; an object
        // pointer that has gone null falls through, finds no target and is reported as nil.
        if (object && *object) {
            RaiseActionError(quoted("Invalid variable type: ", v->VarName));
            return false;
        }
        const PVariable pointed = target ? target->lock() : nullptr;
        if (!pointed) {
            RaiseActionError(quoted("The object variable is nil or not assigned: ", v->VarName));
            return false;
        }
        reached = pointed.get();
    }
    // Integers widen to double; a date-time variable gives its FloatValue, the same day number a
    // raw date-time constant gives.
    switch (reached->VarType) {
    case vtInteger: value = reached->IntValue; return true;
    case vtFloat: case vtDateTime: value = reached->FloatValue; return true;
    default: RaiseActionError(quoted("Invalid variable type: ", reached->VarName)); return false;
    }
}

void DBChartGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kChartMethods); }

void DBChartGetMethodArguments(QStringList& rows, const QString& m, bool) {
    rows << QStringLiteral("vor:~i45~~DBChart");
    if (const TMethodRows* method = FindMethodRows(kChartMethods, m)) AppendMethodRows(rows, *method);
}

void DBChartExecuteMethod(const QString& m, TMethodArgs& args, int count, bool) {
    auto* control = ReceiverAs<TZxDBChart>(MethodSlot(args, count, 0));
    // Without slot 1 there is no series title, so fewer than two slots do nothing; a title that
    // names no series also returns silently.
    if (!control || count < 2) return;
    QString title;
    if (!GetStringArgument(MethodSlot(args, count, 1), title)) return;
    TChartSeries* series = control->Chart().FindSeries(title);
    if (!series) return;
    auto& points = series->Points;
    if (m == QLatin1String("AddValue")) {
        double x = 0, y = 0;
        const bool hasX = number(args, count, 2, x);
        const bool hasY = number(args, count, 3, y);
        // At least one of X and Y must be readable; with three points and only Y = 5 given, the
        // new point is (3, 5).
        if (!hasX && !hasY) return;
        TChartPoint point;
        if (count > 4) GetStringArgument(MethodSlot(args, count, 4), point.Label);
        TColor color = clTeeColor;
        if (count > 5 && GetColorArgument(MethodSlot(args, count, 5), color)) point.Color = color;
        // only Y: the next position; only X: a value of 0
        point.X = hasX ? x : double(points.size());
        point.Y = hasY ? y : 0;
        const int index = series->AddPoint(point);
        control->Refresh();
        // The index AddPoint returns goes to slot 6 only when it is not negative and the caller
        // gave that slot.
        if (index >= 0 && count > 6) SetIntegerResult(MethodSlot(args, count, 6), index);
    } else if (m == QLatin1String("DeleteValue")) {
        int32_t index = -1;
        if (count < 3 || !GetIntegerArgument(MethodSlot(args, count, 2), index)) return;
        // Comparing as int64_t keeps points.size() from being narrowed; an index out of range
        // leaves the series unchanged.
        if (index < 0 || index >= int64_t(points.size())) return;
        points.erase(points.begin() + index);
        control->Refresh();
    } else if (m == QLatin1String("ClearValue")) {
        points.clear();
        control->Refresh();
    } else if (m == QLatin1String("SetValue")) {
        int32_t index = -1;
        if (count < 3 || !GetIntegerArgument(MethodSlot(args, count, 2), index)) return;
        double x = 0, y = 0;
        // X and Y are read before the index is checked, so an unreadable variable raises its error
        // even for an index out of range; a value not given keeps the point's old coordinate.
        const bool hasX = number(args, count, 3, x);
        const bool hasY = number(args, count, 4, y);
        if (index < 0 || index >= int64_t(points.size())) return;
        if (hasX) points[size_t(index)].X = x;
        if (hasY) points[size_t(index)].Y = y;
        control->Refresh();
    }
}
