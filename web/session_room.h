#pragma once
// Which live session ends to make room for a newcomer when the session table
// is full, for the client (the address group of web/address_group.h) or in
// all. Only an idle session ends: one whose objects are being made or whose
// task runs never does. At a client's cap that client's least recently used
// session goes, one that never posted a form before one that did. At the cap
// in all, the least recently used session of all goes: first one that never
// posted, then a posted one of a client holding more posted sessions than
// its share (so a few clients cannot keep the table for themselves by posting
// once each), then any. A newcomer is refused only when no session is idle.

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

struct TRoomSession {
    const std::string* Group = nullptr;
    bool Posted = false;  // it posted a form of the application's pages
    bool Busy = false;    // being made, or a task of it runs
    std::chrono::steady_clock::time_point LastAccess;
};

struct TRoomLimits {
    size_t MaxSessions = 1000;
    size_t MaxPerGroup = 100;
    size_t MaxPostedPerGroup = 20;
};

struct TRoomDecision {
    bool Refuse = false;
    std::vector<size_t> Ended;  // indexes into the sessions given
};

TRoomDecision MakeRoom(const std::vector<TRoomSession>& sessions, const std::string& group, const TRoomLimits& limits);
