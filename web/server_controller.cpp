#include "web/server_controller.h"

#include "model/globals.h"
#include "model/services.h"
#include "web/catalogue_web_host.h"
#include "web/html_writer.h"
#include "web/http_server.h"
#include "web/session_executor.h"
#include "web/user_session.h"
#include "web/web_form.h"

#include <QtCore/QRandomGenerator>

#include <cstdio>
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
    res.Status = status;
    res.SetHeader("Cache-Control", "no-store");
    res.SetHeader("X-Content-Type-Options", "nosniff");
    res.SetHeader("Content-Security-Policy",
                   "default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'; img-src 'self' data:; "
                   "form-action 'self'; frame-ancestors 'none'");
    res.SetContent(html, "text/html; charset=utf-8");
}

void SendRedirect(THttpResponse& res) {
    res.Status = 303;
    res.SetHeader("Location", "/");
    res.SetHeader("Cache-Control", "no-store");
}

}  // namespace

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

// One live session: the objects (on its executor) and what the server keeps.
struct TSessionEntry {
    int Executor = 0;
    std::unique_ptr<TWebUserSession> Session;  // touched only on the executor
    quint64 RenderCounter = 0;                 // touched only on the executor
    std::chrono::steady_clock::time_point LastAccess;
};

class TIWServerController::TImpl {
public:
    explicit TImpl(TWebServerSettings settings) : settings_(std::move(settings)) {
        if (!settings_.Clock) settings_.Clock = [] { return std::chrono::steady_clock::now(); };
        const int n = std::max(1, settings_.Executors);
        for (int i = 0; i < n; ++i) executors_.push_back(std::make_unique<TSessionExecutor>());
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
        SetWebRuntime(std::make_unique<TWebRuntime>());
        SetCatalogueHost(std::make_unique<TWebCatalogueHost>());
        server_->Configure(settings_.WorkerThreads, settings_.MaxBodyBytes, int(settings_.ReadTimeout.count()));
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
        return server_->IsRunning();
    }

    void Stop() {
        if (listener_.joinable()) {
            server_->Stop();
            listener_.join();
        }
        std::map<std::string, std::shared_ptr<TSessionEntry>> sessions;
        {
            std::lock_guard lock(mutex_);
            sessions.swap(sessions_);
        }
        for (auto& [id, entry] : sessions) EndSession(entry, true);
        executors_.clear();  // drains the tasks handed in
        SetWebRuntime(nullptr);
        if (port_ >= 0) SetCatalogueHost(nullptr);
    }

    int Port() const { return port_; }
    size_t SessionCount() const {
        std::lock_guard lock(mutex_);
        return sessions_.size();
    }

private:
    std::chrono::steady_clock::duration Timeout() const {
        return std::chrono::minutes(std::max(1, settings_.SessionTimeoutMinutes));
    }

    // Frees the session's objects on its executor.
    void EndSession(const std::shared_ptr<TSessionEntry>& entry, bool wait) {
        auto task = [entry] { entry->Session.reset(); };
        if (wait)
            executors_[entry->Executor]->Run(task, settings_.TaskLimit);
        else
            executors_[entry->Executor]->Post(task);
    }

