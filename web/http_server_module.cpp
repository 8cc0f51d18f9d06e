// The HTTP server module: IHttpServer on Boost.Beast and Boost.Asio. One
// network thread reads and writes every connection without blocking; the
// requests' handlers run on worker threads (http_connections.h), and their
// answers go back to the network thread to be written. Framing is strict:
// a request whose length cannot be told for certain is answered 400 and its
// connection closed, so nothing can be read as a second request that a
// proxy in front took for part of the first.

#include "web/address_group.h"
#include "web/http_connections.h"
#include "web/http_server.h"
#include "web/kept_form.h"

#include <QtCore/QtGlobal>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_range.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/dynamic_body.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/rfc7230.hpp>
#include <boost/beast/http/status.hpp>

#include <fcntl.h>
#include <sys/socket.h>

#include <array>
#include <cstdio>
#include <future>
#include <map>
#include <optional>
#include <regex>
#include <stdexcept>

namespace {

namespace net = boost::asio;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;
using boost::system::error_code;

// -- request text -------------------------------------------------------------

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX decoded (and "+" as a blank in a query or form); a "%" not followed by
// two hex digits stays as it is.
std::string DecodeUrl(std::string_view text, bool plusIsBlank) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size()) {
            const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += char(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += plusIsBlank && c == '+' ? ' ' : c;
    }
    return out;
}

// The fields of a form's text as its separators tell them, before any is
// read: empty ones count (a flood of them costs as much to read), but one
// "&" ending the text after a field that holds something adds none, as some
// clients end every field with one.
size_t FieldCount(std::string_view text) {
    if (text.empty()) return 0;
    const size_t separators = size_t(std::count(text.begin(), text.end(), '&'));
    const bool ended = text.size() >= 2 && text.back() == '&' && text[text.size() - 2] != '&';
    return separators + 1 - (ended ? 1 : 0);
}

// name=value pairs separated by "&"; a pair without a name is skipped.
void ParseFields(std::string_view text, std::vector<std::pair<std::string, std::string>>& fields) {
    while (!text.empty()) {
        const size_t end = std::min(text.find('&'), text.size());
        const std::string_view pair = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t equals = std::min(pair.find('='), pair.size());
        if (equals == 0) continue;
        fields.emplace_back(DecodeUrl(pair.substr(0, equals), true),
                            DecodeUrl(pair.substr(std::min(equals + 1, pair.size())), true));
    }
}

// A body of URL-encoded form fields.
template <typename Request> bool IsForm(const Request& req) {
    const auto type = req[http::field::content_type];
    return IsFormMediaType(std::string_view(type.data(), type.size()));
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
           });
}

bool TokenChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// A list of bare tokens (blanks around the commas, empty items allowed): a
// transfer coding with parameters is none of those we take, and a reader
// that skips its parameters would take it for one.
bool BareTokens(std::string_view list) {
    for (size_t start = 0; start <= list.size();) {
        const size_t end = std::min(list.find(',', start), list.size());
        std::string_view item = list.substr(start, end - start);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
        if (!std::all_of(item.begin(), item.end(), TokenChar)) return false;
        start = end + 1;
    }
    return true;
}

// A Host that is a host name, an IPv4 address or a bracketed IPv6 one, with
// an optional port: no user part ("a@b"), no path, nothing a proxy in front
// may read as another host than this server does.
bool PlainHost(std::string_view host) {
    if (const size_t colon = host.rfind(':'); colon != std::string_view::npos && host.find(']', colon) == std::string_view::npos) {
        const std::string_view port = host.substr(colon + 1);
        if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
        host = host.substr(0, colon);
    }
    if (!host.empty() && host.front() == '[')
        return host.size() > 2 && host.back() == ']' &&
               std::all_of(host.begin() + 1, host.end() - 1, [](char c) {
                   return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
               });
    return std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               std::string_view("-._~%!$&'()*+;=").find(c) != std::string_view::npos;
    });
}

// -- the server ---------------------------------------------------------------

class TBeastServer;

// Where the answers of handlers go: to the network thread while the server
// runs, nowhere once it stopped (the server may be gone by then).
struct TAnswerPost {
    std::mutex Mutex;
    net::io_context* Io = nullptr;            // under Mutex
    const TConnectionTable* Table = nullptr;  // with Io
    size_t Bound = 0;                         // THttpLimits::MaxAnswerBytes
    // Bytes of answers on their way to the network thread.
    std::atomic<size_t> OnTheWay{0};
    // Bytes of the pages being made for requests, in all and by client
    // (see TakeAnswerRoom); under Mutex.
    size_t Making = 0;
    std::map<std::string, size_t> MakingBy;
};

