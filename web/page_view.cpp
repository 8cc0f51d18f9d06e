/*
 * Tells a page view by its method and two fetch headers, where a missing header counts as a match.
 */
#include "web/page_view.h"

#include <algorithm>
#include <string_view>

namespace {

// An absent header, or the given value in any case.
bool AbsentOr(const std::string& value, std::string_view expected) {
    // Only the header's letters are lowered, so expected must be lower case: "Navigate" matches
    // "navigate".
    return value.empty() || std::equal(value.begin(), value.end(), expected.begin(), expected.end(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? char(a + 32) : a) == b;
           });
}

}  // namespace

bool ShowsThePage(const THttpRequest& req) {
    if (req.Head) return false;
    return AbsentOr(req.Header("Sec-Fetch-Mode"), "navigate") && AbsentOr(req.Header("Sec-Fetch-Dest"), "document");
}
