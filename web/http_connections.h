#pragma once
// The connections of the HTTP server module: which ones are let in, which
// are shed when the server is full, and the worker threads handlers run on.
// The table lives on the server's network thread; part of the module only.

#include "web/http_server.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using THttpClock = std::chrono::steady_clock;

// What the table knows of one open connection. Written on the network
// thread only.
class TConnectionEntry {
public:
    enum class TPhase {
        Head,      // reading a request's line and headers
        Body,      // reading its body
        Handling,  // a worker runs its handler
        Writing,   // writing the answer
        Idle,      // kept alive, waiting for the next request
        Refused,   // over its address's cap: read the request, answer 503, close
        Closing,   // answered for the last time, reading what the client still sends
    };

    virtual ~TConnectionEntry() = default;
    // True when bytes of a request wait unread: an idle connection that has
    // them is not idle any more and is not evicted.
    virtual bool BytesWaiting() const = 0;
    // True when the rest of the request being read has come, whole, and
    // waits to be read (the network thread has not caught up with it): the
    // connection is not shed, as the request would go unanswered.
    virtual bool RequestWaiting() { return false; }

    std::string Group;  // AddressGroup of the client
    TPhase Phase = TPhase::Head;
    size_t Received = 0;  // bytes of the current request
    size_t Sent = 0;      // bytes of the answer being written
    // When the current request, or the wait for it, began.
    THttpClock::time_point Since = THttpClock::now();
    // When the last byte was read or written.
    THttpClock::time_point Moved = THttpClock::now();
    // When the current request's first byte came (unset: at Since, once
    // Received tells of one).
    THttpClock::time_point First{};
    // The bytes the whole request is to have, its head and its body, once
    // its head told its length (0: not known).
    size_t Expected = 0;

private:
    friend class TConnectionTable;
    bool holdsSlot_ = false;  // counted towards its address's cap
    size_t answer_ = 0;       // the answer being written, counted by the table
    size_t index_ = size_t(-1);
};

// The open connections, counted per client address.
class TConnectionTable {
public:
    using TClock = std::function<THttpClock::time_point()>;
    // clock: the time shedding goes by (steady_clock when empty; tests)
    explicit TConnectionTable(const THttpLimits& limits, TClock clock = {})
        : limits_(limits), clock_(clock ? std::move(clock) : TClock([] { return THttpClock::now(); })) {}

