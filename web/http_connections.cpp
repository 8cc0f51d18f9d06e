#include "web/http_connections.h"

#include <algorithm>
#include <system_error>

namespace {
// How long a thread beyond the ready ones waits for work before it ends.
constexpr auto kSpareThreadLinger = std::chrono::seconds(10);

// A small request head, of which a connection within the grace of its head
// is taken to send at least as much as would arrive within the deadline.
constexpr double kSmallHead = 1024;
// A body coming slower than this past the grace is a trickler's: a browser
// sends a form as fast as the line takes it.
constexpr double kSlowBody = 1024;

// How many bytes a connection has moved per second: of its request while
// reading it, of its answer while writing it (none once the client has read
// nothing for the grace: its buffers took the first bytes, not the client).
double Rate(const TConnectionEntry& c, THttpClock::time_point now, const THttpLimits& limits) {
    using P = TConnectionEntry::TPhase;
    if (c.Phase == P::Writing && now - c.Moved >= limits.ShedGrace) return 0;
    const double seconds = std::max(0.001, std::chrono::duration<double>(now - c.Since).count());
    double rate = double(c.Phase == P::Writing ? c.Sent : c.Received) / seconds;
    if (c.Phase == P::Head && now - c.Since < limits.ShedGrace)
        rate = std::max(rate, kSmallHead / std::max(0.001, std::chrono::duration<double>(limits.HeadDeadline).count()));
    return rate;
}

// When the connection's request had its first byte.
THttpClock::time_point FirstByte(const TConnectionEntry& c) {
    return c.First == THttpClock::time_point{} ? c.Since : c.First;
}

// A body that, at the pace it has kept, cannot end within its request's
// deadline: it will be cut off whatever happens, having held its place.
bool Doomed(const TConnectionEntry& c, THttpClock::time_point now, const THttpLimits& limits) {
    if (c.Phase != TConnectionEntry::TPhase::Body || c.Expected <= c.Received) return false;
    const double left = std::chrono::duration<double>(c.Since + limits.RequestDeadline - now).count();
    return left <= 0 || double(c.Expected - c.Received) > Rate(c, now, limits) * left;
}

}  // namespace

// -- table ------------------------------------------------------------------

void TConnectionTable::Insert(TConnectionEntry& entry, bool slot) {
    entry.index_ = open_.size();
    entry.holdsSlot_ = slot;
    open_.push_back(&entry);
    if (slot) {
        ++slots_[entry.Group];
        ++admitted_;
    }
}

void TConnectionTable::ReleaseSlot(TConnectionEntry& entry) {
    if (!entry.holdsSlot_) return;
    entry.holdsSlot_ = false;
    --admitted_;
    auto count = slots_.find(entry.Group);
    if (count != slots_.end() && --count->second == 0) slots_.erase(count);
}

void TConnectionTable::Remove(TConnectionEntry& entry) {
    if (entry.index_ == size_t(-1)) return;
    using P = TConnectionEntry::TPhase;
    if ((entry.Phase == P::Head || entry.Phase == P::Body) && entry.Received > 0) {
        // a request left unfinished: the address's next one has taken as long
        const auto now = clock_();
        // the oldest traces go first: those older than a head may take, and
        // beyond twice the connections (a crowd of addresses), so that this
        // stays cheap however many addresses leave requests
        while (!traceOrder_.empty() && (traceOrder_.size() >= 2 * limits_.MaxConnections ||
                                        now - traceOrder_.front().second > limits_.HeadDeadline)) {
            const auto trace = traces_.find(traceOrder_.front().first);
            if (trace != traces_.end() && trace->second.Left == traceOrder_.front().second) traces_.erase(trace);
            traceOrder_.pop_front();
        }
        traces_[entry.Group] = {Began(entry, now), now};
        traceOrder_.emplace_back(entry.Group, now);
    }
    ReleaseSlot(entry);
    ReleaseAnswer(entry);
    TConnectionEntry* last = open_.back();
    open_[entry.index_] = last;
    last->index_ = entry.index_;
    open_.pop_back();
    entry.index_ = size_t(-1);
}

TConnectionEntry* TConnectionTable::PickIdle(const std::string& group) const {
    TConnectionEntry* oldest = nullptr;
    for (TConnectionEntry* c : open_)
        if (c->Phase == TConnectionEntry::TPhase::Idle && c->holdsSlot_ && c->Group == group &&
            (!oldest || c->Since < oldest->Since) && !c->BytesWaiting())
            oldest = c;
    return oldest;
}

