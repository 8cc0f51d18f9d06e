#pragma once
// The memory the server holds of what browsers sent, and the bound on it.
// Two things count: the bodies of posts being read (as far as they have
// come), and what each session holds beyond its page and project variables
// as they were read: texts of controls and captions, page and project
// variables with their lists, the local variables of its lists, typing
// kept on the page, messages waiting, whatever moved the text there (a
// post, or an action copying it). The bound is shared by client (an
// address, an IPv6 /64): one client cannot take the room every other one
// needs. TPostMemory is header-only, as the server
// module uses it too; the counting of a session lives in the web runtime.

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// How far a client holding more than a light one would go past its share
// of room with what it asks for (a new session, a form, what a form's task
// is expected to make of it): with it the client holds own and the whole
// comes to held, while heavy other clients hold more than a light one. The
// room is shared among those clients and the client, plus one for a
// newcomer: the client may hold room / (heavy + 2) at most, and the whole
// must leave that much free for a newcomer. A client alone thus fills about
// half, two a third each, and a client coming after others have filled
// their shares takes its share of what they left; so one address or a few
// never lock a newcomer from another address out, and nobody's session is
// ended for it. Clients holding little are not judged by it: each may take
// a session (having held no more than a light one before it) or post a form
// (holding no more than a sixteenth of the limit with it) while the whole
// has room (a small server of one page still lets a lone client in, and a
// user who posted a text before a crowd came still clicks), so only a crowd
// of many addresses fills the room.
inline size_t ShareOver(size_t own, size_t held, size_t heavy, size_t room) {
    const size_t share = room / (heavy + 2);
    const size_t pastShare = own > share ? own - share : 0;
    const size_t pastNewcomers = held > room - share ? held - (room - share) : 0;
    return std::max(pastShare, pastNewcomers);
}

// The bytes of posted data held in all, by client (an address or an IPv6
// /64), and the rule on what a form may take. With L the limit:
// - a light client, one that holds no more than Light() (L/256, at least a
//   small form) with the form, may fill up to 2L: the last eighth of that
//   (Reserve) is left to such clients alone, so a newcomer's ordinary form
//   finds room whatever the others posted before it;
// - any other client may fill up to 2L less the reserve with a form up to
//   Small, or with a larger one while it holds no more than L divided among
//   the clients holding room (the one asking included: all of L for a
//   client alone) with it; past that a larger form is taken only up to L
//   less the reserve;
// - and posts are shared by client as new sessions are: a client holding
//   more than Protected() (L/16) with the form takes it, small or large, only
//   while with it it holds no more than its share of 2L and the whole
//   leaves a share free for a newcomer (ShareOver, with 2L as the room: a
//   client at its share of the room for sessions, which leaves out the
//   reserve, still has its part of the reserve for its users' forms).
// So clients holding more than Light() never reach the reserve, in whatever
// order they post, one client or a few never fill the room for the others
// with forms of any size, and everything held stays within 2L (plus what a
// hold taken always adds: bytes already read, what a session keeps of a form
// it took). Holds without a client (none named) take small forms always and
// large ones within L. Forms being read and refused hold a few KB each
// beside all this (KeepRefused): no rule counts them, so slow refused forms
// keep nobody out, and as a connection reads one form at a time they hold
// no more than the connections' cap allows. A hold gives its bytes back
// when its last copy goes; shared by the server module and the sessions.
//
// Nobody's session is ended to make room for another client's post: a form
// these rules refuse is told the server is busy, keeping what was typed into
// it where there is room for that (KeepRefused). A post's form is held, once
// read, as what its session's task is expected to make of it (Expect, judged
// by the same shares), and settled after the task (Settle): posts run at
// once thus keep within the bound too.
class TPostMemory : public std::enable_shared_from_this<TPostMemory> {
public:
    using THold = std::shared_ptr<const void>;
    explicit TPostMemory(size_t limit, size_t small = 64 * 1024) : limit_(limit), small_(small) {}

