/*
 * Turns data-set records into chart points. A source text "#KEYWORD#field" names a summary
 * function or a grouping, while plain text names only a field. CalculateChartPoints gives each
 * record a key slot, either its own key or the calendar period of a date-time. It adds each
 * record's value to that slot's group, both as a double and, while every value is an exact
 * decimal, as decimal text. The groups are then sorted unless grouping is by field, and each group
 * with a result becomes one point with X = 0, 1, 2, … and the group's label.
 */
#include "model/kinds/chart_calculation.h"

#include "platform/decimal_text.h"
#include "platform/format.h"
#include "platform/value_datetime.h"

#include <algorithm>
#include <cmath>
#include <map>

// "#SUM#Price" gives "SUM" and "Price", and "Price" gives an empty prefix and "Price". "#SUM"
// without a second '#' leaves both empty.
void SplitChartSource(const QString& source, QString& prefix, QString& field) {
    prefix.clear();
    field.clear();
    if (!source.startsWith(u'#')) {
        field = source;
        return;
    }
    const qsizetype second = source.indexOf(u'#', 1);
    if (second < 0) return;
    prefix = source.mid(1, second - 1);
    field = source.mid(second + 1);
}

bool ChartNumber(const QVariant& value, double& out) {
    if (value.isNull()) return false;
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime: return TryValueToDateTime(value, out);
    case QMetaType::QString:
    case QMetaType::QByteArray: return false;
    default: {
        bool ok = false;
        out = value.toDouble(&ok);
        return ok;
    }
    }
}

namespace {
template <typename T>
struct TKeyword {
    const char* Name;
    T Value;
};

constexpr TKeyword<TChartFunction> kFunctions[] = {{"SUM", TChartFunction::Sum},
                                                   {"COUNT", TChartFunction::Count},
                                                   {"HIGH", TChartFunction::High},
                                                   {"LOW", TChartFunction::Low},
                                                   {"AVG", TChartFunction::Avg}};
constexpr TKeyword<TChartGroupBy> kGroupings[] = {
    {"SORTASC", TChartGroupBy::Ascending}, {"SORTDES", TChartGroupBy::Descending}, {"HOUR", TChartGroupBy::Hour},
    {"DAY", TChartGroupBy::Day},           {"WEEK", TChartGroupBy::Week},          {"WEEKDAY", TChartGroupBy::Weekday},
    {"MONTH", TChartGroupBy::Month},       {"QUARTER", TChartGroupBy::Quarter},    {"YEAR", TChartGroupBy::Year}};

// The form's keyword and field; plain is what a text without "#" stands for.
template <typename T, size_t N>
bool readForm(const QString& source, const TKeyword<T> (&keywords)[N], T plain, T& value, QString& field) {
    QString prefix;
    SplitChartSource(source.trimmed(), prefix, field);
    field = field.trimmed();
    if (!source.trimmed().startsWith(u'#')) {
        value = plain;
        return true;
    }
    if (field.isEmpty()) return false;
    for (const TKeyword<T>& keyword : keywords) {
        if (prefix.compare(QLatin1String(keyword.Name), Qt::CaseInsensitive) == 0) {
            value = keyword.Value;
            return true;
        }
    }
    return false;
}

// A group's key; Exact: an exact decimal's plain decimal text.
struct TKey {
    QVariant Value;
    bool Exact = false;
};

// A value as a chart number (an exact decimal to the nearest double).
bool numberOf(const QVariant& value, bool exact, double& out) {
    if (exact) return TryStrToFloat(value.toString(), out);
    return ChartNumber(value, out);
}

// Keys order as null, then numbers and date-times (NaN first; exact
// decimals digit for digit), then texts without regard to case (case
// deciding between otherwise equal texts).
int compareKeys(const TKey& a, const TKey& b) {
    double na = 0, nb = 0;
    const int ra = a.Value.isNull() ? 0 : numberOf(a.Value, a.Exact, na) ? 1 : 2;
    const int rb = b.Value.isNull() ? 0 : numberOf(b.Value, b.Exact, nb) ? 1 : 2;
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 0) return 0;
    if (ra == 1) {
        if (a.Exact && b.Exact) return CompareDecimals(a.Value.toString(), b.Value.toString());
        if (std::isnan(na) || std::isnan(nb)) return int(std::isnan(nb)) - int(std::isnan(na));
        return na < nb ? -1 : na > nb ? 1 : 0;
    }
    const QString sa = a.Value.toString(), sb = b.Value.toString();
    const int c = QString::compare(sa, sb, Qt::CaseInsensitive);
    return c != 0 ? c : QString::compare(sa, sb, Qt::CaseSensitive);
}

