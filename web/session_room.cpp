#include "web/session_room.h"

#include "web/held_memory.h"

#include <algorithm>
#include <unordered_map>
#include <optional>
#include <string_view>

namespace {

// The newcomer's own client's idle session that goes: one that never
// posted before one that did, then the least recently used. None when
// every session of that client is busy or it has none.
std::optional<size_t> OwnVictim(const std::vector<TRoomSession>& sessions, const std::string& group,
                                bool visitorsOnly) {
    std::optional<size_t> found;
    for (size_t i = 0; i < sessions.size(); ++i) {
        const TRoomSession& s = sessions[i];
        if (s.Busy || *s.Group != group || (visitorsOnly && s.Posted)) continue;
        if (!found) {
            found = i;
            continue;
        }
        const TRoomSession& f = sessions[*found];
        if (s.Posted != f.Posted ? !s.Posted : s.LastAccess < f.LastAccess) found = i;
    }
    return found;
}

// The least recently used idle session that may go (may) of the client
// holding most (weight) past fair, among the clients other than group that
// hold more than one session (counts) and such a session. None when no
// client past fair holds one.
template <typename TMay>
std::optional<size_t> CrowdVictim(const std::vector<TRoomSession>& sessions,
                                  const std::unordered_map<std::string_view, size_t>& weight,
                                  const std::unordered_map<std::string_view, size_t>& counts, const std::string& group,
                                  size_t fair, TMay may) {
    // for each client past fair, its least recently used session that may go
    std::unordered_map<std::string_view, size_t> victim;
    for (size_t i = 0; i < sessions.size(); ++i) {
        const TRoomSession& s = sessions[i];
        if (s.Busy || *s.Group == group || !may(s)) continue;
        if (weight.at(*s.Group) <= fair || counts.at(*s.Group) <= 1) continue;
        auto [it, fresh] = victim.try_emplace(*s.Group, i);
        if (!fresh && s.LastAccess < sessions[it->second].LastAccess) it->second = i;
    }
    std::optional<size_t> found;
    size_t most = 0;
    for (const auto& [client, i] : victim) {
        const size_t w = weight.at(client);
        if (!found || w > most || (w == most && sessions[i].LastAccess < sessions[*found].LastAccess)) {
            found = i;
            most = w;
        }
    }
    return found;
}

bool Visitor(const TRoomSession& s) { return !s.Posted; }

// Whether a session that posted was left idle for long enough to go.
auto IdleSincePosting(const TRoomLimits& limits, std::chrono::steady_clock::time_point now) {
    return [&limits, now](const TRoomSession& s) { return s.Posted && now - s.LastAccess >= limits.PostedIdle; };
}

}  // namespace

TRoomDecision MakeRoom(const std::vector<TRoomSession>& sessions, const std::string& group, const TRoomLimits& limits,
                       std::chrono::steady_clock::time_point now) {
    std::unordered_map<std::string_view, size_t> held;
    held.reserve(sessions.size());
    for (const TRoomSession& s : sessions) ++held[*s.Group];
    const auto own = held.find(group);
    const size_t ofGroup = own == held.end() ? 0 : own->second, live = sessions.size();
    auto ending = [](std::optional<size_t> victim) {
        return victim ? TRoomDecision{false, {*victim}} : TRoomDecision{true, {}};
    };
    // at the client's cap its least recently used session goes, posted or not
    if (ofGroup >= limits.MaxPerGroup) return ending(OwnVictim(sessions, group, false));
    const bool full = live >= limits.MaxSessions;
    if (!full) {
        // a client holding none takes a session wherever there is room; one
        // holding some, within its share of the table beside the others
        // holding more than one, while the table keeps a share free
        if (ofGroup == 0) return {};
        size_t heavy = 0;
        for (const auto& [other, count] : held) heavy += other != group && count > 1;
        if (ShareOver(ofGroup + 1, live + 1, heavy, limits.MaxSessions) == 0) return {};
    }
    // The table is full, or the client past its share of it. A client below
    // its fair share (the table divided among the clients holding sessions,
    // itself counted) takes the place of a visitor of the client holding
    // most past its own; so clients coming one after another never lock the
    // later ones out.
    const size_t fair = limits.MaxSessions / (held.size() + (ofGroup == 0 ? 1 : 0));
    const bool belowFair = ofGroup < fair;
    if (belowFair)
        if (const auto victim = CrowdVictim(sessions, held, held, group, fair, Visitor)) return {false, {*victim}};
    // else the place of one of its own visitors (its users' typing is not
    // lost for a colleague)
    if (const auto victim = OwnVictim(sessions, group, true)) return {false, {*victim}};
    // else, at a full table, of a session that posted and was left idle long
    // enough not to be a user reading or typing, of the client holding most
    // past its fair share: so clients whose sessions each posted once, coming
    // one after another, do not lock later ones out either
    if (full && belowFair && limits.PostedIdle != std::chrono::steady_clock::duration::max())
        if (const auto victim = CrowdVictim(sessions, held, held, group, fair, IdleSincePosting(limits, now)))
            return {false, {*victim}};
    return {true, {}};
}

std::optional<size_t> MakePostRoom(const std::vector<TRoomSession>& sessions, const std::string& group, size_t room,
                                   bool full, const TRoomLimits& limits, std::chrono::steady_clock::time_point now) {
    std::unordered_map<std::string_view, size_t> bytes, counts;
    for (const TRoomSession& s : sessions) {
        bytes[*s.Group] += s.Bytes;
        ++counts[*s.Group];
    }
    const auto own = bytes.find(group);
    const size_t fair = room / (bytes.size() + (own == bytes.end() ? 1 : 0));
    if (own != bytes.end() && own->second >= fair) return std::nullopt;
    if (const auto victim = CrowdVictim(sessions, bytes, counts, group, fair, Visitor)) return victim;
    if (full && limits.PostedIdle != std::chrono::steady_clock::duration::max())
        return CrowdVictim(sessions, bytes, counts, group, fair, IdleSincePosting(limits, now));
    return std::nullopt;
}
