#include "web/http_connections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
// How long a thread beyond the ready ones waits for work before it ends.
constexpr auto kSpareThreadLinger = std::chrono::seconds(10);

std::string AddressText(const sockaddr_storage& address, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    return text;
}
}  // namespace

// -- table ------------------------------------------------------------------

bool TConnectionTable::Admit(THttpConnection& connection) {
    std::lock_guard lock(mutex_);
    if (perAddress_[connection.Address] >= limits_.MaxConnectionsPerAddress && !EvictIdle(&connection.Address)) {
        if (perAddress_[connection.Address] == 0) perAddress_.erase(connection.Address);
        return false;
    }
    if (open_.size() >= limits_.MaxConnections && !EvictIdle(nullptr)) {
        if (perAddress_[connection.Address] == 0) perAddress_.erase(connection.Address);
        return false;
    }
    open_.push_back(&connection);
    ++perAddress_[connection.Address];
    return true;
}

void TConnectionTable::Forget(std::vector<THttpConnection*>::iterator it) {
    auto count = perAddress_.find((*it)->Address);
    if (count != perAddress_.end() && --count->second == 0) perAddress_.erase(count);
    *it = open_.back();
    open_.pop_back();
}

bool TConnectionTable::EvictIdle(const std::string* address) {
    auto oldest = open_.end();
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        THttpConnection& c = **it;
        if (c.Phase.load() != THttpConnection::TPhase::Idle) continue;
        if (address && c.Address != *address) continue;
        if (oldest == open_.end() || c.IdleSince.load() < (*oldest)->IdleSince.load()) oldest = it;
    }
    if (oldest == open_.end()) return false;
    (*oldest)->Evicted = true;
    ::shutdown((*oldest)->Socket, SHUT_RDWR);
    Forget(oldest);
    return true;
}

void TConnectionTable::Remove(THttpConnection& connection) {
    std::lock_guard lock(mutex_);
    if (connection.Evicted) return;
    auto it = std::find(open_.begin(), open_.end(), &connection);
    if (it != open_.end()) Forget(it);
}

void TConnectionTable::ShutdownAll() {
    std::lock_guard lock(mutex_);
    for (THttpConnection* c : open_) ::shutdown(c->Socket, SHUT_RDWR);
}

size_t TConnectionTable::Count() const {
    std::lock_guard lock(mutex_);
    return open_.size();
}

// -- stream -----------------------------------------------------------------

void TDeadlineStream::StartRequest() {
    connection_.Deadline = THttpClock::now() + limits_.RequestDeadline;
    headBytes_ = 0;
}

std::chrono::milliseconds TDeadlineStream::Left() const {
    if (connection_.Deadline == THttpClock::time_point::max()) return limits_.ReadTimeout;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(connection_.Deadline - THttpClock::now());
    return std::max(std::chrono::milliseconds(0), std::min(left, limits_.ReadTimeout));
}

int TDeadlineStream::Wait(short events, std::chrono::milliseconds limit) const {
    const auto end = THttpClock::now() + limit;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - THttpClock::now());
        if (left.count() <= 0) return 0;
        pollfd p{connection_.Socket, events, 0};
        const int n = ::poll(&p, 1, int(std::min<long long>(left.count(), 1 << 30)));
        if (n > 0) return (p.revents & (POLLERR | POLLNVAL)) && !(p.revents & events) ? -1 : 1;
        if (n == 0) return 0;
        if (errno != EINTR) return -1;
    }
}

bool TDeadlineStream::WaitNextRequest() {
    if (failed_) return false;
    if (begin_ < end_) return true;
    return Wait(POLLIN, limits_.KeepAlive) == 1;
}

bool TDeadlineStream::is_readable() const {
    if (failed_) return false;
    return begin_ < end_ || Wait(POLLIN, Left()) == 1;
}

bool TDeadlineStream::is_writable() const { return !failed_ && Wait(POLLOUT, Left()) == 1; }

ssize_t TDeadlineStream::read(char* ptr, size_t size) {
    if (failed_) return -1;
    if (begin_ == end_) {
        if (Wait(POLLIN, Left()) != 1) {
            failed_ = true;
            return -1;
        }
        const ssize_t n = ::recv(connection_.Socket, buffer_, sizeof buffer_, 0);
        if (n <= 0) {
            failed_ = true;
            return n;
        }
        begin_ = 0;
        end_ = size_t(n);
    }
    const size_t n = std::min(size, end_ - begin_);
    if (connection_.Phase.load() == THttpConnection::TPhase::Head) {
        headBytes_ += n;
        if (headBytes_ > limits_.MaxHeaderBytes) {
            failed_ = true;
            return -1;
        }
    }
    std::memcpy(ptr, buffer_ + begin_, n);
    begin_ += n;
    return ssize_t(n);
}

ssize_t TDeadlineStream::write(const char* ptr, size_t size) {
    if (failed_) return -1;
    size_t sent = 0;
    while (sent < size) {
        if (Wait(POLLOUT, Left()) != 1) {
            failed_ = true;
            return -1;
        }
        const ssize_t n = ::send(connection_.Socket, ptr + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
        if (n <= 0) {
            failed_ = true;
            return -1;
        }
        sent += size_t(n);
    }
    return ssize_t(sent);
}

void TDeadlineStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = connection_.Address;
    port = connection_.Port;
}

void TDeadlineStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    port = 0;
    if (::getsockname(connection_.Socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        ip = AddressText(address, port);
}

// The client's address of a socket just accepted.
std::string PeerAddress(int socket, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    port = 0;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
    return AddressText(address, port);
}

// -- pool -------------------------------------------------------------------

void TConnectionPool::Serve(std::unique_ptr<THttpConnection> connection) {
    std::lock_guard lock(mutex_);
    JoinFinished();
    waiting_.push_back(std::move(connection));
    if (idle_ >= waiting_.size()) {
        work_.notify_one();
        return;
    }
    auto it = threads_.emplace(threads_.end());
    *it = std::thread(&TConnectionPool::Run, this, it);
}

void TConnectionPool::Run(std::list<std::thread>::iterator self) {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        const bool spare = threads_.size() > size_t(std::max(1, limits_.ReadyThreads));
        const auto hasWork = [this] { return stopping_ || !waiting_.empty(); };
        const bool woken = spare ? work_.wait_for(lock, kSpareThreadLinger, hasWork) : (work_.wait(lock, hasWork), true);
        --idle_;
        if (!waiting_.empty()) {
            std::unique_ptr<THttpConnection> connection = std::move(waiting_.front());
            waiting_.pop_front();
            lock.unlock();
            serve_(std::move(connection));
            lock.lock();
            continue;
        }
        if (stopping_) return;
        if (!woken) {
            // a spare thread without work ends; the next Serve or Stop joins it
            finished_.push_back(std::move(*self));
            threads_.erase(self);
            return;
        }
    }
}

void TConnectionPool::JoinFinished() {
    for (std::thread& t : finished_)
        if (t.joinable()) t.join();
    finished_.clear();
}

void TConnectionPool::Stop() {
    std::list<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        work_.notify_all();
        threads.swap(threads_);
    }
    for (std::thread& t : threads)
        if (t.joinable()) t.join();
    std::lock_guard lock(mutex_);
    JoinFinished();
    // connections let in but never served
    for (auto& connection : waiting_) ::close(connection->Socket);
    waiting_.clear();
    stopping_ = false;
}