// Room for an answer of about bytes about to be made for client (see
// THttpRequest::AnswerRoom): one of no more than a small page always; a
// larger one while the pages being made, the answers on their way and those
// being written stay within the bound, or within twice it while the client
// holds no more than its share of the pages being made and the answers being
// written with it (the bound divided among the clients holding either, its
// own included), as an answer is taken. So clients asking for large pages
// they do not read have no more of them made than the answers' bound holds,
// and another client's page still finds room.
THttpRequest::TAnswerRoom TakeAnswerRoom(const std::shared_ptr<TAnswerPost>& answers, const std::string& client,
                                         size_t bytes) {
    std::lock_guard lock(answers->Mutex);
    const size_t bound = answers->Bound;
    if (bound > 0 && bytes > TConnectionTable::kSmallAnswer) {
        const bool serving = answers->Io && answers->Table;
        std::map<std::string, size_t> held = serving ? answers->Table->AnswersByAddress() : std::map<std::string, size_t>();
        size_t written = 0;
        for (const auto& [other, answer] : held) written += answer;
        for (const auto& [other, making] : answers->MakingBy) held[other] += making;
        const size_t own = (held[client] += bytes);
        const size_t ceiling = own <= bound / held.size() ? 2 * bound : bound;
        if (answers->Making + answers->OnTheWay.load() + written + bytes > ceiling) return nullptr;
    }
    answers->Making += bytes;
    answers->MakingBy[client] += bytes;
    return THttpRequest::TAnswerRoom(new size_t(bytes), [answers, client](const void* p) {
        const size_t* made = static_cast<const size_t*>(p);
        {
            std::lock_guard lock(answers->Mutex);
            answers->Making -= *made;
            auto it = answers->MakingBy.find(client);
            if (it != answers->MakingBy.end() && (it->second -= *made) == 0) answers->MakingBy.erase(it);
        }
        delete made;
    });
}

class TConnection final : public TConnectionEntry, public std::enable_shared_from_this<TConnection> {
public:
    TConnection(TBeastServer& server, tcp::socket socket, std::string address);

    void Begin();
    // Told the server is busy (503) at once, without its request being read
    // (it may not have come yet), and closed: a newcomer without room even
    // to read its request first, or a connection shed while reading one.
    void Reject();
    // Shed to make room: one reading its request (or waiting for it to
    // begin) is told the server is busy, any other closed.
    void Shed();
    // Closes at once; on the network thread. It leaves the table.
    void Close();
    bool BytesWaiting() const override;
    bool RequestWaiting() override;
    // The request now handled: its number, and the answer it gets should
    // none come within limit (none: it waits as long as it takes).
    unsigned Await(std::chrono::milliseconds limit, const std::function<void(THttpResponse&)>* late);
    // The answer of request number round, back on the network thread; one
    // that comes too late does nothing.
    void Respond(THttpResponse response, unsigned round);

private:
    using TParser = http::request_parser<http::dynamic_body>;

    void StartRequest();
    void Read();
    void OnRead(const error_code& ec, size_t n);
    void Parse();
    bool CheckHead();
    bool HoldBody();
    bool HoldExpected();
    void KeepWithoutRoom();
    bool TrailerTooLarge() const;
    int ScanHead();
    // noRoom: a body within the limit refused for want of room among the posted forms
    void Dispatch(bool tooLarge, bool noRoom = false);
    void Fail(int status);
    void Answer(int status, const std::vector<std::pair<std::string, std::string>>& headers,
                const std::string& type, std::string body, bool close);
    void OnWritten(const error_code& ec, bool close);
    void NextRequest();
    void Linger();
    void Drain();
    THttpClock::time_point Due() const;
    // The timer set for Due(); keepEarlier leaves a wait that ends sooner.
    void ArmTimer(bool keepEarlier = false);
    void OnTimeout();

    TBeastServer& server_;
    const THttpLimits& limits_;
    tcp::socket socket_;
    net::steady_timer timer_;
    unsigned timerRound_ = 0;
    THttpClock::time_point armedAt_ = THttpClock::time_point::max();  // when the timer's wait ends
    std::string address_;
    boost::beast::flat_buffer buffer_;
    std::optional<TParser> parser_;
    bool headChecked_ = false;
    // the head as far as it has been read (see ScanHead): where the reading
    // goes on, the lines ended so far, the request line's among them
    size_t headScanned_ = 0, headLines_ = 0;
    bool headEnded_ = false, headFolded_ = false;
    // fields of the head; the trailer fields of a chunked body come after
    // them in the parsed message and are not taken
    size_t headFields_ = 0;
    bool headKeepAlive_ = true;
    TPostMemory::THold bodyHold_;  // the room the body being read takes
    // a form read without room for it: the fields that fit the room of a small form
    std::optional<TKeptForm> kept_;
    bool head_ = false;       // a HEAD request: the answer has no body
    bool keepAlive_ = true;   // the client keeps the connection
    bool http10_ = false;
    size_t served_ = 0;
    unsigned handling_ = 0;  // the number of the request last handed to a handler
    THttpClock::time_point lateAt_ = THttpClock::time_point::max();
    const std::function<void(THttpResponse&)>* late_ = nullptr;
    std::string headText_, bodyText_;
    bool closed_ = false;
};

class TBeastServer final : public IHttpServer {
public:
    TBeastServer() = default;
    ~TBeastServer() override { Stop(); }

    void Get(const std::string& pattern, THttpHandler handler) override { routes_.push_back({"GET", std::regex(pattern), std::move(handler), {}}); }
    void Post(const std::string& pattern, THttpHandler handler) override { routes_.push_back({"POST", std::regex(pattern), std::move(handler), {}}); }
    void Route(const std::string& method, const std::string& pattern, THttpHandler handler, THttpHandOff handOff) override {
        routes_.push_back({method, std::regex(pattern), std::move(handler), std::move(handOff)});
    }
    void Configure(const THttpLimits& limits) override { limits_ = limits; }
    int BindToAnyPort(const std::string& host) override { return Bind(host, 0) ? acceptor_.local_endpoint().port() : -1; }
    bool BindToPort(const std::string& host, int port) override { return Bind(host, port); }
    bool ListenAfterBind() override;
    bool IsRunning() const override { return running_.load() && !stopping_.load(); }
    void Stop() override;
    size_t ConnectionCount() const override { return table_.Admitted(); }
    size_t AnswerBytes() const override { return table_.AnswerBytes(); }

