#include "web/session_room.h"

#include <map>
#include <optional>

namespace {

// The idle session of the lowest rank (then the least recently used) that
// admits takes; none when every such session is busy or already ended.
template <typename TAdmit, typename TRank>
std::optional<size_t> Victim(const std::vector<TRoomSession>& sessions, const std::vector<size_t>& ended, TAdmit admit,
                             TRank rank) {
    std::optional<size_t> found;
    int foundRank = 0;
    for (size_t i = 0; i < sessions.size(); ++i) {
        const TRoomSession& s = sessions[i];
        if (s.Busy || !admit(s)) continue;
        bool gone = false;
        for (size_t e : ended) gone = gone || e == i;
        if (gone) continue;
        const int r = rank(s);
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
    std::map<std::string, size_t> posted;
    size_t ofGroup = 0;
    for (const TRoomSession& s : sessions) {
        if (*s.Group == group) ++ofGroup;
        if (s.Posted) ++posted[*s.Group];
    }
    size_t live = sessions.size();
    if (ofGroup >= limits.MaxPerGroup) {
        const auto victim = Victim(
            sessions, decision.Ended, [&](const TRoomSession& s) { return *s.Group == group; },
            [](const TRoomSession& s) { return s.Posted ? 1 : 0; });
        if (!victim) return {true, {}};
        decision.Ended.push_back(*victim);
        --live;
    }
    if (live >= limits.MaxSessions) {
        const auto victim = Victim(
            sessions, decision.Ended, [](const TRoomSession&) { return true; },
            [&](const TRoomSession& s) {
                if (!s.Posted) return 0;
                return posted[*s.Group] > limits.MaxPostedPerGroup ? 1 : 2;
            });
        if (!victim) return {true, {}};
        decision.Ended.push_back(*victim);
    }
    return decision;
}
