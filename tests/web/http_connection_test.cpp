// The HTTP server module on its own, without sessions or a browser: how it
// frames requests, which connections it lets in and sheds, its deadlines and
// its stop. Raw sockets on loopback addresses; deadlines are configured tiny
// where a test waits for one, and every wait is bounded.

#include "tests/web/raw_http.h"
#include "web/address_group.h"
#include "web/http_connections.h"
#include "web/http_server.h"
#include "web/kept_form.h"

#include <gtest/gtest.h>

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size())) ++n;
    return n;
}

// What the kernel's socket diagnostics tell of the IPv4 socket listening on
// port: its listen backlog, or (queued) the connections waiting in it to be
// accepted; -1 when they cannot be asked.
int ListenerFigure(int port, bool queued) {
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0) return -1;
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    message.request.sdiag_family = AF_INET;
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_states = 1u << TCP_LISTEN;
    int figure = -1;
    if (::send(fd, &message, sizeof message, 0) == ssize_t(sizeof message)) {
        alignas(nlmsghdr) char buffer[32768];
        for (bool done = false; !done;) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 10000) <= 0) break;
            int n = int(::recv(fd, buffer, sizeof buffer, 0));
            if (n <= 0) break;
            for (auto* h = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(h, n); h = NLMSG_NEXT(h, n)) {
                if (h->nlmsg_type == NLMSG_DONE || h->nlmsg_type == NLMSG_ERROR) {
                    done = true;
                    break;
                }
                const auto* d = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
                if (ntohs(d->id.idiag_sport) == port) figure = int(queued ? d->idiag_rqueue : d->idiag_wqueue);
            }
        }
    }
    ::close(fd);
    return figure;
}

int ListenBacklog(int port) { return ListenerFigure(port, false); }

