/*
 * Decides whether a player's start can run with no window system by walking an action list and
 * every list nested in it. TWindowlessCheck::List accepts a list only when Action accepts each of
 * its commands. Branches, loop bodies and called custom methods are walked recursively, and the
 * first refusal ends the whole walk with false. The seen_ set is shared by the whole walk of one
 * checker.
 */
#include "player/windowless_start.h"

#include "catalogue/method_kinds.h"
#include "model/actions.h"
#include "model/globals.h"
#include "player/interpreter.h"

#include <unordered_set>

namespace {
// the method kinds whose routines only compute or touch files
bool windowlessMethodKind(int32_t kind) { return kind == mkString || kind == mkFileAndDir || kind == mkRandom; }

class TWindowlessCheck {
public:
    bool List(const TZxActions& list) {
        for (const TZxAction& a : list.Actions)
            if (!Action(a)) return false;
        return true;
    }

private:
    bool Action(const TZxAction& a) {
        if (IsVariableCommand(a.Command)) return true;
        switch (a.Command) {
        case ctExit: return true;
        // Both branches must pass; Actions1 and Actions2 are dereferenced, so neither may be null
        // for this command.
        case ctIfThenElse: return List(*a.Actions1) && List(*a.Actions2);
        case ctWhileDo:
        case ctLoop: return List(*a.Actions1);
        case ctCallMethod: return windowlessMethodKind(a.OptionInt);
        case ctCallCustomMethod: {
            // A call with an empty method name is accepted without any lookup.
            if (a.Param1.isEmpty()) return true;
            const TZxActions* method = FindProjectCustomMethod(a.Param1);
            if (!method) return false;
            // a method met again (called twice, or calling itself) was checked already
            if (!seen_.insert(method).second) return true;
            return List(*method);
        }
        default: return false;
        }
    }

    std::unordered_set<const TZxActions*> seen_;
};
} // namespace

// A fresh checker for each call, so the set of methods already seen never carries over from an
// earlier answer.
bool RunsWithoutWindows(const TZxActions& list) { return TWindowlessCheck().List(list); }

bool LoginBoxAtStart() { return Project.ApplicationType == atNormal && !Project.UserName.isEmpty(); }

bool StartRunsWithoutWindows() {
    return !LoginBoxAtStart() && RunsWithoutWindows(Project.OnStartActions);
}