    const THttpLimits& Limits() const { return limits_; }
    net::io_context& Io() { return io_; }
    TConnectionTable& Table() { return table_; }
    // On the network thread: routes the request, hands it on or has a
    // worker run its handler, and sends the answer back.
    void Submit(std::shared_ptr<TConnection> connection, std::string method, std::string path, THttpRequest request);

private:
    struct TRoute {
        std::string Method;
        std::regex Pattern;
        THttpHandler Handler;
        THttpHandOff HandOff;
    };

    bool Bind(const std::string& host, int port);
    void Accept();
    void Accepted(tcp::socket socket);
    void CloseAll();  // on the network thread, or with none running

    // io_ first: it goes last, after every connection its handlers hold
    net::io_context io_{1};
    tcp::acceptor acceptor_{io_};
    net::steady_timer acceptPause_{io_};
    THttpLimits limits_;
    TConnectionTable table_{limits_};
    std::vector<TRoute> routes_;
    std::mutex state_;
    bool listening_ = false;  // under state_
    unsigned listenRound_ = 0;  // under state_: a stop posted for an earlier run does nothing
    std::atomic<bool> stopping_{false}, running_{false};
    TWorkerPool pool_;
    const std::shared_ptr<TAnswerPost> answers_ = std::make_shared<TAnswerPost>();
};

// -- connection -----------------------------------------------------------------

TConnection::TConnection(TBeastServer& server, tcp::socket socket, std::string address)
    : server_(server), limits_(server.Limits()), socket_(std::move(socket)), timer_(server.Io()),
      address_(std::move(address)), buffer_(limits_.MaxHeaderBytes + 16 * 1024) {}

bool TConnection::BytesWaiting() const {
    if (buffer_.size() > 0) return true;
    error_code ec;
    return socket_.available(ec) > 0 && !ec;
}

void TConnection::Begin() {
    const bool refused = Phase == TPhase::Refused;
    StartRequest();
    if (refused) Phase = TPhase::Refused;
    ArmTimer();
    Read();
}

bool TConnection::RequestWaiting() {
    if (Phase != TPhase::Head && Phase != TPhase::Body) return false;
    error_code ec;
    const size_t waiting = socket_.available(ec);
    if (ec || waiting == 0) return false;
    // a body of a told length: all of it is here
    if (Phase == TPhase::Body) return Expected > 0 && Received + waiting >= Expected;
    // a head: its end is among the bytes waiting, or runs on from those read
    constexpr std::string_view kEnd = "\r\n\r\n";
    const std::string_view read(static_cast<const char*>(buffer_.data().data()), buffer_.size());
    std::string text(read.substr(read.size() - std::min(read.size(), kEnd.size() - 1)));
    const size_t before = text.size();
    text.resize(before + std::min(waiting, limits_.MaxHeaderBytes));
    const ssize_t peeked = ::recv(socket_.native_handle(), text.data() + before, text.size() - before, MSG_PEEK | MSG_DONTWAIT);
    if (peeked <= 0) return false;
    text.resize(before + size_t(peeked));
    return text.find(kEnd) != std::string::npos;
}

void TConnection::Reject() {
    static const char kBusy[] =
        "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 5\r\nContent-Type: text/plain\r\nContent-Length: 19\r\n"
        "Connection: close\r\n\r\nThe server is busy.";
    error_code ignored;
    socket_.non_blocking(true, ignored);
    socket_.send(net::buffer(kBusy, sizeof kBusy - 1), 0, ignored);
    socket_.shutdown(tcp::socket::shutdown_send, ignored);
    // what came of the request is read and dropped, so that the close does
    // not reset the connection (which may throw the answer away) while the
    // client has not read it
    char scrap[16384];
    for (size_t drained = 0; drained < limits_.MaxHeaderBytes;) {
        const ssize_t n = ::recv(socket_.native_handle(), scrap, sizeof scrap, MSG_DONTWAIT);
        if (n <= 0) break;
        drained += size_t(n);
    }
    Close();
}

void TConnection::Shed() {
    if (Phase == TPhase::Head || Phase == TPhase::Body || Phase == TPhase::Refused) return Reject();
    Close();
}

void TConnection::StartRequest() {
    parser_.emplace();
    parser_->header_limit(std::uint32_t(std::min<size_t>(limits_.MaxHeaderBytes, UINT32_MAX)));
    parser_->body_limit(std::uint64_t(limits_.MaxBodyBytes));
    // the first put stops at the end of the head, so that the head's fields
    // are counted before any trailer field joins them; the rest goes in one
    parser_->eager(false);
    headChecked_ = false;
    headScanned_ = headLines_ = 0;
    headEnded_ = headFolded_ = false;
    kept_.reset();
    Phase = TPhase::Head;
    Received = buffer_.size();
    Expected = 0;
    Since = Moved = THttpClock::now();
    First = Received > 0 ? Since : THttpClock::time_point{};
}

void TConnection::Close() {
    if (closed_) return;
    closed_ = true;
    server_.Table().Remove(*this);
    timer_.cancel();
    error_code ignored;
    socket_.close(ignored);
}

