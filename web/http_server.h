#pragma once
// The HTTP server the web runtime answers browsers through. It lives in a
// module of its own ("libquell_http.so", made by CreateHttpServer), so that
// the program's start-up, web application or not, never pays for loading
// the networking code.

#include "web/held_memory.h"

#include <QtCore/QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Whether a Content-Type header names a URL-encoded form: the media type
// compared without regard to case (as media types are), with blanks around
// it and parameters after it (a charset) allowed.
inline bool IsFormMediaType(std::string_view type) {
    constexpr std::string_view form = "application/x-www-form-urlencoded";
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!type.empty() && blank(type.front())) type.remove_prefix(1);
    if (type.size() < form.size() || !std::equal(form.begin(), form.end(), type.begin(), [](char a, char b) {
            return a == (b >= 'A' && b <= 'Z' ? char(b + 32) : b);
        }))
        return false;
    type.remove_prefix(form.size());
    while (!type.empty() && blank(type.front())) type.remove_prefix(1);
    return type.empty() || type.front() == ';';
}

struct THttpRequest {
    // The whole path, then the pattern's capture groups.
    std::vector<std::string> Matches;
    // The query's and the URL-encoded body's fields; a name may come more
    // than once (a list with several items selected), each value kept.
    std::vector<std::pair<std::string, std::string>> Params;
    std::string Cookie;       // the Cookie header
    bool Head = false;        // a HEAD: its answer goes without the body
    std::string ContentType;  // the Content-Type header
    std::string RemoteAddr;   // the client's address, as text
    // Every header field as it came (names as the client spelled them).
    std::vector<std::pair<std::string, std::string>> Headers;
    // A post whose body was larger than the server takes, or larger than
    // the room left for posted forms in all: its fields were not taken (but
    // see BodyNoRoom), and the connection closes after the answer.
    bool BodyTooLarge = false;
    // Of those, one refused only for want of room among the posted forms in
    // all (the server is busy; the form itself is within the limit). A form
    // is read all the same: Params holds the fields that fit the room a
    // small form always has, BodyHold counts them.
    bool BodyNoRoom = false;
    // A request of more fields (in its query and its form together) than
    // the server takes: none of its fields were taken.
    bool TooManyFields = false;
    // The body's bytes counted in the posted forms held in all, until the
    // last copy of it goes (see TPostMemory).
    TPostMemory::THold BodyHold;
    // Room among the answers for one about to be made of about bytes (a
    // page rendered for the request), taken before it is made and held
    // until the last copy of the hold goes, once the answer is handed back:
    // pages being made count with the answers on their way and being
    // written (THttpLimits::MaxAnswerBytes). Null when they leave no room for
    // it: the request is to be told the server is busy without making it.
    // Empty where the server sets none (every answer is then taken).
    using TAnswerRoom = std::shared_ptr<const void>;
    std::function<TAnswerRoom(size_t bytes)> AnswerRoom;

    // The first field of that name (compared without regard to case), empty
    // when there is none.
    std::string Header(std::string_view name) const {
        for (const auto& [key, value] : Headers)
            if (key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                    return (a >= 'A' && a <= 'Z' ? a + 32 : a) == (b >= 'A' && b <= 'Z' ? b + 32 : b);
                }))
                return value;
        return {};
    }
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

// Sends the answer of a request handed on; from any thread, once. A call
// after the request's time ran out, or after the server stopped, does nothing.
using THttpRespond = std::function<void(THttpResponse)>;

// A way round the worker threads for requests that are served on a thread
// of their own anyway (a session's), so that the request changes threads
// once each way. Start runs on the network thread and must not block: it
// hands the request on, to be answered through the respond it is given, and
// returns true; or it returns false, having taken nothing from the request,
// and the route's handler runs on a worker as usual. A request handed on and
// not answered within Limit gets Late's answer (made on the network thread).
struct THttpHandOff {
    std::function<bool(THttpRequest&, THttpRespond)> Start;
    std::chrono::milliseconds Limit{60000};
    std::function<void(THttpResponse&)> Late;
};

// What one client may take of the server. Connections are read and written
// without a thread of their own, so a slow or idle client costs memory only;
// the handlers run on worker threads (some kept ready, more made while every
// one is busy), so a slow page holds up only its own request.
struct THttpLimits {
    int ReadyThreads = 32;             // worker threads kept waiting
    size_t MaxConnections = 1000;      // open connections in all
    // per client address; an IPv6 client is its /64
    size_t MaxConnectionsPerAddress = 32;
    size_t MaxBodyBytes = 1 << 20;     // a larger post gets BodyTooLarge
    // Fields of a request, its query's and its form's together, told by
    // their separators before any is read; more get TooManyFields.
    size_t MaxFormFields = 10000;
    // Posted forms in all; a large post past it gets BodyTooLarge (none: no bound).
    std::shared_ptr<TPostMemory> PostMemory;
    size_t MaxHeaderBytes = 64 * 1024; // request line and headers
    // Header lines a head may have, counted as its bytes come, before any is
    // parsed: browsers send 10 to 30, a proxy adds a few, and one that
    // passes cookies on one to a line may add some tens; more get 431.
    size_t MaxHeaderLines = 200;
    // One read or write that makes no progress.
    std::chrono::milliseconds ReadTimeout{10000};
    // The request line and headers, from the request's first byte (or the
    // connection's opening).
    std::chrono::milliseconds HeadDeadline{10000};
    // A whole request, from its first byte to its last, and the writing of
    // its answer; the time the handler takes does not count.
    std::chrono::milliseconds RequestDeadline{30000};
    // How long a connection reading its head is taken for one that has just
    // come when the server is full (see TConnectionTable::Admit).
    std::chrono::milliseconds ShedGrace{2000};
    // How long a request may take from its first byte before it is taken
    // for a trickler's, however young its connection: a browser writes its
    // head at once, so the whole of it comes within a round trip or two.
    std::chrono::milliseconds HeadGrace{500};
    // Answers being written, in all (0: no bound); see
    // TConnectionTable::TakeAnswer. Pages being made for requests count
    // with them from when they are begun (THttpRequest::AnswerRoom).
    size_t MaxAnswerBytes = 64 << 20;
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
    // A route whose requests are handed on first (see THttpHandOff); method
    // is "GET" (HEAD too) or "POST".
    virtual void Route(const std::string& method, const std::string& pattern, THttpHandler handler,
                       THttpHandOff handOff) = 0;
    // Before binding. Small answers are sent without waiting (no Nagle delay).
    virtual void Configure(const THttpLimits& limits) = 0;
    // The port bound on host, or -1.
    virtual int BindToAnyPort(const std::string& host) = 0;
    virtual bool BindToPort(const std::string& host, int port) = 0;
    // Serves until Stop; call on a thread of its own after binding.
    virtual bool ListenAfterBind() = 0;
    virtual bool IsRunning() const = 0;
    // Stops listening, closes every connection and waits for the handlers
    // under way; no request is handled after it returns (one handed on may
    // still be served where it went, but its answer goes nowhere).
    virtual void Stop() = 0;
    // Open connections let in (for tests and the server's own figures); ones
    // being refused or closing are not counted.
    virtual size_t ConnectionCount() const = 0;
    // Bytes of the answers being written (for tests and figures).
    virtual size_t AnswerBytes() const = 0;
};

// A new server from the module; null, with the reason in error, when the
// module cannot be loaded.
std::unique_ptr<IHttpServer> CreateHttpServer(QString* error);
