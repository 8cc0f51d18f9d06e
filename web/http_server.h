#pragma once
// The HTTP server the web runtime answers browsers through. It lives in a
// module of its own ("libquell_http.so", made by CreateHttpServer): the HTTP
// library brings the TLS and compression libraries with it, and linking them
// into the program would make every start-up, web application or not, pay
// for loading them.

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct THttpRequest {
    // The whole path, then the pattern's capture groups.
    std::vector<std::string> Matches;
    // The query's and the URL-encoded body's fields, in order.
    std::vector<std::pair<std::string, std::string>> Params;
    std::string Cookie;       // the Cookie header
    std::string ContentType;  // the Content-Type header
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

class IHttpServer {
public:
    virtual ~IHttpServer() = default;
    // pattern is a regular expression the whole path must match.
    virtual void Get(const std::string& pattern, THttpHandler handler) = 0;
    virtual void Post(const std::string& pattern, THttpHandler handler) = 0;
    // Worker threads, the largest body accepted and the read and write
    // timeout; small answers are sent without waiting (no Nagle delay).
    virtual void Configure(int workerThreads, size_t maxBodyBytes, int timeoutSeconds) = 0;
    // The port bound on host, or -1.
    virtual int BindToAnyPort(const std::string& host) = 0;
    virtual bool BindToPort(const std::string& host, int port) = 0;
    // Serves until Stop; call on a thread of its own after binding.
    virtual bool ListenAfterBind() = 0;
    virtual bool IsRunning() const = 0;
    virtual void Stop() = 0;
};

// A new server from the module; null, with the reason in error, when the
// module cannot be loaded.
std::unique_ptr<IHttpServer> CreateHttpServer(QString* error);