THttpClock::time_point TConnectionTable::Began(const TConnectionEntry& c, THttpClock::time_point now) const {
    using P = TConnectionEntry::TPhase;
    if (c.Phase != P::Head && c.Phase != P::Body) return c.Since;
    const auto trace = traces_.find(c.Group);
    // a trace older than a head may take is forgotten
    if (trace == traces_.end() || now - trace->second.Left > limits_.HeadDeadline) return c.Since;
    return std::min(c.Since, trace->second.Since);
}

// Closing and refused connections go first (the longest waiting of them),
// then, when anyPhase, the reading, writing and idle ones: those of the
// address holding most beyond its share first, then by how few bytes they
// moved per second, the longest waiting of equals first. A connection whose
// request is being handled is never shed, nor one whose request has come
// whole and waits to be read, nor one reading its head within the grace
// while another has taken longer over its request (a head past the grace
// or begun and not ended within the head's grace, a body coming slowly or
// too slowly to end in time): whatever pace a trickler keeps, it goes
// before a client that has just come.
TConnectionEntry* TConnectionTable::PickShed(bool anyPhase, const std::string& newcomer) const {
    using P = TConnectionEntry::TPhase;
    const auto now = clock_();
    // past the grace since it began (or its address's earlier one), or
    // begun and not ended within the head's grace
    const auto taken = [&](const TConnectionEntry* c) {
        return now - Began(*c, now) >= limits_.ShedGrace || (c->Received > 0 && now - FirstByte(*c) >= limits_.HeadGrace);
    };
    const auto young = [&](const TConnectionEntry* c) { return c->Phase == P::Head && !taken(c); };
    const auto lingering = [&](const TConnectionEntry* c) {
        if (c->Phase == P::Head) return taken(c);
        return c->Phase == P::Body && taken(c) && (Rate(*c, now, limits_) < kSlowBody || Doomed(*c, now, limits_));
    };
    const bool oldHeads = anyPhase && std::any_of(open_.begin(), open_.end(), lingering);
    // an address holding more than the cap divided among the addresses
    // present, and more than one: with more addresses than connections one
    // each is every address's share
    const size_t addresses = slots_.size() + (slots_.count(newcomer) ? 0 : 1);
    const size_t share = std::max<size_t>(1, limits_.MaxConnections / addresses);
    const auto beyondShare = [&](const TConnectionEntry* c) -> size_t {
        const auto held = slots_.find(c->Group);
        const size_t count = held == slots_.end() ? 0 : held->second;
        return count > share ? count : 0;
    };
    // the best to shed of those not passed over
    const auto pick = [&](const std::vector<const TConnectionEntry*>& passed) {
        TConnectionEntry* best = nullptr;
        int bestRank = 0;
        size_t bestBeyond = 0;
        double bestRate = 0;
        for (TConnectionEntry* c : open_) {
            int rank;
            if (c->Phase == P::Closing) rank = 0;
            else if (c->Phase == P::Refused) rank = 1;
            else if (anyPhase && (c->Phase == P::Head || c->Phase == P::Body || c->Phase == P::Idle ||
                                  c->Phase == P::Writing) && !(oldHeads && young(c)))
                rank = 2;
            else continue;
            const size_t beyond = rank == 2 ? beyondShare(c) : 0;
            const double rate = rank == 2 ? Rate(*c, now, limits_) : 0;
            const bool better = !best || rank < bestRank ||
                                (rank == bestRank && (beyond > bestBeyond ||
                                                      (beyond == bestBeyond && (rate < bestRate ||
                                                                                (rate == bestRate && c->Since < best->Since)))));
            if (!better) continue;
            // an idle connection whose next request has come is reading, not idle
            if (c->Phase == P::Idle && c->BytesWaiting()) continue;
            if (std::find(passed.begin(), passed.end(), c) != passed.end()) continue;
            best = c;
            bestRank = rank;
            bestBeyond = beyond;
            bestRate = rate;
        }
        return best;
    };
    // a request that has come whole is as good as one being handled: asked
    // of the one picked only (it looks at the socket), which is then passed
    // over for the next
    std::vector<const TConnectionEntry*> waiting;
    for (;;) {
        TConnectionEntry* best = pick(waiting);
        if (!best || (best->Phase != P::Head && best->Phase != P::Body) || !best->RequestWaiting()) return best;
        waiting.push_back(best);
    }
}

TConnectionTable::TAdmission TConnectionTable::Admit(TConnectionEntry& entry, std::vector<TConnectionEntry*>& shed) {
    bool slot = true;
    const auto held = slots_.find(entry.Group);
    if (held != slots_.end() && held->second >= limits_.MaxConnectionsPerAddress) {
        if (TConnectionEntry* idle = PickIdle(entry.Group)) {
            Remove(*idle);
            shed.push_back(idle);
        } else {
            slot = false;
        }
    }
    if (open_.size() >= limits_.MaxConnections) {
        TConnectionEntry* victim = PickShed(slot, entry.Group);
        if (!victim) return TAdmission::Rejected;
        Remove(*victim);
        shed.push_back(victim);
    }
    entry.Phase = slot ? TConnectionEntry::TPhase::Head : TConnectionEntry::TPhase::Refused;
    Insert(entry, slot);
    return slot ? TAdmission::Admitted : TAdmission::Refused;
}

