#include "web/server_controller.h"

#include "model/globals.h"
#include "model/services.h"
#include "web/catalogue_web_host.h"
#include "web/html_writer.h"
#include "web/http_server.h"
#include "web/login_checks.h"
#include "web/login_throttle.h"
#include "web/session_executor.h"
#include "web/user_session.h"
#include "web/web_form.h"

#include <QtCore/QRandomGenerator>

#include <sys/resource.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const char kCookieName[] = "QSID";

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
std::string NewSessionId() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    std::string id;
    char part[9];
    for (quint32 w : words) {
        std::snprintf(part, sizeof part, "%08x", w);
        id += part;
    }
    return id;
}

std::string CookieOf(const THttpRequest& req) {
    const std::string& header = req.Cookie;
    const std::string key = std::string(kCookieName) + "=";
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

void SetCookie(THttpResponse& res, const std::string& id) {
    res.SetHeader("Set-Cookie", std::string(kCookieName) + "=" + id + "; Path=/; HttpOnly; SameSite=Strict");
}

void ClearCookie(THttpResponse& res) {
    res.SetHeader("Set-Cookie", std::string(kCookieName) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict");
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

void SendHtml(THttpResponse& res, const std::string& html, int status = 200) {
    // the page's one script is allowed by its hash, nothing else runs
    static const std::string policy = "default-src 'none'; style-src 'unsafe-inline'; script-src '" +
                                      PageScriptHash().toStdString() +
                                      "'; img-src 'self' data:; form-action 'self'; frame-ancestors 'none'";
    res.Status = status;
    res.SetHeader("Cache-Control", "no-store");
    res.SetHeader("X-Content-Type-Options", "nosniff");
    res.SetHeader("Content-Security-Policy", policy);
    res.SetContent(html, "text/html; charset=utf-8");
}

void SendRedirect(THttpResponse& res, const char* location = "/") {
    res.Status = 303;
    res.SetHeader("Location", location);
    res.SetHeader("Cache-Control", "no-store");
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

// The session threads: a thread whose session ended is kept for the next new
// session (after the task that frees the old session's objects, which its
// queue runs first), so a stream of short visits makes no thread each; the
// ones beyond those kept end here, off the request path, after the task they
// run, which may take as long as an event run's budget.
class TExecutorReaper {
public:
    TExecutorReaper() : thread_([this] { Work(); }) {}
    ~TExecutorReaper() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    // A thread for a new session: a kept one, else a new one, counted until
    // the reaper has ended it.
    std::unique_ptr<TSessionExecutor> Make() {
        {
            std::lock_guard lock(mutex_);
            if (!kept_.empty()) {
                std::unique_ptr<TSessionExecutor> executor = std::move(kept_.back());
                kept_.pop_back();
                return executor;
            }
            ++live_;
        }
        return std::make_unique<TSessionExecutor>();
    }
    // Takes the thread of an ended session; never waits.
    void Adopt(std::unique_ptr<TSessionExecutor> executor) {
        {
            std::lock_guard lock(mutex_);
            if (!draining_ && kept_.size() < kKept) {
                kept_.push_back(std::move(executor));
                return;
            }
            queue_.push_back(std::move(executor));
        }
        wake_.notify_all();
    }
    // Ends every thread, kept ones too; waits until they have ended, false
    // after limit.
    bool Drain(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        draining_ = true;
        for (auto& executor : kept_) queue_.push_back(std::move(executor));
        kept_.clear();
        wake_.notify_all();
        const bool ended = wake_.wait_for(lock, limit, [this] { return live_ == 0; });
        draining_ = false;
        return ended;
    }

private:
    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            std::unique_ptr<TSessionExecutor> executor = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            executor.reset();
            lock.lock();
            --live_;
            wake_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    static constexpr size_t kKept = 64;
    std::deque<std::unique_ptr<TSessionExecutor>> queue_;
    std::vector<std::unique_ptr<TSessionExecutor>> kept_;
    size_t live_ = 0;
    bool draining_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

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
    quint64 RenderCounter = 0;                   // touched only on that thread
    std::string Address;                         // the client that made it
    std::atomic<int> Running{0};                 // its tasks handed in and not yet ended
    // under the controller's lock:
    std::chrono::steady_clock::time_point LastAccess;
    bool Made = false;    // its objects exist
    // it posted a form of the application's pages (a login counts, tries do
    // not): it is not ended to make room
    bool Posted = false;
};

class TIWServerController::TImpl {
public:
    explicit TImpl(TWebServerSettings settings)
        : settings_(std::move(settings)),
          throttle_(settings_.Clock ? TLoginThrottle::TClock(settings_.Clock) : TLoginThrottle::TClock()),
          loginChecks_(settings_.LoginCheckThreads) {
        if (!settings_.Clock) settings_.Clock = [] { return std::chrono::steady_clock::now(); };
    }
    ~TImpl() { Stop(); }

    bool Start() {
        if (!server_) {
            QString error;
            server_ = CreateHttpServer(&error);
            if (!server_) {
                std::fprintf(stderr, "web server: %s\n", qPrintable(error));
                return false;
            }
            Routes();
        }
        RaiseDescriptorLimit();
        SetWebRuntime(std::make_unique<TWebRuntime>());
        SetCatalogueHost(std::make_unique<TWebCatalogueHost>());
        THttpLimits limits;
        limits.ReadyThreads = settings_.WorkerThreads;
        limits.MaxConnections = settings_.MaxConnections;
        limits.MaxConnectionsPerAddress = settings_.MaxConnectionsPerAddress;
        limits.MaxBodyBytes = settings_.MaxBodyBytes;
        limits.ReadTimeout = settings_.ReadTimeout;
        limits.RequestDeadline = settings_.RequestDeadline;
        server_->Configure(limits);
        if (settings_.Port == 0) {
            port_ = server_->BindToAnyPort(settings_.Host);
            if (port_ < 0) return false;
        } else {
            if (!server_->BindToPort(settings_.Host, settings_.Port)) return false;
            port_ = settings_.Port;
        }
        listener_ = std::thread([this] { server_->ListenAfterBind(); });
        // a stop before the loop runs would be lost, so Start returns once it runs
        for (int waited = 0; waited < 5000 && !server_->IsRunning(); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        {
            std::lock_guard lock(mutex_);
            stopping_ = false;
        }
        sweeper_ = std::thread([this] { SweepLoop(); });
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
        SetWebRuntime(nullptr);
        if (port_ >= 0) SetCatalogueHost(nullptr);
    }

    int Port() const { return port_; }
    size_t SessionCount() const {
        std::lock_guard lock(mutex_);
        return sessions_.size();
    }
    size_t ConnectionCount() const { return server_ ? server_->ConnectionCount() : 0; }

private:
    using TSessions = std::map<std::string, std::shared_ptr<TSessionEntry>>;

    std::chrono::steady_clock::duration Timeout() const {
        return std::chrono::minutes(std::max(1, settings_.SessionTimeoutMinutes));
    }

    // Frees the session's objects on its thread; the thread ends once no
    // request holds the entry any more. Only queues: may run under the lock.
    static void EndSession(const std::shared_ptr<TSessionEntry>& entry) {
        if (entry->Executor) entry->Executor->Post([entry] { entry->Session.reset(); });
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
        }
        EndSession(entry);
    }

    // The session least recently used that never posted, of address when
    // given; end() when there is none. Under the lock.
    TSessions::iterator LeastUsedVisitor(const std::string* address) {
        auto found = sessions_.end();
        for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
            const TSessionEntry& e = *it->second;
            // a session whose task still runs (a first click) is no visitor to end
            if (!e.Made || e.Posted || e.Running.load() > 0 || (address && e.Address != *address)) continue;
            if (found == sessions_.end() || e.LastAccess < found->second->LastAccess) found = it;
        }
        return found;
    }

    // A new session for a client at address, its objects made on its own
    // thread; empty id when no room can be made or it was not made in time.
    std::string Create(const std::string& address) {
        auto entry = std::make_shared<TSessionEntry>(reaper_);
        entry->Address = address;
        const std::string id = NewSessionId();
        std::vector<std::shared_ptr<TSessionEntry>> evicted;
        {
            std::lock_guard lock(mutex_);
            // room is made from visitors who never posted, the longest idle first
            if (auto count = perAddress_.find(address); count != perAddress_.end() &&
                                                        count->second >= settings_.MaxSessionsPerAddress) {
                auto victim = LeastUsedVisitor(&address);
                if (victim == sessions_.end()) return {};
                evicted.push_back(Erase(victim));
            }
            if (sessions_.size() >= settings_.MaxSessions) {
                auto victim = LeastUsedVisitor(nullptr);
                if (victim == sessions_.end()) {
                    for (auto& e : evicted) EndSession(e);
                    return {};
                }
                evicted.push_back(Erase(victim));
            }
            entry->LastAccess = settings_.Clock();
            sessions_[id] = entry;
            ++perAddress_[address];
        }
        for (auto& e : evicted) EndSession(e);
        entry->Executor = reaper_.Make();
        TLoginChecks* checks = &loginChecks_;
        const auto budget = settings_.RunBudget;
        const bool made = entry->Executor->Run(
            [entry, checks, budget] {
                entry->Session = std::make_unique<TWebUserSession>();
                entry->Session->LoginChecks = checks;
                entry->Session->WebForm->RunBudget = budget;
            },
            settings_.TaskLimit);
        std::lock_guard lock(mutex_);
        auto it = sessions_.find(id);
        if (it == sessions_.end()) return {};
        if (!made) {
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

    // Runs a task on the session's thread with the session current there.
    bool RunTask(const std::shared_ptr<TSessionEntry>& entry, std::function<void(TWebUserSession&)> task) {
        ++entry->Running;
        return entry->Executor->Run(
            [entry, task = std::move(task)] {
                struct TEnded {
                    TSessionEntry& e;
                    ~TEnded() { --e.Running; }
                } ended{*entry};
                if (!entry->Session) return;
                TCurrentSessionScope scope(entry->Session.get());
                try {
                    task(*entry->Session);
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "web session: %s\n", e.what());
                    entry->Session->ShowMessage(QString::fromLocal8Bit(e.what()));
                } catch (...) {
                    std::fprintf(stderr, "web session: unknown failure\n");
                }
            },
            settings_.TaskLimit);
    }

    void Busy(THttpResponse& res) {
        SendHtml(res, NoticePage(QStringLiteral("The server is busy. Please try again later.")), 503);
    }

    void TimedOut(THttpResponse& res) {
        ClearCookie(res);
        SendHtml(res, NoticePage(QStringLiteral("Your session has ended."), QStringLiteral("/start"),
                                 QStringLiteral("Start again")));
    }

    void Routes() {
        server_->Get("/", [this](const THttpRequest& req, THttpResponse& res) {
            const std::string cookie = CookieOf(req);
            std::shared_ptr<TSessionEntry> entry = Find(cookie);
            std::string id = cookie;
            if (!entry) {
                if (!cookie.empty()) return TimedOut(res);
                id = Create(req.RemoteAddr);
                if (id.empty()) return Busy(res);
                entry = Find(id);
                if (!entry) return TimedOut(res);
                SetCookie(res, id);
            }
            auto html = std::make_shared<std::string>();
            if (!RunTask(entry, [entry, html](TWebUserSession& s) {
                    *html = s.WebForm->Render(++entry->RenderCounter).toStdString();
                }))
                return Busy(res);
            SendHtml(res, *html);
        });
        // a picture of the session's page, by the opaque id the page gave it
        server_->Get(R"(/img/([0-9a-f]{16}))", [this](const THttpRequest& req, THttpResponse& res) {
            std::shared_ptr<TSessionEntry> entry = Find(CookieOf(req));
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
            Remove(CookieOf(req));
            const std::string id = Create(req.RemoteAddr);
            if (id.empty()) return Busy(res);
            SetCookie(res, id);
            SendRedirect(res);
        });
        // where a post that ended its session sends the browser
        server_->Get("/ended", [](const THttpRequest&, THttpResponse& res) {
            SendHtml(res, NoticePage(Project.TerminateMessage, QStringLiteral("/start"), QStringLiteral("Start again")));
        });
        server_->Post("/", [this](const THttpRequest& req, THttpResponse& res) { Posted(req, res); });
    }

    void Posted(const THttpRequest& req, THttpResponse& res) {
        const std::string id = CookieOf(req);
        std::shared_ptr<TSessionEntry> entry = Find(id);
        if (!entry) return TimedOut(res);
        if (req.BodyTooLarge) {
            // nothing of the form is taken; the page says so
            const QString text = QStringLiteral("The form was not sent: it holds more than the %1 KB the server takes.")
                                     .arg(settings_.MaxBodyBytes / 1024);
            if (!RunTask(entry, [text](TWebUserSession& s) { s.ShowMessage(text); })) return Busy(res);
            return SendRedirect(res);
        }
        if (req.ContentType.rfind("application/x-www-form-urlencoded", 0) != 0) {
            SendHtml(res, NoticePage(QStringLiteral("The form data could not be read.")), 400);
            return;
        }
        TPostedFields fields;
        for (const auto& [key, value] : req.Params) fields.Add(QString::fromStdString(key), QString::fromStdString(value));
        // wrong logins from this address may have to wait
        const bool loginTry = fields.contains(QStringLiteral("_login")) &&
                              fields.value(QStringLiteral("_login")) != QLatin1String("cancel");
        const std::chrono::milliseconds wait = loginTry ? throttle_.Wait(req.RemoteAddr) : std::chrono::milliseconds(0);
        struct TOutcome {
            bool ended = false;
            bool loggedIn = false;
            bool loginFailed = false;
            bool used = false;  // a form of the application's pages was applied
        };
        auto outcome = std::make_shared<TOutcome>();
        const bool done = RunTask(entry, [entry, fields, outcome, wait](TWebUserSession& s) {
            // a post of another rendering (stale, replayed, another tab) runs nothing
            bool ok = false;
            const quint64 counter = fields.value(QStringLiteral("_rc")).toULongLong(&ok);
            if (!ok || counter != entry->RenderCounter) return;
            const bool wasLogin = s.WebForm->IsLoginPage();
            if (wasLogin && wait.count() > 0) {
                const qint64 seconds = (wait.count() + 999) / 1000;
                s.ShowMessage(QStringLiteral("Too many failed logins from your address. Please try again in %1 seconds.")
                                  .arg(seconds));
                return;
            }
            const int tries = s.WebForm->LoginCount;
            s.WebForm->ApplyPost(fields);
            outcome->ended = s.Terminated;
            outcome->loggedIn = wasLogin && !s.WebForm->IsLoginPage();
            outcome->loginFailed = wasLogin && s.WebForm->LoginCount > tries;
            outcome->used = !wasLogin || outcome->loggedIn;
        });
        if (!done) return Busy(res);
        if (outcome->used) {
            std::lock_guard lock(mutex_);
            entry->Posted = true;
        }
        if (outcome->loginFailed) throttle_.Failed(req.RemoteAddr);
        if (outcome->loggedIn) throttle_.Succeeded(req.RemoteAddr);
        if (outcome->ended) {
            Remove(id);
            ClearCookie(res);
            return SendRedirect(res, "/ended");
        }
        if (outcome->loggedIn) SetCookie(res, Renew(id));
        SendRedirect(res);
    }

    // the reaper goes last: the entries hand their threads to it
    TExecutorReaper reaper_;
    TWebServerSettings settings_;
    TLoginThrottle throttle_;
    TLoginChecks loginChecks_;
    std::unique_ptr<IHttpServer> server_;
    std::thread listener_;
    std::thread sweeper_;
    std::condition_variable sweepWake_;
    bool stopping_ = false;
    int port_ = -1;
    mutable std::mutex mutex_;
    TSessions sessions_;
    std::map<std::string, size_t> perAddress_;
};

TIWServerController::TIWServerController(TWebServerSettings settings)
    : impl_(std::make_unique<TImpl>(std::move(settings))) {}

TIWServerController::~TIWServerController() = default;

bool TIWServerController::Start() { return impl_->Start(); }
int TIWServerController::Port() const { return impl_->Port(); }
void TIWServerController::Stop() { impl_->Stop(); }
size_t TIWServerController::SessionCount() const { return impl_->SessionCount(); }
size_t TIWServerController::ConnectionCount() const { return impl_->ConnectionCount(); }