void TConnection::Read() {
    const size_t room = std::min<size_t>(16 * 1024, buffer_.max_size() - buffer_.size());
    if (room == 0) return Fail(431);
    socket_.async_read_some(buffer_.prepare(room),
                            [self = shared_from_this()](const error_code& ec, size_t n) { self->OnRead(ec, n); });
}

void TConnection::OnRead(const error_code& ec, size_t n) {
    if (closed_) return;
    if (ec) return Close();  // the client went away, or a read failed
    buffer_.commit(n);
    Received += n;
    Moved = THttpClock::now();
    if (First == THttpClock::time_point{}) First = Moved;
    Parse();
}

void TConnection::Parse() {
    for (;;) {
        if (buffer_.size() == 0) return Read();
        if (!headChecked_)
            if (const int refused = ScanHead()) return Fail(refused);
        error_code ec;
        size_t used = 0;
        try {
            // the parser sees no more than a head may hold at once: a chunk's
            // line (or the trailer) longer than that never ends within what
            // it sees, whether it came in one piece or is still coming
            const auto data = buffer_.data();
            used = parser_->put(net::const_buffer(data.data(), std::min(data.size(), limits_.MaxHeaderBytes)), ec);
        } catch (const std::length_error&) {
            // a field longer than the parser keeps (a trailer's: the head's
            // are within its limit)
            return Fail(431);
        }
        buffer_.consume(used);
        headScanned_ -= std::min(used, headScanned_);
        if (!headChecked_ && (parser_->is_header_done() || ec == http::error::body_limit)) {
            headChecked_ = true;
            if (!CheckHead()) return;
        } else if (headChecked_ && !kept_ && !HoldBody()) {
            // no more room on the way: a form goes on as one without room from the start
            if (!IsForm(parser_->get())) return Dispatch(true, true);
            KeepWithoutRoom();
        }
        if (ec == http::error::need_more) {
            // a chunk's line or the trailer after the last chunk may be no
            // longer than a head: the parser waits for its end whole
            if (used == 0 && headChecked_ && buffer_.size() > limits_.MaxHeaderBytes) return Fail(431);
            if (used == 0 || buffer_.size() == 0) return Read();
            continue;
        }
        if (kept_) {
            // a form without room: its body goes piece by piece to the fields kept
            auto& body = parser_->get().body();
            const auto data = body.data();
            for (const auto piece : boost::beast::buffers_range_ref(data))
                kept_->Add(std::string_view(static_cast<const char*>(piece.data()), piece.size()));
            body.consume(body.size());
        }
        if (ec == http::error::body_limit) {
            kept_.reset();
            return Dispatch(true);
        }
        // the request line is read on its own first: no target yet, and it
        // alone was longer than the head may be
        if (ec == http::error::header_limit) return Fail(parser_->get().target().empty() ? 414 : 431);
        if (ec) return Fail(400);
        if (parser_->is_done()) {
            if (TrailerTooLarge()) return Fail(431);
            if (!kept_ && !HoldExpected()) {
                // no room for what its page would make of it: a form without room
                KeepWithoutRoom();
                auto& body = parser_->get().body();
                const auto data = body.data();
                for (const auto piece : boost::beast::buffers_range_ref(data))
                    kept_->Add(std::string_view(static_cast<const char*>(piece.data()), piece.size()));
                body.consume(body.size());
            }
            return kept_ ? Dispatch(true, true) : Dispatch(false);
        }
    }
}

// The head as far as it has come, each byte read once however it comes:
// more header lines than a head may have (431, before the parser sees any),
// or a line folded onto the one before (obs-fold; 400 once the head is
// whole): the parser would join it to the field before, where another
// reader may take it for a field of its own.
int TConnection::ScanHead() {
    const std::string_view text(static_cast<const char*>(buffer_.data().data()), buffer_.size());
    while (!headEnded_) {
        const size_t p = text.find('\n', headScanned_);
        if (p == std::string_view::npos) {
            headScanned_ = text.size();
            return 0;
        }
        headScanned_ = p + 1;
        if (p >= 3 && text.substr(p - 3, 4) == "\r\n\r\n") {
            headEnded_ = true;
            break;
        }
        // the line this newline ends began after the one before, or the request line
        const size_t begin = text.rfind('\n', p - std::min<size_t>(p, 1));
        if (headLines_ > 0 && begin != std::string_view::npos && (text[begin + 1] == ' ' || text[begin + 1] == '\t'))
            headFolded_ = true;
        if (++headLines_ > limits_.MaxHeaderLines + 1) return 431;
    }
    return headFolded_ ? 400 : 0;
}

// Whether the trailer fields after a chunked body, which come after the
// head's fields in the message, were longer than a head may be.
bool TConnection::TrailerTooLarge() const {
    size_t bytes = 0, field = 0;
    for (const auto& f : parser_->get())
        if (field++ >= headFields_) bytes += f.name_string().size() + f.value().size() + 4;
    return bytes > limits_.MaxHeaderBytes;
}

// The body read so far counted among the posted data in all; false when a
// large one has no more room.
bool TConnection::HoldBody() {
    if (!limits_.PostMemory) return true;
    const size_t bytes = parser_->get().body().size();
    if (bytes == 0 && !bodyHold_) return true;
    return limits_.PostMemory->Resize(bodyHold_, bytes, Group);
}