// Waits until the connections waiting to be accepted on port are n; false
// when they are not within 10 s, or cannot be told.
bool WaitForAcceptQueue(int port, int n) {
    for (int i = 0; i < 10000; ++i) {
        const int queued = ListenerFigure(port, true);
        if (queued < 0) return false;
        if (queued == n) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// A gate handlers can be held at.
class TGate {
public:
    void Wait() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        const int round = round_;
        changed_.wait(lock, [&] { return open_ || round_ != round; });
    }
    bool WaitForWaiting(int n) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return waiting_ >= n; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Lets those waiting now through; whoever comes next waits.
    void Release() {
        std::lock_guard lock(mutex_);
        ++round_;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;  // all that came to the gate
    int round_ = 0;
    bool open_ = false;
};

// A server with a few routes: "/" answers "ok", "/echo" tells what reached
// the handler, "/bytes?n=N" answers N bytes, a post tells its fields ("/headers" its origin and type too), "/hold" waits at the gate, and
// "/handed" is handed on (its answer kept for the test to send, unless the
// query says "decline": then a worker answers "worker"; "stall" holds the
// network thread at the gate stall while it is handed on).
class HttpConnectionTest : public ::testing::Test {
protected:
    void Serve(THttpLimits limits = {}) {
        QString error;
        http = CreateHttpServer(&error);
        ASSERT_TRUE(http) << error.toStdString();
        http->Get("/", [this](const THttpRequest&, THttpResponse& res) {
            ++handled;
            if (stopped) ranAfterStop = true;
            res.SetContent("ok", "text/plain");
        });
        http->Get("/echo", [](const THttpRequest& req, THttpResponse& res) {
            std::string text = "addr=" + req.RemoteAddr + "\norigin=" + req.Header("origin") +
                               "\nfetch=" + req.Header("Sec-Fetch-Site") + "\n";
            for (const auto& [name, value] : req.Params) text += name + "=" + value + "\n";
            res.SetContent(text, "text/plain");
        });
        http->Get("/bytes", [](const THttpRequest& req, THttpResponse& res) {
            res.SetContent(std::string(req.Params.empty() ? 0 : std::stoul(req.Params[0].second), 'b'), "text/plain");
        });
        http->Get("/hold", [this](const THttpRequest&, THttpResponse& res) {
            gate.Wait();
            res.SetContent("held", "text/plain");
        });
        // takes room for an answer of n bytes and holds it at its gate, as a
        // page being made does; "busy" when there is none
        http->Get("/make", [this](const THttpRequest& req, THttpResponse& res) {
            const auto room = req.AnswerRoom(std::stoul(req.Params.at(0).second));
            if (!room) return res.SetContent("busy", "text/plain");
            making.Wait();
            res.SetContent("made", "text/plain");
        });
        http->Post("/headers", [](const THttpRequest& req, THttpResponse& res) {
            std::string text = "origin=" + req.Header("Origin") + "\ntype=" + req.ContentType + "\n";
            for (const auto& [name, value] : req.Params) text += name + "=" + value + "\n";
            res.SetContent(text, "text/plain");
        });
        http->Post("/", [](const THttpRequest& req, THttpResponse& res) {
            std::string text = req.BodyTooLarge ? "too large\n" : "";
            for (const auto& [name, value] : req.Params) text += name + "=" + value + "\n";
            res.SetContent(text, "text/plain");
        });
        THttpHandOff handOff;
        handOff.Limit = handOffLimit;
        handOff.Late = [](THttpResponse& res) { res.SetContent("late", "text/plain"); };
        handOff.Start = [this](THttpRequest& req, THttpRespond respond) {
            if (!req.Params.empty() && req.Params[0].first == "decline") return false;
            if (!req.Params.empty() && req.Params[0].first == "stall") stall.Wait();
            std::lock_guard lock(handedMutex);
            handed.push_back(std::move(respond));
            handedChanged.notify_all();
            return true;
        };
        http->Route("GET", "/handed", [](const THttpRequest&, THttpResponse& res) { res.SetContent("worker", "text/plain"); },
                    std::move(handOff));
        http->Configure(limits);
        port = http->BindToAnyPort("127.0.0.1");
        ASSERT_GT(port, 0);
        listener = std::thread([this] { http->ListenAfterBind(); });
        for (int i = 0; i < 10000 && !http->IsRunning(); ++i) std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(http->IsRunning());
    }
    void TearDown() override {
        gate.Open();
        making.Open();
        stall.Open();
        if (http) http->Stop();
        if (listener.joinable()) listener.join();
    }
    // The answer of the nth request handed on, once it was.
    THttpRespond Handed(size_t n) {
        std::unique_lock lock(handedMutex);
        if (!handedChanged.wait_for(lock, 10s, [&] { return handed.size() > n; })) return {};
        return handed[n];
    }
    bool WaitForConnections(size_t n) {
        for (int i = 0; i < 10000; ++i) {
            if (http->ConnectionCount() == n) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    std::unique_ptr<IHttpServer> http;
    std::thread listener;
    int port = 0;
    TGate gate, making, stall;
    std::atomic<int> handled{0};
    std::atomic<bool> stopped{false}, ranAfterStop{false};
    std::chrono::milliseconds handOffLimit{10000};
    std::mutex handedMutex;
    std::condition_variable handedChanged;
    std::vector<THttpRespond> handed;
};

// A request whose end cannot be told for certain is refused and its
// connection closed, so that what follows it is never answered as a request
// of its own; limits are told with their own status.
TEST_F(HttpConnectionTest, BadFramingIsRefusedAndClosesTheConnection) {
    THttpLimits limits;
    limits.MaxHeaderBytes = 4096;
    Serve(limits);
    const std::string smuggled = "GET /echo?smuggled=1 HTTP/1.1\r\nHost: a\r\n\r\n";
    const std::string bigHead = "GET / HTTP/1.1\r\nHost: a\r\n" + std::string(80, 'X') + ": " + std::string(5000, 'y') + "\r\n\r\n";
    struct {
        const char* what;
        std::string request;
        int status;
    } cases[] = {
        {"both lengths", "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + smuggled, 400},
        {"two lengths", "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\nContent-Length: 60\r\n\r\na=123" + smuggled, 400},
        {"a list of lengths", "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 5, 60\r\n\r\na=123" + smuggled, 400},
        {"a signed length", "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: +5\r\n\r\na=123" + smuggled, 400},
        {"an unknown coding", "POST / HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: gzip\r\n\r\n" + smuggled, 501},
        {"chunked not last", "POST / HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked, gzip\r\n\r\n" + smuggled, 400},
        {"no host", "GET / HTTP/1.1\r\n\r\n" + smuggled, 400},
        {"two hosts", "GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n" + smuggled, 400},
        {"a broken line", "GET / HTTP/1.1\r\nHost: a\r\nBad Header\r\n\r\n" + smuggled, 400},
        {"a body on a get", "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: 3\r\n\r\nabc" + smuggled, 400},
        {"a post without length", "POST / HTTP/1.1\r\nHost: a\r\n\r\n" + smuggled, 411},
        {"a head too large", bigHead + smuggled, 431},
        {"a path too long", "GET /" + std::string(5000, 'a') + " HTTP/1.1\r\nHost: a\r\n\r\n" + smuggled, 414},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TRawConnection raw(port);
        ASSERT_TRUE(raw.Send(c.request));
        const auto all = raw.ReadUntilClosed(10s);
        ASSERT_TRUE(all) << "the connection stayed open";
        EXPECT_EQ(all->rfind("HTTP/1.1 " + std::to_string(c.status) + " ", 0), 0u) << *all;
        EXPECT_EQ(Count(*all, "HTTP/1.1 "), 1u) << *all;
        EXPECT_EQ(Count(*all, "Connection: close\r\n"), 1u);
        EXPECT_EQ(all->find("smuggled"), std::string::npos);
    }
}

// Each request is answered with status alone, its connection closed, and
// nothing it smuggled after it is answered.
void ExpectClosedWith(int port, const std::vector<std::pair<const char*, std::string>>& requests, int status) {
    for (const auto& [what, request] : requests) {
        SCOPED_TRACE(what);
        TRawConnection c(port);
        ASSERT_TRUE(c.Send(request));
        const auto all = c.ReadUntilClosed(10s);
        ASSERT_TRUE(all) << "the connection stayed open";
        EXPECT_EQ(all->rfind("HTTP/1.1 " + std::to_string(status) + " ", 0), 0u) << all->substr(0, 200);
        EXPECT_EQ(all->find("smuggled"), std::string::npos);
    }
}

// Trailer fields of a chunked body are no headers: they change neither the
// body's type nor where the request came from. A folded header line and a
// list of hosts leave in doubt what the request is, and are refused.
TEST_F(HttpConnectionTest, TrailersAreDroppedAndFoldedLinesAndHostListsRefused) {
    Serve();
    TRawConnection raw(port);
    ASSERT_TRUE(raw.Send("POST /headers HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n3\r\na=1\r\n0\r\n"
                         "Content-Type: application/x-www-form-urlencoded\r\nOrigin: http://elsewhere\r\n\r\n"));
    auto answer = raw.Read(10s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Status, 200);
    EXPECT_EQ(answer->Body, "origin=\ntype=\n");
    ASSERT_TRUE(raw.Send("POST /headers HTTP/1.1\r\nHost: a\r\nOrigin: http://a\r\nContent-Type: "
                         "application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n3\r\na=1\r\n0\r\n"
                         "Content-Type: text/plain\r\nOrigin: http://elsewhere\r\n\r\n"));
    answer = raw.Read(10s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Body, "origin=http://a\ntype=application/x-www-form-urlencoded\na=1\n");

    const std::string smuggled = "GET /echo?smuggled=1 HTTP/1.1\r\nHost: a\r\n\r\n";
    ExpectClosedWith(port,
                     {
                         {"a folded line", "GET / HTTP/1.1\r\nHost: a\r\nX-Long: one\r\n two\r\n\r\n" + smuggled},
                         {"a line folded with a tab", "GET / HTTP/1.1\r\nX-Long: one\r\n\ttwo\r\nHost: a\r\n\r\n" + smuggled},
                         {"a folded host", "GET / HTTP/1.1\r\nHost: a\r\n b\r\n\r\n" + smuggled},
                         {"a list of hosts", "GET / HTTP/1.1\r\nHost: a, b\r\n\r\n" + smuggled},
                         {"hosts without a blank", "GET / HTTP/1.1\r\nHost: a,b\r\n\r\n" + smuggled},
                     },
                     400);
}

// A trailer longer than a head may be is told so at once (not left to the
// deadlines), and a Host with a user part or a transfer coding with
// parameters, which a reader in front may take otherwise, are refused; a
// host with a port, also a bracketed address, is taken.
TEST_F(HttpConnectionTest, ALongTrailerAHostWithAUserAndACodingWithParametersAreRefused) {
    THttpLimits limits;
    limits.ReadTimeout = limits.HeadDeadline = limits.RequestDeadline = 1h;
    Serve(limits);
    const std::string smuggled = "GET /echo?smuggled=1 HTTP/1.1\r\nHost: a\r\n\r\n";
    const std::string chunked = "POST / HTTP/1.1\r\nHost: a\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                "Transfer-Encoding: chunked\r\n\r\n3\r\na=1\r\n0\r\n";
    std::string fields;
    for (int i = 0; i < 18; ++i) fields += "X-Pad" + std::to_string(i) + ": " + std::string(4000, 'p') + "\r\n";
    ExpectClosedWith(port,
                     {
                         {"a trailer field of 70 KB", chunked + "X-Pad: " + std::string(70 * 1024, 'p') + "\r\n\r\n"},
                         {"a trailer field of 70 KB still coming", chunked + "X-Pad: " + std::string(70 * 1024, 'p')},
                         {"trailer fields of 70 KB", chunked + fields + "\r\n"},
                     },
                     431);
    ExpectClosedWith(
        port,
        {
            {"a host with a user part", "GET / HTTP/1.1\r\nHost: a@b\r\n\r\n" + smuggled},
            {"a host with a path", "GET / HTTP/1.1\r\nHost: a/b\r\n\r\n" + smuggled},
            {"a port that is none", "GET / HTTP/1.1\r\nHost: a:b\r\n\r\n" + smuggled},
            {"chunked with a parameter",
             "POST / HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked;q=1\r\n\r\n0\r\n\r\n" + smuggled},
            {"a get chunked with a parameter",
             "GET / HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked;q=1\r\n\r\n0\r\n\r\n" + smuggled},
        },
        400);
    for (const char* host : {"a:8888", "[::1]:8888", "127.0.0.1", "xn--bcher-kva.example"}) {
        SCOPED_TRACE(host);
        TRawConnection c(port);
        ASSERT_TRUE(c.Send("GET / HTTP/1.1\r\nHost: " + std::string(host) + "\r\n\r\n"));
        const auto answer = c.Read(10s);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->Status, 200);
    }
}

// A body counts among the posted data in all as far as it has come: posts
// that announce large bodies, in chunks or by their length, and send a byte,
// leave the room to a large form sent whole.
TEST_F(HttpConnectionTest, ABodyCountsAmongThePostedDataAsFarAsItHasCome) {
    THttpLimits limits;
    limits.PostMemory = std::make_shared<TPostMemory>(2'000'000);
    Serve(limits);
    std::vector<std::unique_ptr<TRawConnection>> slow;
    for (int i = 0; i < 4; ++i) {
        slow.push_back(std::make_unique<TRawConnection>(port, ("127.0.4." + std::to_string(i + 1)).c_str()));
        ASSERT_TRUE(slow.back()->Send("POST / HTTP/1.1\r\nHost: a\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
                                      std::string(i % 2 ? "Transfer-Encoding: chunked\r\n\r\n1\r\na"
                                                        : "Content-Length: 1000000\r\n\r\na")));
    }
    // the server has read them when their bytes count (each one's, or the 2 MB they took before)
    for (int i = 0; i < 10000 && limits.PostMemory->Held() < 4; ++i) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(limits.PostMemory->Held(), 4u);
    const auto whole = RawRequest(port, "127.0.4.9", "POST", "/", {}, "b=" + std::string(900'000, 'w'));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->Body.rfind("b=www", 0), 0u) << whole->Body.substr(0, 100);
    // the bodies sent in chunks end as they began
    ASSERT_TRUE(slow[1]->Send("\r\n2\r\n=1\r\n0\r\n\r\n"));
    const auto chunks = slow[1]->Read(10s);
    ASSERT_TRUE(chunks);
    EXPECT_EQ(chunks->Body, "a=1\n");
}

// A chunk's line longer than a head may be (64 KB), by its extensions or by
// the zeros before its size, is refused with 431 whether it comes in one
// piece or is still coming; a line within it is taken however it comes.
TEST_F(HttpConnectionTest, AChunkLineIsJudgedByOneRuleHoweverItArrives) {
    THttpLimits limits;
    limits.ReadTimeout = limits.HeadDeadline = limits.RequestDeadline = 1h;
    Serve(limits);
    const std::string head = "POST / HTTP/1.1\r\nHost: a\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                             "Transfer-Encoding: chunked\r\n\r\n";
    // the line of a chunk "a=1", with its CRLF bytes long
    const auto line = [](size_t bytes, bool zeros) {
        return zeros ? std::string(bytes - 3, '0') + "3\r\n" : "3;x=" + std::string(bytes - 6, 'e') + "\r\n";
    };
    const struct {
        const char* what;
        size_t bytes;
        bool zeros, taken;
    } lines[] = {
        {"a short line", 10, false, true},
        {"extensions of 60 KB", 60 * 1024, false, true},
        {"zeros of 60 KB", 60 * 1024, true, true},
        {"extensions of 70 KB", 70 * 1024, false, false},
        {"zeros of 70 KB", 70 * 1024, true, false},
    };
    for (const auto& l : lines)
        for (const char* arrival : {"whole", "halves", "pieces of 4 KB"}) {
            SCOPED_TRACE(std::string(l.what) + ", " + arrival);
            const std::string request = head + line(l.bytes, l.zeros) + "a=1\r\n0\r\n\r\n";
            TRawConnection c(port);
            const size_t piece = arrival[0] == 'w' ? request.size() : arrival[0] == 'h' ? request.size() / 2 : 4096;
            // a refused request's connection may close before the rest is sent
            for (size_t at = 0; at < request.size(); at += piece) {
                if (!c.Send(request.substr(at, piece))) break;
                if (at + piece < request.size()) std::this_thread::sleep_for(5ms);
            }
            const auto answer = c.Read(10s);
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->Status, l.taken ? 200 : 431);
            EXPECT_EQ(answer->Body, l.taken ? "a=1\n" : "Request Header Fields Too Large\n");
        }
}

// A head of more header lines than the server takes is refused with 431 as
// its lines come, by one rule however it arrives: whole, split across
// reads, or byte by byte; short lines or long ones within the 64 KB a head
// may be. One line fewer is taken, and the next request on the connection
// is counted afresh.
TEST_F(HttpConnectionTest, AHeadOfMoreLinesThanTheServerTakesIsRefusedHoweverItArrives) {
    THttpLimits limits;
    limits.ReadTimeout = limits.HeadDeadline = limits.RequestDeadline = 1h;
    Serve(limits);
    const size_t most = limits.MaxHeaderLines;
    // a GET of lines header lines, Host and Origin among them, each bytes long
    const auto head = [](size_t lines, size_t bytes, bool close) {
        std::string text = "GET /echo HTTP/1.1\r\nHost: a\r\n";
        for (size_t i = close ? 3 : 2; i < lines; ++i) {
            const std::string name = "X-" + std::to_string(i) + ": ";
            text += name + std::string(std::max<size_t>(bytes, name.size() + 3) - name.size() - 2, 'v') + "\r\n";
        }
        return text + (close ? "Connection: close\r\n" : "") + "Origin: o\r\n\r\n";
    };
    const struct {
        const char* what;
        size_t lines;
        bool taken;
    } counts[] = {{"one line fewer", most - 1, true}, {"as many", most, true}, {"one more", most + 1, false},
                  {"twice as many", 2 * most, false}};
    const struct {
        const char* what;
        size_t bytes, piece;
    } arrivals[] = {{"short lines whole", 8, 0},          {"short lines byte by byte", 8, 1},
                    {"short lines in pieces of 100", 8, 100}, {"long lines whole", SIZE_MAX, 0},
                    {"long lines in pieces of 1000", SIZE_MAX, 1000}};
    for (const auto& count : counts)
        for (const auto& arrival : arrivals) {
            SCOPED_TRACE(std::string(count.what) + ", " + arrival.what);
            // long lines: as long as they may be for the head to stay within 60 KB
            const std::string request = head(count.lines, std::min(arrival.bytes, 60000 / count.lines), true);
            ASSERT_LT(request.size(), limits.MaxHeaderBytes);
            TRawConnection c(port, "127.90.0.1");
            const size_t piece = arrival.piece ? arrival.piece : request.size();
            // a refused request's connection may close before the rest is sent
            for (size_t at = 0; at < request.size(); at += piece) {
                if (!c.Send(request.substr(at, piece))) break;
                if (at + piece < request.size()) std::this_thread::sleep_for(piece == 1 ? 200us : 2ms);
            }
            const auto answer = c.Read(10s);
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->Status, count.taken ? 200 : 431);
            if (count.taken)
                EXPECT_NE(answer->Body.find("origin=o\n"), std::string::npos) << answer->Body;
            else
                EXPECT_EQ(answer->Body, "Request Header Fields Too Large\n");
        }
    // two heads of as many lines as are taken, one after the other in one write
    TRawConnection c(port, "127.90.0.2");
    ASSERT_TRUE(c.Send(head(most, 8, false) + head(most, 8, true)));
    const auto both = c.ReadUntilClosed(10s);
    ASSERT_TRUE(both);
    EXPECT_EQ(Count(*both, "HTTP/1.1 200 "), 2u) << both->substr(0, 200);
}

// Well-framed requests keep their connection: chunks with extensions,
// pipelined requests, the client's own close announced once.
TEST_F(HttpConnectionTest, GoodFramingIsTakenAndKeepsTheConnection) {
    Serve();
    TRawConnection raw(port);
    ASSERT_TRUE(raw.Send("POST / HTTP/1.1\r\nHost: a\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                         "Transfer-Encoding: chunked\r\n\r\n4;ext=\"v\";x\r\na=12\r\n3\r\n&b=\r\n0\r\n\r\n"));
    auto answer = raw.Read(10s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Status, 200);
    EXPECT_EQ(answer->Body, "a=12\nb=\n");
    ASSERT_TRUE(raw.Send("GET /echo?x=%41+b HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n"));
    const auto rest = raw.ReadUntilClosed(10s);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->rfind("HTTP/1.1 200 ", 0), 0u);
    EXPECT_NE(rest->find("x=A b\n"), std::string::npos);
    EXPECT_EQ(Count(*rest, "Connection: close\r\n"), 1u);
}

// At the most requests a connection serves, the requests the client had
// already sent are answered before it closes.
TEST_F(HttpConnectionTest, PipelinedRequestsPastTheLimitAreAnsweredBeforeTheClose) {
    THttpLimits limits;
    limits.KeepAliveRequests = 3;
    Serve(limits);
    TRawConnection raw(port);
    std::string four;
    for (int i = 0; i < 4; ++i) four += "GET / HTTP/1.1\r\nHost: a\r\n\r\n";
    ASSERT_TRUE(raw.Send(four));
    const auto all = raw.ReadUntilClosed(10s);
    ASSERT_TRUE(all);
    EXPECT_EQ(Count(*all, "HTTP/1.1 200 "), 4u) << *all;
    EXPECT_EQ(Count(*all, "Connection: close\r\n"), 1u);
    EXPECT_EQ(handled.load(), 4);
}

// The headers and the client's address reach the handler.
TEST_F(HttpConnectionTest, TheHandlerSeesHeadersAndTheClientAddress) {
    Serve();
    TRawConnection raw(port, "127.0.0.9");
    ASSERT_TRUE(raw.Send("GET /echo HTTP/1.1\r\nHost: a\r\nOrigin: http://127.0.0.1:1\r\nsec-fetch-site: same-origin\r\n\r\n"));
    const auto answer = raw.Read(10s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Body, "addr=127.0.0.9\norigin=http://127.0.0.1:1\nfetch=same-origin\n");
}

// A client that does not finish its request head in time is cut off by the
// head's deadline long before the whole request's; once the head is in, a
// slow body is not.
TEST_F(HttpConnectionTest, TheHeadHasADeadlineOfItsOwn) {
    THttpLimits limits;
    limits.HeadDeadline = 50ms;
    limits.RequestDeadline = 1h;
    limits.ReadTimeout = 1h;
    Serve(limits);
    TRawConnection slow(port);
    ASSERT_TRUE(slow.Send("GET / HTTP/1.1\r\nHost: a\r\n"));
    const auto cut = slow.ReadUntilClosed(10s);
    ASSERT_TRUE(cut) << "still open";
    EXPECT_EQ(cut->rfind("HTTP/1.1 408 ", 0), 0u);

    TRawConnection body(port);
    ASSERT_TRUE(body.Send("POST / HTTP/1.1\r\nHost: a\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 5\r\n\r\na="));
    std::this_thread::sleep_for(200ms);  // past the head's deadline
    ASSERT_TRUE(body.Send("123"));
    const auto answer = body.Read(10s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Body, "a=123\n");
}

// At the cap of all connections, the one that sent the least of its request
// for the longest makes room for a newcomer.
TEST_F(HttpConnectionTest, AtTheCapTheSlowestSenderIsShed) {
    THttpLimits limits;
    limits.MaxConnections = 4;
    Serve(limits);
    std::vector<std::unique_ptr<TRawConnection>> busy;
    for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
        busy.push_back(std::make_unique<TRawConnection>(port, from));
        ASSERT_TRUE(busy.back()->Send("GET / HTTP/1.1\r\nHost: a\r\nX-Filler: " + std::string(400, 'f') + "\r\n"));
    }
    // a request answered after them: the server has read what they sent
    const auto probe = RawRequest(port, "127.0.0.5", "GET", "/");
    ASSERT_TRUE(probe);
    ASSERT_EQ(probe->Status, 200);
    TRawConnection trickle(port, "127.0.0.5");
    ASSERT_TRUE(trickle.Send("G"));
    ASSERT_TRUE(WaitForConnections(4));
    const auto answer = RawRequest(port, "127.0.0.6", "GET", "/");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Status, 200);
    EXPECT_TRUE(trickle.ClosedWithin(10s));
    for (auto& c : busy) {
        ASSERT_TRUE(c->Send("\r\n"));
        const auto finished = c->Read(10s);
        ASSERT_TRUE(finished);
        EXPECT_EQ(finished->Status, 200);
    }
}

// A client that has just connected and not sent its request yet is not shed
// for tricklers that have held their places for long: a flood of empty
// connections takes the tricklers' places and each other's, and the client
// that sends its request a moment after connecting gets its answer.
TEST_F(HttpConnectionTest, AJustOpenedConnectionIsNotShedForTricklers) {
    THttpLimits limits;
    limits.MaxConnections = 8;
    limits.ShedGrace = 2s;
    Serve(limits);
    std::vector<std::unique_ptr<TRawConnection>> tricklers;
    for (int i = 0; i < 8; ++i) {
        tricklers.push_back(std::make_unique<TRawConnection>(port, ("127.0.1." + std::to_string(i)).c_str()));
        ASSERT_TRUE(tricklers.back()->Send("G"));
    }
    ASSERT_TRUE(WaitForConnections(8));
    std::this_thread::sleep_for(2500ms);  // past the grace: they have held their places
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        TRawConnection honest(port, "127.0.2.1");
        // empty connections come before it sends its request, a moment after
        // it connected (the pauses only make sure the server saw them in turn)
        std::this_thread::sleep_for(20ms);
        std::vector<std::unique_ptr<TRawConnection>> empty;
        for (int i = 0; i < 2; ++i) empty.push_back(std::make_unique<TRawConnection>(port, "127.0.3.1"));
        std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(honest.Send("GET / HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n"));
        const auto answer = honest.Read(10s);
        ASSERT_TRUE(answer) << "closed without an answer";
        EXPECT_EQ(answer->Status, 200);
    }
}

