#pragma once
// The HTTP server the web runtime answers browsers through. It lives in a
// module of its own ("libquell_http.so", made by CreateHttpServer): the HTTP
// library brings the TLS and compression libraries with it, and linking them
// into the program would make every start-up, web application or not, pay
// for loading them.

#include <QtCore/QString>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct THttpRequest {
    // The whole path, then the pattern's capture groups.
    std::vector<std::string> Matches;
    // The query's and the URL-encoded body's fields; a name may come more
    // than once (a list with several items selected), each value kept.
    std::vector<std::pair<std::string, std::string>> Params;
    std::string Cookie;       // the Cookie header
    std::string ContentType;  // the Content-Type header
    std::string RemoteAddr;   // the client's address, as text
    // A post whose body was larger than the server takes: its fields were
    // not read, and the connection closes after the answer.
    bool BodyTooLarge = false;
};

struct THttpResponse {
    int Status = 200;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    std::string ContentType;  // empty: no body

    void SetHeader(std::string name, std::string value) { Headers.emplace_back(std::move(name), std::move(value)); }
    void SetContent(std::string body, std::string type) {
        Body = std::move(body);
        ContentType = std::move(type);
    }
};

using THttpHandler = std::function<void(const THttpRequest&, THttpResponse&)>;

// What one client may take of the server. A connection is served by a
// thread of its own (some are kept ready, more are made as connections
// come), so a slow or idle client holds up only itself.
struct THttpLimits {
    int ReadyThreads = 32;             // connection threads kept waiting
    size_t MaxConnections = 1000;      // open connections in all
    size_t MaxConnectionsPerAddress = 32;
    size_t MaxBodyBytes = 1 << 20;     // a larger post gets BodyTooLarge
    size_t MaxHeaderBytes = 64 * 1024; // request line and headers
    // One read or write that makes no progress.
    std::chrono::milliseconds ReadTimeout{10000};
    // A whole request, from its first byte to its last, and the writing of
    // its answer; the time the handler takes does not count.
    std::chrono::milliseconds RequestDeadline{30000};
    // How long a kept-alive connection may wait for its next request.
    std::chrono::milliseconds KeepAlive{5000};
    size_t KeepAliveRequests = 100;
};

class IHttpServer {
public:
    virtual ~IHttpServer() = default;
    // pattern is a regular expression the whole path must match.
    virtual void Get(const std::string& pattern, THttpHandler handler) = 0;
    virtual void Post(const std::string& pattern, THttpHandler handler) = 0;
    // Before binding. Small answers are sent without waiting (no Nagle delay).
    virtual void Configure(const THttpLimits& limits) = 0;
    // The port bound on host, or -1.
    virtual int BindToAnyPort(const std::string& host) = 0;
    virtual bool BindToPort(const std::string& host, int port) = 0;
    // Serves until Stop; call on a thread of its own after binding.
    virtual bool ListenAfterBind() = 0;
    virtual bool IsRunning() const = 0;
    // Stops listening, closes every connection and waits for their threads.
    virtual void Stop() = 0;
    // Open connections (for tests and the server's own figures).
    virtual size_t ConnectionCount() const = 0;
};

// A new server from the module; null, with the reason in error, when the
// module cannot be loaded.
std::unique_ptr<IHttpServer> CreateHttpServer(QString* error);
