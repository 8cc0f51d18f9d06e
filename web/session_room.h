#pragma once
// Which live session ends to make room for a newcomer when the session table
// is full, for the client (the address group of web/address_group.h) or in
// all. Only a session of the newcomer's own client ends, and only an idle
// one (one whose objects are being made or whose task runs never does): one
// that never posted a form before one that did, then the least recently
// used. Another client's session never ends for a newcomer, however many it
// holds: when the newcomer's client has no idle session, the newcomer is
// refused (told the server is busy).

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
