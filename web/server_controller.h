#pragma once
// The server of a designed web application: an HTTP server on the project's
// port whose browser sessions each get a user session and a page form. A
// session is known by an unguessable id in an HttpOnly cookie, lives on one
// executor thread, and ends by the exit command, its timeout or the last
// page's close.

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
    int WorkerThreads = 32;
    int Executors = 4;
    size_t MaxSessions = 1000;
    size_t MaxBodyBytes = 1 << 20;
    std::chrono::seconds ReadTimeout{10};
    // How long a worker waits for a session's task.
    std::chrono::milliseconds TaskLimit{60000};
    // The time source of the session timeout; steady_clock when empty.
    std::function<std::chrono::steady_clock::time_point()> Clock;
};

// The settings of the open project: its port and its session timeout.
TWebServerSettings ProjectServerSettings();

class TIWServerController {
public:
    explicit TIWServerController(TWebServerSettings settings);
    ~TIWServerController();  // stops the server and ends every session

    // Binds and starts serving on a thread of its own; false when the port
    // cannot be opened.
    bool Start();
    // The port listened on (the free port found for port 0).
    int Port() const;
    // Stops the server, lets the running tasks finish and ends the sessions.
    void Stop();
    size_t SessionCount() const;

    class TImpl;

private:
    std::unique_ptr<TImpl> impl_;
};