    // A hold of bytes for client (empty: none); null when the form would
    // pass the bound (always: counted whatever the whole, for bytes already
    // taken in).
    THold Take(size_t bytes, bool always = false) { return Take(bytes, std::string(), always); }
    THold Take(size_t bytes, const char* client, bool always = false) { return Take(bytes, std::string(client), always); }
    THold Take(size_t bytes, const std::string& client, bool always = false) {
        THold hold;
        return Resize(hold, bytes, client, always) ? hold : nullptr;
    }
    // The hold (made by Take or Resize; null: a new one, for client) counts
    // bytes from now on, more or fewer than before; false, the hold as it
    // was, when the growth would pass the bound (never with always).
    bool Resize(THold& hold, size_t bytes, bool always = false) { return Resize(hold, bytes, std::string(), always); }
    bool Resize(THold& hold, size_t bytes, const char* client, bool always = false) {
        return Resize(hold, bytes, std::string(client), always);
    }
    bool Resize(THold& hold, size_t bytes, const std::string& client, bool always = false) {
        return Change(hold, bytes, client, always, bytes);
    }
    // The hold (null: a new one, for client) grows by more, judged as a form
    // of that size by the bound alone: what a session keeps of what was typed
    // into a form it did not run (the form refused, its client past its
    // share, keeps its typing where the whole has room for it). False, the
    // hold as it was, when it would pass the bound.
    bool Grow(THold& hold, size_t more, const std::string& client) {
        const auto* count = static_cast<const TCount*>(hold.get());
        return Change(hold, (count ? count->Bytes.load() : 0) + more, client, false, more, TJudged::Kept);
    }
    // A form without room, as it is read and refused: its hold (null: a
    // new one, for client) keeps the room of a small form for what was typed
    // into it where the whole stays below the reserve with that (the reserve
    // is left to forms that are taken), else tells bytes (the few fields that
    // tell its page) beside the bound, whatever the whole: nothing is judged
    // against what such holds count, so slow refused forms keep nobody out.
    // Returns the bytes it keeps.
    size_t KeepRefused(THold& hold, size_t tells, const std::string& client) {
        const auto* count = static_cast<const TCount*>(hold.get());
        std::lock_guard lock(mutex_);
        // the whole without this hold
        const size_t others = Bounded() - (count && !count->Beside ? count->Bytes.load() : 0);
        const bool room = others + small_ <= 2 * limit_ - Reserve();
        SetLocked(hold, room ? small_ : tells, client, !room);
        return room ? small_ : tells;
    }
    // Whether a form of bytes would be taken now (for client).
    bool Fits(size_t bytes, const std::string& client = std::string()) const {
        std::lock_guard lock(mutex_);
        return FitsLocked(bytes, bytes, client);
    }
    // -- a new session
    // The hold of a new session (for client) before its first page reads
    // anything: what the last new session came to hold on that page
    // (Made), taken while the whole stays within 2L less the reserve with
    // it, or, for a light client's (holding no more than a light client
    // with it), within 2L less Protected(): the last Protected() is left to
    // light clients' forms, so a crowd of light newcomers never keeps them
    // out. One expected to hold nothing takes no room: it is taken while the
    // whole stays within 2L and Protected(), where what tasks made may take
    // it, as a click that types nothing is taken. What replaces holds (the
    // session a new start ends once the new one is made) counts as given
    // back. A client holding more than a light one already takes it only
    // within its share of the room for sessions (ShareOver), so one
    // client or a few never fill it for everybody else. No room is made for
    // it: null, nobody's session ends, when there is none.
    THold TakeNewSession(const std::string& client, const THold& replaces = nullptr) {
        const size_t expected = newSession_.load();
        std::lock_guard lock(mutex_);
        if (NewSessionOverLocked(client, expected, replaces) > 0) return nullptr;
        THold hold;
        AddHoldLocked(hold, expected, client);
        return hold;
    }
    // A new session's hold, taken before its first page's turn came, counts
    // what a new session is expected to hold now, where that is more (the
    // first pages read meanwhile came to hold more) and finds room as a new
    // session would (no room is made for it); false, the hold as it was,
    // where it does not: it is not read. What replaces holds counts as given
    // back, as for TakeNewSession.
    bool Reexpect(THold& hold, const THold& replaces = nullptr) {
        auto* count = static_cast<TCount*>(const_cast<void*>(hold.get()));
        if (!count) return false;
        const size_t expected = newSession_.load();
        std::lock_guard lock(mutex_);
        if (count->Ended) return false;
        const size_t before = count->Bytes.load();
        if (expected <= before) return true;
        if (NewSessionOverLocked(count->Client, expected - before, replaces, before) > 0) return false;
        Add(count->Client, expected - before);
        count->Bytes = expected;
        return true;
    }
    // What must be given back before TakeNewSession takes a new session for
    // client (0: it would now), were freed bytes of other clients given back
    // first.
    size_t NewSessionShortfall(const std::string& client, const THold& replaces = nullptr, size_t freed = 0) const {
        const size_t expected = newSession_.load();
        std::lock_guard lock(mutex_);
        return NewSessionOverLocked(client, expected, replaces, 0, true, freed);
    }
    // Whether the whole has no room for a new session for client, whatever
    // the client's share (TakeNewSession would refuse it were the client
    // alone), were freed bytes of other clients given back first.
    bool NewSessionFull(const std::string& client, const THold& replaces = nullptr, size_t freed = 0) const {
        const size_t expected = newSession_.load();
        std::lock_guard lock(mutex_);
        return NewSessionOverLocked(client, expected, replaces, 0, false, freed) > 0;
    }
    // The new session of that hold was made holding bytes (its first page
    // read), and the next new session is expected to hold as much. Its hold
    // counts them where what it holds past what it took is no more than a
    // small form or finds room as a new session does; false, the hold as it
    // was, where it does not: the session is not kept (newcomers taken at
    // once, each expected to hold what an earlier page held, thus pass the
    // bound by no more than a small form each).
    bool Made(THold& hold, size_t bytes) {
        newSession_ = bytes;
        auto* count = static_cast<TCount*>(const_cast<void*>(hold.get()));
        if (!count) return false;
        std::lock_guard lock(mutex_);
        if (count->Ended) return false;
        const size_t before = count->Bytes.load();
        if (bytes > before + small_ && NewSessionOverLocked(count->Client, bytes - before, nullptr, before) > 0) return false;
        if (bytes > before) Add(count->Client, bytes - before);
        else Sub(count->Client, before - bytes);
        count->Bytes = bytes;
        return true;
    }

