/*
 * Builds an axis scale from the data's range and the axis settings, maps values to pixels and
 * picks the values to label. MakeChartScale settles Lo and Hi: stored bounds, a swap, padding of a
 * single value and a cap on size. It also decides whether the axis is logarithmic and copies the
 * step settings. From and To stay at their defaults there, so the pixel span must be set before
 * Map and Ticks are used. Ticks chooses powers of ten, a rounded step, a date step or the stored
 * increment, and passes calendar month steps to monthTicks.
 */
#include "controls/chart_scale.h"

#include <QtCore/QDate>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Bounds every tick loop, whatever the step.
constexpr int kMaxTicks = 200;

// 1, 2 or 5 times a power of ten, at least raw.
double niceStep(double raw) {
    if (!(raw > 0) || !std::isfinite(raw)) return 1;
    // The step is the first of 1, 2, 5 or 10 times the power of ten that reaches raw: 0.037 gives
    // 0.05. The small tolerance lets an exact 0.2 survive the rounding of pow.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * magnitude >= raw * (1 - 1e-9)) return m * magnitude;
    return 10 * magnitude;
}

// Date steps in days: hours, days, a week, months, years.
double niceDateStep(double raw) {
    // Steps in days, from an hour up to a year, with months as a quarter of 365.25 days. Longer
    // steps are whole years: 800 days is 2.19 years, rounded to 5 years, or 1826.25 days.
    static constexpr double steps[] = {1.0 / 24, 2.0 / 24, 6.0 / 24, 12.0 / 24, 1, 2, 7, 14, 30.4375, 91.3125, 182.625, 365.25};
    for (const double s : steps)
        if (s >= raw) return s;
    return 365.25 * niceStep(raw / 365.25);
}
} // namespace

TChartScale MakeChartScale(const TChartAxis& axis, double lo, double hi, bool dateTime) {
    TChartScale s;
    s.DateTime = dateTime;
    s.Inverted = axis.Inverted;
    if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi)) lo = 0, hi = 1;
    // A stored bound counts only when the axis and that side are both manual and the bound is
    // finite.
    const bool manualMin = !axis.Automatic && !axis.AutomaticMinimum && std::isfinite(axis.Minimum);
    const bool manualMax = !axis.Automatic && !axis.AutomaticMaximum && std::isfinite(axis.Maximum);
    if (manualMin) lo = axis.Minimum;
    if (manualMax) hi = axis.Maximum;
    if (lo > hi) std::swap(lo, hi);
    if (lo == hi) {
        // A single value is widened by 10 %, or by 1 at zero: 50..50 becomes 45..55.
        const double pad = lo == 0 ? 1 : std::abs(lo) * 0.1;
        lo -= pad;
        hi += pad;
    }
    // a range too wide for a double's differences stays drawable
    constexpr double kLimit = std::numeric_limits<double>::max() / 4;
    // Kept within a quarter of the largest double, so Hi - Lo cannot overflow to infinity.
    lo = std::max(lo, -kLimit);
    hi = std::min(hi, kLimit);
    s.Lo = lo;
    s.Hi = hi;
    s.Log = axis.Logarithmic && lo > 0 && !dateTime;
    if (std::isfinite(axis.Increment) && axis.Increment > 0) s.Step = axis.Increment;
    s.RoundFirst = axis.RoundFirstLabel;
    s.ExactDateTime = axis.ExactDateTime;
    return s;
}

double TChartScale::Map(double v) const {
    double t = 0;
    // Values below Lo x 1e-12 are raised so the log of zero or a negative number is never taken.
    if (Log) t = (std::log10(std::max(v, Lo * 1e-12)) - std::log10(Lo)) / (std::log10(Hi) - std::log10(Lo));
    else t = (v - Lo) / (Hi - Lo);
    // A NaN value is not above Hi, so it lands at -1e6. The clamp keeps every pixel finite.
    if (!std::isfinite(t)) t = v > Hi ? 1e6 : -1e6;
    t = std::clamp(t, -1e6, 1e6);
    if (Inverted) t = 1 - t;
    return From + (To - From) * t;
}

