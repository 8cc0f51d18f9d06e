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

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// The bytes of posted data held in all, by client. A form up to Small is
// taken while the whole stays within twice the limit, a larger one within
// the limit. A client within its share (the limit divided among the clients
// holding room, the one asking included: all of it for a client alone) may
// use the room up to twice the limit for any form; a client past its share
// leaves the last eighth of each bound (Reserve) to the others, so that a
// client within its share finds room however much another one took. Holds
// without a client (none named) take small forms always and large ones
// within the limit. A hold gives its bytes back when its last copy goes;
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
        TCount* count = hold ? static_cast<TCount*>(const_cast<void*>(hold.get())) : nullptr;
        // a session counted after each of its tasks mostly holds what it held
        if (count && count->Bytes.load() == bytes) return true;
        const std::string& owner = count ? count->Client : client;
        std::lock_guard lock(mutex_);
        const size_t before = count ? count->Bytes.load() : 0;
        if (bytes > before) {
            if (!always && !FitsLocked(bytes, bytes - before, owner)) return false;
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
    // The room a client past its share leaves to the others.
    size_t Reserve() const { return limit_ / 8; }

private:
    struct TCount {
        std::atomic<size_t> Bytes;  // written under the lock
        const std::string Client;
    };
    // Under the lock. more: what the hold grows by; form: its whole.
    bool FitsLocked(size_t form, size_t more, const std::string& client) const {
        const bool small = form <= small_;
        if (client.empty()) return small || held_ + more <= limit_;
        const auto it = clients_.find(client);
        const size_t own = it == clients_.end() ? 0 : it->second;
        const size_t clients = clients_.size() + (it == clients_.end() ? 1 : 0);
        const size_t share = limit_ / clients;
        const size_t ceiling = own + more <= share ? 2 * limit_
                               : small            ? 2 * limit_ - Reserve()
                                                  : limit_ - Reserve();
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
