#pragma once
// The server of a designed web application: an HTTP server on the project's
// port whose browser sessions each get a user session and a page form. A
// session is known by an unguessable id in an HttpOnly cookie, runs on a
// thread of its own, and ends by the exit command, its timeout, the last
// page's close, or, while idle, by making room for new ones (web/session_room.h).

#include "web/login_throttle.h"

#include <QtCore/QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct TWebServerSettings {
    // All interfaces for a built application; tests pass "127.0.0.1".
    std::string Host = "0.0.0.0";
    int Port = 8888;  // 0: any free port (tests)
    int SessionTimeoutMinutes = 10;
    // Worker threads kept ready for requests; more are made while all are busy.
    int WorkerThreads = 32;
    size_t MaxSessions = 1000;
    // A client is an address, or an IPv6 /64 (web/address_group.h).
    size_t MaxSessionsPerAddress = 100;
    size_t MaxConnections = 1000;
    size_t MaxConnectionsPerAddress = 32;
    size_t MaxBodyBytes = 1 << 20;
    // Fields a request may have, its query's and its form's together; a
    // request of more is refused as a whole.
    size_t MaxFormFields = 10000;
    // Posted forms held in all: the bodies being read and the last form each
    // session took. A form over 64 KB that would go past it is refused as one
    // over MaxBodyBytes is; smaller ones are always taken.
    size_t MaxPostMemory = 64 << 20;
    // Answers being written and pages being made for requests, in all: a
    // page that would pass it is not made, its request told the server is
    // busy (THttpLimits::MaxAnswerBytes).
    size_t MaxAnswerBytes = 64 << 20;
    // One read or write without progress.
    std::chrono::seconds ReadTimeout{10};
    // A whole request, and the writing of its answer.
    std::chrono::milliseconds RequestDeadline{30000};
    // How long a worker waits for a session's task.
    std::chrono::milliseconds TaskLimit{60000};
    // How long one event run may take before it is stopped.
    std::chrono::milliseconds RunBudget{30000};
    // How often idle sessions are looked for.
    std::chrono::milliseconds SweepInterval{10000};
    // Wrong logins per client and per account, and checks a second.
    TLoginThrottleSettings LoginThrottle;
    // Password checks run at once (0: half the cores).
    int LoginCheckThreads = 0;
    // The time source of the session timeout and the login throttle;
    // steady_clock when empty.
    std::function<std::chrono::steady_clock::time_point()> Clock;
};

// The settings of the open project: its port and its session timeout.
TWebServerSettings ProjectServerSettings();

// The names of the session cookie and of the known-device mark of the server
// on port. A browser sends a host's cookies to every port of it and keeps one
// cookie a name and host, so each application on a host names its own.
std::string SessionCookieName(int port);
std::string MarkCookieName(int port);

class TIWServerController {
public:
    explicit TIWServerController(TWebServerSettings settings);
    ~TIWServerController();  // stops the server and ends every session

    // Binds and starts serving on a thread of its own; false, with the
    // reason in StartError, when the server's module cannot be loaded or the
    // port cannot be opened.
    bool Start();
    // Why the last Start failed, as a user reads it: the server's module
    // missing or refused, or "The application server could not listen on
    // port N.".
    QString StartError() const;
    // The port listened on (the free port found for port 0).
    int Port() const;
    // Stops the server, lets the running tasks finish and ends the sessions.
    void Stop();
    size_t SessionCount() const;
    // Open HTTP connections.
    size_t ConnectionCount() const;
    // The bytes of posted data held in all: the bodies being read and what
    // the sessions keep (TWebServerSettings::MaxPostMemory is its bound).
    size_t HeldPostBytes() const;

    class TImpl;

private:
    std::unique_ptr<TImpl> impl_;
};