std::vector<double> TChartScale::Ticks(double minGap) const {
    std::vector<double> out;
    const double pixels = std::abs(To - From);
    // How many gaps of minGap fit, 1..200: 400 pixels at 50 gives 8.
    const int fit = std::clamp(int(pixels / std::max(minGap, 1.0)), 1, kMaxTicks);
    if (Log) {
        const double first = std::floor(std::log10(Lo)), last = std::ceil(std::log10(Hi));
        // Whole decades are skipped to fit: Lo 1, Hi 1e6 and fit 3 give every 2, so the ticks are
        // 1, 100, 1e4 and 1e6.
        const double every = std::max(1.0, std::ceil((last - first) / fit));
        for (double e = first; e <= last && out.size() < kMaxTicks; e += every) {
            const double v = std::pow(10.0, e);
            if (v >= Lo * (1 - 1e-9) && v <= Hi * (1 + 1e-9)) out.push_back(v);
        }
        return out;
    }
    const double range = Hi - Lo;
    const double raw = range / fit;
    double step = Step > 0 ? std::max(Step, range / kMaxTicks) : DateTime ? niceDateStep(raw) : niceStep(raw);
    // A stored step that crowds the labels is multiplied by a whole number: range 100, step 1 and
    // fit 8 give a step of 13.
    if (Step > 0 && range / step > fit) step = Step * std::ceil(range / step / fit);
    if (!(step > 0) || !std::isfinite(step)) return out;
    if (DateTime && ExactDateTime && step >= 28) return monthTicks(step);
    // The first multiple of the step at or above Lo: Lo 3 with step 5 starts at 5.
    const double first = RoundFirst ? std::ceil(Lo / step - 1e-9) * step : Lo;
    for (int i = 0; i <= kMaxTicks; ++i) {
        const double v = first + i * step;
        if (v > Hi + step * 1e-9) break;
        // Summing steps can leave a tiny remainder near zero, so it is snapped to 0.
        out.push_back(std::abs(v) < step * 1e-9 ? 0 : v);
    }
    return out;
}

std::vector<double> TChartScale::monthTicks(double step) const {
    // whole months (a year: twelve), from the first month start in range
    // (or from Lo itself, not rounded), each the same day of its month
    const int months = std::clamp(int(std::lround(step / 30.4375)), 1, 12 * 10000);
    std::vector<double> out;
    const QDate epoch(1899, 12, 30);
    // Day 0 is 30 Dec 1899; a value's whole part is its day and its fraction the time of day.
    const auto dateOf = [&](double v) { return epoch.addDays(qint64(std::floor(v))); };
    const auto valueOf = [&](const QDate& d) { return double(epoch.daysTo(d)); };
    if (!(Lo >= -693593) || !(Hi <= 2958465)) return out;  // 1 Jan 1 to 31 Dec 9999
    QDate d = dateOf(Lo);
    double timeOfDay = 0;
    if (RoundFirst) {
        d = QDate(d.year(), d.month(), 1);
        // on a multiple of the step counted from January
        const int into = (d.month() - 1) % months;
        if (into) d = d.addMonths(months - into);
        // A month start before Lo moves one more step.
        if (valueOf(d) < Lo - 1e-9) d = d.addMonths(months);
    } else {
        // Unrounded ticks keep Lo's day and time. QDate::addMonths puts a day past a month's end
        // on that month's last day.
        timeOfDay = Lo - std::floor(Lo);
    }
    for (int i = 0; i <= kMaxTicks && d.isValid(); ++i, d = d.addMonths(months)) {
        const double v = valueOf(d) + timeOfDay;
        if (v > Hi + 1e-9) break;
        out.push_back(v);
    }
    return out;
}