// A form read whole counts what its session's task is expected to make of
// it from now until the task ends (see TPostMemory::Expect); false when
// there is no room for that.
bool TConnection::HoldExpected() {
    const auto& req = parser_->get();
    if (!limits_.PostMemory || req.method() != http::verb::post || !IsForm(req)) return true;
    const size_t bytes = req.body().size();
    return bytes == 0 || limits_.PostMemory->Expect(bodyHold_, bytes, Group);
}

// A form without room for it: what of it is kept as it is read, the fields
// that fit the room of a small form while the whole stays below the reserve
// with it, else the few that tell the page it came from (see
// TPostMemory::KeepRefused).
void TConnection::KeepWithoutRoom() {
    constexpr size_t kTellsItsPage = 4096;
    kept_.emplace(limits_.PostMemory->KeepRefused(bodyHold_, kTellsItsPage, Group));
}

// The head read whole: what the request may be. False when it is answered
// already (or the answer is on its way).
bool TConnection::CheckHead() {
    const auto& req = parser_->get();
    if (Phase == TPhase::Refused) {
        keepAlive_ = false;
        Answer(503, {{"Retry-After", "5"}}, "text/plain", "The server is busy.", true);
        return false;
    }
    Phase = TPhase::Body;
    ArmTimer();
    headFields_ = size_t(std::distance(req.begin(), req.end()));
    headKeepAlive_ = req.keep_alive();
    parser_->eager(true);
    if (req.version() != 10 && req.version() != 11) return Fail(505), false;
    const auto method = req.method();
    if (method != http::verb::get && method != http::verb::head && method != http::verb::post) return Fail(405), false;
    if (req.target().empty() || req.target().front() != '/') return Fail(400), false;
    if (req.count(http::field::host) > 1 || (req.version() == 11 && req.count(http::field::host) == 0))
        return Fail(400), false;
    // one host, not a list of them, nor anything else in its place
    const auto host = req[http::field::host];
    if (!PlainHost(std::string_view(host.data(), host.size()))) return Fail(400), false;
    // transfer codings: chunked alone, once and last; a body in any other
    // coding could not be told from the next request
    std::vector<std::string_view> codings;
    for (auto range = req.equal_range(http::field::transfer_encoding); range.first != range.second; ++range.first) {
        if (!BareTokens(std::string_view(range.first->value().data(), range.first->value().size()))) return Fail(400), false;
        for (const auto coding : http::token_list(range.first->value())) codings.emplace_back(coding.data(), coding.size());
    }
    if (req.count(http::field::transfer_encoding) > 0) {
        const auto chunked = std::count_if(codings.begin(), codings.end(), [](std::string_view c) { return SameText(c, "chunked"); });
        if (codings.empty() || req.version() == 10) return Fail(400), false;
        if (!SameText(codings.back(), "chunked")) return Fail(chunked > 0 ? 400 : 501), false;
        if (chunked > 1) return Fail(400), false;
        if (codings.size() > 1) return Fail(501), false;
    }
    // a head cut short by its declared length being over the limit has one
    const std::optional<std::uint64_t> length =
        !parser_->is_header_done() ? std::optional<std::uint64_t>(limits_.MaxBodyBytes + 1)
        : parser_->content_length() ? std::optional<std::uint64_t>(*parser_->content_length())
                                    : std::nullopt;
    const bool body = parser_->chunked() || length.value_or(0) > 0;
    // the head's bytes (all read of the request that the parser took) and the body's
    if (length && !parser_->chunked()) Expected = Received - buffer_.size() + size_t(*length);
    if (method != http::verb::post && body) return Fail(400), false;
    if (method == http::verb::post && !parser_->chunked() && !length) return Fail(411), false;
    // the body counts among the posted data in all as far as it has come
    // (see HoldBody); a large one that would not fit now has no room
    bodyHold_.reset();
    if (body && limits_.PostMemory && length && *length <= limits_.MaxBodyBytes &&
        !limits_.PostMemory->Fits(size_t(*length), Group)) {
        // a form without room is read all the same, keeping the fields that
        // fit the room a small form always has (what the user typed there)
        if (!IsForm(req)) return Dispatch(true, true), false;
        KeepWithoutRoom();
    }
    const auto expect = req[http::field::expect];
    if (!expect.empty() && body && length.value_or(0) <= limits_.MaxBodyBytes) {
        if (!SameText(std::string_view(expect.data(), expect.size()), "100-continue")) return Fail(417), false;
        static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
        net::async_write(socket_, net::buffer(kContinue, sizeof kContinue - 1),
                         [self = shared_from_this()](const error_code& ec, size_t) {
                             if (self->closed_) return;
                             if (ec) return self->Close();
                             self->Parse();
                         });
        return false;
    }
    return true;
}

