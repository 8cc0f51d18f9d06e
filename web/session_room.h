#pragma once
// Which live session ends to make room for a newcomer when the session table
// is full, for the client (the address group of web/address_group.h) or in
// all. Only an idle session ends: one whose objects are being made or whose
// task runs never does. At a client's cap that client's least recently used
// session goes, one that never posted a form before one that did. At the cap
// in all, each client present (the newcomer's too) has a fair share of the
// table, which shrinks as more clients come. The least recently used session
// of a client holding more than its share goes first, one that never posted
// before one that did; then the least recently used session that never
// posted, of any client for a newcomer whose client holds less than its
// share, else of the newcomer's own client; then, as at a client's cap, the
// newcomer's own client's least recently used one. A session that posted, of
// another client within its share, is never ended for room: the newcomer is
// refused instead, as it is when no session that may go is idle.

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
};

struct TRoomDecision {
    bool Refuse = false;
    std::vector<size_t> Ended;  // indexes into the sessions given
};

TRoomDecision MakeRoom(const std::vector<TRoomSession>& sessions, const std::string& group, const TRoomLimits& limits);
