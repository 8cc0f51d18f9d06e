#pragma once
// A walk on or back to the end of a data set that counts each record shown
// by its "tag" field, and tells the box's text where a step is refused.

#include "platform/data_set.h"

#include <map>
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