void TConnection::Dispatch(bool tooLarge, bool noRoom) {
    auto& req = parser_->get();
    Phase = TPhase::Handling;
    ++handling_;  // the timer is armed for it once its handler is known
    http10_ = req.version() == 10;
    keepAlive_ = !tooLarge && headKeepAlive_;
    head_ = req.method() == http::verb::head;

    THttpRequest request;
    request.RemoteAddr = address_;
    request.BodyTooLarge = tooLarge;
    request.BodyNoRoom = noRoom;
    if (!tooLarge) request.BodyHold = std::move(bodyHold_);
    std::string kept;  // the fields kept of a form without room
    if (kept_) {
        kept = kept_->Fields();
        request.BodyHold = std::move(bodyHold_);
        kept_.reset();
    }
    bodyHold_.reset();
    request.Headers.reserve(headFields_);
    bool cookie = false, type = false;
    size_t taken = 0;
    for (auto field = req.begin(); field != req.end() && taken < headFields_; ++field, ++taken) {
        request.Headers.emplace_back(std::string(field->name_string()), std::string(field->value()));
        if (!cookie && field->name() == http::field::cookie) {
            cookie = true;
            request.Cookie = request.Headers.back().second;
        }
        if (!type && field->name() == http::field::content_type) {
            type = true;
            request.ContentType = request.Headers.back().second;
        }
    }
    const std::string_view target(req.target().data(), req.target().size());
    const size_t question = std::min(target.find('?'), target.size());
    std::string path = DecodeUrl(target.substr(0, question), false);
    const std::string_view query = question < target.size() ? target.substr(question + 1) : std::string_view();
    const std::string body =
        !tooLarge && IsFormMediaType(request.ContentType) ? boost::beast::buffers_to_string(req.body().data()) : std::string();
    // a request of more fields than a form may have, in its query and its
    // form together, is not read: their separators are counted first (a
    // text of a million empty fields would hold this thread for a while)
    if (FieldCount(query) + FieldCount(kept) + FieldCount(body) > limits_.MaxFormFields) {
        request.TooManyFields = true;
    } else {
        ParseFields(kept, request.Params);
        ParseFields(query, request.Params);
        ParseFields(body, request.Params);
    }
    std::string method = head_ ? "GET" : std::string(req.method_string());
    request.Head = head_;
    parser_.reset();
    server_.Submit(shared_from_this(), std::move(method), std::move(path), std::move(request));
}

unsigned TConnection::Await(std::chrono::milliseconds limit, const std::function<void(THttpResponse&)>* late) {
    lateAt_ = late ? THttpClock::now() + limit : THttpClock::time_point::max();
    late_ = late;
    // the wait for the request's own deadline mostly ends sooner: it stays
    ArmTimer(late != nullptr);
    return handling_;
}

void TConnection::Respond(THttpResponse response, unsigned round) {
    if (closed_ || Phase != TPhase::Handling || round != handling_) return;
    ++served_;
    bool close = !keepAlive_;
    // at the most requests a connection serves, those already sent are still answered
    const size_t most = std::max<size_t>(1, limits_.KeepAliveRequests);
    if (served_ >= most && !(served_ < 2 * most && BytesWaiting())) close = true;
    Answer(response.Status, response.Headers, response.ContentType, std::move(response.Body), close);
}

void TConnection::Fail(int status) {
    keepAlive_ = false;
    head_ = false;
    const auto reason = http::obsolete_reason(http::int_to_status(unsigned(status)));
    Answer(status, {}, "text/plain", std::string(reason.data(), reason.size()) + "\n", true);
}

void TConnection::Answer(int status, const std::vector<std::pair<std::string, std::string>>& headers,
                         const std::string& type, std::string body, bool close) {
    const auto reason = http::obsolete_reason(http::int_to_status(unsigned(status)));
    headText_.clear();
    headText_.reserve(256);
    char line[64];
    std::snprintf(line, sizeof line, "HTTP/1.1 %d ", status);
    headText_ += line;
    headText_.append(reason.data(), reason.size());
    headText_ += "\r\n";
    for (const auto& [name, value] : headers) {
        if (SameText(name, "Connection") || SameText(name, "Content-Length") || SameText(name, "Transfer-Encoding") ||
            SameText(name, "Keep-Alive"))
            continue;
        headText_ += name;
        headText_ += ": ";
        for (char c : value) headText_ += c == '\r' || c == '\n' ? ' ' : c;
        headText_ += "\r\n";
    }
    const bool noBody = status == 204 || status == 304 || status < 200;
    if (noBody) body.clear();
    if (!type.empty() && !noBody) {
        headText_ += "Content-Type: ";
        headText_ += type;
        headText_ += "\r\n";
    }
    if (!noBody) {
        std::snprintf(line, sizeof line, "Content-Length: %zu\r\n", body.size());
        headText_ += line;
    }
    if (close) headText_ += "Connection: close\r\n";
    else if (http10_) headText_ += "Connection: keep-alive\r\n";
    headText_ += "\r\n";
    bodyText_ = head_ ? std::string() : std::move(body);
    // answers being written are bounded: to make room for this one, those
    // no client reads go; without room it is told the server is busy
    std::vector<TConnectionEntry*> shed;
    const bool room = server_.Table().TakeAnswer(*this, headText_.size() + bodyText_.size(), shed);
    for (TConnectionEntry* c : shed) static_cast<TConnection*>(c)->Close();
    if (!room) {
        keepAlive_ = false;
        return Answer(503, {{"Retry-After", "5"}}, "text/plain", "The server is busy.", true);
    }
    // the address may open its next connection while this answer goes out
    if (close) server_.Table().ReleaseSlot(*this);
    Phase = TPhase::Writing;
    Sent = 0;
    Since = Moved = THttpClock::now();
    ArmTimer();
    const std::array<net::const_buffer, 2> buffers{net::buffer(headText_), net::buffer(bodyText_)};
    net::async_write(
        socket_, buffers,
        [this, written = size_t(0)](const error_code& ec, size_t n) mutable -> size_t {
            if (n > written) {
                written = Sent = n;
                Moved = THttpClock::now();
            }
            return net::transfer_all()(ec, n);
        },
        [self = shared_from_this(), close](const error_code& ec, size_t) { self->OnWritten(ec, close); });
}

