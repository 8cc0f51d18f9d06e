#include "platform/datetime.h"

#include <cmath>

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
} // namespace

TDateTime DateTimeNow() {
    return QDateTimeToDateTime(QDateTime::currentDateTime());
}

TDateTime QDateTimeToDateTime(const QDateTime& dt) {
    const double days = static_cast<double>(kEpoch.daysTo(dt.date()));
    const double fraction = dt.time().msecsSinceStartOfDay() / kMsPerDay;
    // before the epoch the fraction still counts forward from midnight, as the
    // stored form has it: -1.25 is 29 December 1899, 6:00
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime DateTimeToQDateTime(TDateTime value) {
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6) return {};
    const double whole = std::trunc(value);
    const double fraction = std::fabs(value - whole);
    const auto ms = static_cast<int>(std::llround(fraction * kMsPerDay));
    QDate date = kEpoch.addDays(static_cast<qint64>(whole));
    QTime time = QTime::fromMSecsSinceStartOfDay(0);
    if (ms >= 86400000) {
        date = date.addDays(1);  // the time part always counts forward from midnight
    } else {
        time = QTime::fromMSecsSinceStartOfDay(ms);
    }
    return QDateTime(date, time);
}
