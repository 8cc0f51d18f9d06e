#pragma once
// A walk on or back to the end of a data set that counts each record shown
// by its "tag" field, and tells the box's text where a step is refused; and
// which records such walks did not show once.

#include "platform/data_set.h"

#include <map>
#include <set>
#include <string>

// At most guard steps; empty when the walk reached the end.
inline std::string WalkToEnd(TDataSet& set, bool forward, std::map<int, int>& seen, int guard) {
    TField* tag = set.FieldByName(QStringLiteral("tag"));
    try {
        for (int step = 0; !(forward ? set.Eof() : set.Bof()) && step < guard; ++step) {
            ++seen[tag->AsInteger()];
            if (forward) set.Next();
            else set.Prior();
        }
    } catch (const EDatabaseError& e) {
        return e.Message.toStdString();
    }
    return {};
}

// The records of stayed not shown once, then any other shown more than once
// (the first eight, and how many in all); empty when each was shown once.
inline std::string NotOnce(const std::set<int>& stayed, const std::map<int, int>& seen) {
    std::string out;
    int wrong = 0;
    for (const int t : stayed)
        if (const auto it = seen.find(t); it == seen.end() || it->second != 1)
            if (++wrong <= 8) out += std::to_string(t) + "x" + std::to_string(it == seen.end() ? 0 : it->second) + " ";
    for (const auto& [t, n] : seen)
        if (n > 1 && !stayed.count(t) && ++wrong <= 8) out += std::to_string(t) + "x" + std::to_string(n) + " ";
    return wrong ? out + "(" + std::to_string(wrong) + " records)" : out;
}