// Tricklers, each from an address of its own, fill the server: heads begun
// and never ended, sent faster than a small head within the head's deadline,
// on connections younger than a newcomer's grace (as when they connect anew
// every second, from a pool of addresses too large to be remembered); or
// bodies a little faster than a slow body, too slow to end within the
// request's deadline. A client that sends its request a moment after
// connecting, while empty connections take places, gets its answer.
TEST_F(HttpConnectionTest, ANewcomerIsAnsweredBesideTricklersOfAddressesOfTheirOwn) {
    THttpLimits limits;
    limits.MaxConnections = 8;
    limits.ShedGrace = 2s;
    limits.HeadGrace = 500ms;
    Serve(limits);
    const struct {
        const char* what;
        std::string start;
    } crowds[] = {
        {"heads begun and not ended", "GET / HTTP/1.1\r\nHost: a\r\nX-Slow: " + std::string(300, 's')},
        {"bodies too slow to end in time",
         "POST / HTTP/1.1\r\nHost: a\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 1000000\r\n\r\n"
         "a=" + std::string(2000, 's')},
    };
    int subnet = 20;
    for (const auto& crowd : crowds) {
        for (int round = 0; round < 3; ++round, ++subnet) {
            SCOPED_TRACE(std::string(crowd.what) + ", round " + std::to_string(round));
            std::vector<std::unique_ptr<TRawConnection>> tricklers;
            for (int i = 0; i < 8; ++i) {
                const std::string from = "127.80." + std::to_string(subnet) + "." + std::to_string(1 + i);
                tricklers.push_back(std::make_unique<TRawConnection>(port, from.c_str()));
                ASSERT_TRUE(tricklers.back()->Send(crowd.start));
            }
            ASSERT_TRUE(WaitForConnections(8));
            std::this_thread::sleep_for(700ms);  // past the head's grace, within a newcomer's
            const std::string fresh = "127.80.1." + std::to_string(1 + subnet);
            TRawConnection honest(port, fresh.c_str());
            std::this_thread::sleep_for(20ms);
            std::vector<std::unique_ptr<TRawConnection>> empty;
            for (int i = 0; i < 2; ++i) empty.push_back(std::make_unique<TRawConnection>(port, "127.80.2.1"));
            std::this_thread::sleep_for(20ms);
            ASSERT_TRUE(honest.Send("GET / HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n"));
            const auto answer = honest.Read(10s);
            ASSERT_TRUE(answer) << "closed without an answer";
            EXPECT_EQ(answer->Status, 200);
            tricklers.clear();
            empty.clear();
            ASSERT_TRUE(WaitForConnections(0));
        }
    }
}

