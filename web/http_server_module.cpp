// The HTTP server module: IHttpServer on the HTTP library.

#include "web/http_server.h"

#include <httplib.h>

#include <QtCore/QtGlobal>

namespace {
class THttplibServer final : public IHttpServer {
public:
    void Get(const std::string& pattern, THttpHandler handler) override { server_.Get(pattern, wrap(std::move(handler))); }
    void Post(const std::string& pattern, THttpHandler handler) override {
        server_.Post(pattern, wrap(std::move(handler)));
    }
    void Configure(int workerThreads, size_t maxBodyBytes, int timeoutSeconds) override {
        const size_t workers = size_t(std::max(1, workerThreads));
        server_.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
        server_.set_payload_max_length(maxBodyBytes);
        server_.set_tcp_nodelay(true);
        server_.set_read_timeout(timeoutSeconds, 0);
        server_.set_write_timeout(timeoutSeconds, 0);
    }
    int BindToAnyPort(const std::string& host) override { return server_.bind_to_any_port(host); }
    bool BindToPort(const std::string& host, int port) override { return server_.bind_to_port(host, port); }
    bool ListenAfterBind() override { return server_.listen_after_bind(); }
    bool IsRunning() const override { return server_.is_running(); }
    void Stop() override { server_.stop(); }

private:
    static httplib::Server::Handler wrap(THttpHandler handler) {
        return [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
            THttpRequest request;
            request.Matches.reserve(req.matches.size());
            for (size_t i = 0; i < req.matches.size(); ++i) request.Matches.push_back(req.matches[i].str());
            request.Params.assign(req.params.begin(), req.params.end());
            request.Cookie = req.get_header_value("Cookie");
            request.ContentType = req.get_header_value("Content-Type");
            THttpResponse response;
            handler(request, response);
            res.status = response.Status;
            for (auto& [name, value] : response.Headers) res.set_header(name, value);
            if (!response.ContentType.empty()) res.set_content(response.Body, response.ContentType);
        };
    }

    httplib::Server server_;
};
} // namespace

extern "C" Q_DECL_EXPORT IHttpServer* QuellCreateHttpServer() { return new THttplibServer(); }
