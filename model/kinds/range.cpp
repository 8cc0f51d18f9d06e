/*
 * Gives a new month calendar block today's date and checks dates read from a file.
 */
#include "model/kinds/range.h"

#include "platform/exceptions.h"

#include <cmath>

namespace {
// 1 January 1 and 31 December 9999, in days since 30 December 1899.
constexpr double kFirstDate = -693593.0;
constexpr double kLastDate = 2958466.0;
} // namespace

// floor drops the time of day from Clock's value: 45000.75 becomes day 45000.
TZxMonthCalendarBlock::TZxMonthCalendarBlock() : Date(std::floor(Clock())) {}

void TZxMonthCalendarBlock::CheckDate(TDateTime date) {
    if (!std::isfinite(date) || date < kFirstDate || date >= kLastDate)
        throw EInvalidData(QStringLiteral("Invalid date"));
}