void TConnection::OnWritten(const error_code& ec, bool close) {
    if (closed_) return;
    server_.Table().ReleaseAnswer(*this);
    headText_.clear();
    bodyText_ = std::string();
    if (ec) return Close();
    if (close) return Linger();
    NextRequest();
}

void TConnection::NextRequest() {
    if (buffer_.size() > 0) {  // the next request is here already
        StartRequest();
        ArmTimer();
        return Parse();
    }
    if (buffer_.capacity() > 16 * 1024) buffer_.shrink_to_fit();
    Phase = TPhase::Idle;
    Received = 0;
    First = {};
    Since = THttpClock::now();
    ArmTimer();
    socket_.async_wait(tcp::socket::wait_read, [self = shared_from_this()](const error_code& ec) {
        if (self->closed_) return;
        // readable without a byte: the client closed
        if (ec || !self->BytesWaiting()) return self->Close();
        self->StartRequest();
        self->ArmTimer();
        self->Read();
    });
}

// The last answer is out: the client is told the end (its reading side sees
// it), and what it still sends is read and dropped for a while, so that the
// close does not reset the connection before the answer is read.
void TConnection::Linger() {
    Phase = TPhase::Closing;
    Received = 0;
    Since = Moved = THttpClock::now();
    error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_send, ignored);
    ArmTimer();
    buffer_.consume(buffer_.size());
    Drain();
}

void TConnection::Drain() {
    socket_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](const error_code& ec, size_t) {
        if (self->closed_) return;
        if (ec) return self->Close();
        self->Moved = THttpClock::now();
        self->Drain();
    });
}

THttpClock::time_point TConnection::Due() const {
    const auto quiet = Moved + limits_.ReadTimeout;
    switch (Phase) {
        case TPhase::Head:
        case TPhase::Refused: return std::min({Since + limits_.HeadDeadline, Since + limits_.RequestDeadline, quiet});
        case TPhase::Body:
        case TPhase::Writing: return std::min(Since + limits_.RequestDeadline, quiet);
        case TPhase::Idle: return Since + limits_.KeepAlive;
        case TPhase::Closing:
            return std::min(Since + std::min<std::chrono::milliseconds>(limits_.RequestDeadline, std::chrono::seconds(10)),
                            Moved + std::min<std::chrono::milliseconds>(limits_.ReadTimeout, std::chrono::seconds(2)));
        case TPhase::Handling: return lateAt_;
    }
    return THttpClock::time_point::max();
}

void TConnection::ArmTimer(bool keepEarlier) {
    const auto due = Due();
    // a wait that ends before due may stay: it looks again when it ends
    if (keepEarlier && armedAt_ <= due) return;
    const unsigned round = ++timerRound_;
    if (due == THttpClock::time_point::max()) {
        armedAt_ = due;
        timer_.cancel();
        return;
    }
    armedAt_ = due;
    timer_.expires_at(due);
    timer_.async_wait([self = shared_from_this(), round](const error_code& ec) {
        if (ec || self->closed_ || round != self->timerRound_) return;
        self->armedAt_ = THttpClock::time_point::max();
        if (THttpClock::now() >= self->Due()) self->OnTimeout();
        else self->ArmTimer();
    });
}

void TConnection::OnTimeout() {
    if (Phase == TPhase::Handling) {
        if (!late_) return;
        THttpResponse response;
        (*late_)(response);
        return Respond(std::move(response), handling_);
    }
    // a request begun and not finished in time is told so; anything else closes
    if ((Phase == TPhase::Head || Phase == TPhase::Body) && Received > 0) return Fail(408);
    Close();
}

// -- server -----------------------------------------------------------------------

// Sends the answer of request number round to its connection, from any
// thread. Answers made faster than the network thread takes them up do not
// pile up: past twice the bound of answers in all (those on their way and
// those being written), a large one is told the server is busy at once.
void SendAnswer(const std::shared_ptr<TAnswerPost>& answers, const std::weak_ptr<TConnection>& to,
                THttpResponse response, unsigned round) {
    std::lock_guard lock(answers->Mutex);
    auto connection = to.lock();
    if (!answers->Io || !connection) return;
    const size_t bound = answers->Bound;
    if (bound > 0 && response.Body.size() > TConnectionTable::kSmallAnswer &&
        answers->OnTheWay.load() + answers->Table->AnswerBytes() + response.Body.size() > 2 * bound) {
        response = THttpResponse();
        response.Status = 503;
        response.SetHeader("Retry-After", "5");
        response.SetContent("The server is busy.", "text/plain");
    }
    const size_t bytes = response.Body.size();
    answers->OnTheWay += bytes;
    net::post(*answers->Io, [answers, connection = std::move(connection), response = std::move(response), round,
                             bytes]() mutable {
        answers->OnTheWay -= bytes;
        connection->Respond(std::move(response), round);
    });
}

bool TBeastServer::Bind(const std::string& host, int port) {
    if (running_.load()) return false;
    error_code ec;
    const auto address = net::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
    if (ec) return false;
    if (acceptor_.is_open()) acceptor_.close(ec);
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    acceptor_.open(endpoint.protocol(), ec);
    if (ec) return false;
    ::fcntl(acceptor_.native_handle(), F_SETFD, FD_CLOEXEC);
    acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
    acceptor_.bind(endpoint, ec);
    if (!ec) acceptor_.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        acceptor_.close(ec);
        return false;
    }
    stopping_ = false;
    return true;
}