    // -- what a post's task makes of its form
    // The bytes a post of typed bytes is expected to leave in its session:
    // as much, for each byte, as the posts that ran lately made at most, and
    // never less than a text kept at two bytes a character.
    size_t Expected(size_t typed) const { return typed * eighths_.load() / 8; }
    // The hold of a form read whole (null: none yet, for client) counts what
    // its task is expected to make of its typed bytes, when that is more.
    // The form itself was judged by the rules above as it was read; what its
    // task adds must stay within 2L (a light client's) or 2L less the
    // reserve, and within its client's share as a form's bytes do. False,
    // the hold as it was, when there is no room for that. Only where
    // sessions' tasks run the forms (SetTasksRunForms): elsewhere a form's
    // hold stays its bytes.
    bool Expect(THold& hold, size_t typed, const std::string& client) {
        if (!tasksRunForms_.load()) return true;
        const auto* count = static_cast<const TCount*>(hold.get());
        const size_t before = count ? count->Bytes.load() : 0, expected = Expected(typed);
        if (expected <= before) return true;
        if (!Change(hold, expected, client, false, typed, TJudged::Expected)) return false;
        static_cast<TCount*>(const_cast<void*>(hold.get()))->Typed = typed;
        return true;
    }
    // After a task: session (made by Take or Resize) counts bytes, always,
    // and the form's hold (expected) counts nothing any more, in one step;
    // what the task added for each typed byte is learned. Returns what the
    // task made beyond what its form held (all it added where it ran no
    // form): what the page's actions made of their own.
    size_t Settle(THold& session, size_t bytes, const THold& expected) {
        auto* form = expected ? static_cast<TCount*>(const_cast<void*>(expected.get())) : nullptr;
        auto* count = static_cast<TCount*>(const_cast<void*>(session.get()));
        if (!count) return 0;
        // a session counted after each of its tasks mostly holds what it held
        if ((!form || form->Bytes.load() == 0) && count->Bytes.load() == bytes) return 0;
        std::lock_guard lock(mutex_);
        const size_t before = count->Ended ? bytes : count->Bytes.load();
        size_t held = 0;  // what the form held for the task
        if (form && !form->Ended) {
            held = form->Bytes.load();
            Sub(form->Client, held, form->Beside);
            form->Bytes = 0;
            if (form->Typed >= kLearnedFrom && bytes > before) Learn((8 * (bytes - before) + form->Typed / 2) / form->Typed);
        }
        if (count->Ended) return 0;
        if (bytes > before) Add(count->Client, bytes - before);
        else Sub(count->Client, before - bytes);
        count->Bytes = bytes;
        return bytes > before + held ? bytes - before - held : 0;
    }

