#include "web/session_room.h"

#include "web/held_memory.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

// The newcomer's own client's idle session that goes: one that never
// posted before one that did, then the least recently used. None when
// every session of that client is busy or it has none.
std::optional<size_t> OwnVictim(const std::vector<TRoomSession>& sessions, const std::vector<size_t>& ended,
                                const std::string& group, bool visitorsOnly = false) {
    std::optional<size_t> found;
    for (size_t i = 0; i < sessions.size(); ++i) {
        const TRoomSession& s = sessions[i];
        if (s.Busy || *s.Group != group || (visitorsOnly && s.Posted) ||
            std::find(ended.begin(), ended.end(), i) != ended.end())
            continue;
        if (!found) {
            found = i;
            continue;
        }
        const TRoomSession& f = sessions[*found];
        if (s.Posted != f.Posted ? !s.Posted : s.LastAccess < f.LastAccess) found = i;
    }
    return found;
}

}  // namespace

TRoomDecision MakeRoom(const std::vector<TRoomSession>& sessions, const std::string& group, const TRoomLimits& limits) {
    TRoomDecision decision;
    const size_t ofGroup = size_t(std::count_if(sessions.begin(), sessions.end(),
                                                [&](const TRoomSession& s) { return *s.Group == group; }));
    size_t live = sessions.size();
    const bool groupFull = ofGroup >= limits.MaxPerGroup;
    if (groupFull || live >= limits.MaxSessions) {
        // at the client's cap its least recently used session goes, posted
        // or not; at the cap in all only one of its sessions that never
        // posted, so users behind one address do not lose what they typed
        // to a colleague who comes later
        const auto victim = OwnVictim(sessions, decision.Ended, group, !groupFull);
        if (!victim) return {true, {}};
        decision.Ended.push_back(*victim);
        --live;
    }
    // past its share of the table the client takes the place of one of its
    // own visitors, where it holds one (its users' typing is not lost for it)
    if (decision.Ended.empty() && live < limits.MaxSessions && ofGroup >= 1) {
        size_t heavy = 0;
        std::map<std::string_view, size_t> held;
        for (const TRoomSession& s : sessions) ++held[*s.Group];
        for (const auto& [other, count] : held) heavy += other != group && count > 1;
        if (ShareOver(ofGroup + 1, live + 1, heavy, limits.MaxSessions) > 0) {
            const auto victim = OwnVictim(sessions, decision.Ended, group, true);
            if (!victim) return {true, {}};
            decision.Ended.push_back(*victim);
            return decision;
        }
    }
    // one session of its own made room at the client's cap; at the cap in
    // all as well, another client's session is never ended for it
    if (live >= limits.MaxSessions) {
        const auto victim = OwnVictim(sessions, decision.Ended, group);
        if (!victim) return {true, {}};
        decision.Ended.push_back(*victim);
    }
    return decision;
}
