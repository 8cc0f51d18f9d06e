#pragma once
// An axis' scale: the range it covers (the data's, or its stored bounds
// where they are not automatic), the pixels it spans, and the values that
// get labels and grid lines.
//
// A logarithmic axis needs a range above zero: when its range reaches zero
// or below, it is drawn linear.

#include "model/kinds/chart.h"

#include <vector>

struct TChartScale {
    double Lo = 0, Hi = 1;
    bool Log = false;
    bool DateTime = false;
    bool Inverted = false;
    double From = 0, To = 1;  // the pixels of Lo and Hi (Hi's lies at To unless inverted)
    double Step = 0;          // the stored increment (0: automatic)
    bool RoundFirst = true;   // the first label on a multiple of the step, else at Lo
    bool ExactDateTime = true;  // date-time steps of a month or more fall on the calendar's month starts

    double Map(double value) const;
    // The values to label, at least minGap pixels apart, at most 200.
    std::vector<double> Ticks(double minGap) const;

private:
    std::vector<double> monthTicks(double step) const;
};

// A scale over the data's range lo..hi (empty when lo > hi: 0..1).
TChartScale MakeChartScale(const TChartAxis& axis, double lo, double hi, bool dateTime);