    // -- what tasks make while they run
    // A running task's lists have made made bytes so far beyond what its
    // session and its form hold, with what an action is about to make
    // (replacing what it told before, kept in told): false where, with what
    // the other running tasks told, the whole is more than 4L, twice what
    // may be held: the lists stop there, so what tasks make at once stays
    // bounded while they run, not only once they end and are counted (where
    // tasks' growth past 2L is given back). Far enough past 2L that a task
    // making one post's worth of its own is never stopped: only one that
    // goes on making.
    bool Running(size_t& told, size_t made) {
        std::lock_guard lock(mutex_);
        running_ = running_ - told + made;
        told = made;
        return Bounded() + running_ <= 4 * limit_;
    }
    // The running task told before has ended (it is counted by Settle).
    void RunEnded(size_t& told) {
        std::lock_guard lock(mutex_);
        running_ -= told;
        told = 0;
    }

    // Whether sessions' tasks run the forms read (the server's sessions):
    // only then does a form hold what its task is expected to make of it.
    void SetTasksRunForms(bool run) { tasksRunForms_ = run; }
    // The hold counts nothing from now on, whatever it is resized to: its
    // session ended (removed, not kept, or giving back what its task made).
    void Forfeit(const THold& hold) {
        auto* count = hold ? static_cast<TCount*>(const_cast<void*>(hold.get())) : nullptr;
        if (!count) return;
        std::lock_guard lock(mutex_);
        if (count->Ended) return;
        Sub(count->Client, count->Bytes.load(), count->Beside);
        count->Bytes = 0;
        count->Ended = true;
    }
    // What a hold counts now.
    static size_t BytesOf(const THold& hold) {
        const auto* count = static_cast<const TCount*>(hold.get());
        return count ? count->Bytes.load() : 0;
    }
    // Bytes held past 2L.
    size_t Excess() const {
        const size_t held = Bounded();
        return held > 2 * limit_ ? held - 2 * limit_ : 0;
    }
    // As a task ends, where tasks made more of their posts than expected:
    // the session whose task is ending gives back what it holds (endOwn)
    // where that task made something of its own (made, as Settle tells it)
    // and the whole is more than Protected() past 2L, or where it made at
    // least a learned-from form's worth (or a small form's, where that is
    // less) and the whole is past the room its client may fill (2L less the
    // reserve, unless it is light) or its client is past its share of the
    // posted data, as a form's would be judged. So what tasks made is given
    // back by the sessions that made it, never by an idle session of another
    // client nor by one whose task made nothing beyond its form (a page shown
    // again, a form kept as typed); the reserve and a newcomer's share stay
    // free, and memory stays bounded whatever a page does. Without the
    // memory's lock.
    void GiveBackExcess(const std::function<void()>& endOwn, size_t made, const std::string& client) const {
        if (made == 0) return;
        bool over = Excess() > Protected();
        if (!over && made >= std::min(kLearnedFrom, small_)) {
            std::lock_guard lock(mutex_);
            const auto it = clients_.find(client);
            const size_t own = it == clients_.end() ? 0 : it->second, held = Bounded();
            const size_t room = own <= Light() ? 2 * limit_ : 2 * limit_ - Reserve();
            over = held > room || PostShareOverLocked(client, own, held) > 0;
        }
        if (over) endOwn();
    }