struct TKeyLess {
    bool operator()(const TKey& a, const TKey& b) const { return compareKeys(a, b) < 0; }
};

// A record's place: the key it is grouped and ordered by, and its label.
struct TSlot {
    TKey Key;
    QString Label;
};

// The calendar span (or weekday) that a date-time value falls in; false when
// the value is no date-time.
bool periodSlot(const QVariant& value, TChartGroupBy groupBy, TSlot& slot) {
    TDateTime d = 0;
    if (!TryValueToDateTime(value, d) || !IsValidDateTime(d)) return false;
    const QDateTime dt = DateTimeToQDateTime(d);
    if (!dt.isValid()) return false;
    const QDate date = dt.date();
    const double year = date.year();
    switch (groupBy) {
    case TChartGroupBy::Hour:
        slot.Key.Value = double(date.toJulianDay()) * 24 + dt.time().hour();
        // A value in [0,1) holds only a time, so its label leaves out the date.
        slot.Label = FormatDateTime(d >= 0 && d < 1 ? QStringLiteral("h AMPM") : QStringLiteral("m/d/yyyy h AMPM"), d);
        return true;
    case TChartGroupBy::Day:
        slot.Key.Value = double(date.toJulianDay());
        slot.Label = DateToStr(d);
        return true;
    case TChartGroupBy::Week: {
        int weekYear = 0;
        const int week = date.weekNumber(&weekYear);
        slot.Key.Value = double(weekYear) * 100 + week;
        slot.Label = QStringLiteral("%1-W%2").arg(weekYear).arg(week, 2, 10, QLatin1Char('0'));
        return true;
    }
    case TChartGroupBy::Weekday:
        slot.Key.Value = double(date.dayOfWeek() % 7);  // Sunday first
        slot.Label = FormatDateTime(QStringLiteral("ddd"), d);
        return true;
    case TChartGroupBy::Month:
        slot.Key.Value = year * 12 + date.month() - 1;
        slot.Label = FormatDateTime(QStringLiteral("mmm yyyy"), d);
        return true;
    case TChartGroupBy::Quarter: {
        // Month 5 gives quarter index 1 and the label "Q2 yyyy".
        const int quarter = (date.month() - 1) / 3;
        slot.Key.Value = year * 4 + quarter;
        slot.Label = QStringLiteral("Q%1 %2").arg(quarter + 1).arg(FormatDateTime(QStringLiteral("yyyy"), d));
        return true;
    }
    case TChartGroupBy::Year:
        slot.Key.Value = year;
        slot.Label = FormatDateTime(QStringLiteral("yyyy"), d);
        return true;
    default: return false;
    }
}

bool isPeriod(TChartGroupBy groupBy) {
    return groupBy != TChartGroupBy::Field && groupBy != TChartGroupBy::Ascending && groupBy != TChartGroupBy::Descending;
}

// High and Low mean something only once Numbers is above 0.
struct TGroup {
    TSlot Slot;
    double Sum = 0;
    double High = 0;
    double Low = 0;
    int Numbers = 0;   // values that are numbers
    int NotNull = 0;   // values that are not null
    // the same of exact decimals, digit for digit, while every number is one
    bool Exact = true;
    QString ExactSum = QStringLiteral("0"), ExactHigh = {}, ExactLow = {};
};