// More visitors at once than the server takes, from several addresses:
// each sends its request as it connects, or all connect first and send
// after (a client that opens its connections ahead), or two addresses pass
// their own cap as well. Whatever is shed for whom, every visitor that sent
// its request gets an answer: its page, or 503 "The server is busy." with
// Retry-After; none finds its connection closed without one.
TEST_F(HttpConnectionTest, AtTheCapEveryVisitorIsAnsweredOrToldTheServerIsBusy) {
    THttpLimits limits;
    limits.MaxConnections = 40;
    limits.MaxConnectionsPerAddress = 32;
    Serve(limits);
    const std::string request = "GET /hold HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n";
    const struct {
        const char* what;
        std::vector<int> perAddress;  // visitors from each address, one after another
        bool connectFirst;            // all connect, then all send
    } crowds[] = {
        {"each sends as it connects, six addresses", {10, 10, 10, 10, 10, 10}, false},
        {"all connect first, six addresses", {10, 10, 10, 10, 10, 10}, true},
        {"all connect first, two addresses, one past its own cap", {35, 25}, true},
    };
    int subnet = 10, held = 0;
    for (const auto& crowd : crowds) {
        SCOPED_TRACE(crowd.what);
        std::vector<std::unique_ptr<TRawConnection>> visitors;
        for (size_t a = 0; a < crowd.perAddress.size(); ++a) {
            const std::string from = "127.84." + std::to_string(subnet) + "." + std::to_string(1 + a);
            for (int i = 0; i < crowd.perAddress[a]; ++i) {
                visitors.push_back(std::make_unique<TRawConnection>(port, from.c_str()));
                ASSERT_TRUE(visitors.back()->Connected());
                if (!crowd.connectFirst) visitors.back()->Send(request);
            }
        }
        if (crowd.connectFirst) {
            // the server has taken every connection in before any request comes
            if (!WaitForAcceptQueue(port, 0)) GTEST_SKIP() << "the kernel's socket diagnostics cannot be asked here";
            for (auto& v : visitors) v->Send(request);
        }
        // those the server holds (as many as it takes) wait at the gate; the
        // others have their answer before the held ones are let through
        ASSERT_TRUE(gate.WaitForWaiting(held += int(limits.MaxConnections)));
        const auto turnedAway = [&] {
            return std::count_if(visitors.begin(), visitors.end(), [](auto& v) { return v->Readable(0ms); });
        };
        for (int i = 0; i < 10000 && turnedAway() < ptrdiff_t(visitors.size() - limits.MaxConnections); ++i)
            std::this_thread::sleep_for(1ms);
        gate.Release();
        int pages = 0, busy = 0, none = 0;
        for (auto& v : visitors) {
            const auto answer = v->Read(10s);
            if (!answer) {
                ++none;
                continue;
            }
            if (answer->Status == 200) ++pages;
            if (answer->Status == 503) {
                ++busy;
                EXPECT_EQ(answer->Header("Retry-After"), "5");
                EXPECT_EQ(answer->Body, "The server is busy.");
            }
        }
        EXPECT_EQ(none, 0) << "closed without an answer";
        EXPECT_EQ(pages, int(limits.MaxConnections));
        EXPECT_EQ(busy, int(visitors.size()) - int(limits.MaxConnections));
        visitors.clear();
        ASSERT_TRUE(WaitForConnections(0));
        ++subnet;
    }
}

// A request that came whole while the network thread was busy elsewhere
// (held here while a request is handed on) and was not read yet is not
// shed for a newcomer that connected meanwhile: it is answered, and the
// newcomer is told the server is busy. A request still coming is shed as
// before, told the server is busy.
TEST_F(HttpConnectionTest, ARequestThatCameWholeIsNotShedBeforeItIsRead) {
    THttpLimits limits;
    limits.MaxConnections = 2;  // the request waiting to be read, and the one handed on
    Serve(limits);
    const std::string get = "GET / HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n";
    const std::string postHead =
        "POST / HTTP/1.1\r\nHost: a\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 5\r\n"
        "Connection: close\r\n\r\n";
    const struct {
        const char* what;
        std::string before, during;  // what it sent before the server was held, and meanwhile
        int status, newcomer;        // the answers it and the newcomer get
        const char* body;            // its page
    } cases[] = {
        {"a request sent whole", "", get, 200, 503, "ok"},
        {"a head whose end came meanwhile", get.substr(0, 26), get.substr(26), 200, 503, "ok"},
        {"a form sent whole", "", postHead + "a=123", 200, 503, "a=123\n"},
        {"a form whose body came meanwhile", postHead, "a=123", 200, 503, "a=123\n"},
        {"a head still coming", "", get.substr(0, 26), 503, 200, "The server is busy."},
    };
    int stalled = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TRawConnection sender(port, "127.84.2.1");
        if (!c.before.empty()) {
            ASSERT_TRUE(sender.Send(c.before));
        }
        ASSERT_TRUE(WaitForConnections(1));
        TRawConnection stalling(port, "127.84.2.2");
        ASSERT_TRUE(stalling.Send("GET /handed?stall HTTP/1.1\r\nHost: a\r\n\r\n"));
        ASSERT_TRUE(stall.WaitForWaiting(++stalled));
        // the newcomer waits to be taken in; the request comes after it
        TRawConnection newcomer(port, "127.84.2.3");
        if (!WaitForAcceptQueue(port, 1)) GTEST_SKIP() << "the kernel's socket diagnostics cannot be asked here";
        ASSERT_TRUE(sender.Send(c.during));
        newcomer.Send(get);
        stall.Release();
        const auto answer = sender.Read(10s);
        ASSERT_TRUE(answer) << "closed without an answer";
        EXPECT_EQ(answer->Status, c.status);
        EXPECT_EQ(answer->Body, c.body);
        const auto other = newcomer.Read(10s);
        ASSERT_TRUE(other) << "the newcomer: closed without an answer";
        EXPECT_EQ(other->Status, c.newcomer);
        THttpRespond respond = Handed(size_t(stalled - 1));
        ASSERT_TRUE(respond);
        respond(THttpResponse());
        ASSERT_TRUE(stalling.Read(10s));
    }
}