TConnectionEntry* TConnectionTable::PickUnread() const {
    const auto now = clock_();
    TConnectionEntry* best = nullptr;
    size_t bestHeld = 0;
    for (TConnectionEntry* c : open_) {
        if (c->Phase != TConnectionEntry::TPhase::Writing || c->answer_ == 0 || now - c->Moved < limits_.ShedGrace)
            continue;
        const size_t held = answers_.at(c->Group);
        if (!best || held > bestHeld || (held == bestHeld && (c->answer_ > best->answer_ ||
                                                              (c->answer_ == best->answer_ && c->Moved < best->Moved)))) {
            best = c;
            bestHeld = held;
        }
    }
    return best;
}

bool TConnectionTable::TakeAnswer(TConnectionEntry& entry, size_t bytes, std::vector<TConnectionEntry*>& shed) {
    ReleaseAnswer(entry);
    if (!Contains(entry)) return true;  // closed: nothing goes out to count
    const size_t bound = limits_.MaxAnswerBytes;
    if (bound > 0 && bytes > kSmallAnswer) {
        const auto held = answers_.find(entry.Group);
        const size_t own = (held == answers_.end() ? 0 : held->second) + bytes;
        const size_t addresses = answers_.size() + (held == answers_.end() ? 1 : 0);
        const size_t ceiling = own <= bound / addresses ? 2 * bound : bound;
        while (answerBytes_.load() + bytes > ceiling) {
            TConnectionEntry* unread = PickUnread();
            if (!unread) return false;
            Remove(*unread);
            shed.push_back(unread);
        }
    }
    entry.answer_ = bytes;
    if (bytes > 0) {
        std::lock_guard lock(answersMutex_);
        answers_[entry.Group] += bytes;
    }
    answerBytes_ += bytes;
    return true;
}

void TConnectionTable::ReleaseAnswer(TConnectionEntry& entry) {
    if (entry.answer_ == 0) return;
    answerBytes_ -= entry.answer_;
    {
        std::lock_guard lock(answersMutex_);
        auto held = answers_.find(entry.Group);
        if (held != answers_.end() && (held->second -= entry.answer_) == 0) answers_.erase(held);
    }
    entry.answer_ = 0;
}

// -- worker pool ------------------------------------------------------------

bool TWorkerPool::AddThread() {
    auto it = threads_.emplace(threads_.end());
    try {
        std::function<void()> body = [this, it] { Run(it); };
        *it = spawn_ ? spawn_(std::move(body)) : std::thread(std::move(body));
    } catch (const std::system_error&) {
        threads_.erase(it);
        return false;
    }
    return true;
}

bool TWorkerPool::Start(int ready) {
    std::lock_guard lock(mutex_);
    running_ = true;
    ready_ = size_t(std::max(1, ready));
    while (threads_.size() < ready_ && AddThread()) {
    }
    return !threads_.empty();
}

bool TWorkerPool::Submit(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    if (!running_) return false;
    JoinFinished();
    jobs_.push_back(std::move(job));
    if (idle_ >= jobs_.size() || !AddThread()) work_.notify_one();
    return true;
}

void TWorkerPool::Run(std::list<std::thread>::iterator self) {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        const bool spare = threads_.size() > ready_;
        const auto hasWork = [this] { return !running_ || !jobs_.empty(); };
        const bool woken = spare ? work_.wait_for(lock, kSpareThreadLinger, hasWork) : (work_.wait(lock, hasWork), true);
        --idle_;
        if (!running_) return;
        if (!jobs_.empty()) {
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            job = nullptr;
            lock.lock();
            continue;
        }
        if (!woken && threads_.size() > ready_) {
            // a spare thread without work ends; the next Submit or Stop joins it
            finished_.push_back(std::move(*self));
            threads_.erase(self);
            return;
        }
    }
}

void TWorkerPool::JoinFinished() {
    for (std::thread& t : finished_)
        if (t.joinable()) t.join();
    finished_.clear();
}

void TWorkerPool::Stop() {
    std::list<std::thread> threads;
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        running_ = false;
        work_.notify_all();
        threads.swap(threads_);
        dropped.swap(jobs_);
    }
    for (std::thread& t : threads)
        if (t.joinable()) t.join();
    std::lock_guard lock(mutex_);
    JoinFinished();
}
