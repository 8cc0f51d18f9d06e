#include "web/server_controller.h"

#include "model/globals.h"
#include "model/services.h"
#include "web/catalogue_web_host.h"
#include "web/address_group.h"
#include "web/executor_reaper.h"
#include "web/held_memory.h"
#include "web/html_writer.h"
#include "web/http_server.h"
#include "web/login_checks.h"
#include "web/login_throttle.h"
#include "web/page_tokens.h"
#include "web/page_view.h"
#include "web/random_token.h"
#include "web/session_executor.h"
#include "web/session_room.h"
#include "web/user_session.h"
#include "web/web_form.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The web runtime as the model sees it: the session of the calling thread.
class TWebRuntime final : public IWebRuntime {
public:
    TIWUserSession* CurrentWebSession() override { return ::CurrentWebSession(); }
    TDBConnectionList* SessionDBConnections() override {
        TWebUserSession* session = ::CurrentWebSession();
        return session ? &session->DBConnections : nullptr;
    }
};

// 128 bits from the system's random source, as 32 hex digits.
std::string NewSessionId() { return RandomHex(16); }

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// host[:port] without the port a scheme implies.
std::string Authority(std::string host, const std::string& scheme) {
    host = Lower(std::move(host));
    const std::string implied = scheme == "https" ? ":443" : ":80";
    if (host.size() > implied.size() && host.compare(host.size() - implied.size(), implied.size(), implied) == 0)
        host.resize(host.size() - implied.size());
    return host;
}

// Whether an address (an Origin, or a Referer whose path is left out) names
// the host the request was sent to.
bool SameAuthority(const std::string& url, const std::string& host) {
    const size_t sep = url.find("://");
    if (sep == std::string::npos || host.empty()) return false;
    const std::string scheme = Lower(url.substr(0, sep));
    if (scheme != "http" && scheme != "https") return false;
    const std::string rest = url.substr(sep + 3);
    return Authority(rest.substr(0, rest.find_first_of("/?#")), scheme) == Authority(host, scheme);
}

// Whether a post, or a request that starts a session anew, comes from a page
// of this server: its Origin names the host the request was sent to; without
// an Origin, the browser's Sec-Fetch-Site says the same origin (or that the
// user made the request himself); a browser that sends neither tells where
// it came from by its Referer. A client that sends none of them (no browser,
// or a browser told to keep the referrer to itself) is taken at its word: it
// has the session's cookie (and a post the page's token) anyway.
bool FromOwnPage(const THttpRequest& req) {
    const std::string host = req.Header("Host");
    if (const std::string origin = req.Header("Origin"); !origin.empty()) return SameAuthority(origin, host);
    const std::string site = Lower(req.Header("Sec-Fetch-Site"));
    if (!site.empty()) return site == "same-origin" || site == "none";
    if (const std::string referer = req.Header("Referer"); !referer.empty()) return SameAuthority(referer, host);
    return true;
}

std::string CookieOf(const THttpRequest& req, const std::string& name) {
    const std::string& header = req.Cookie;
    const std::string key = name + "=";
    size_t pos = 0;
    while ((pos = header.find(key, pos)) != std::string::npos) {
        if (pos == 0 || header[pos - 1] == ' ' || header[pos - 1] == ';') {
            const size_t start = pos + key.size();
            const size_t end = header.find(';', start);
            return header.substr(start, end == std::string::npos ? std::string::npos : end - start);
        }
        pos += key.size();
    }
    return {};
}

void SetCookie(THttpResponse& res, const std::string& name, const std::string& id) {
    res.SetHeader("Set-Cookie", name + "=" + id + "; Path=/; HttpOnly; SameSite=Lax");
}

// Sent only with requests that come from this site, never read by a
// script; it lasts as long as the throttle remembers the mark.
void SetMarkCookie(THttpResponse& res, const std::string& name, const std::string& mark, std::chrono::seconds lasts) {
    res.SetHeader("Set-Cookie", name + "=" + mark + "; Path=/; Max-Age=" + std::to_string(lasts.count()) +
                                    "; HttpOnly; SameSite=Strict");
}

void ClearCookie(THttpResponse& res, const std::string& name) {
    res.SetHeader("Set-Cookie", name + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Lax");
}

// A small page of the server's own: a text and, when given, a link.
std::string NoticePage(const QString& text, const QString& link = {}, const QString& linkText = {}) {
    THtmlWriter w;
    w.Raw(QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"));
    w.Open("title").Close().Text(Project.AppTitle).End("title").Raw(QStringLiteral("</head><body>"));
    w.Open("p").Close().Text(text).End("p");
    if (!link.isEmpty()) w.Open("p").Close().Open("a").Attr("href", link).Close().Text(linkText).End("a").End("p");
    w.Raw(QStringLiteral("</body></html>"));
    return w.Html().toStdString();
}

void SendHtml(THttpResponse& res, std::string html, int status = 200) {
    // the page's one script is allowed by its hash, nothing else runs
    static const std::string policy = "default-src 'none'; style-src 'unsafe-inline'; script-src '" +
                                      PageScriptHash().toStdString() +
                                      "'; img-src 'self' data:; form-action 'self'; frame-ancestors 'none'";
    res.Status = status;
    res.SetHeader("Cache-Control", "no-store");
    res.SetHeader("X-Content-Type-Options", "nosniff");
    res.SetHeader("Content-Security-Policy", policy);
    res.SetContent(std::move(html), "text/html; charset=utf-8");
}

void SendRedirect(THttpResponse& res, const char* location = "/") {
    res.Status = 303;
    res.SetHeader("Location", location);
    res.SetHeader("Cache-Control", "no-store");
}

// The server holds many large texts for a while (forms being read, what
// sessions keep of them): blocks of 128 KB and more are mapped on their own,
// so each goes back to the system when it is freed. Left to itself the
// allocator raises that threshold after the first such block freed and then
// keeps freed blocks of a few MB in its heaps, where the resident memory
// stays far above what is held.
void ReturnLargeBlocks() {
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, 128 * 1024); });
}

