#include "model/kinds/chart_calculation.h"

#include "platform/format.h"
#include "platform/value_datetime.h"

#include <algorithm>
#include <cmath>
#include <map>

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

// Keys order as null, then numbers and date-times (NaN first), then texts
// without regard to case (case deciding between otherwise equal texts).
int compareKeys(const QVariant& a, const QVariant& b) {
    double na = 0, nb = 0;
    const int ra = a.isNull() ? 0 : ChartNumber(a, na) ? 1 : 2;
    const int rb = b.isNull() ? 0 : ChartNumber(b, nb) ? 1 : 2;
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 0) return 0;
    if (ra == 1) {
        if (std::isnan(na) || std::isnan(nb)) return int(std::isnan(nb)) - int(std::isnan(na));
        return na < nb ? -1 : na > nb ? 1 : 0;
    }
    const QString sa = a.toString(), sb = b.toString();
    const int c = QString::compare(sa, sb, Qt::CaseInsensitive);
    return c != 0 ? c : QString::compare(sa, sb, Qt::CaseSensitive);
}

struct TKeyLess {
    bool operator()(const QVariant& a, const QVariant& b) const { return compareKeys(a, b) < 0; }
};

// A record's place: the key it is grouped and ordered by, and its label.
struct TSlot {
    QVariant Key;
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
        slot.Key = double(date.toJulianDay()) * 24 + dt.time().hour();
        slot.Label = FormatDateTime(d >= 0 && d < 1 ? QStringLiteral("h AMPM") : QStringLiteral("m/d/yyyy h AMPM"), d);
        return true;
    case TChartGroupBy::Day:
        slot.Key = double(date.toJulianDay());
        slot.Label = DateToStr(d);
        return true;
    case TChartGroupBy::Week: {
        int weekYear = 0;
        const int week = date.weekNumber(&weekYear);
        slot.Key = double(weekYear) * 100 + week;
        slot.Label = QStringLiteral("%1-W%2").arg(weekYear).arg(week, 2, 10, QLatin1Char('0'));
        return true;
    }
    case TChartGroupBy::Weekday:
        slot.Key = double(date.dayOfWeek() % 7);  // Sunday first
        slot.Label = FormatDateTime(QStringLiteral("ddd"), d);
        return true;
    case TChartGroupBy::Month:
        slot.Key = year * 12 + date.month() - 1;
        slot.Label = FormatDateTime(QStringLiteral("mmm yyyy"), d);
        return true;
    case TChartGroupBy::Quarter: {
        const int quarter = (date.month() - 1) / 3;
        slot.Key = year * 4 + quarter;
        slot.Label = QStringLiteral("Q%1 %2").arg(quarter + 1).arg(FormatDateTime(QStringLiteral("yyyy"), d));
        return true;
    }
    case TChartGroupBy::Year:
        slot.Key = year;
        slot.Label = FormatDateTime(QStringLiteral("yyyy"), d);
        return true;
    default: return false;
    }
}

bool isPeriod(TChartGroupBy groupBy) {
    return groupBy != TChartGroupBy::Field && groupBy != TChartGroupBy::Ascending && groupBy != TChartGroupBy::Descending;
}

struct TGroup {
    TSlot Slot;
    double Sum = 0;
    double High = 0;
    double Low = 0;
    int Numbers = 0;   // values that are numbers
    int NotNull = 0;   // values that are not null
};

void add(TGroup& group, const QVariant& value) {
    if (!value.isValid() || value.isNull()) return;
    ++group.NotNull;
    double y = 0;
    if (!ChartNumber(value, y)) return;
    group.High = group.Numbers == 0 ? y : std::max(group.High, y);
    group.Low = group.Numbers == 0 ? y : std::min(group.Low, y);
    group.Sum += y;
    ++group.Numbers;
}

bool summary(const TGroup& group, TChartFunction function, double& y) {
    if (function == TChartFunction::Count) {
        y = group.NotNull;
        return true;
    }
    if (group.Numbers == 0) return false;
    switch (function) {
    case TChartFunction::Sum: y = group.Sum; break;
    case TChartFunction::High: y = group.High; break;
    case TChartFunction::Low: y = group.Low; break;
    default: y = group.Sum / group.Numbers; break;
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

std::vector<TChartPoint> CalculateChartPoints(const std::vector<TChartRecord>& records, TChartGroupBy groupBy,
                                              TChartFunction function) {
    std::vector<TGroup> groups;
    std::map<QVariant, size_t, TKeyLess> groupOf;
    for (const TChartRecord& record : records) {
        TSlot slot;
        if (isPeriod(groupBy)) {
            if (!periodSlot(record.Key, groupBy, slot)) continue;
        } else {
            slot.Key = record.Key.isValid() && !record.Key.isNull() ? record.Key : QVariant();
            slot.Label = slot.Key.toString();
        }
        if (function == TChartFunction::None) {
            // every record its own point
            TGroup group{std::move(slot)};
            add(group, record.Value);
            if (group.Numbers > 0) groups.push_back(std::move(group));
            continue;
        }
        const auto [at, added] = groupOf.try_emplace(slot.Key, groups.size());
        if (added) groups.push_back(TGroup{std::move(slot)});
        add(groups[at->second], record.Value);
    }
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
        point.X = double(points.size());
        point.Label = group.Slot.Label;
        points.push_back(std::move(point));
    }
    return points;
}