// Null values count nowhere, and non-numbers count only toward NotNull, which is what Count uses.
// The first non-exact number turns Exact off for good, which is why the double totals are kept all
// along.
void add(TGroup& group, const QVariant& value, bool exact) {
    if (!value.isValid() || value.isNull()) return;
    ++group.NotNull;
    double y = 0;
    if (!numberOf(value, exact, y)) return;
    group.High = group.Numbers == 0 ? y : std::max(group.High, y);
    group.Low = group.Numbers == 0 ? y : std::min(group.Low, y);
    group.Sum += y;
    group.Exact = group.Exact && exact;
    if (group.Exact) {
        const QString plain = value.toString();
        if (group.Numbers == 0 || CompareDecimals(plain, group.ExactHigh) > 0) group.ExactHigh = plain;
        if (group.Numbers == 0 || CompareDecimals(plain, group.ExactLow) < 0) group.ExactLow = plain;
        group.ExactSum = DecimalSum(group.ExactSum, plain);
    }
    ++group.Numbers;
}

// A text that fails to parse gives 0.
double toDouble(const QString& plain) {
    double d = 0;
    TryStrToFloat(plain, d);
    return d;
}

// Example: the values 2, 4 and a text give Count 3, Sum 6 and Avg 3. A group with no numbers gives
// no point for any function but Count.
bool summary(const TGroup& group, TChartFunction function, double& y) {
    if (function == TChartFunction::Count) {
        y = group.NotNull;
        return true;
    }
    if (group.Numbers == 0) return false;
    const double sum = group.Exact ? toDouble(group.ExactSum) : group.Sum;
    switch (function) {
    case TChartFunction::Sum: y = sum; break;
    case TChartFunction::High: y = group.Exact ? toDouble(group.ExactHigh) : group.High; break;
    case TChartFunction::Low: y = group.Exact ? toDouble(group.ExactLow) : group.Low; break;
    default: y = sum / group.Numbers; break;
    }
    return true;
}
} // namespace

bool ReadChartSummary(const QString& source, TChartFunction& function, QString& field) {
    return readForm(source, kFunctions, TChartFunction::None, function, field);
}

bool ReadChartGrouping(const QString& source, TChartGroupBy& groupBy, QString& field) {
    return readForm(source, kGroupings, TChartGroupBy::Field, groupBy, field);
}

// With no function, each record becomes its own group and is dropped unless its value is a number.
// With a period grouping, records whose key is no valid date-time are skipped.
std::vector<TChartPoint> CalculateChartPoints(const std::vector<TChartRecord>& records, TChartGroupBy groupBy,
                                              TChartFunction function) {
    std::vector<TGroup> groups;
    std::map<TKey, size_t, TKeyLess> groupOf;
    for (const TChartRecord& record : records) {
        TSlot slot;
        if (isPeriod(groupBy)) {
            if (!periodSlot(record.Key, groupBy, slot)) continue;
        } else {
            // Missing and null keys become one null key, so they share a single group with an
            // empty label.
            slot.Key = {record.Key.isValid() && !record.Key.isNull() ? record.Key : QVariant(), record.ExactKey};
            slot.Label = slot.Key.Value.toString();
        }
        if (function == TChartFunction::None) {
            // every record its own point
            TGroup group{std::move(slot)};
            add(group, record.Value, record.ExactValue);
            if (group.Numbers > 0) groups.push_back(std::move(group));
            continue;
        }
        // try_emplace keeps the first index for a key already seen, and the index stays valid
        // because groups only grows.
        const auto [at, added] = groupOf.try_emplace(slot.Key, groups.size());
        if (added) groups.push_back(TGroup{std::move(slot)});
        add(groups[at->second], record.Value, record.ExactValue);
    }
    // Field grouping keeps first-appearance order. stable_sort keeps record order among equal
    // keys, which matters when each record is its own point.
    if (groupBy != TChartGroupBy::Field) {
        const bool descending = groupBy == TChartGroupBy::Descending;
        std::stable_sort(groups.begin(), groups.end(), [descending](const TGroup& a, const TGroup& b) {
            const int c = compareKeys(a.Slot.Key, b.Slot.Key);
            return descending ? c > 0 : c < 0;
        });
    }
    std::vector<TChartPoint> points;
    for (const TGroup& group : groups) {
        TChartPoint point;
        if (function == TChartFunction::None) point.Y = group.Sum;
        else if (!summary(group, function, point.Y)) continue;
        // X counts only the points emitted, so groups that are skipped leave no gap in the X
        // values.
        point.X = double(points.size());
        point.Label = group.Slot.Label;
        points.push_back(std::move(point));
    }
    return points;
}
