#include "web/session_room.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

// The idle session of the lowest rank (then the least recently used); a
// rank below zero never goes. None when no session may go.
template <typename TRank>
std::optional<size_t> Victim(const std::vector<TRoomSession>& sessions, const std::vector<size_t>& ended, TRank rank) {
    std::optional<size_t> found;
    int foundRank = 0;
    for (size_t i = 0; i < sessions.size(); ++i) {
        const TRoomSession& s = sessions[i];
        if (s.Busy || std::find(ended.begin(), ended.end(), i) != ended.end()) continue;
        const int r = rank(s);
        if (r < 0) continue;
        if (!found || r < foundRank || (r == foundRank && s.LastAccess < sessions[*found].LastAccess)) {
            found = i;
            foundRank = r;
        }
    }
    return found;
}

}  // namespace

TRoomDecision MakeRoom(const std::vector<TRoomSession>& sessions, const std::string& group, const TRoomLimits& limits) {
    TRoomDecision decision;
    std::map<std::string, size_t> held;
    for (const TRoomSession& s : sessions) ++held[*s.Group];
    const size_t ofGroup = held.count(group) ? held[group] : 0;
    size_t live = sessions.size();
    if (ofGroup >= limits.MaxPerGroup) {
        const auto victim = Victim(sessions, decision.Ended, [&](const TRoomSession& s) {
            return *s.Group != group ? -1 : s.Posted ? 1 : 0;
        });
        if (!victim) return {true, {}};
        decision.Ended.push_back(*victim);
        --held[group];
        --live;
    }
    if (live >= limits.MaxSessions) {
        // the newcomer's client counts among those present
        const size_t clients = held.size() + (held.count(group) ? 0 : 1);
        const size_t share = std::max<size_t>(1, limits.MaxSessions / clients);
        const bool newcomerWithin = (held.count(group) ? held[group] : 0) < share;
        const auto victim = Victim(sessions, decision.Ended, [&](const TRoomSession& s) {
            if (held[*s.Group] > share) return s.Posted ? 1 : 0;
            if (*s.Group == group) return s.Posted ? 3 : 2;
            return newcomerWithin && !s.Posted ? 2 : -1;
        });
        if (!victim) return {true, {}};
        decision.Ended.push_back(*victim);
    }
    return decision;
}