// Answers nobody reads are bounded: clients at one address, or at three,
// ask for pages of 8 MB (more than the system takes into a socket's buffer)
// and read none of them. Past the bound (32 MB here) they are told the
// server is busy: one address alone takes no more than the bound, several
// no more than twice it; meanwhile a client at another address gets its
// page of 4 MB whole, as it reads it.
TEST_F(HttpConnectionTest, AnswersNobodyReadsStayWithinTheirBound) {
    THttpLimits limits;
    limits.MaxAnswerBytes = 32 << 20;
    limits.ShedGrace = 1h;  // none is shed for not being read: the counts do not hang on time
    Serve(limits);
    const struct {
        const char* what;
        int addresses;
        int mostTaken;
    } crowds[] = {{"one address", 1, 3}, {"three addresses", 3, 7}};
    int subnet = 40;
    for (const auto& crowd : crowds) {
        SCOPED_TRACE(crowd.what);
        std::vector<std::unique_ptr<TRawConnection>> unread;
        for (int i = 0; i < 12; ++i) {
            const std::string from =
                "127.80." + std::to_string(subnet) + "." + std::to_string(1 + i % crowd.addresses);
            unread.push_back(std::make_unique<TRawConnection>(port, from.c_str(), 4096));
            ASSERT_TRUE(unread.back()->Send("GET /bytes?n=8388608 HTTP/1.1\r\nHost: a\r\n\r\n"));
        }
        int taken = 0, busy = 0;
        for (auto& c : unread) {
            const int status = c->StatusWithin(10s);
            taken += status == 200;
            busy += status == 503;
        }
        EXPECT_EQ(taken + busy, 12);
        EXPECT_GE(taken, 3);
        EXPECT_LE(taken, crowd.mostTaken);
        EXPECT_LE(http->AnswerBytes(), size_t(2 * limits.MaxAnswerBytes));
        const std::string reader = "127.80." + std::to_string(subnet) + ".100";
        const auto page = RawRequest(port, reader.c_str(), "GET", "/bytes?n=4194304");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->Status, 200);
        EXPECT_EQ(page->Body.size(), 4194304u);
        // the clients go: so does what was kept for them
        unread.clear();
        for (int i = 0; i < 10000 && http->AnswerBytes() > 0; ++i) std::this_thread::sleep_for(1ms);
        EXPECT_EQ(http->AnswerBytes(), 0u);
        ++subnet;
    }
}

// Pages being made count with the answers from when they are begun, by
// address as answers are shared: one address has no more of them made at
// once than its share of the bound (16 MB here, all of it for an address
// alone), others theirs, a small page is always made, and the room comes
// back once the answers are handed back.
TEST_F(HttpConnectionTest, PagesBeingMadeCountWithTheAnswers) {
    THttpLimits limits;
    limits.MaxAnswerBytes = 16 << 20;
    Serve(limits);
    constexpr size_t MB = 1 << 20;
    const struct {
        const char* what;
        const char* from;
        size_t bytes;
        bool made;
    } steps[] = {
        {"an address's first page", "127.84.1.1", 5 * MB, true},
        {"its second", "127.84.1.1", 5 * MB, true},
        {"its third, 15 MB in all", "127.84.1.1", 5 * MB, true},
        {"its fourth, past the bound", "127.84.1.1", 5 * MB, false},
        {"a small page of it", "127.84.1.1", 64 * 1024, true},
        {"another address's page, within its share", "127.84.1.2", 5 * MB, true},
        {"a third address's, within its share (a third of the bound)", "127.84.1.3", 5 * MB, true},
        {"a fourth address's, past its share (a fourth)", "127.84.1.4", 5 * MB, false},
        {"the second address's second, past its share", "127.84.1.2", 5 * MB, false},
    };
    std::vector<std::unique_ptr<TRawConnection>> held;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        auto c = std::make_unique<TRawConnection>(port, step.from);
        ASSERT_TRUE(c->Send("GET /make?n=" + std::to_string(step.bytes) + " HTTP/1.1\r\nHost: a\r\n\r\n"));
        if (step.made) {
            ASSERT_TRUE(making.WaitForWaiting(int(held.size()) + 1));
            held.push_back(std::move(c));
            continue;
        }
        const auto answer = c->Read(10s);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->Body, "busy");
    }
    making.Open();
    for (auto& c : held) {
        const auto answer = c->Read(10s);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->Body, "made");
    }
    const auto again = RawRequest(port, "127.84.1.1", "GET", "/make?n=" + std::to_string(15 * MB));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Body, "made");
}

using P = TConnectionEntry::TPhase;

struct TShedConn {
    const char* name;
    P phase;
    size_t received, sent;
    int msAgo;  // since the request, the answer or the wait began
    int movedMsAgo = 0;  // since the last byte was read or written
};

struct TShedCase {
    const char* what;
    std::vector<TShedConn> open;
    const char* shed;  // nullptr: nothing can go
};

// For each case: the table full of its connections, which one a newcomer sheds.
void ExpectShed(const std::vector<TShedCase>& cases) {
    struct TEntry final : TConnectionEntry {
        bool BytesWaiting() const override { return false; }
    };
    const THttpClock::time_point now(std::chrono::hours(1));
    THttpLimits limits;  // a grace of 2 s, the head in 10 s
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        limits.MaxConnections = c.open.size();
        TConnectionTable table(limits, [now] { return now; });
        std::vector<std::unique_ptr<TEntry>> entries;
        std::vector<TConnectionEntry*> shed;
        for (const TShedConn& o : c.open) {
            entries.push_back(std::make_unique<TEntry>());
            TEntry& e = *entries.back();
            e.Group = o.name;
            ASSERT_EQ(table.Admit(e, shed), TConnectionTable::TAdmission::Admitted);
            e.Phase = o.phase;
            e.Received = o.received;
            e.Sent = o.sent;
            e.Since = now - std::chrono::milliseconds(o.msAgo);
            e.Moved = now - std::chrono::milliseconds(o.movedMsAgo);
        }
        ASSERT_TRUE(shed.empty());
        TEntry newcomer;
        newcomer.Group = "newcomer";
        const auto admission = table.Admit(newcomer, shed);
        if (!c.shed) {
            EXPECT_EQ(admission, TConnectionTable::TAdmission::Rejected);
            EXPECT_TRUE(shed.empty());
            continue;
        }
        EXPECT_EQ(admission, TConnectionTable::TAdmission::Admitted);
        ASSERT_EQ(shed.size(), 1u);
        EXPECT_EQ(shed[0]->Group, c.shed);
        table.Remove(newcomer);
        for (auto& e : entries) table.Remove(*e);
    }
}

// Which connection is shed when the server is full, by the bytes it moved a
// second and how long it has been waiting; the clock is the test's.
TEST(HttpShedding, TheSlowestIsShedButNotOneThatHasJustCome) {
    ExpectShed({
        {"a trickler before a client that has just connected",
         {{"new", P::Head, 0, 0, 20}, {"trickler", P::Head, 5, 0, 10000}}, "trickler"},
        {"a trickler before one that came 100 ms ago",
         {{"trickler", P::Head, 40, 0, 60000}, {"new", P::Head, 0, 0, 100}}, "trickler"},
        {"an idle connection before a trickler", {{"trickler", P::Head, 5, 0, 10000}, {"idle", P::Idle, 0, 0, 1000}}, "idle"},
        {"of two empty newcomers the older", {{"empty2", P::Head, 0, 0, 10}, {"empty1", P::Head, 0, 0, 50}}, "empty1"},
        {"an empty newcomer before one that sent its head", {{"sent", P::Head, 400, 0, 30}, {"empty", P::Head, 0, 0, 10}}, "empty"},
        {"an empty newcomer before an upload going well",
         {{"upload", P::Body, 500000, 0, 5000}, {"empty", P::Head, 0, 0, 10}}, "empty"},
        {"an empty connection past the grace before a newcomer",
         {{"new", P::Head, 0, 0, 10}, {"stale", P::Head, 0, 0, 3000}}, "stale"},
        {"a reader that does not read its answer before a trickler",
         {{"trickler", P::Head, 5, 0, 10000}, {"stuck", P::Writing, 0, 262144, 20000, 19000}}, "stuck"},
        {"an answer going out well stays",
         {{"writing", P::Writing, 0, 5000000, 1000, 10}, {"trickler", P::Head, 5, 0, 10000}}, "trickler"},
        {"a request being handled stays", {{"handled", P::Handling, 0, 0, 60000}}, nullptr},
    });
}