// Gives the pages the allocator holds free back to the system, at most once
// a second: a session that ends frees its page, its data sets and its thread
// in many small blocks, spread over the allocator's heaps, which it would
// otherwise keep.
void ReturnFreePages() {
    static std::atomic<int64_t> last{0};
    const int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    int64_t was = last.load();
    if (now - was < 1000 || !last.compare_exchange_strong(was, now)) return;
    malloc_trim(0);
}

// Many sessions and connections each hold a descriptor: the soft limit goes
// up to the hard one.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

std::string SessionCookieName(int port) { return "QSID_" + std::to_string(port); }
std::string MarkCookieName(int port) { return "QDEV_" + std::to_string(port); }

TWebServerSettings ProjectServerSettings() {
    TWebServerSettings s;
    s.Port = int(Project.WebPort);
    s.SessionTimeoutMinutes = Project.WebSessionTimeout;
    // a test, or an administrator who wants the server on one interface only,
    // names the address to listen on
    const QByteArray host = qgetenv("QUELLARIUM_WEB_HOST");
    if (!host.isEmpty()) s.Host = host.toStdString();
    return s;
}

// One live session: the objects (on its own thread) and what the server keeps.
struct TSessionEntry {
    explicit TSessionEntry(TExecutorReaper& reaper) : Reaper(reaper) {}
    // the thread ends off the request path, after the task it may still run
    ~TSessionEntry() {
        if (Executor) Reaper.Adopt(std::move(Executor));
    }
    TExecutorReaper& Reaper;
    std::unique_ptr<TSessionExecutor> Executor;  // the session's own thread
    std::unique_ptr<TWebUserSession> Session;    // touched only on that thread
    // the tokens of its recent renderings; touched only on that thread
    TPageTokens Tokens;
    std::string Address;                         // the client (address group) that made it
    std::atomic<int> Running{0};                 // its tasks handed in and not yet ended
    // under the controller's lock:
    std::chrono::steady_clock::time_point LastAccess;
    bool Made = false;    // its objects exist
    // it posted a form of the application's pages (a login counts, tries do
    // not): visitors that did not are ended first to make room
    bool Posted = false;
    // what it holds beyond its page and variables as they were read,
    // counted among the posted data of its client after each of its tasks;
    // made with the entry, resized only on its thread (and given back when
    // the session is ended to make room)
    std::shared_ptr<TPostMemory> PostMemory;
    TPostMemory::THold PostHold;
    size_t MadeWith = 0;  // SessionOwnHeldBytes when it was made
    size_t PageBytes = 0;  // its last page as rendered; on its thread
};

class TIWServerController::TImpl {
public:
    explicit TImpl(TWebServerSettings settings)
        : settings_(std::move(settings)),
          throttle_(settings_.Clock ? TLoginThrottle::TClock(settings_.Clock) : TLoginThrottle::TClock(),
                    settings_.LoginThrottle),
          loginChecks_(settings_.LoginCheckThreads) {
        if (!settings_.Clock) settings_.Clock = [] { return std::chrono::steady_clock::now(); };
    }
    ~TImpl() { Stop(); }

