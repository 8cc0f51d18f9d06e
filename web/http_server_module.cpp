// The HTTP server module: IHttpServer on the HTTP library. The library
// parses requests and writes answers; how connections are let in, which
// thread serves them and how long a request may take are ours
// (http_connections.h).

#include "web/http_connections.h"
#include "web/http_server.h"

#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtCore/QtGlobal>

namespace {

// The connection the calling thread serves.
thread_local THttpConnection* tConnection = nullptr;

class TServer final : public httplib::Server {
public:
    explicit TServer(const THttpLimits& limits)
        : limits_(limits), table_(limits), pool_(limits, [this](std::unique_ptr<THttpConnection> c) { ServeConnection(*c); }) {
        // the listening thread only lets connections in and hands them on
        new_task_queue = [] { return new TInlineQueue(); };
    }

    void StopConnections() {
        table_.ShutdownAll();
        pool_.Stop();
    }
    size_t ConnectionCount() const { return table_.Count(); }

private:
    class TInlineQueue final : public httplib::TaskQueue {
    public:
        void enqueue(std::function<void()> fn) override { fn(); }
        void shutdown() override {}
    };

    // On the listening thread, for every accepted socket.
    bool process_and_close_socket(int sock) override {
        auto connection = std::make_unique<THttpConnection>();
        connection->Socket = sock;
        connection->Address = PeerAddress(sock, connection->Port);
        if (!table_.Admit(*connection)) {
            static const char kBusy[] =
                "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nRetry-After: 5\r\nConnection: close\r\n\r\n";
            ::send(sock, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            ::close(sock);
            return true;
        }
        pool_.Serve(std::move(connection));
        return true;
    }

    void ServeConnection(THttpConnection& connection) {
        TDeadlineStream stream(connection, limits_);
        tConnection = &connection;
        const size_t most = std::max<size_t>(1, limits_.KeepAliveRequests);
        for (size_t served = 0; served < most; ++served) {
            if (served > 0) {
                connection.IdleSince = THttpClock::now().time_since_epoch().count();
                connection.Phase = THttpConnection::TPhase::Idle;
                if (!stream.WaitNextRequest()) break;
            }
            connection.Phase = THttpConnection::TPhase::Head;
            stream.StartRequest();
            bool closed = false;
            const bool last = served + 1 == most;
            if (!process_request(stream, last, closed, nullptr)) break;
            if (closed || connection.CloseAfter || stream.Failed()) break;
        }
        tConnection = nullptr;
        table_.Remove(connection);
        ::shutdown(connection.Socket, SHUT_RDWR);
        ::close(connection.Socket);
    }

    const THttpLimits& limits_;
    TConnectionTable table_;
    TConnectionPool pool_;
};

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

class THttplibServer final : public IHttpServer {
public:
    THttplibServer() : server_(limits_) {
        // a request with a body where none is taken is refused before the
        // body is read; the headers' budget ends where the body begins
        server_.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
            THttpConnection* c = tConnection;
            if (c) c->Phase = THttpConnection::TPhase::Body;
            const std::string length = req.get_header_value("Content-Length");
            const bool body = req.has_header("Transfer-Encoding") || (!length.empty() && length != "0");
            if (req.method != "POST" && body) {
                res.status = 400;
                if (c) c->CloseAfter = true;
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
    }
    ~THttplibServer() override { Stop(); }

    void Get(const std::string& pattern, THttpHandler handler) override {
        server_.Get(pattern, [this, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
            THttpRequest request = Convert(req);
            Dispatch(handler, request, res);
        });
    }
    void Post(const std::string& pattern, THttpHandler handler) override {
        server_.Post(pattern, [this, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res,
                                                                    const httplib::ContentReader& reader) {
            THttpRequest request = Convert(req);
            // the body is read here, so that a form of any size up to the
            // limit is taken and a larger one is told apart from a broken one
            std::string body;
            bool tooLarge = false;
            const bool read = reader([&](const char* data, size_t length) {
                if (body.size() + length > limits_.MaxBodyBytes) return tooLarge = true, false;
                body.append(data, length);
                return true;
            });
            // a declared length over the limit: the library read past the body
            if (!read && res.status == 413) tooLarge = true;
            if (!read && !tooLarge) {
                res.status = 400;
                if (tConnection) tConnection->CloseAfter = true;
                return;
            }
            if (tooLarge) {
                request.BodyTooLarge = true;
                if (tConnection) tConnection->CloseAfter = true;
            } else if (StartsWith(request.ContentType, "application/x-www-form-urlencoded")) {
                httplib::Params fields;
                httplib::detail::parse_query_text(body, fields);
                request.Params.insert(request.Params.end(), fields.begin(), fields.end());
            }
            Dispatch(handler, request, res);
        });
    }
    void Configure(const THttpLimits& limits) override {
        limits_ = limits;
        server_.set_payload_max_length(limits.MaxBodyBytes);
        server_.set_tcp_nodelay(true);
        server_.set_keep_alive_max_count(limits.KeepAliveRequests);
        server_.set_keep_alive_timeout(std::max<time_t>(1, limits.KeepAlive.count() / 1000));
    }
    int BindToAnyPort(const std::string& host) override { return server_.bind_to_any_port(host); }
    bool BindToPort(const std::string& host, int port) override { return server_.bind_to_port(host, port); }
    bool ListenAfterBind() override { return server_.listen_after_bind(); }
    bool IsRunning() const override { return server_.is_running(); }
    void Stop() override {
        server_.stop();
        server_.StopConnections();
    }
    size_t ConnectionCount() const override { return server_.ConnectionCount(); }

private:
    static THttpRequest Convert(const httplib::Request& req) {
        THttpRequest request;
        request.Matches.reserve(req.matches.size());
        for (size_t i = 0; i < req.matches.size(); ++i) request.Matches.push_back(req.matches[i].str());
        request.Params.assign(req.params.begin(), req.params.end());
        request.Cookie = req.get_header_value("Cookie");
        request.ContentType = req.get_header_value("Content-Type");
        request.RemoteAddr = req.remote_addr;
        return request;
    }

    // Runs the handler outside the request's deadline, then gives the
    // answer's writing a deadline of its own.
    void Dispatch(const THttpHandler& handler, const THttpRequest& request, httplib::Response& res) {
        THttpConnection* c = tConnection;
        if (c) {
            c->Phase = THttpConnection::TPhase::Handling;
            c->Deadline = THttpClock::time_point::max();
        }
        THttpResponse response;
        handler(request, response);
        if (c) c->Deadline = THttpClock::now() + limits_.RequestDeadline;
        res.status = response.Status;
        for (auto& [name, value] : response.Headers) res.set_header(name, value);
        if (c && c->CloseAfter) res.set_header("Connection", "close");
        if (!response.ContentType.empty()) res.set_content(response.Body, response.ContentType);
    }

    THttpLimits limits_;
    TServer server_;
};

}  // namespace

extern "C" Q_DECL_EXPORT IHttpServer* QuellCreateHttpServer() { return new THttplibServer(); }
