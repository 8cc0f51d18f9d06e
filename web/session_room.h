#pragma once
// Which live session ends to make room for a newcomer when the session table
// is full, for the client (the address group of web/address_group.h) or in
// all, and whether the newcomer's client may take one more. Only an idle
// session ends (one whose objects are being made or whose task runs never
// does). At the client's cap its own session goes: one that never posted a
// form before one that did, then the least recently used.
// The table is shared by client as the memory for sessions is (see
// ShareOver): a client holding sessions takes another only while it stays
// within its share of the table beside the other clients holding more than
// one, and the table keeps a share free for a newcomer; a client holding
// none gets one wherever there is room. Where the table is full, or the
// client past that share, a client below its fair share (the table divided
// among the clients holding sessions, itself counted) takes the place of the
// least recently used session that never posted of the client holding most
// past its fair share; else the place of one of its own sessions that never
// posted; else, at a full table, the place of the least recently used
// session that posted of the client holding most past its fair share, among
// those left idle for TRoomLimits::PostedIdle at least; else it is refused
// (told the server is busy). So clients coming one after another never lock
// later ones out, whether their sessions posted or not, and a client at its
// fair share takes nothing from the others. A session that posted (a user
// who may have typed) is never ended for a colleague at the cap in all, nor
// for another client while it is in use (used within PostedIdle) or its
// client within its fair share; the one session of a client never is.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct TRoomSession {
    const std::string* Group = nullptr;
    bool Posted = false;  // it posted a form of the application's pages
    bool Busy = false;    // being made, or a task of it runs
    std::chrono::steady_clock::time_point LastAccess;
    size_t Bytes = 0;  // what it holds of posted data (web/held_memory.h)
};

struct TRoomLimits {
    size_t MaxSessions = 1000;
    size_t MaxPerGroup = 100;
    // How long a session that posted must have been left idle before it
    // gives its place at a full table to a newcomer of a client below its
    // fair share (its own client past its fair share); max: never.
    std::chrono::steady_clock::duration PostedIdle = std::chrono::steady_clock::duration::max();
};

struct TRoomDecision {
    bool Refuse = false;
    std::vector<size_t> Ended;  // indexes into the sessions given
};

// now: the time the sessions' LastAccess is measured from (PostedIdle).
TRoomDecision MakeRoom(const std::vector<TRoomSession>& sessions, const std::string& group, const TRoomLimits& limits,
                       std::chrono::steady_clock::time_point now = {});

// The session that ends so that a newcomer of group finds room of posted
// data (web/held_memory.h) where a new session finds none, by the rule of
// the table's places counted in bytes: where its client holds less than its
// fair share of room (room divided among the clients holding sessions,
// itself counted), the least recently used idle session that never posted
// of the client holding most bytes past its fair share; else, where the
// room is full (not only the client past its share of it), the least
// recently used session that posted of that client among those left idle
// for limits.PostedIdle at least. Never the one session of a client. None
// where no session may go: the newcomer is told the server is busy.
std::optional<size_t> MakePostRoom(const std::vector<TRoomSession>& sessions, const std::string& group, size_t room,
                                   bool full, const TRoomLimits& limits, std::chrono::steady_clock::time_point now);