    bool Start() {
        startError_.clear();
        if (!server_) {
            QString error;
            server_ = CreateHttpServer(&error);
            if (!server_) {
                // the module's own reason: not found, refused or not loadable
                startError_ = QStringLiteral("The application server cannot start: %1").arg(error);
                std::fprintf(stderr, "web server: %s\n", qPrintable(error));
                return false;
            }
            Routes();
        }
        RaiseDescriptorLimit();
        ReturnLargeBlocks();
        // the sessions' tasks run the forms read
        postMemory_->SetTasksRunForms(true);
        THttpLimits limits;
        limits.ReadyThreads = settings_.WorkerThreads;
        limits.MaxConnections = settings_.MaxConnections;
        limits.MaxConnectionsPerAddress = settings_.MaxConnectionsPerAddress;
        limits.MaxBodyBytes = settings_.MaxBodyBytes;
        limits.MaxFormFields = settings_.MaxFormFields;
        limits.MaxAnswerBytes = settings_.MaxAnswerBytes;
        limits.PostMemory = postMemory_;
        limits.ReadTimeout = settings_.ReadTimeout;
        limits.RequestDeadline = settings_.RequestDeadline;
        server_->Configure(limits);
        const QString cannotListen =
            QStringLiteral("The application server could not listen on port %1.").arg(settings_.Port);
        if (settings_.Port == 0) {
            port_ = server_->BindToAnyPort(settings_.Host);
            if (port_ < 0) {
                startError_ = cannotListen;
                return false;
            }
        } else {
            if (!server_->BindToPort(settings_.Host, settings_.Port)) {
                startError_ = cannotListen;
                return false;
            }
            port_ = settings_.Port;
        }
        sessionCookie_ = SessionCookieName(port_);
        markCookie_ = MarkCookieName(port_);
        // only a server that runs takes the process's catalogue over: a port
        // in use leaves the designer's process as it was
        SetWebRuntime(std::make_unique<TWebRuntime>());
        SetCatalogueHost(std::make_unique<TWebCatalogueHost>());
        hostInstalled_ = true;
        listener_ = std::thread([this] { server_->ListenAfterBind(); });
        // a stop before the loop runs would be lost, so Start returns once it runs
        for (int waited = 0; waited < 5000 && !server_->IsRunning(); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        {
            std::lock_guard lock(mutex_);
            stopping_ = false;
        }
        sweeper_ = std::thread([this] { SweepLoop(); });
        if (!server_->IsRunning()) startError_ = cannotListen;
        return server_->IsRunning();
    }

    void Stop() {
        if (sweeper_.joinable()) {
            {
                std::lock_guard lock(mutex_);
                stopping_ = true;
            }
            sweepWake_.notify_all();
            sweeper_.join();
        }
        if (listener_.joinable()) {
            server_->Stop();
            listener_.join();
        }
        std::map<std::string, std::shared_ptr<TSessionEntry>> sessions;
        {
            std::lock_guard lock(mutex_);
            sessions.swap(sessions_);
            perAddress_.clear();
        }
        // no request is under way any more, but a task a request stopped
        // waiting for may still run, up to its run budget: each session ends
        // on its thread after it. The task holds the entry, so nothing is
        // freed under a running task, and the stop waits for it: a session
        // left alive past the stop would end on a server that is gone.
        const std::chrono::milliseconds limit = settings_.TaskLimit + settings_.RunBudget;
        for (auto& [id, entry] : sessions)
            if (entry->Executor) entry->Executor->Run([held = entry] { held->Session.reset(); }, limit);
        sessions.clear();
        // and the sessions ended before, whose threads may still be ending
        reaper_.Drain(limit);
        postMemory_->SetTasksRunForms(false);
        if (hostInstalled_) {
            SetWebRuntime(nullptr);
            SetCatalogueHost(nullptr);
            hostInstalled_ = false;
        }
    }

    int Port() const { return port_; }
    const QString& StartError() const { return startError_; }
    size_t SessionCount() const {
        std::lock_guard lock(mutex_);
        return sessions_.size();
    }
    size_t ConnectionCount() const { return server_ ? server_->ConnectionCount() : 0; }
    size_t HeldPostBytes() const { return postMemory_->Held(); }

private:
    using TSessions = std::map<std::string, std::shared_ptr<TSessionEntry>>;

    std::chrono::steady_clock::duration Timeout() const {
        return std::chrono::minutes(std::max(1, settings_.SessionTimeoutMinutes));
    }

    // How long a session that posted is left idle before a newcomer of
    // another client may take its place at a full table (web/session_room.h):
    // two minutes, time for a user to read a page or type into it between
    // clicks, or half the timeout where that is shorter, so that such places
    // come free well before the sessions' timeout ends them.
    std::chrono::steady_clock::duration PostedIdle() const {
        return std::min<std::chrono::steady_clock::duration>(std::chrono::minutes(2), Timeout() / 2);
    }

    // Frees the session's objects on its thread; the thread ends once no
    // request holds the entry any more. Only queues: may run under the lock.
    static void EndSession(const std::shared_ptr<TSessionEntry>& entry) {
        if (entry->Executor)
            entry->Executor->Post([entry] {
                entry->Session.reset();
                ReturnFreePages();
            });
    }

    // Takes an entry out of the table; under the lock.
    std::shared_ptr<TSessionEntry> Erase(TSessions::iterator it) {
        std::shared_ptr<TSessionEntry> entry = std::move(it->second);
        sessions_.erase(it);
        auto count = perAddress_.find(entry->Address);
        if (count != perAddress_.end() && --count->second == 0) perAddress_.erase(count);
        return entry;
    }

    // Drops the sessions idle for longer than the timeout.
    void Sweep() {
        std::vector<std::shared_ptr<TSessionEntry>> ended;
        {
            std::lock_guard lock(mutex_);
            const auto now = settings_.Clock();
            for (auto it = sessions_.begin(); it != sessions_.end();) {
                if (it->second->Made && now - it->second->LastAccess > Timeout())
                    ended.push_back(Erase(it++));
                else
                    ++it;
            }
        }
        for (auto& entry : ended) EndSession(entry);
    }

    void SweepLoop() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            sweepWake_.wait_for(lock, settings_.SweepInterval);
            if (stopping_) break;
            lock.unlock();
            Sweep();
            lock.lock();
        }
    }

    // The live session of that id; an idle one past its timeout ends here.
    std::shared_ptr<TSessionEntry> Find(const std::string& id) {
        if (id.empty()) return nullptr;
        std::shared_ptr<TSessionEntry> ended;
        {
            std::lock_guard lock(mutex_);
            auto it = sessions_.find(id);
            if (it == sessions_.end() || !it->second->Made) return nullptr;
            const auto now = settings_.Clock();
            if (now - it->second->LastAccess <= Timeout()) {
                it->second->LastAccess = now;
                return it->second;
            }
            ended = Erase(it);
        }
        EndSession(ended);
        return nullptr;
    }

    void Remove(const std::string& id) {
        std::shared_ptr<TSessionEntry> entry;
        {
            std::lock_guard lock(mutex_);
            auto it = sessions_.find(id);
            if (it == sessions_.end()) return;
            entry = Erase(it);
            // what it held is room at once, not when its thread lets it go
            postMemory_->Forfeit(entry->PostHold);
        }
        EndSession(entry);
    }

    // Ends what the table must lose for a newcomer of group; false when
    // every session that would have to go is busy. The session leaving (the
    // one a new start replaces) counts as gone. Under the lock.
    bool MakeRoomFor(const std::string& group, std::vector<std::shared_ptr<TSessionEntry>>& evicted,
                     const TSessionEntry* leaving = nullptr) {
        const size_t leavingAll = leaving ? 1 : 0, leavingOfGroup = leaving && leaving->Address == group ? 1 : 0;
        auto count = perAddress_.find(group);
        const bool groupFull =
            count != perAddress_.end() && count->second - leavingOfGroup >= settings_.MaxSessionsPerAddress;
        // a client holding none takes a session wherever there is room;
        // one holding some is judged by its share of the table too
        const bool holdsSome = count != perAddress_.end() && count->second > leavingOfGroup;
        if (!groupFull && !holdsSome && sessions_.size() - leavingAll < settings_.MaxSessions) return true;
        std::vector<TRoomSession> room;
        std::vector<TSessions::iterator> where;
        room.reserve(sessions_.size());
        where.reserve(sessions_.size());
        for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
            const TSessionEntry& e = *it->second;
            if (&e == leaving) continue;
            // a session being made, or whose task still runs (a first click), is busy
            room.push_back({&e.Address, e.Posted, !e.Made || e.Running.load() > 0, e.LastAccess});
            where.push_back(it);
        }
        const TRoomDecision decision =
            MakeRoom(room, group, {settings_.MaxSessions, settings_.MaxSessionsPerAddress, PostedIdle()},
                     settings_.Clock());
        if (decision.Refuse) return false;
        for (size_t i : decision.Ended) evicted.push_back(Erase(where[i]));
        return true;
    }

    // Ends what a newcomer of group needs to find room of posted data for a
    // new session, by the rule of the table's places counted in bytes
    // (MakePostRoom); false, nothing ended, where that would not be enough.
    // The session a new start replaces (whose hold is leaving) is not ended
    // for it.
    bool MakePostRoomFor(const std::string& group, const TPostMemory::THold& leaving) {
        std::vector<std::shared_ptr<TSessionEntry>> ended;
        {
            std::lock_guard lock(mutex_);
            std::vector<TRoomSession> sessions;
            std::vector<TSessions::iterator> where;
            sessions.reserve(sessions_.size());
            where.reserve(sessions_.size());
            for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
                const TSessionEntry& e = *it->second;
                if (leaving && e.PostHold == leaving) continue;
                sessions.push_back({&e.Address, e.Posted, !e.Made || e.Running.load() > 0, e.LastAccess,
                                    TPostMemory::BytesOf(e.PostHold)});
                where.push_back(it);
            }
            // the sessions that would go, one at a time, until what they
            // hold makes room; a newcomer's page rarely needs more than a few
            const TRoomLimits limits{settings_.MaxSessions, settings_.MaxSessionsPerAddress, PostedIdle()};
            const size_t room = 2 * postMemory_->Limit() - postMemory_->Reserve();
            std::vector<TSessions::iterator> going;
            size_t freed = 0;
            while (postMemory_->NewSessionShortfall(group, leaving, freed) > 0) {
                if (going.size() >= 64) return false;
                const std::optional<size_t> victim = MakePostRoom(
                    sessions, group, room, postMemory_->NewSessionFull(group, leaving, freed), limits, settings_.Clock());
                if (!victim) return false;
                freed += sessions[*victim].Bytes;
                going.push_back(where[*victim]);
                sessions.erase(sessions.begin() + std::ptrdiff_t(*victim));
                where.erase(where.begin() + std::ptrdiff_t(*victim));
            }
            for (const TSessions::iterator& it : going) {
                // what it held is room at once, not when its thread lets it go
                postMemory_->Forfeit(it->second->PostHold);
                ended.push_back(Erase(it));
            }
        }
        for (auto& e : ended) EndSession(e);
        return true;
    }

    // A new session for a client at address, its objects made on its own
    // thread; empty id when no room can be made or it was not made in time.
    // Its first page is expected to hold what the last new one's came to (a
    // data page's records): without room for that among the posted data no
    // session is made, nothing is read and nobody's session ends. The
    // session replaces (a new start's old one, ended by the
    // caller once the new one is made) counts as gone meanwhile; it is kept
    // where the new one cannot be made.
    std::string Create(const std::string& address, const std::string& replaces = {}) {
        auto entry = std::make_shared<TSessionEntry>(reaper_);
        entry->Address = AddressGroup(address);
        entry->PostMemory = postMemory_;
        std::shared_ptr<TSessionEntry> leaving;
        if (!replaces.empty()) {
            std::lock_guard lock(mutex_);
            if (auto it = sessions_.find(replaces); it != sessions_.end()) leaving = it->second;
        }
        const TPostMemory::THold leavingHold = leaving ? leaving->PostHold : nullptr;
        entry->PostHold = postMemory_->TakeNewSession(entry->Address, leavingHold);
        if (!entry->PostHold && MakePostRoomFor(entry->Address, leavingHold))
            entry->PostHold = postMemory_->TakeNewSession(entry->Address, leavingHold);
        if (!entry->PostHold) return {};
        // a few first pages are read at once, each newcomer judged again when
        // its turn comes by what the pages read before it came to hold
        const TFirstPages::TTurn turn(firstPages_, settings_.TaskLimit);
        if (!turn || !postMemory_->Reexpect(entry->PostHold, leavingHold)) return {};
        const std::string id = NewSessionId();
        std::vector<std::shared_ptr<TSessionEntry>> evicted;
        {
            std::lock_guard lock(mutex_);
            // the session replaced counts as gone only while it is still there
            if (auto it = sessions_.find(replaces); leaving && (it == sessions_.end() || it->second != leaving))
                leaving.reset();
            if (!MakeRoomFor(entry->Address, evicted, leaving.get())) return {};
            entry->LastAccess = settings_.Clock();
            sessions_[id] = entry;
            ++perAddress_[entry->Address];
        }
        for (auto& e : evicted) EndSession(e);
        try {
            entry->Executor = reaper_.Make();
        } catch (const std::exception& e) {
            // no thread could be made: the newcomer is told the server is busy
            std::fprintf(stderr, "web session: %s\n", e.what());
            std::lock_guard lock(mutex_);
            if (auto it = sessions_.find(id); it != sessions_.end()) Erase(it);
            return {};
        }
        TLoginChecks* checks = &loginChecks_;
        const auto budget = settings_.RunBudget;
        auto roomy = std::make_shared<bool>(false);  // what its first page read found room
        const bool made = entry->Executor->Run(
            [entry, checks, budget, roomy] {
                entry->Session = std::make_unique<TWebUserSession>();
                entry->Session->LoginChecks = checks;
                entry->Session->WebForm->RunBudget = budget;
                entry->MadeWith = SessionOwnHeldBytes(*entry->Session);
                TCurrentSessionScope scope(entry->Session.get());
                *roomy = entry->PostMemory->Made(entry->PostHold, SessionHeldBeyondLoaded(*entry->Session, entry->MadeWith));
            },
            settings_.TaskLimit);
        std::lock_guard lock(mutex_);
        auto it = sessions_.find(id);
        if (it == sessions_.end()) return {};
        if (!made || !*roomy) {
            // a page past the bound: the newcomer is told the server is busy
            postMemory_->Forfeit(entry->PostHold);
            EndSession(Erase(it));
            return {};
        }
        entry->Made = true;
        entry->LastAccess = settings_.Clock();
        return id;
    }

    // Gives the session a new id (after a successful login).
    std::string Renew(const std::string& id) {
        std::lock_guard lock(mutex_);
        auto it = sessions_.find(id);
        if (it == sessions_.end()) return id;
        auto entry = it->second;
        sessions_.erase(it);
        std::string fresh = NewSessionId();
        sessions_[fresh] = entry;
        return fresh;
    }

    // Ends the session whose task made the whole pass the bound: it gives
    // back what it holds.
    void EndOwn(const std::shared_ptr<TSessionEntry>& entry) {
        std::shared_ptr<TSessionEntry> ended;
        {
            std::lock_guard lock(mutex_);
            for (auto it = sessions_.begin(); it != sessions_.end(); ++it)
                if (it->second == entry) {
                    postMemory_->Forfeit(entry->PostHold);
                    ended = Erase(it);
                    break;
                }
        }
        if (ended) EndSession(ended);
    }

    // A task as the session's thread runs it: with the session current there,
    // counted as running from now until it ends, a failure shown on the page.
    // The hold of a form it runs (expected) is settled into what the session
    // holds afterwards.
    std::function<void()> SessionTask(const std::shared_ptr<TSessionEntry>& entry, std::function<void(TWebUserSession&)> task,
                                      TPostMemory::THold expected = nullptr) {
        ++entry->Running;
        return [this, entry, task = std::move(task), expected = std::move(expected)] {
            struct TEnded {
                TSessionEntry& e;
                ~TEnded() { --e.Running; }
            } ended{*entry};
            if (!entry->Session) return;
            TCurrentSessionScope scope(entry->Session.get());
            {
                // what the task's lists make beyond what the session and its
                // form hold is told now and then while they run, until the
                // task ends and it is settled below
                struct TRun {
                    TSessionEntry& e;
                    size_t told = 0;
                    ~TRun() {
                        if (e.Session && e.Session->WebForm) {
                            e.Session->WebForm->HoldsWithinBound = nullptr;
                            e.Session->WebForm->MayHoldMore = nullptr;
                        }
                        if (e.PostMemory) e.PostMemory->RunEnded(told);
                    }
                } run{*entry};
                if (entry->PostMemory && entry->Session->WebForm) {
                    // what the lists made so far, with what an action is about to make
                    const auto holds = [&run, &expected, entry = entry.get()](size_t more) {
                        const size_t now = SessionHeldBeyondLoaded(*entry->Session, entry->MadeWith);
                        const size_t counted = TPostMemory::BytesOf(entry->PostHold) + TPostMemory::BytesOf(expected);
                        return entry->PostMemory->Running(run.told, (now > counted ? now - counted : 0) + more);
                    };
                    entry->Session->WebForm->HoldsWithinBound = [holds] { return holds(0); };
                    entry->Session->WebForm->MayHoldMore = holds;
                }
                try {
                    task(*entry->Session);
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "web session: %s\n", e.what());
                    entry->Session->ShowMessage(QString::fromLocal8Bit(e.what()));
                } catch (...) {
                    std::fprintf(stderr, "web session: unknown failure\n");
                }
            }
            // a text posted before stays counted while the session keeps it,
            // wherever its lists moved it and whatever its forms since were like
            if (entry->PostMemory) {
                const size_t made = entry->PostMemory->Settle(
                    entry->PostHold, SessionHeldBeyondLoaded(*entry->Session, entry->MadeWith), expected);
                // more than expected made of posts run at once: the sessions
                // that made it give it back, never another client's
                entry->PostMemory->GiveBackExcess([&] { EndOwn(entry); }, made, entry->Address);
            }
        };
    }

    // Runs a task on the session's thread and waits for it.
    bool RunTask(const std::shared_ptr<TSessionEntry>& entry, std::function<void(TWebUserSession&)> task,
                 TPostMemory::THold expected = nullptr) {
        return entry->Executor->Run(SessionTask(entry, std::move(task), std::move(expected)), settings_.TaskLimit);
    }

    // Hands a task to the session's thread without waiting; then runs there
    // after it, and answers the request.
    void HandTask(const std::shared_ptr<TSessionEntry>& entry, std::function<void(TWebUserSession&)> task,
                  std::function<void(THttpResponse&)> then, THttpRespond respond, TPostMemory::THold expected = nullptr) {
        entry->Executor->Post([run = SessionTask(entry, std::move(task), std::move(expected)), then = std::move(then),
                               respond = std::move(respond)] {
            run();
            THttpResponse res;
            try {
                then(res);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "web session: %s\n", e.what());
                res = THttpResponse();
                res.Status = 500;
            }
            respond(std::move(res));
        });
    }

    // The request's session's page, rendered with a token of its own that its
    // post must bring back; on the session's thread. A rendering that is no
    // page view (see ShowsThePage) is never posted: its token is not kept.
    static std::string RenderPage(TSessionEntry& entry, TWebUserSession& s, bool pageView) {
        // a page view's token tells it from a guess after it is forgotten;
        // another rendering's is never posted
        const std::string token = pageView ? entry.Tokens.NextToken() : RandomHex(16);
        std::string html =
            s.WebForm->Render(QString::fromLatin1(token), pageView, pageView ? entry.Tokens.NextNumber() : 0).toStdString();
        if (pageView) entry.Tokens.Remember(token, s.WebForm->RenderedFingerprint, s.WebForm->RenderedTyping);
        return html;
    }

    // A page rendered for a request, and its room among the answers, held
    // until the answer is handed back; Busy: there was none, nothing was
    // rendered.
    struct TRendered {
        std::string Html;
        THttpRequest::TAnswerRoom Room;
        bool Busy = false;
    };

    // The page rendered for a request whose room among the answers is taken
    // by room (none: no bound), on the session's thread. Its room is taken
    // before it is rendered: as large as its last rendering, or as the texts
    // its page holds written out (up to four bytes a character, "&lt;"),
    // whichever is more.
    static void RenderFor(TSessionEntry& entry, TWebUserSession& s, bool pageView,
                          const std::function<THttpRequest::TAnswerRoom(size_t)>& room, TRendered& page) {
        if (room) {
            page.Room = room(std::max(entry.PageBytes, 2 * PageHeldBytes(*s.WebForm)));
            if (!page.Room) {
                page.Busy = true;
                return;
            }
        }
        page.Html = RenderPage(entry, s, pageView);
        entry.PageBytes = page.Html.size();
    }

    void SendRendered(THttpResponse& res, TRendered& page) {
        if (page.Busy) return Busy(res);
        SendHtml(res, std::move(page.Html));
    }

    void Busy(THttpResponse& res) {
        res.SetHeader("Retry-After", "5");
        SendHtml(res, NoticePage(QStringLiteral("The server is busy. Please try again later.")), 503);
    }

    void TimedOut(THttpResponse& res) {
        ClearCookie(res, sessionCookie_);
        SendHtml(res, NoticePage(QStringLiteral("Your session has ended."), QStringLiteral("/start"),
                                 QStringLiteral("Start again")));
    }

    void Routes() {
        server_->Route("GET", "/", [this](const THttpRequest& req, THttpResponse& res) {
            const std::string cookie = CookieOf(req, sessionCookie_);
            std::shared_ptr<TSessionEntry> entry = Find(cookie);
            std::string id = cookie;
            if (!entry) {
                if (!cookie.empty()) return TimedOut(res);
                id = Create(req.RemoteAddr);
                if (id.empty()) return Busy(res);
                entry = Find(id);
                if (!entry) return TimedOut(res);
                SetCookie(res, sessionCookie_, id);
            }
            auto page = std::make_shared<TRendered>();
            if (!RunTask(entry, [entry, page, view = ShowsThePage(req), room = req.AnswerRoom](TWebUserSession& s) {
                    RenderFor(*entry, s, view, room, *page);
                }))
                return Busy(res);
            SendRendered(res, *page);
        }, PageHandOff());
        // a picture of the session's page, by the opaque id the page gave it
        server_->Get(R"(/img/([0-9a-f]{16}))", [this](const THttpRequest& req, THttpResponse& res) {
            std::shared_ptr<TSessionEntry> entry = Find(CookieOf(req, sessionCookie_));
            const QString id = QString::fromStdString(req.Matches.size() > 1 ? req.Matches[1] : std::string());
            auto png = std::make_shared<QByteArray>();
            if (entry)
                RunTask(entry, [id, png](TWebUserSession& s) {
                    for (const auto& twin : s.WebForm->Twins)
                        if (twin->PictureId() == id) *png = twin->PicturePng();
                });
            if (png->isEmpty()) {
                res.Status = 404;
                return;
            }
            res.SetHeader("Cache-Control", "private, max-age=3600");
            res.SetHeader("X-Content-Type-Options", "nosniff");
            res.SetContent(png->toStdString(), "image/png");
        });
        // browsers ask for an icon with every page; there is none
        server_->Get("/favicon.ico", [](const THttpRequest&, THttpResponse& res) {
            res.Status = 204;
            res.SetHeader("Cache-Control", "public, max-age=86400");
        });
        server_->Get("/start", [this](const THttpRequest& req, THttpResponse& res) {
            // another origin (another port of this host too) sends the
            // user's cookie along: it must not end the user's session
            if (!FromOwnPage(req)) {
                SendHtml(res,
                         NoticePage(QStringLiteral("The session was not started: the request did not come from this "
                                                   "application's page."),
                                    QStringLiteral("/start"), QStringLiteral("Start again")),
                         403);
                return;
            }
            // the old session is judged with the new one and ends only once
            // the new one is made: a server without room keeps it
            const std::string old = CookieOf(req, sessionCookie_);
            const std::string id = Create(req.RemoteAddr, old);
            if (id.empty()) return Busy(res);
            Remove(old);
            SetCookie(res, sessionCookie_, id);
            SendRedirect(res);
        });
        // where a post that ended its session sends the browser
        server_->Get("/ended", [](const THttpRequest&, THttpResponse& res) {
            SendHtml(res, NoticePage(Project.TerminateMessage, QStringLiteral("/start"), QStringLiteral("Start again")));
        });
        server_->Route(
            "POST", "/", [this](const THttpRequest& req, THttpResponse& res) { Posted(req, res); }, PostHandOff());
    }

    // The requests of a live session go straight to its thread, and their
    // answers from there back to the network; the rest (a new session, a
    // refused or unreadable post) take the routes' own way.
    THttpHandOff PageHandOff() {
        THttpHandOff page;
        page.Limit = settings_.TaskLimit;
        page.Late = [this](THttpResponse& res) { Busy(res); };
        page.Start = [this](THttpRequest& req, THttpRespond respond) {
            std::shared_ptr<TSessionEntry> entry = Find(CookieOf(req, sessionCookie_));
            if (!entry) return false;
            // the page's room among the answers is held until its answer is handed back
            auto page = std::make_shared<TRendered>();
            HandTask(
                entry,
                [entry, page, view = ShowsThePage(req), room = req.AnswerRoom](TWebUserSession& s) {
                    RenderFor(*entry, s, view, room, *page);
                },
                [this, page](THttpResponse& res) { SendRendered(res, *page); }, std::move(respond));
            return true;
        };
        return page;
    }

    THttpHandOff PostHandOff() {
        THttpHandOff post;
        post.Limit = settings_.TaskLimit;
        post.Late = [this](THttpResponse& res) { Busy(res); };
        post.Start = [this](THttpRequest& req, THttpRespond respond) {
            if (!FromOwnPage(req) || req.BodyTooLarge || req.TooManyFields || !FormPost(req)) return false;
            std::string id = CookieOf(req, sessionCookie_);
            std::shared_ptr<TSessionEntry> entry = Find(id);
            if (!entry) return false;
            auto outcome = std::make_shared<TPostOutcome>();
            HandTask(
                entry, PostTask(req, entry, outcome),
                [this, entry, outcome, id = std::move(id), address = req.RemoteAddr](THttpResponse& res) {
                    AfterPost(*outcome, entry, id, address, res);
                },
                std::move(respond), req.BodyHold);
            return true;
        };
        return post;
    }

    void Posted(const THttpRequest& req, THttpResponse& res) {
        // a form another site (or another port of this host) sends with the
        // user's cookie runs nothing, and does not even keep the session alive
        if (!FromOwnPage(req)) {
            SendHtml(res, NoticePage(QStringLiteral("The form was not taken: it was not sent from this application's page.")),
                     403);
            return;
        }
        const std::string id = CookieOf(req, sessionCookie_);
        std::shared_ptr<TSessionEntry> entry = Find(id);
        if (!entry) return TimedOut(res);
        if (req.BodyNoRoom) {
            // an honest form the server had no room for: nothing runs, the
            // page says the server is busy, and what was typed into the
            // fields that could be read is kept, as for a post of a page that changed
            // (the fields read stay counted until they are taken) while the
            // client may hold them as a form of that size: the most whole
            // fields that has room for, the smaller ones first
            if (!RunTask(entry, [entry, fields = PostedFieldsOf(req), hold = req.BodyHold](TWebUserSession& s) {
                    const TPageTokens::TTaken taken =
                        entry->Tokens.Take(fields.value(QStringLiteral("_rc")).toStdString(), fields.Hash());
                    const std::optional<TPostedFields> kept = fields.Fitting([&entry](size_t bytes) {
                        return !entry->PostMemory || entry->PostMemory->Grow(entry->PostHold, bytes, entry->Address);
                    });
                    s.WebForm->KeepTyped(kept ? *kept : fields, taken, TWebForm::TNotRun::Busy, kept.has_value());
                }))
                return Busy(res);
            return SendRedirect(res);
        }
        if (req.BodyTooLarge || req.TooManyFields) {
            // nothing of the form is taken; the page says so
            const QString text =
                req.BodyTooLarge
                    ? QStringLiteral("The form was not sent: it holds more than the %1 KB the server takes.")
                          .arg(settings_.MaxBodyBytes / 1024)
                    : QStringLiteral("The form was not sent: it holds more than the %1 fields the server takes.")
                          .arg(settings_.MaxFormFields);
            if (!RunTask(entry, [text](TWebUserSession& s) { s.ShowMessage(text); })) return Busy(res);
            return SendRedirect(res);
        }
        if (!FormPost(req)) {
            SendHtml(res, NoticePage(QStringLiteral("The form data could not be read.")), 400);
            return;
        }
        auto outcome = std::make_shared<TPostOutcome>();
        if (!RunTask(entry, PostTask(req, entry, outcome), req.BodyHold)) return Busy(res);
        AfterPost(*outcome, entry, id, req.RemoteAddr, res);
    }

    static TPostedFields PostedFieldsOf(const THttpRequest& req) {
        TPostedFields fields;
        for (const auto& [key, value] : req.Params) fields.Add(QString::fromStdString(key), QString::fromStdString(value));
        return fields;
    }

    static bool FormPost(const THttpRequest& req) {
        return IsFormMediaType(req.ContentType);
    }

    struct TPostOutcome {
        bool ended = false;
        bool loggedIn = false;
        bool loginFailed = false;
        bool used = false;  // a form of the application's pages was applied
        bool admitted = false;  // a login try the throttle let through
        // the known-device mark the browser brought and the account it tried
        std::string mark, account;
    };

    // What a form posted does on the session's thread.
    std::function<void(TWebUserSession&)> PostTask(const THttpRequest& req, const std::shared_ptr<TSessionEntry>& entry,
                                                   const std::shared_ptr<TPostOutcome>& outcome) {
        TPostedFields fields = PostedFieldsOf(req);
        const bool loginTry = fields.contains(QStringLiteral("_login")) &&
                              fields.value(QStringLiteral("_login")) != QLatin1String("cancel");
        TLoginThrottle* throttle = &throttle_;
        if (loginTry) {
            outcome->mark = CookieOf(req, markCookie_);
            outcome->account = fields.value(QStringLiteral("user")).toStdString();
        }
        // the body stays counted until its fields are taken (and the task goes)
        return [entry, fields = std::move(fields), outcome, loginTry, throttle, address = req.RemoteAddr,
                hold = req.BodyHold](TWebUserSession& s) {
            // a rendering's token runs one post, and only while the page shows
            // what that rendering showed. A replay of the post that used it
            // (a double click) runs nothing, silently; any other post runs
            // nothing either but is told so, keeping what was typed
            const TPageTokens::TTaken taken =
                entry->Tokens.Take(fields.value(QStringLiteral("_rc")).toStdString(), fields.Hash());
            if (taken.Use == TPageTokens::TUse::Used && taken.SamePost) return;
            if (taken.Use == TPageTokens::TUse::Used) {
                s.WebForm->KeepTyped(fields, taken, TWebForm::TNotRun::SecondPost);
                return;
            }
            if (taken.Use == TPageTokens::TUse::Unknown || taken.Use == TPageTokens::TUse::TooOld ||
                (!taken.Current && s.WebForm->Fingerprint() != taken.Fingerprint)) {
                s.WebForm->KeepTyped(fields, taken,
                                     taken.Use == TPageTokens::TUse::TooOld ? TWebForm::TNotRun::TooOld
                                                                           : TWebForm::TNotRun::PageChanged);
                return;
            }
            entry->Tokens.Changed();
            const bool wasLogin = s.WebForm->IsLoginPage();
            if (wasLogin && loginTry) {
                // wrong logins from this address, or against the account, may have to wait
                const TLoginThrottle::TAdmission admission =
                    throttle->AdmitAfterTriesUnderWay(address, outcome->mark, outcome->account);
                if (admission.Wait.count() > 0) {
                    const qint64 seconds = (admission.Wait.count() + 999) / 1000;
                    s.ShowMessage(admission.Reason == TLoginThrottle::TReason::Mark
                                      ? QStringLiteral("Too many failed logins from this browser. Please try again in %1 seconds.")
                                            .arg(seconds)
                                  : admission.Reason == TLoginThrottle::TReason::Address
                                      ? QStringLiteral("Too many failed logins from your address. Please try again in %1 seconds.")
                                            .arg(seconds)
                                  : admission.Reason == TLoginThrottle::TReason::Account
                                      ? QStringLiteral("Too many failed logins. Please try again in %1 seconds.").arg(seconds)
                                      : QStringLiteral("The server is busy checking logins. Please try again in %1 seconds.")
                                            .arg(seconds));
                    return;
                }
                outcome->admitted = true;
            }
            const int tries = s.WebForm->LoginCount;
            s.WebForm->ApplyPost(fields);
            outcome->ended = s.Terminated;
            outcome->loggedIn = wasLogin && !s.WebForm->IsLoginPage();
            outcome->loginFailed = wasLogin && s.WebForm->LoginCount > tries;
            outcome->used = !wasLogin || outcome->loggedIn;
        };
    }

    // The answer to a form posted, once its task ran: where the browser goes next.
    void AfterPost(const TPostOutcome& outcome, const std::shared_ptr<TSessionEntry>& entry, const std::string& id,
                   const std::string& address, THttpResponse& res) {
        if (outcome.used) {
            std::lock_guard lock(mutex_);
            entry->Posted = true;
        }
        if (outcome.loginFailed) throttle_.Failed(address, outcome.mark, outcome.account);
        std::string mark;
        if (outcome.loggedIn) mark = throttle_.Succeeded(address, outcome.mark, outcome.account);
        // a try let through and then not checked counts no more
        if (outcome.admitted && !outcome.loginFailed && !outcome.loggedIn)
            throttle_.Withdrawn(address, outcome.mark, outcome.account);
        if (outcome.ended) {
            Remove(id);
            ClearCookie(res, sessionCookie_);
        } else if (outcome.loggedIn) {
            SetCookie(res, sessionCookie_, Renew(id));
        }
        if (!mark.empty())
            SetMarkCookie(res, markCookie_, mark, std::chrono::duration_cast<std::chrono::seconds>(settings_.LoginThrottle.UsualFor));
        SendRedirect(res, outcome.ended ? "/ended" : "/");
    }

    // the reaper goes last: the entries hand their threads to it
    TExecutorReaper reaper_;
    TFirstPages firstPages_;
    TWebServerSettings settings_;
    TLoginThrottle throttle_;
    TLoginChecks loginChecks_;
    const std::shared_ptr<TPostMemory> postMemory_ = std::make_shared<TPostMemory>(settings_.MaxPostMemory);
    std::unique_ptr<IHttpServer> server_;
    std::thread listener_;
    QString startError_;  // why the last Start failed
    std::thread sweeper_;
    std::condition_variable sweepWake_;
    bool stopping_ = false;
    int port_ = -1;
    // the cookie names of this server's port, set before it serves
    std::string sessionCookie_, markCookie_;
    bool hostInstalled_ = false;
    mutable std::mutex mutex_;
    TSessions sessions_;
    std::map<std::string, size_t> perAddress_;
};

TIWServerController::TIWServerController(TWebServerSettings settings)
    : impl_(std::make_unique<TImpl>(std::move(settings))) {}

TIWServerController::~TIWServerController() = default;

bool TIWServerController::Start() { return impl_->Start(); }
int TIWServerController::Port() const { return impl_->Port(); }
QString TIWServerController::StartError() const { return impl_->StartError(); }
void TIWServerController::Stop() { impl_->Stop(); }
size_t TIWServerController::SessionCount() const { return impl_->SessionCount(); }
size_t TIWServerController::ConnectionCount() const { return impl_->ConnectionCount(); }
size_t TIWServerController::HeldPostBytes() const { return impl_->HeldPostBytes(); }