    enum class TAdmission {
        Admitted,
        Refused,   // let in to be answered 503 once its request is read
        Rejected,  // no room even for that: to be closed at once
    };
    // Takes a new connection in. At its address's cap the longest idle
    // connection of that address is evicted, else the newcomer is Refused.
    // At the cap of all connections one is shed: one closing or refused
    // first, else (for a newcomer to be admitted) one of an address holding
    // more than its share of the connections (the cap divided among the
    // addresses present, the newcomer's included), of the address holding
    // most; among equals the one that has moved the fewest bytes a second:
    // of its request while reading it, of its answer while writing it (a
    // client that does not read), none while idle. A connection still
    // within the grace of its head has not had the time to send much: while
    // another connection has taken longer over its request (a head past the
    // grace, or begun and not ended within the head's grace; a body past
    // those coming slower than a browser sends one, or too slowly to end
    // within the request's deadline), it is not shed at all (a head takes a
    // browser a moment, so the older one is the trickler, whatever its
    // pace); among newcomers alone it counts as sending at least a small
    // head within the head's deadline. Nor is one whose request has come
    // whole and waits to be read (RequestWaiting). How long a request has taken counts
    // from the earliest one its address left unfinished moments before (the
    // one it was shed for, or cut off), so a trickler that connects anew is
    // no newcomer. An address holds more than its share when it holds more
    // than one connection and more than the cap divided among the addresses
    // present. The evicted and shed ones leave the table and are put in
    // shed for the caller to close (those reading a request, or waiting for
    // one to begin, told the server is busy first).
    TAdmission Admit(TConnectionEntry& entry, std::vector<TConnectionEntry*>& shed);
    // An answer of bytes is to be written on entry: whether it may be. The
    // answers being written are bounded (MaxAnswerBytes, A): one of no more
    // than a small page is always taken; a larger one while all of them
    // stay within 2A if its address holds no more than its share with it
    // (A divided among the addresses writing answers, its own included),
    // else within A. To make room, the answers no client has read for the
    // grace are shed first, of the address holding most; they leave the
    // table and are put in shed for the caller to close. An answer refused
    // is to be replaced by a small one.
    bool TakeAnswer(TConnectionEntry& entry, size_t bytes, std::vector<TConnectionEntry*>& shed);
    // The answer of entry is written (or dropped): its bytes no longer count.
    void ReleaseAnswer(TConnectionEntry& entry);
    // Bytes of the answers being written; any thread.
    size_t AnswerBytes() const { return answerBytes_.load(); }
    // Bytes of the answers being written, by address; any thread.
    std::map<std::string, size_t> AnswersByAddress() const {
        std::lock_guard lock(answersMutex_);
        return answers_;
    }
    // An answer of no more than a small page's bytes is always taken.
    static constexpr size_t kSmallAnswer = 64 * 1024;
    // The connection closes after the answer it is about to write: its
    // address may open a new one at once.
    void ReleaseSlot(TConnectionEntry& entry);
    void Remove(TConnectionEntry& entry);
    bool Contains(const TConnectionEntry& entry) const { return entry.index_ != size_t(-1); }
    std::vector<TConnectionEntry*> Entries() const { return open_; }
    // Connections let in (holding a slot of their address); any thread.
    size_t Admitted() const { return admitted_.load(); }
    // The addresses whose unfinished request is remembered.
    size_t Traces() const { return traces_.size(); }

private:
    // When an address's request left unfinished began, and when it was left.
    struct TTrace {
        THttpClock::time_point Since, Left;
    };
    TConnectionEntry* PickShed(bool anyPhase, const std::string& newcomer) const;
    // A connection whose answer no client has read for the grace, of the
    // address writing the most; null when there is none.
    TConnectionEntry* PickUnread() const;
    // When the connection's request began, counting the one its address left
    // unfinished moments before.
    THttpClock::time_point Began(const TConnectionEntry& c, THttpClock::time_point now) const;
    TConnectionEntry* PickIdle(const std::string& group) const;
    void Insert(TConnectionEntry& entry, bool slot);

    const THttpLimits& limits_;
    TClock clock_;
    std::vector<TConnectionEntry*> open_;
    std::map<std::string, size_t> slots_;
    std::map<std::string, TTrace> traces_;  // by address
    // The addresses as they left their requests, the oldest first (an
    // address left again is found once more later on)
    std::deque<std::pair<std::string, THttpClock::time_point>> traceOrder_;
    std::atomic<size_t> admitted_{0};
    // bytes of answers being written, by address: changed on the network
    // thread under answersMutex_, which other threads read it under
    std::map<std::string, size_t> answers_;
    mutable std::mutex answersMutex_;
    std::atomic<size_t> answerBytes_{0};
};

// The threads handlers run on: some kept ready, one more made whenever a
// job comes while every thread is busy (a page may wait on its session for
// long); a thread beyond the ready ones ends after a while without work. A
// thread that cannot be made leaves the job queued for the next free one.
class TWorkerPool {
public:
    // How a thread is made (std::thread, unless a test stands in); it may
    // throw std::system_error.
    using TSpawn = std::function<std::thread(std::function<void()>)>;
    explicit TWorkerPool(TSpawn spawn = {}) : spawn_(std::move(spawn)) {}
    ~TWorkerPool() { Stop(); }

    // false when not even one thread could be made.
    bool Start(int ready);
    // false after Stop: the job is dropped.
    bool Submit(std::function<void()> job);
    // Waits for the jobs under way; jobs still queued are dropped.
    void Stop();

private:
    void Run(std::list<std::thread>::iterator self);
    bool AddThread();  // under the lock
    void JoinFinished();  // under the lock

    TSpawn spawn_;
    std::mutex mutex_;
    std::condition_variable work_;
    std::deque<std::function<void()>> jobs_;
    std::list<std::thread> threads_;
    std::vector<std::thread> finished_;
    size_t ready_ = 0, idle_ = 0;
    bool running_ = false;
};
