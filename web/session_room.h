#pragma once
// Which live session ends to make room for a newcomer when the session table
// is full, for the client (the address group of web/address_group.h) or in
// all, and whether the newcomer's client may take one more. Only a session
// of the newcomer's own client ends, and only an idle one (one whose objects
// are being made or whose task runs never does): at the client's cap one
// that never posted a form before one that did, then the least recently
// used; at the cap in all, and past the client's share, only one that never
// posted (a colleague's typing is not lost for a newcomer). Another client's
// session never ends for a newcomer, however many it holds: when the
// newcomer's client has no idle session, the newcomer is refused (told the
// server is busy).
// The table is shared by client as the memory for sessions is (see
// ShareOver): a client holding more than one session takes
// another only while it stays within its share of the table beside the
// other clients holding more than one, and the table keeps a share free
// for a newcomer; past that it may take the place of one of its own
// sessions that never posted, else it is refused. So a few addresses never
// fill the table for everybody else, and a client holding one session at
// most (a lone visitor) gets in whenever there is room at all.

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
