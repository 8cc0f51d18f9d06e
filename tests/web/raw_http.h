#pragma once
// A plain HTTP/1.1 client on one socket whose source address can be chosen
// (any of 127.0.0.0/8), so that tests can play clients at several addresses
// on this machine. Every wait is bounded.

#include "web/server_controller.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

struct TRawAnswer {
    int Status = 0;
    std::string Head;  // status line and headers
    std::string Body;
    std::string Header(const std::string& name) const {
        const std::string key = "\r\n" + name + ": ";
        const size_t p = Head.find(key);
        if (p == std::string::npos) return {};
        const size_t start = p + key.size();
        return Head.substr(start, Head.find("\r\n", start) - start);
    }
    // The session cookie the answer sets, empty when none.
    std::string Cookie() const {
        const std::string set = Header("Set-Cookie");
        const size_t eq = set.find('=');
        if (set.rfind("QSID_", 0) != 0 || eq == std::string::npos) return {};
        return set.substr(eq + 1, set.find(';') - eq - 1);
    }
};

class TRawConnection {
public:
    // Connects from source (a loopback address) to 127.0.0.1:port; with
    // receiveBuffer, the socket takes in no more than about that many bytes
    // while nothing is read (a client that does not read its answer).
    TRawConnection(int port, const char* source = "127.0.0.1", int receiveBuffer = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) return;
        if (receiveBuffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, source, &from.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(uint16_t(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
                     ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }
    ~TRawConnection() {
        if (fd_ >= 0) ::close(fd_);
    }
    TRawConnection(const TRawConnection&) = delete;
    TRawConnection& operator=(const TRawConnection&) = delete;

    bool Connected() const { return connected_; }
    bool Send(const std::string& bytes) {
        return connected_ && ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    // True when something came from the server, or it closed the connection,
    // within limit; nothing is read.
    bool Readable(std::chrono::milliseconds limit) {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, int(limit.count())) > 0;
    }
    // True when the server closed the connection (or reset it) within limit.
    bool ClosedWithin(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        char buffer[4096];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, int(left.count())) <= 0) continue;
            if (::recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
        }
    }
    // The status of the answer that begins to come within limit, reading no
    // more than its first line (0: none came).
    int StatusWithin(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        std::string line;
        while (line.size() < 12) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return 0;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, int(left.count())) <= 0) continue;
            char buffer[12];
            const ssize_t n = ::recv(fd_, buffer, 12 - line.size(), 0);
            if (n <= 0) return 0;
            line.append(buffer, size_t(n));
        }
        return std::atoi(line.c_str() + 9);
    }
    // Everything the server sends until it closes the connection; nothing
    // when it is still open after limit.
    std::optional<std::string> ReadUntilClosed(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        std::string data;
        char buffer[4096];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, int(left.count())) <= 0) continue;
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) return data;
            data.append(buffer, size_t(n));
        }
    }
    // Reads one answer (with a Content-Length or up to the close).
    std::optional<TRawAnswer> Read(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        std::string data;
        TRawAnswer answer;
        size_t headEnd = std::string::npos, length = std::string::npos;
        for (;;) {
            if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
                answer.Head = data.substr(0, headEnd + 2);
                answer.Status = std::atoi(answer.Head.c_str() + 9);
                const std::string l = answer.Header("Content-Length");
                if (!l.empty()) length = size_t(std::stoul(l));
                if (answer.Status == 204 || answer.Status == 304) length = 0;
            }
            if (headEnd != std::string::npos && length != std::string::npos && data.size() >= headEnd + 4 + length) {
                answer.Body = data.substr(headEnd + 4, length);
                return answer;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, int(left.count())) <= 0) continue;
            char buffer[16384];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                if (headEnd == std::string::npos) return std::nullopt;
                answer.Body = data.substr(headEnd + 4);
                return answer;
            }
            data.append(buffer, size_t(n));
        }
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

// One request on a connection of its own from source.
inline std::optional<TRawAnswer> RawRequest(int port, const char* source, const std::string& method,
                                            const std::string& path, const std::string& cookie = {},
                                            const std::string& form = {},
                                            std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    TRawConnection c(port, source);
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    if (!cookie.empty()) request += "Cookie: " + SessionCookieName(port) + "=" + cookie + "\r\n";
    if (method == "POST")
        request += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(form.size()) + "\r\n";
    request += "\r\n" + form;
    if (!c.Send(request)) return std::nullopt;
    return c.Read(limit);
}

// The value of a hidden field of a page's form; empty when there is none.
inline std::string HiddenFieldOf(const std::string& page, const std::string& name) {
    const std::string key = "name=\"" + name + "\" value=\"";
    const size_t p = page.find(key);
    if (p == std::string::npos) return {};
    return page.substr(p + key.size(), page.find('"', p + key.size()) - p - key.size());
}

// The render counter of a page's form.
inline std::string RenderCounterOf(const std::string& page) { return HiddenFieldOf(page, "_rc"); }