    // Drops the sessions idle for longer than the timeout.
    void Sweep() {
        std::vector<std::shared_ptr<TSessionEntry>> ended;
        {
            std::lock_guard lock(mutex_);
            const auto now = settings_.Clock();
            for (auto it = sessions_.begin(); it != sessions_.end();) {
                if (now - it->second->LastAccess > Timeout()) {
                    ended.push_back(it->second);
                    it = sessions_.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (auto& entry : ended) EndSession(entry, false);
    }

    std::shared_ptr<TSessionEntry> Find(const std::string& id) {
        if (id.empty()) return nullptr;
        std::lock_guard lock(mutex_);
        auto it = sessions_.find(id);
        if (it == sessions_.end()) return nullptr;
        it->second->LastAccess = settings_.Clock();
        return it->second;
    }

    void Remove(const std::string& id) {
        std::shared_ptr<TSessionEntry> entry;
        {
            std::lock_guard lock(mutex_);
            auto it = sessions_.find(id);
            if (it == sessions_.end()) return;
            entry = it->second;
            sessions_.erase(it);
        }
        EndSession(entry, false);
    }

    // A new session, its objects made on its executor; empty id when the
    // server is full or the session could not be made in time.
    std::string Create() {
        auto entry = std::make_shared<TSessionEntry>();
        std::string id = NewSessionId();
        {
            std::lock_guard lock(mutex_);
            if (sessions_.size() >= settings_.MaxSessions) return {};
            entry->Executor = int(nextExecutor_++ % executors_.size());
            entry->LastAccess = settings_.Clock();
        }
        if (!executors_[entry->Executor]->Run([entry] { entry->Session = std::make_unique<TWebUserSession>(); },
                                              settings_.TaskLimit))
            return {};
        std::lock_guard lock(mutex_);
        sessions_[id] = entry;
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

    // Runs a task on the session's executor with the session current there.
    bool RunTask(const std::shared_ptr<TSessionEntry>& entry, std::function<void(TWebUserSession&)> task) {
        return executors_[entry->Executor]->Run(
            [entry, task = std::move(task)] {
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
            Sweep();
            const std::string cookie = CookieOf(req);
            std::shared_ptr<TSessionEntry> entry = Find(cookie);
            std::string id = cookie;
            if (!entry) {
                if (!cookie.empty()) return TimedOut(res);
                id = Create();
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
        server_->Get("/start", [this](const THttpRequest& req, THttpResponse& res) {
            Sweep();
            Remove(CookieOf(req));
            const std::string id = Create();
            if (id.empty()) return Busy(res);
            SetCookie(res, id);
            SendRedirect(res);
        });
        server_->Post("/", [this](const THttpRequest& req, THttpResponse& res) {
            Sweep();
            const std::string id = CookieOf(req);
            std::shared_ptr<TSessionEntry> entry = Find(id);
            if (!entry) return TimedOut(res);
            if (req.ContentType.rfind("application/x-www-form-urlencoded", 0) != 0) {
                SendHtml(res, NoticePage(QStringLiteral("The form data could not be read.")), 400);
                return;
            }
            TPostedFields fields;
            for (const auto& [key, value] : req.Params)
                fields.insert(QString::fromStdString(key), QString::fromStdString(value));
            struct TOutcome {
                bool ended = false;
                bool loggedIn = false;
                std::string page;
            };
            auto outcome = std::make_shared<TOutcome>();
            const bool done = RunTask(entry, [entry, fields, outcome](TWebUserSession& s) {
                // a post of another rendering (stale, replayed, another tab) runs nothing
                bool ok = false;
                const quint64 counter = fields.value(QStringLiteral("_rc")).toULongLong(&ok);
                if (!ok || counter != entry->RenderCounter) return;
                const bool wasLogin = s.WebForm->IsLoginPage();
                s.WebForm->ApplyPost(fields);
                if (s.Terminated) {
                    outcome->ended = true;
                    outcome->page = NoticePage(s.TerminateMessage, QStringLiteral("/start"), QStringLiteral("Start again"));
                }
                outcome->loggedIn = wasLogin && !s.WebForm->IsLoginPage();
            });
            if (!done) return Busy(res);
            if (outcome->ended) {
                Remove(id);
                ClearCookie(res);
                SendHtml(res, outcome->page);
                return;
            }
            if (outcome->loggedIn) SetCookie(res, Renew(id));
            SendRedirect(res);
        });
    }

    TWebServerSettings settings_;
    std::unique_ptr<IHttpServer> server_;
    std::thread listener_;
    int port_ = -1;
    std::vector<std::unique_ptr<TSessionExecutor>> executors_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<TSessionEntry>> sessions_;
    size_t nextExecutor_ = 0;
};

TIWServerController::TIWServerController(TWebServerSettings settings)
    : impl_(std::make_unique<TImpl>(std::move(settings))) {}

TIWServerController::~TIWServerController() = default;

bool TIWServerController::Start() { return impl_->Start(); }
int TIWServerController::Port() const { return impl_->Port(); }
void TIWServerController::Stop() { impl_->Stop(); }
size_t TIWServerController::SessionCount() const { return impl_->SessionCount(); }