    // All that is held, beside the bound too.
    size_t Held() const { return held_.load(); }
    // What forms being read without room hold beside the bound (KeepRefused).
    size_t Beside() const { return beside_.load(); }
    // What one client holds.
    size_t HeldBy(const std::string& client) const {
        std::lock_guard lock(mutex_);
        const auto it = clients_.find(client);
        return it == clients_.end() ? 0 : it->second;
    }
    size_t Limit() const { return limit_; }
    size_t Small() const { return small_; }
    // The room only light clients take.
    size_t Reserve() const { return limit_ / 8; }
    // What a light client holds at most with a form.
    size_t Light() const { return std::max(small_, limit_ / 256); }
    // A sixteenth of the limit: what a client may hold with a form and not
    // have it judged by its share, how far past 2L what tasks made may take
    // the whole before each session whose task ends gives back what it
    // holds, and what new sessions of light clients leave to light clients'
    // forms.
    size_t Protected() const { return limit_ / 16; }

private:
    struct TCount {
        TCount(size_t bytes, std::string client) : Bytes(bytes), Client(std::move(client)) {}
        std::atomic<size_t> Bytes;  // written under the lock
        const std::string Client;
        bool Ended = false;  // under the lock: see Forfeit
        bool Beside = false;  // under the lock: see KeepRefused
        size_t Typed = 0;    // the typed bytes of a form it was Expected for
    };
    // Forms smaller than this teach nothing of what posts make of theirs.
    static constexpr size_t kLearnedFrom = 4096;
    // What a post is expected to make of each typed byte, in eighths: at
    // least two bytes (a text kept), at most sixteen (more is made room for
    // after the task).
    static constexpr size_t kLeastEighths = 16, kMostEighths = 128;

    // Under the lock: the most of the last posts' factors is expected.
    void Learn(size_t eighths) {
        learned_[learnedAt_++ % learned_.size()] = std::clamp(eighths, kLeastEighths, kMostEighths);
        eighths_ = *std::max_element(learned_.begin(), learned_.end());
    }

