#pragma once
// The memory the server holds of what browsers sent, and the bound on it.
// Two things count: the bodies of posts being read (as far as they have
// come), and what each session holds beyond its page and project variables
// as they were read: texts of controls and captions, page and project
// variables with their lists, typing kept on the page, messages waiting,
// whatever moved the text there (a post, or an action copying it). The bound
// is shared by client (an address, an IPv6 /64): one client cannot take the
// room every other one needs. TPostMemory is header-only, as the server
// module uses it too; the counting of a session lives in the web runtime.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// The bytes of posted data held in all, by client (an address or an IPv6
// /64), and the rule on what a form may take. With L the limit:
// - a light client, one that holds no more than Light() (L/256, at least a
//   small form) with the form, may fill up to 2L: the last eighth of that
//   (Reserve) is left to such clients alone, so a newcomer's ordinary form
//   finds room whatever the others posted before it;
// - any other client may fill up to 2L less the reserve with a form up to
//   Small, or with a larger one while it holds no more than its share
//   (L divided among the clients holding room, the one asking included: all
//   of L for a client alone) with it; past its share a larger form is taken
//   only up to L less the reserve.
// So clients holding more than Light() never reach the reserve, in whatever
// order they post, and everything held stays within 2L (plus what a hold
// taken always adds: bytes already read, what a session keeps of a form it
// took). Holds without a client (none named) take small forms always and
// large ones within L. A hold gives its bytes back when its last copy goes;
// shared by the server module and the sessions.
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
    // of that size: what a session would keep of a form it did not run.
    // False, the hold as it was, when it would pass the bound.
    bool Grow(THold& hold, size_t more, const std::string& client) {
        const auto* count = static_cast<const TCount*>(hold.get());
        return Change(hold, (count ? count->Bytes.load() : 0) + more, client, false, more);
    }
    // Whether a form of bytes would be taken now (for client).
    bool Fits(size_t bytes, const std::string& client = std::string()) const {
        std::lock_guard lock(mutex_);
        return FitsLocked(bytes, bytes, client);
    }
    size_t Held() const { return held_.load(); }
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

private:
    struct TCount {
        std::atomic<size_t> Bytes;  // written under the lock
        const std::string Client;
    };
    // The hold counts bytes from now on, judged (unless always) as a form of
    // form bytes.
    bool Change(THold& hold, size_t bytes, const std::string& client, bool always, size_t form) {
        TCount* count = hold ? static_cast<TCount*>(const_cast<void*>(hold.get())) : nullptr;
        // a session counted after each of its tasks mostly holds what it held
        if (count && count->Bytes.load() == bytes) return true;
        const std::string& owner = count ? count->Client : client;
        std::lock_guard lock(mutex_);
        const size_t before = count ? count->Bytes.load() : 0;
        if (bytes > before) {
            if (!always && !FitsLocked(form, bytes - before, owner)) return false;
            Add(owner, bytes - before);
        } else {
            Sub(owner, before - bytes);
        }
        if (count) {
            count->Bytes = bytes;
        } else {
            hold = THold(new TCount{bytes, client}, [memory = shared_from_this()](const void* p) {
                const auto* c = static_cast<const TCount*>(p);
                {
                    std::lock_guard lock(memory->mutex_);
                    memory->Sub(c->Client, c->Bytes.load());
                }
                delete c;
            });
        }
        return true;
    }
    // Under the lock. more: what the hold grows by; form: the form it is judged as.
    bool FitsLocked(size_t form, size_t more, const std::string& client) const {
        const bool small = form <= small_;
        if (client.empty()) return small || held_ + more <= limit_;
        const auto it = clients_.find(client);
        const size_t own = (it == clients_.end() ? 0 : it->second) + more;
        if (own <= Light()) return held_ + more <= 2 * limit_;
        const size_t clients = clients_.size() + (it == clients_.end() ? 1 : 0);
        const size_t ceiling = small || own <= limit_ / clients ? 2 * limit_ - Reserve() : limit_ - Reserve();
        return held_ + more <= ceiling;
    }
    void Add(const std::string& client, size_t bytes) {
        held_ += bytes;
        if (!client.empty() && bytes > 0) clients_[client] += bytes;
    }
    void Sub(const std::string& client, size_t bytes) {
        held_ -= bytes;
        if (client.empty() || bytes == 0) return;
        auto it = clients_.find(client);
        if (it != clients_.end() && (it->second -= bytes) == 0) clients_.erase(it);
    }

    mutable std::mutex mutex_;
    std::atomic<size_t> held_{0};
    std::map<std::string, size_t> clients_;  // under the lock; only clients holding room
    const size_t limit_, small_;
};

class TWebForm;
class TWebUserSession;

// The bytes of text a page holds: its title, its objects' names, hints and
// the texts, captions, font names and lists of their kinds, the typing kept
// in data-aware fields, and its page variables with their lists.
size_t PageHeldBytes(const TWebForm& form);
// The bytes of text a session holds apart from its page: the project
// variables with their lists and the messages waiting for the next page.
size_t SessionOwnHeldBytes(const TWebUserSession& session);
// What the session counts among the posted data: what it holds beyond its
// page as it was read (TWebForm::LoadedBytes) and beyond madeWith, what it
// held apart from its page when it was made.
size_t SessionHeldBeyondLoaded(const TWebUserSession& session, size_t madeWith);