bool TBeastServer::ListenAfterBind() {
    {
        std::lock_guard lock(state_);
        if (stopping_.load() || !acceptor_.is_open() || listening_) return false;
        listening_ = true;
        ++listenRound_;
    }
    if (!pool_.Start(limits_.ReadyThreads)) {
        std::fprintf(stderr, "web server: no worker thread could be started\n");
        std::lock_guard lock(state_);
        listening_ = false;
        return false;
    }
    io_.restart();
    {
        std::lock_guard lock(answers_->Mutex);
        answers_->Io = &io_;
        answers_->Table = &table_;
        answers_->Bound = limits_.MaxAnswerBytes;
    }
    Accept();
    running_ = true;
    for (;;) {
        try {
            io_.run();
            break;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "web server: %s\n", e.what());
        }
    }
    running_ = false;
    std::lock_guard lock(state_);
    listening_ = false;
    return true;
}

void TBeastServer::Accept() {
    acceptor_.async_accept([this](const error_code& ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted || !acceptor_.is_open() || stopping_.load()) return;
        if (ec) {
            // out of descriptors or memory: try again shortly rather than spin
            acceptPause_.expires_after(std::chrono::milliseconds(50));
            acceptPause_.async_wait([this](const error_code& waited) {
                if (!waited) Accept();
            });
            return;
        }
        Accepted(std::move(socket));
        Accept();
    });
}

void TBeastServer::Accepted(tcp::socket socket) {
    error_code ec;
    ::fcntl(socket.native_handle(), F_SETFD, FD_CLOEXEC);
    socket.set_option(tcp::no_delay(true), ec);
    const auto peer = socket.remote_endpoint(ec);
    if (ec) return;
    auto address = peer.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6());
    auto connection = std::make_shared<TConnection>(*this, std::move(socket), address.to_string());
    connection->Group = AddressGroup(address.to_string());
    std::vector<TConnectionEntry*> shed;
    const auto admission = table_.Admit(*connection, shed);
    for (TConnectionEntry* c : shed) static_cast<TConnection*>(c)->Shed();
    if (admission == TConnectionTable::TAdmission::Rejected) return connection->Reject();
    connection->Begin();
}

void TBeastServer::Submit(std::shared_ptr<TConnection> connection, std::string method, std::string path,
                          THttpRequest request) {
    const TRoute* route = nullptr;
    {
        std::smatch matches;
        for (const TRoute& r : routes_) {
            if (r.Method != method || !std::regex_match(path, matches, r.Pattern)) continue;
            route = &r;
            for (const auto& m : matches) request.Matches.push_back(m.str());
            break;
        }
    }
    request.AnswerRoom = [answers = answers_, client = connection->Group](size_t bytes) {
        return TakeAnswerRoom(answers, client, bytes);
    };
    if (route && route->HandOff.Start) {
        const unsigned round = connection->Await(route->HandOff.Limit, &route->HandOff.Late);
        THttpRespond respond = [answers = answers_, to = std::weak_ptr<TConnection>(connection),
                                round](THttpResponse response) { SendAnswer(answers, to, std::move(response), round); };
        try {
            if (route->HandOff.Start(request, std::move(respond))) return;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "web server: %s\n", e.what());
            THttpResponse failed;
            failed.Status = 500;
            return connection->Respond(std::move(failed), round);
        }
    }
    const unsigned round = connection->Await({}, nullptr);
    auto job = [this, connection, route, round, request = std::move(request)]() mutable {
        THttpResponse response;
        if (route) {
            try {
                route->Handler(request, response);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "web server: %s\n", e.what());
                response = THttpResponse();
                response.Status = 500;
            } catch (...) {
                response = THttpResponse();
                response.Status = 500;
            }
        } else {
            response.Status = 404;
        }
        SendAnswer(answers_, connection, std::move(response), round);
    };
    if (!pool_.Submit(std::move(job))) connection->Close();
}

void TBeastServer::CloseAll() {
    error_code ignored;
    acceptor_.close(ignored);
    acceptPause_.cancel();
    for (TConnectionEntry* c : table_.Entries()) static_cast<TConnection*>(c)->Close();
}

void TBeastServer::Stop() {
    stopping_ = true;
    auto closed = std::make_shared<std::promise<void>>();
    auto done = closed->get_future();
    bool posted = false;
    {
        std::lock_guard lock(state_);
        if (listening_) {
            net::post(io_, [this, closed, round = listenRound_] {
                {
                    std::lock_guard held(state_);
                    if (round != listenRound_) return;
                }
                CloseAll();
                closed->set_value();
            });
            posted = true;
        } else {
            CloseAll();
        }
    }
    // the network thread closes everything; should it have ended first, it is done here
    while (posted && done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        std::lock_guard lock(state_);
        if (!listening_) {
            CloseAll();
            break;
        }
    }
    // the handlers under way finish; their answers find their connections closed
    pool_.Stop();
    {
        std::lock_guard lock(answers_->Mutex);
        answers_->Io = nullptr;
        answers_->Table = nullptr;
    }
    io_.stop();
}

}  // namespace

extern "C" Q_DECL_EXPORT IHttpServer* QuellCreateHttpServer() { return new TBeastServer(); }