    // How a hold's growth is judged: as a form, as typing kept of a form that
    // did not run (the bound alone), as what a form's task is expected to
    // make of it (the hold is the form's).
    enum class TJudged { Form, Kept, Expected };
    // The hold counts bytes from now on, judged (unless always) as judged
    // says, a form being one of form bytes.
    bool Change(THold& hold, size_t bytes, const std::string& client, bool always, size_t form,
                TJudged judged = TJudged::Form) {
        TCount* count = hold ? static_cast<TCount*>(const_cast<void*>(hold.get())) : nullptr;
        // a session counted after each of its tasks mostly holds what it held
        if (count && count->Bytes.load() == bytes) return true;
        const std::string& owner = count ? count->Client : client;
        std::lock_guard lock(mutex_);
        if (count && count->Ended) return true;
        const size_t before = count ? count->Bytes.load() : 0;
        if (bytes > before && !always &&
            !(judged == TJudged::Expected ? ExpectedFitsLocked(bytes - before, owner)
                                          : FitsLocked(form, bytes - before, owner, judged == TJudged::Form)))
            return false;
        if (!count) {
            AddHoldLocked(hold, bytes, client);
            return true;
        }
        if (bytes > before) {
            Add(owner, bytes - before, count->Beside);
        } else {
            Sub(owner, before - bytes, count->Beside);
        }
        count->Bytes = bytes;
        return true;
    }
    // Under the lock: hold becomes a new one of bytes for client (beside
    // the bound: see KeepRefused).
    void AddHoldLocked(THold& hold, size_t bytes, const std::string& client, bool beside = false) {
        Add(client, bytes, beside);
        auto* count = new TCount(bytes, client);
        count->Beside = beside;
        hold = THold(count, [memory = shared_from_this()](const void* p) {
            const auto* c = static_cast<const TCount*>(p);
            {
                std::lock_guard lock(memory->mutex_);
                memory->Sub(c->Client, c->Bytes.load(), c->Beside);
            }
            delete c;
        });
    }
    // Under the lock: the hold (null: a new one, for client) counts bytes
    // from now on, beside the bound or within it.
    void SetLocked(THold& hold, size_t bytes, const std::string& client, bool beside) {
        auto* count = static_cast<TCount*>(const_cast<void*>(hold.get()));
        if (!count) return AddHoldLocked(hold, bytes, client, beside);
        if (count->Ended) return;
        Sub(count->Client, count->Bytes.load(), count->Beside);
        count->Beside = beside;
        Add(count->Client, bytes, beside);
        count->Bytes = bytes;
    }
    // The whole that the rules judge: all held but what is held beside the
    // bound. Read without the lock too, so never below nothing.
    size_t Bounded() const {
        const size_t beside = beside_.load(), held = held_.load();
        return held > beside ? held - beside : 0;
    }
    // Under the lock. more: what the hold grows by; form: the form it is
    // judged as; shared: within its client's share too.
    bool FitsLocked(size_t form, size_t more, const std::string& client, bool shared = true) const {
        const bool small = form <= small_;
        const size_t held = Bounded();
        if (client.empty()) return small || held + more <= limit_;
        const auto it = clients_.find(client);
        const size_t own = (it == clients_.end() ? 0 : it->second) + more;
        if (own <= Light()) return held + more <= 2 * limit_;
        const size_t clients = clients_.size() + (it == clients_.end() ? 1 : 0);
        const size_t ceiling = small || own <= limit_ / clients ? 2 * limit_ - Reserve() : limit_ - Reserve();
        return held + more <= ceiling && (!shared || PostShareOverLocked(client, own, held + more) == 0);
    }
    // Under the lock: whether what a form's task is expected to make of it,
    // more beyond what its hold counts, stays within 2L (a light client's
    // with it) or 2L less the reserve, and within its client's share.
    bool ExpectedFitsLocked(size_t more, const std::string& client) const {
        if (!WithinBoundLocked(more, client)) return false;
        const auto it = clients_.find(client);
        return PostShareOverLocked(client, (it == clients_.end() ? 0 : it->second) + more, Bounded() + more) == 0;
    }
    // Under the lock: the clients other than client holding more than a light one.
    size_t HeavyOthersLocked(const std::string& client) const {
        size_t heavy = 0;
        for (const auto& [other, bytes] : clients_) heavy += other != client && bytes > Light();
        return heavy;
    }
    // Under the lock: how far client, holding own with a form (or what its
    // task made), while the whole comes to held with it, is past its share of
    // the posted data (ShareOver over 2L); nothing where it holds no more than
    // Protected() with it.
    size_t PostShareOverLocked(const std::string& client, size_t own, size_t held) const {
        if (own <= Protected()) return 0;
        return ShareOver(own, held, HeavyOthersLocked(client), 2 * limit_);
    }
    // Under the lock: how far the whole is past what a new session of
    // client, expected to hold expected, may take (see TakeNewSession);
    // mine: what the new session's own hold counts already (judged again
    // when its turn comes or its page was read).
    size_t NewSessionOverLocked(const std::string& client, size_t expected, const THold& replaces, size_t mine = 0,
                                bool shared = true, size_t freed = 0) const {
        const auto* leaving = static_cast<const TCount*>(replaces.get());
        const size_t credit = leaving && !leaving->Ended && !leaving->Beside ? leaving->Bytes.load() : 0;
        const size_t bounded = Bounded() - std::min(Bounded(), freed);
        const size_t held = bounded - std::min(bounded, credit) + expected;
        const auto it = clients_.find(client);
        size_t own = it == clients_.end() ? 0 : it->second;
        const size_t ownCredit = leaving && leaving->Client == client ? std::min(own, credit) : 0;
        own -= ownCredit;
        const size_t ceiling = expected == 0                  ? 2 * limit_ + Protected()
                               : own + expected <= Light() ? 2 * limit_ - Protected()
                                                           : 2 * limit_ - Reserve();
        const size_t over = held > ceiling ? held - ceiling : 0;
        // a session in place of one of its own as large takes the client no further
        if (!shared || expected <= ownCredit || own - std::min(own, mine) <= Light()) return over;
        // a client holding more than a light one shares the room with the
        // others that do: see ShareOver
        return std::max(over, ShareOver(own + expected, held, HeavyOthersLocked(client), 2 * limit_ - Reserve()));
    }
    // Under the lock: whether client may grow by more within 2L (holding no
    // more than a light client with it) or 2L less the reserve.
    bool WithinBoundLocked(size_t more, const std::string& client) const {
        const auto it = clients_.find(client);
        const size_t will = (it == clients_.end() ? 0 : it->second) + more;
        return Bounded() + more <= (will <= Light() ? 2 * limit_ : 2 * limit_ - Reserve());
    }
    // Under the lock; beside: the bytes are held beside the bound.
    void Add(const std::string& client, size_t bytes, bool beside = false) {
        held_ += bytes;
        if (beside) beside_ += bytes;
        if (!client.empty() && bytes > 0) clients_[client] += bytes;
    }
    void Sub(const std::string& client, size_t bytes, bool beside = false) {
        if (beside) beside_ -= bytes;
        held_ -= bytes;
        if (client.empty() || bytes == 0) return;
        auto it = clients_.find(client);
        if (it != clients_.end() && (it->second -= bytes) == 0) clients_.erase(it);
    }

