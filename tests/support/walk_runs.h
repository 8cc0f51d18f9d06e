#pragma once
// The records a walk shows, as runs of whole numbers (a tag of each record),
// compared with the records a table holds.

#include <algorithm>
#include <string>
#include <vector>

// Where two runs first differ, for a message; empty when they are the same.
inline std::string FirstDifference(const std::vector<int>& got, const std::vector<int>& want) {
    const auto [g, w] = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    if (g == got.end() && w == want.end()) return {};
    const auto at = g - got.begin();
    return "from place " + std::to_string(at) + ": shown " + (g == got.end() ? std::string("nothing") : std::to_string(*g)) +
           ", the table " + (w == want.end() ? std::string("nothing") : std::to_string(*w)) + "; shown " +
           std::to_string(got.size()) + " of " + std::to_string(want.size());
}