// A head that has taken longer than the grace is a trickler's, whatever its
// pace: tricklers sending 120 to 200 bytes a second (more than a small head
// within the head's deadline) go before any client that has just come, the
// one with the least to show first.
TEST(HttpHeadShedding, AHeadWithinTheGraceStaysWhileOlderHeadsRead) {
    ExpectShed({
        {"a trickler at 200 B/s before a client that connected 100 ms ago",
         {{"new", P::Head, 0, 0, 100}, {"trickler", P::Head, 1800, 0, 9000}}, "trickler"},
        {"of tricklers at 120 and 200 B/s the slower, never a newcomer",
         {{"new", P::Head, 0, 0, 100}, {"sent", P::Head, 30, 0, 50}, {"fast", P::Head, 1600, 0, 8000},
          {"slow", P::Head, 600, 0, 5000}},
         "slow"},
        {"a trickler at 20 KB/s before a newcomer near the end of its grace",
         {{"new", P::Head, 0, 0, 1900}, {"fast", P::Head, 60000, 0, 3000}}, "fast"},
        {"among newcomers alone the slowest", {{"sent", P::Head, 400, 0, 30}, {"empty", P::Head, 0, 0, 100}}, "empty"},
    });
}

// Which connection a newcomer sheds from a full table by the address each
// one comes from and how long its request has taken, whatever its phase: a
// table of open connections (an address may hold several; "left" adds, before
// them, a request its address left unfinished), and the one shed.
struct TTookConn {
    const char* name;
    const char* address;
    P phase;
    size_t received;
    int msAgo;
    int leftMsAgo = -1;     // its address left a request this long ago (-1: none)
    int leftBeganMsAgo = 0;  // which had begun this long ago
};

struct TTookCase {
    const char* what;
    std::vector<TTookConn> open;
    const char* newcomer;  // its address
    const char* shed;
};

TEST(HttpShedding, ByAddressAndHowLongARequestHasTaken) {
    struct TEntry final : TConnectionEntry {
        std::string Name;
        bool BytesWaiting() const override { return false; }
    };
    const std::vector<TTookCase> cases = {
        {"a trickler that connected anew, its address reading for longer than the grace, before a newcomer",
         {{"again", "t", P::Head, 200, 1000, 1000, 2500}, {"new", "n", P::Head, 0, 100}},
         "late",
         "again"},
        {"... while a request left long ago is forgotten",
         {{"again", "t", P::Head, 200, 1000, 11000, 12500}, {"new", "n", P::Head, 0, 100}, {"old", "o", P::Head, 40, 9000}},
         "late",
         "old"},
        {"a slow body past the grace before a newcomer",
         {{"body", "b", P::Body, 700, 3000}, {"new", "n", P::Head, 0, 100}},
         "late",
         "body"},
        {"a body coming fast stays", {{"upload", "u", P::Body, 300000, 3000}, {"new", "n", P::Head, 0, 100}}, "late", "new"},
        {"tricklers of an address holding more than its share before a newcomer",
         {{"t1", "t", P::Head, 300, 1000}, {"t2", "t", P::Head, 350, 1000}, {"t3", "t", P::Head, 300, 900},
          {"new", "n", P::Head, 0, 100}},
         "late",
         "t1"},
        {"... its own newcomer too",
         {{"t1", "t", P::Head, 300, 1000}, {"t2", "t", P::Head, 350, 1000}, {"t3", "t", P::Head, 300, 900},
          {"new", "n", P::Head, 0, 100}},
         "t",
         "t1"},
        {"of two crowded addresses the one holding more",
         {{"a1", "a", P::Head, 10, 1000}, {"a2", "a", P::Head, 10, 1000}, {"b1", "b", P::Head, 300, 1000},
          {"b2", "b", P::Head, 300, 1000}, {"b3", "b", P::Head, 300, 1000}, {"new", "n", P::Head, 0, 100}},
         "late",
         "b1"},
        {"addresses within their shares by bytes a second, as ever",
         {{"a", "a", P::Head, 10, 5000}, {"b", "b", P::Idle, 0, 1000}, {"c", "c", P::Head, 4000, 5000},
          {"d", "d", P::Head, 30, 5000}},
         "late",
         "b"},
    };
    for (const TTookCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto now = std::make_shared<THttpClock::time_point>(std::chrono::hours(1));
        THttpLimits limits;  // a grace of 2 s, the head in 10 s
        limits.MaxConnections = c.open.size();
        TConnectionTable table(limits, [now] { return *now; });
        std::vector<std::unique_ptr<TEntry>> entries;
        std::vector<TConnectionEntry*> shed;
        for (const TTookConn& o : c.open) {
            if (o.leftMsAgo >= 0) {
                // the address's request left unfinished, at its time
                TEntry left;
                left.Group = o.address;
                const auto at = *now;
                *now = at - std::chrono::milliseconds(o.leftMsAgo);
                ASSERT_EQ(table.Admit(left, shed), TConnectionTable::TAdmission::Admitted);
                left.Phase = P::Head;
                left.Received = 100;
                left.Since = at - std::chrono::milliseconds(o.leftBeganMsAgo);
                table.Remove(left);
                *now = at;
            }
            entries.push_back(std::make_unique<TEntry>());
            TEntry& e = *entries.back();
            e.Name = o.name;
            e.Group = o.address;
            ASSERT_EQ(table.Admit(e, shed), TConnectionTable::TAdmission::Admitted);
            e.Phase = o.phase;
            e.Received = o.received;
            e.Since = e.Moved = *now - std::chrono::milliseconds(o.msAgo);
        }
        ASSERT_TRUE(shed.empty());
        TEntry newcomer;
        newcomer.Group = c.newcomer;
        ASSERT_EQ(table.Admit(newcomer, shed), TConnectionTable::TAdmission::Admitted);
        ASSERT_EQ(shed.size(), 1u);
        EXPECT_EQ(static_cast<TEntry*>(shed[0])->Name, c.shed);
        table.Remove(newcomer);
        for (auto& e : entries) table.Remove(*e);
    }
}