    mutable std::mutex mutex_;
    size_t running_ = 0;  // what running tasks made so far (Running), under the lock
    std::atomic<size_t> held_{0};
    std::atomic<size_t> beside_{0};  // written under the lock: see KeepRefused
    std::map<std::string, size_t> clients_;  // under the lock; only clients holding room
    const size_t limit_, small_;
    std::atomic<bool> tasksRunForms_{false};  // see SetTasksRunForms
    // the factors of the last posts, and the most of them (see Expected)
    std::array<size_t, 16> learned_{};
    size_t learnedAt_ = 0;
    std::atomic<size_t> eighths_{kLeastEighths};
    // what the last new session came to hold (see TakeNewSession)
    std::atomic<size_t> newSession_{0};
};

// The first pages of new sessions being read at once, at most a few, so
// that each newcomer is judged by what the pages read before it came to
// hold: a newcomer waits its turn up to a while (a turn that never came
// tells it the server is busy).
class TFirstPages {
public:
    static constexpr int kAtOnce = 4;
    class TTurn {
    public:
        TTurn(TFirstPages& pages, std::chrono::milliseconds wait) : pages_(pages) {
            std::unique_lock lock(pages_.mutex_);
            taken_ = pages_.freed_.wait_for(lock, wait, [&] { return pages_.reading_ < kAtOnce; });
            if (taken_) ++pages_.reading_;
        }
        ~TTurn() {
            if (!taken_) return;
            {
                std::lock_guard lock(pages_.mutex_);
                --pages_.reading_;
            }
            pages_.freed_.notify_one();
        }
        TTurn(const TTurn&) = delete;
        TTurn& operator=(const TTurn&) = delete;
        explicit operator bool() const { return taken_; }

    private:
        TFirstPages& pages_;
        bool taken_ = false;
    };

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    int reading_ = 0;
};

class TWebForm;
class TWebUserSession;

// The bytes of text a page holds: its title, its objects' names, hints and
// the texts, captions, font names and lists of their kinds, the typing kept
// in data-aware fields, its page variables with their lists, and the local
// variables of its lists (its objects' events, its custom methods and events),
// which keep what a run left in them as long as the page.
size_t PageHeldBytes(const TWebForm& form);
// About the bytes of the records a page's tables and queries hold in
// memory: every record read, or a window of them.
size_t PageRecordsBytes(const TWebForm& form);
// The bytes of text a session holds apart from its page: the project
// variables with their lists, the local variables of the project's custom
// methods and events, the argument slots of its last method call, and the
// messages waiting for the next page.
size_t SessionOwnHeldBytes(const TWebUserSession& session);
// What the session counts among the posted data: what it holds beyond its
// page as it was read (TWebForm::LoadedBytes) and beyond madeWith, what it
// held apart from its page when it was made, and the records its page's
// data sets hold.
size_t SessionHeldBeyondLoaded(const TWebUserSession& session, size_t madeWith);
