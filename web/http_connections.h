#pragma once
// The connections of the HTTP server module: which ones are let in, the
// stream a request is read through against its deadline, and the threads
// that serve them. Part of the module only.

#include "web/http_server.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using THttpClock = std::chrono::steady_clock;

// One open connection. Its socket is closed only by the thread serving it,
// after the table has let it go, so another thread may shut it down while
// it is in the table.
struct THttpConnection {
    enum class TPhase { Head, Body, Handling, Idle };

    int Socket = -1;
    std::string Address;
    int Port = 0;
    std::atomic<TPhase> Phase{TPhase::Head};
    // Until when the request being read, or the answer being written, may
    // take; the serving thread's own.
    THttpClock::time_point Deadline = THttpClock::time_point::max();
    std::atomic<THttpClock::rep> IdleSince{0};  // when it began to wait for its next request
    bool Evicted = false;              // under the table's lock
    bool CloseAfter = false;           // the serving thread's own
};

// The client's address of a socket just accepted, as text; port too.
std::string PeerAddress(int socket, int& port);

// The open connections, counted per client address.
class TConnectionTable {
public:
    explicit TConnectionTable(const THttpLimits& limits) : limits_(limits) {}

    // Takes a new connection in. At a cap, a connection waiting idle for its
    // next request (of the same address first) is closed to make room; false
    // when there is none, and the new one is to be refused.
    bool Admit(THttpConnection& connection);
    void Remove(THttpConnection& connection);
    // Shuts every open connection down (the server stops).
    void ShutdownAll();
    size_t Count() const;

private:
    // Closes the longest idle connection, of address when given; false when none.
    bool EvictIdle(const std::string* address);
    void Forget(std::vector<THttpConnection*>::iterator it);

    const THttpLimits& limits_;
    mutable std::mutex mutex_;
    std::vector<THttpConnection*> open_;
    std::map<std::string, size_t> perAddress_;
};

// A connection's stream: reads are buffered, every read and write waits at
// most the read timeout and never past the connection's deadline, and the
// request line and headers may not exceed their budget. A failure sticks.
class TDeadlineStream final : public httplib::Stream {
public:
    TDeadlineStream(THttpConnection& connection, const THttpLimits& limits)
        : connection_(connection), limits_(limits) {}

    // A new request: its deadline runs from now, its header budget anew.
    void StartRequest();
    // Waits for the first byte of the next request; false when none comes
    // within the keep-alive time or the connection was closed.
    bool WaitNextRequest();
    bool Failed() const { return failed_; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    int socket() const override { return connection_.Socket; }

private:
    // 1: ready; 0: the wait ran out; -1: the connection failed.
    int Wait(short events, std::chrono::milliseconds limit) const;
    std::chrono::milliseconds Left() const;

    THttpConnection& connection_;
    const THttpLimits& limits_;
    char buffer_[4096];
    size_t begin_ = 0, end_ = 0;
    size_t headBytes_ = 0;
    bool failed_ = false;
};

// The threads connections are served on: one per connection, a few kept
// ready, more made as connections come (the table caps them); a thread
// beyond the ready ones ends after a while without work.
class TConnectionPool {
public:
    using TServe = std::function<void(std::unique_ptr<THttpConnection>)>;
    TConnectionPool(const THttpLimits& limits, TServe serve) : limits_(limits), serve_(std::move(serve)) {}
    ~TConnectionPool() { Stop(); }

    void Serve(std::unique_ptr<THttpConnection> connection);
    // Waits for every thread; connections should have been shut down.
    void Stop();

private:
    void Run(std::list<std::thread>::iterator self);
    void JoinFinished();  // under the lock

    const THttpLimits& limits_;
    TServe serve_;
    std::mutex mutex_;
    std::condition_variable work_;
    std::deque<std::unique_ptr<THttpConnection>> waiting_;
    std::list<std::thread> threads_;
    std::vector<std::thread> finished_;
    size_t idle_ = 0;
    bool stopping_ = false;
};