// The requests many addresses leave unfinished are remembered within twice
// the connections, the oldest forgotten first, and not past a head's
// deadline: however many addresses come and go, the table stays small.
TEST(HttpShedding, RequestsLeftByManyAddressesAreRememberedWithinABound) {
    struct TEntry final : TConnectionEntry {
        bool BytesWaiting() const override { return false; }
    };
    const struct {
        const char* what;
        int addresses;
        int msApart;
        size_t most;
    } cases[] = {
        {"a crowd of addresses at once", 1000, 0, 20},
        {"a crowd of addresses one a millisecond", 1000, 1, 20},
        {"addresses further apart than a head may take", 50, 11000, 1},
        {"fewer addresses than the bound", 15, 1, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto now = std::make_shared<THttpClock::time_point>(std::chrono::hours(1));
        THttpLimits limits;  // the head in 10 s
        limits.MaxConnections = 10;
        TConnectionTable table(limits, [now] { return *now; });
        std::vector<TConnectionEntry*> shed;
        for (int i = 0; i < c.addresses; ++i) {
            *now += std::chrono::milliseconds(c.msApart);
            TEntry left;
            left.Group = "10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250);
            ASSERT_EQ(table.Admit(left, shed), TConnectionTable::TAdmission::Admitted);
            left.Phase = P::Head;
            left.Received = 10;
            left.Since = *now;
            table.Remove(left);
            ASSERT_LE(table.Traces(), c.most);
        }
        EXPECT_EQ(table.Traces(), c.most);
    }
}

// Which connection a newcomer sheds by how long its request has taken since
// its first byte and whether its body can end in time, whatever its pace:
// tricklers from addresses of their own that connect anew within the grace
// (none remembered), bodies a little faster than a slow one.
struct TPaceConn {
    const char* name;
    P phase;
    size_t received;
    int msAgo;            // since the connection (or its request) began
    int firstMsAgo = -1;  // since its first byte (-1: as msAgo)
    size_t expected = 0;  // the request's bytes in all, once told
};

TEST(HttpPaceShedding, ANewcomerGoesAfterRequestsThatHaveTakenLongWhateverTheirPace) {
    struct TEntry final : TConnectionEntry {
        std::string Name;
        bool BytesWaiting() const override { return false; }
    };
    const struct {
        const char* what;
        std::vector<TPaceConn> open;
        const char* shed;
    } cases[] = {
        {"heads begun past the head's grace at 250 and 300 B/s on young connections, the slower first",
         {{"t1", P::Head, 150, 600}, {"t2", P::Head, 420, 1400}, {"t3", P::Head, 60, 200}, {"new", P::Head, 0, 100}},
         "t1"},
        {"... at 2 KB/s",
         {{"t1", P::Head, 1300, 600}, {"t2", P::Head, 2800, 1400}, {"t3", P::Head, 400, 200}, {"new", P::Head, 0, 100}},
         "t2"},
        {"a head begun a moment ago on a connection open for long is young",
         {{"spare", P::Head, 300, 1500, 50}, {"new", P::Head, 0, 100}, {"trickler", P::Head, 40, 5000}},
         "trickler"},
        {"bodies of a megabyte at 1.25 and 2 KB/s, the slower first",
         {{"b1", P::Body, 3750, 3000, -1, 1000150}, {"b2", P::Body, 6000, 3000, -1, 1000150}, {"new", P::Head, 0, 100}},
         "b1"},
        {"a body of a megabyte at 1.9 KB/s past the head's grace on a young connection",
         {{"body", P::Body, 1500, 800, -1, 1000150}, {"new", P::Head, 0, 100}},
         "body"},
        {"a body that ends in time at its pace stays",
         {{"upload", P::Body, 300000, 3000, -1, 1000000}, {"new", P::Head, 0, 100}},
         "new"},
        {"a body of unknown length coming fast stays", {{"upload", P::Body, 300000, 3000}, {"new", P::Head, 0, 100}}, "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const THttpClock::time_point now(std::chrono::hours(1));
        THttpLimits limits;  // a grace of 2 s, the head's grace 0.5 s, the request in 30 s
        limits.MaxConnections = c.open.size();
        TConnectionTable table(limits, [now] { return now; });
        std::vector<std::unique_ptr<TEntry>> entries;
        std::vector<TConnectionEntry*> shed;
        for (const TPaceConn& o : c.open) {
            entries.push_back(std::make_unique<TEntry>());
            TEntry& e = *entries.back();
            e.Name = o.name;
            e.Group = std::string("address of ") + o.name;
            ASSERT_EQ(table.Admit(e, shed), TConnectionTable::TAdmission::Admitted);
            e.Phase = o.phase;
            e.Received = o.received;
            e.Expected = o.expected;
            e.Since = e.Moved = now - std::chrono::milliseconds(o.msAgo);
            if (o.firstMsAgo >= 0) e.First = now - std::chrono::milliseconds(o.firstMsAgo);
        }
        TEntry newcomer;
        newcomer.Group = "late";
        ASSERT_EQ(table.Admit(newcomer, shed), TConnectionTable::TAdmission::Admitted);
        ASSERT_EQ(shed.size(), 1u);
        EXPECT_EQ(static_cast<TEntry*>(shed[0])->Name, c.shed);
        table.Remove(newcomer);
        for (auto& e : entries) table.Remove(*e);
    }
}

// Whether an answer may be written beside the answers being written (the
// bound 4 MB here), and which of those go to make room for it: answers of
// an address, in KB, each with how long its client has read nothing.
struct TWriting {
    const char* name;
    const char* address;
    size_t kb;
    int unreadMs = 0;
};

TEST(HttpAnswerRoom, AnswersNobodyReadsGoFirstAndEachAddressHasItsShare) {
    struct TEntry final : TConnectionEntry {
        std::string Name;
        bool BytesWaiting() const override { return false; }
    };
    const struct {
        const char* what;
        std::vector<TWriting> writing;
        const char* address;  // the new answer's
        size_t kb;
        bool taken;
        std::vector<const char*> shed;
    } cases[] = {
        {"a small page always", {{"x1", "x", 4096}, {"y1", "y", 4096}}, "n", 64, true, {}},
        {"within the bound", {{"x1", "x", 2048}}, "n", 2048, true, {}},
        {"an address within its share past the bound, up to twice it",
         {{"x1", "x", 1024}, {"x2", "x", 1024}, {"x3", "x", 1024}}, "n", 2048, true, {}},
        {"... not past twice it",
         {{"x1", "x", 2048}, {"x2", "x", 2048}, {"x3", "x", 2048}, {"x4", "x", 1024}}, "n", 1025, false, {}},
        {"an address beyond its share not past the bound",
         {{"x1", "x", 1024}, {"x2", "x", 1024}, {"x3", "x", 1024}}, "n", 2100, false, {}},
        {"... the address alone not past the bound either",
         {{"x1", "x", 1024}, {"x2", "x", 1024}, {"x3", "x", 1024}}, "x", 1025, false, {}},
        {"answers being read stay", {{"x1", "x", 2048, 100}, {"y1", "y", 2048, 1900}}, "n", 2100, false, {}},
        {"answers nobody reads go, of the address holding most first, the longest unread of equals",
         {{"y1", "y", 1024, 5000}, {"x2", "x", 1500, 2500}, {"x1", "x", 1500, 3000}, {"z1", "z", 100, 100}},
         "n",
         2100,
         true,
         {"x1", "x2"}},
        {"... and no more than make room",
         {{"x1", "x", 2048, 3000}, {"y1", "y", 1024, 3000}, {"z1", "z", 1024, 3000}}, "n", 1100, true, {"x1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const THttpClock::time_point now(std::chrono::hours(1));
        THttpLimits limits;  // a grace of 2 s
        TConnectionTable table(limits, [now] { return now; });
        std::vector<std::unique_ptr<TEntry>> entries;
        std::vector<TConnectionEntry*> shed;
        limits.MaxAnswerBytes = 0;  // the answers there are, whatever the bound
        for (const TWriting& w : c.writing) {
            entries.push_back(std::make_unique<TEntry>());
            TEntry& e = *entries.back();
            e.Name = w.name;
            e.Group = w.address;
            ASSERT_EQ(table.Admit(e, shed), TConnectionTable::TAdmission::Admitted);
            ASSERT_TRUE(table.TakeAnswer(e, w.kb << 10, shed));
            e.Phase = P::Writing;
            e.Moved = now - std::chrono::milliseconds(w.unreadMs);
        }
        limits.MaxAnswerBytes = 4 << 20;
        TEntry asking;
        asking.Name = "asking";
        asking.Group = c.address;
        ASSERT_EQ(table.Admit(asking, shed), TConnectionTable::TAdmission::Admitted);
        EXPECT_EQ(table.TakeAnswer(asking, c.kb << 10, shed), c.taken);
        std::vector<std::string> names;
        for (TConnectionEntry* e : shed) names.push_back(static_cast<TEntry*>(e)->Name);
        EXPECT_EQ(names, std::vector<std::string>(c.shed.begin(), c.shed.end()));
        table.Remove(asking);
        for (auto& e : entries) table.Remove(*e);
        EXPECT_EQ(table.AnswerBytes(), 0u);
    }
}

// An address at its cap: a connection that is closing leaves its room at
// once, so the client's next one is let in; one over the cap is answered 503
// after its request is read, and a kept-alive connection whose next request
// has come is not evicted for a newcomer.
TEST_F(HttpConnectionTest, TheAddressCapCountsOnlyConnectionsThatStay) {
    THttpLimits limits;
    limits.MaxConnectionsPerAddress = 2;
    limits.KeepAliveRequests = 1;
    Serve(limits);
    TRawConnection other(port, "127.0.0.7");  // holds one of the two
    ASSERT_TRUE(other.Send("GET / HTTP/1.1\r\nHost: a\r\n"));
    for (int i = 0; i < 200; ++i) {
        TRawConnection c(port, "127.0.0.7");
        ASSERT_TRUE(c.Send("GET / HTTP/1.1\r\nHost: a\r\n\r\n"));
        const auto answer = c.Read(10s);
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->Status, 200) << "round " << i;
        EXPECT_EQ(answer->Header("Connection"), "close");
    }
    TRawConnection second(port, "127.0.0.7");
    ASSERT_TRUE(second.Send("GET / HTTP/1.1\r\nHost: a\r\n"));
    ASSERT_TRUE(WaitForConnections(2));
    TRawConnection third(port, "127.0.0.7");
    ASSERT_TRUE(third.Send("GET / HTTP/1.1\r\nHost: a\r\n\r\n"));
    const auto busy = third.Read(10s);
    ASSERT_TRUE(busy) << "reset instead of answered";
    EXPECT_EQ(busy->Status, 503);
    EXPECT_TRUE(third.ClosedWithin(10s));
}

TEST_F(HttpConnectionTest, AnIdleConnectionWithItsNextRequestIsNotEvicted) {
    THttpLimits limits;
    limits.MaxConnectionsPerAddress = 2;
    Serve(limits);
    TRawConnection holder(port, "127.0.0.8");
    ASSERT_TRUE(holder.Send("GET / HTTP/1.1\r\nHost: a\r\n"));
    for (int round = 0; round < 50; ++round) {
        TRawConnection kept(port, "127.0.0.8");
        ASSERT_TRUE(kept.Send("GET / HTTP/1.1\r\nHost: a\r\n\r\n"));
        const auto first = kept.Read(10s);
        ASSERT_TRUE(first);
        ASSERT_EQ(first->Status, 200);
        // the next request is on its way as a newcomer of the address comes
        ASSERT_TRUE(kept.Send("GET / HTTP/1.1\r\nHost: a\r\n\r\n"));
        TRawConnection newcomer(port, "127.0.0.8");
        ASSERT_TRUE(newcomer.Send("GET / HTTP/1.1\r\nHost: a\r\n\r\n"));
        const auto second = kept.Read(10s);
        ASSERT_TRUE(second) << "round " << round;
        ASSERT_EQ(second->Status, 200);
        // refused, or let in once the answer was out and the connection idle
        const auto other = newcomer.Read(10s);
        ASSERT_TRUE(other);
        EXPECT_TRUE(other->Status == 503 || other->Status == 200) << other->Status;
    }
}

// A burst of new connections waits in the accept queue instead of being
// dropped: the listen backlog is the system's largest, not a handful.
TEST_F(HttpConnectionTest, TheListenBacklogTakesABurst) {
    Serve();
    const int backlog = ListenBacklog(port);
    if (backlog < 0) GTEST_SKIP() << "the kernel's socket diagnostics cannot be asked here";
    EXPECT_GE(backlog, 128);
}

// A request is not failed by a signal that interrupts the server's waits.
TEST_F(HttpConnectionTest, ASignalDoesNotFailARequest) {
    struct sigaction action {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restarting: interrupted calls return EINTR
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);
    Serve();
    const pthread_t network = listener.native_handle();
    TRawConnection raw(port);
    const std::string request = "GET /echo?a=1 HTTP/1.1\r\nHost: a\r\n\r\n";
    for (char c : request) {
        pthread_kill(network, SIGUSR1);
        ASSERT_TRUE(raw.Send(std::string(1, c)));
        pthread_kill(network, SIGUSR1);
    }
    const auto answer = raw.Read(10s);
    sigaction(SIGUSR1, &before, nullptr);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Status, 200);
}

// After Stop no handler runs, whatever connections came while it stopped,
// and the handlers under way were waited for.
TEST_F(HttpConnectionTest, NoRequestIsHandledAfterStop) {
    Serve();
    TRawConnection held(port);
    ASSERT_TRUE(held.Send("GET /hold HTTP/1.1\r\nHost: a\r\n\r\n"));
    ASSERT_TRUE(gate.WaitForWaiting(1));
    std::atomic<bool> done{false};
    std::thread clients([&] {
        for (int i = 0; i < 2000 && !done; ++i) RawRequest(port, "127.0.0.1", "GET", "/", {}, {}, 2s);
    });
    std::thread stopper([&] {
        http->Stop();
        stopped = true;
    });
    std::this_thread::sleep_for(20ms);
    gate.Open();  // the handler under way ends; Stop returns after it
    stopper.join();
    const int atStop = handled.load();
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(RawRequest(port, "127.0.0.1", "GET", "/", {}, {}, 1s));
    done = true;
    clients.join();
    EXPECT_FALSE(ranAfterStop.load());
    EXPECT_EQ(handled.load(), atStop);
}

// A request handed on is answered from the thread that took it; one that
// declines goes to a worker; one not answered in time gets the late answer,
// and its own answer, coming after, goes nowhere (not to the next request).
TEST_F(HttpConnectionTest, ARequestHandedOnIsAnsweredOnceFromWhereItWent) {
    handOffLimit = 100ms;
    Serve();
    TRawConnection raw(port);
    const auto text = [](const char* body) {
        THttpResponse res;
        res.SetContent(body, "text/plain");
        return res;
    };
    ASSERT_TRUE(raw.Send("GET /handed HTTP/1.1\r\nHost: a\r\n\r\n"));
    THttpRespond first = Handed(0);
    ASSERT_TRUE(first);
    // the time given runs out before the answer comes
    auto answer = raw.Read(10s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Body, "late");
    std::thread([&] { first(text("from afar")); }).join();
    ASSERT_TRUE(raw.Send("GET /handed?decline=1 HTTP/1.1\r\nHost: a\r\n\r\n"));
    answer = raw.Read(10s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Body, "worker");
    http->Stop();
    listener.join();

    handOffLimit = 10s;
    Serve();
    TRawConnection again(port);
    ASSERT_TRUE(again.Send("GET /handed HTTP/1.1\r\nHost: a\r\n\r\n"));
    THttpRespond second = Handed(1);
    ASSERT_TRUE(second);
    std::thread([&] {
        second(text("from afar"));
        second(text("twice"));
    }).join();
    answer = again.Read(10s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Status, 200);
    EXPECT_EQ(answer->Body, "from afar");
    ASSERT_TRUE(again.Send("GET / HTTP/1.1\r\nHost: a\r\n\r\n"));
    answer = again.Read(10s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Body, "ok");
}

// A thread that cannot be made leaves its job for the threads there are,
// and a pool without any refuses to start instead of ending the process.
TEST(HttpWorkerPool, AThreadThatCannotBeMadeEndsNothing) {
    std::atomic<int> made{0};
    TWorkerPool pool([&](std::function<void()> body) {
        if (++made > 2) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(body));
    });
    ASSERT_TRUE(pool.Start(4));
    TGate gate;
    std::atomic<int> ran{0};
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(pool.Submit([&] {
        gate.Wait();
        ++ran;
    }));
    ASSERT_TRUE(gate.WaitForWaiting(2));
    gate.Open();
    for (int i = 0; i < 10000 && ran < 6; ++i) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(ran.load(), 6);
    pool.Stop();

    TWorkerPool none([](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    EXPECT_FALSE(none.Start(4));
}

TEST(HttpAddressGroup, IPv6ClientsCountByTheirSlash64) {
    struct {
        const char* address;
        const char* group;
    } cases[] = {
        {"127.0.0.1", "127.0.0.1"},
        {"::ffff:10.1.2.3", "10.1.2.3"},
        {"2001:db8:1:2:aaaa::1", "2001:0db8:0001:0002::/64"},
        {"2001:db8:1:2:ffff:1:2:3", "2001:0db8:0001:0002::/64"},
        {"2001:db8:1:3::1", "2001:0db8:0001:0003::/64"},
        {"::1", "0000:0000:0000:0000::/64"},
    };
    for (const auto& c : cases) EXPECT_EQ(AddressGroup(c.address), c.group) << c.address;
}

// A form read without room for it keeps its fields whole while they fit the
// budget, however the body is cut into pieces; a field that does not fit is
// dropped, and the ones after it still count.
TEST(KeptFormTest, KeepsWholeFieldsWithinTheBudget) {
    struct TCase {
        std::vector<std::string> pieces;
        size_t budget;
        std::string kept;
    };
    const std::string big(40, 'x');
    const std::vector<TCase> cases = {
        {{"a=1&b=2"}, 64, "a=1&b=2"},
        {{"a", "=1", "&", "b=", "2"}, 64, "a=1&b=2"},
        {{"a=1&c=" + big + "&b=2"}, 20, "a=1&b=2"},
        {{"a=1&c=", big.substr(0, 20), big.substr(20), "&b=2"}, 20, "a=1&b=2"},
        {{"c=" + big}, 20, ""},
        {{"a=1&&b=2&"}, 64, "a=1&b=2"},
        {{"a=12345&b=2"}, 9, "a=12345"},  // the second would pass the budget with its separator
    };
    for (const TCase& c : cases) {
        TKeptForm form(c.budget);
        for (const std::string& piece : c.pieces) form.Add(piece);
        EXPECT_EQ(form.Fields(), c.kept) << c.pieces.front();
    }
}

// Fields that did not fit while the body came take the place of a larger one
// kept before them when more fields fit so: a small edit after large texts is
// kept, whatever pieces the body came in; among as many fields, the ones that
// came first stay.
TEST(KeptFormChoice, KeepsTheMostWholeFieldsThatFit) {
    const std::string large(14, 'x'), medium(10, 'y'), huge(17, 'z');
    const struct {
        std::vector<std::string> pieces;
        size_t budget;
        std::string kept;
    } cases[] = {
        {{"l=" + large + "&m=" + medium + "&s=1&t=2"}, 20, "m=" + medium + "&s=1&t=2"},
        {{"l=" + large.substr(0, 5), large.substr(5) + "&m=", medium + "&s", "=1&t=", "2"}, 20, "m=" + medium + "&s=1&t=2"},
        {{"l=" + large + "&s=1&t=2"}, 20, "l=" + large + "&s=1"},  // as many either way
        {{"l=" + huge + "&a=1&b=2&c=3"}, 12, "a=1&b=2&c=3"},
        {{"a=1&l=" + large + "&b=2&c=3&d=4"}, 16, "a=1&b=2&c=3&d=4"},
        {{"a=12345&b=2"}, 9, "a=12345"},
    };
    for (const auto& c : cases) {
        TKeptForm form(c.budget);
        for (const std::string& piece : c.pieces) form.Add(piece);
        EXPECT_EQ(form.Fields(), c.kept) << c.pieces.front();
    }
}

}  // namespace
