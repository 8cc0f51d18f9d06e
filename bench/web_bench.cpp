// The web runtime under load on loopback: requests per second and latency
// of rendering a page with 20 objects beside a bare handler on the same HTTP
// server module that returns a fixed page of the same size. The clients run
// in a process of their own (this program started again with --client), so
// they never share the server's process; the two sides are measured in
// paired rounds whose order alternates (loopback throughput swings from
// second to second, so the verdict takes the median of the rounds' ratios).
// Also the latency of an event post (a click whose list sets a label), the
// memory each live session takes with 500 sessions open, and, when wrk is
// installed, a short bounded wrk run against the page of one session.

#include "platform/module_loader.h"
#include "bench/web_session.h"
#include "model/general_form.h"
#include "model/globals.h"
#include "model/kind_block.h"
#include "model/kinds/text_button.h"
#include "model/object_records.h"
#include "model/project_body.h"
#include "model/project_file.h"
#include "player/page_form_base.h"
#include "web/http_server.h"
#include "web/server_controller.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <httplib.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

constexpr double kTargetRatio = 0.8;        // page renders per second / bare handler
constexpr double kTargetSessionBytes = 1 << 20;  // memory per live session

// A web project whose page holds 20 objects: labels, edits and buttons; the
// first button's click sets the first label's text. Written to file.
bool BuildProject(const QString& file) {
    NewWebProject();
    TPageFormBase page;
    page.InitForm(QStringLiteral("Form1"));
    const TObjectType kinds[] = {otSimpleText, otEdit, otStandardButton, otCheckBox};
    for (int i = 0; i < 20; ++i) {
        auto o = NewZxObject();
        o->ObjectType = kinds[i % 4];
        o->ObjectName = QStringLiteral("Object%1").arg(i + 1);
        o->Properties = CreateKindBlock(o->ObjectType);
        o->Left = 8 + (i % 4) * 130;
        o->Top = 8 + (i / 4) * 34;
        o->Width = 120;
        o->Height = 30;
        if (o->ObjectType == otSimpleText)
            static_cast<TZxSimpleTextBlock&>(*o->Properties).Caption = QStringLiteral("Label text %1").arg(i);
        if (i == 2) {
            TZxAction set;
            set.Command = ctSetObjectText;
            set.Param1 = QStringLiteral("Clicked");
            set.Param2 = QStringLiteral("Object1");
            o->OnClickActions.Edit().Actions = {set};
        }
        page.PanelObject->Objects.push_back(std::move(o));
    }
    return WriteWebProject(page, QStringLiteral("Form1"), file);
}

struct TRun {
    double perSecond = 0;
    double medianMs = 0;
    double p99Ms = 0;
    bool ok = true;
};

// User and system time of this process so far.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Percentile(std::vector<double>& v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

// Clients on threads, each with a session of its own (cookie given), doing
// GET / for the time given; every answer must be 200 with a body. Runs in
// the client process.
TRun Load(int port, const std::vector<std::string>& cookies, std::chrono::milliseconds duration) {
    std::vector<std::vector<double>> times(cookies.size());
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    const auto end = Clock::now() + duration;
    for (size_t t = 0; t < cookies.size(); ++t) {
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            httplib::Headers headers;
            if (!cookies[t].empty() && cookies[t] != "-") headers.emplace("Cookie", SessionCookieName(port) + "=" + cookies[t]);
            while (Clock::now() < end) {
                const auto start = Clock::now();
                auto res = client.Get("/", headers);
                if (!res || res->status != 200 || res->body.empty()) {
                    failed = true;
                    return;
                }
                times[t].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
        });
    }
    for (auto& th : threads) th.join();
    std::vector<double> all;
    for (auto& v : times) all.insert(all.end(), v.begin(), v.end());
    TRun run;
    run.ok = !failed;
    run.perSecond = double(all.size()) / std::chrono::duration<double>(duration).count();
    run.medianMs = Percentile(all, 0.5);
    run.p99Ms = Percentile(all, 0.99);
    return run;
}

// The client process: --client=PORT --ms=N [--cookie=C]...; one line
// "requests/s median p99 ok" on stdout.
int ClientMain(int argc, char** argv) {
    int port = 0, ms = 1000;
    std::vector<std::string> cookies;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--client=", 9) == 0) port = std::atoi(argv[i] + 9);
        if (std::strncmp(argv[i], "--ms=", 5) == 0) ms = std::atoi(argv[i] + 5);
        if (std::strncmp(argv[i], "--cookie=", 9) == 0) cookies.emplace_back(argv[i] + 9);
    }
    const TRun r = Load(port, cookies, std::chrono::milliseconds(ms));
    std::printf("%f %f %f %d\n", r.perSecond, r.medianMs, r.p99Ms, r.ok ? 1 : 0);
    return 0;
}

// One load run by a client process of its own.
TRun LoadFromOutside(int port, const std::vector<std::string>& cookies, std::chrono::milliseconds duration) {
    QStringList args{QStringLiteral("--client=%1").arg(port), QStringLiteral("--ms=%1").arg(duration.count())};
    for (const std::string& c : cookies) args << QStringLiteral("--cookie=%1").arg(c.empty() ? QStringLiteral("-") : QString::fromStdString(c));
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), args);
    TRun run;
    run.ok = false;
    if (!p.waitForFinished(int(duration.count()) + 30000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    int ok = 0;
    if (std::sscanf(p.readAllStandardOutput().constData(), "%lf %lf %lf %d", &run.perSecond, &run.medianMs, &run.p99Ms, &ok) == 4)
        run.ok = ok == 1;
    return run;
}

void Print(const char* what, const TRun& r) {
    std::printf("%-34s %9.0f requests/s   median %.3f ms   p99 %.3f ms%s\n", what, r.perSecond, r.medianMs, r.p99Ms,
                r.ok ? "" : "   (FAILED REQUESTS)");
}
}  // namespace

// Options: --seconds=N (each load run, default 3), --clients=N (default 4),
// --rounds=N (paired rounds of one second each for the ratio, default 9).
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--client=", 9) == 0) return ClientMain(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    AddModuleFolder(QStringLiteral(QUELL_MODULE_DIR));  // the server's module, as the build wrote it
    int seconds = 3, clients = 4, rounds = 9;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) rounds = std::max(1, std::atoi(argv[i] + 9));
        if (std::strncmp(argv[i], "--seconds=", 10) == 0) seconds = std::max(1, std::atoi(argv[i] + 10));
        if (std::strncmp(argv[i], "--clients=", 10) == 0) clients = std::max(1, std::atoi(argv[i] + 10));
    }
    const auto duration = std::chrono::milliseconds(seconds * 1000);

    QTemporaryDir dir;
    if (!BuildProject(dir.filePath(QStringLiteral("bench.zqm")))) {
        std::printf("the web project could not be written\n");
        return 1;
    }
    TWebServerSettings settings;
    settings.Host = "127.0.0.1";
    settings.Port = 0;
    // every client here runs on 127.0.0.1, and one address alone fills about
    // half the session table: room for the 500 sessions measured below
    settings.MaxSessions = 2000;
    settings.MaxSessionsPerAddress = settings.MaxSessions;
    settings.MaxConnectionsPerAddress = settings.MaxConnections;
    TIWServerController server(settings);
    if (!server.Start()) {
        std::printf("the server did not start\n");
        return 1;
    }
    const int port = server.Port();

    // one session per client thread, and the page they all render
    std::vector<std::string> cookies;
    std::string page;
    for (int i = 0; i < clients; ++i) {
        httplib::Client c("127.0.0.1", port);
        auto res = c.Get("/");
        if (!res || res->status != 200) {
            std::printf("the first page did not come\n");
            return 1;
        }
        cookies.push_back(CookieOf(res));
        page = res->body;
    }

    // the bare handler returns a fixed page of the same size, on the same server module
    QString error;
    std::unique_ptr<IHttpServer> bare = CreateHttpServer(&error);
    if (!bare) {
        std::printf("the server module did not load: %s\n", qPrintable(error));
        return 1;
    }
    bare->Get("/", [&page](const THttpRequest&, THttpResponse& res) { res.SetContent(page, "text/html"); });
    THttpLimits bareLimits;
    bareLimits.MaxConnectionsPerAddress = bareLimits.MaxConnections;
    bare->Configure(bareLimits);
    const int barePort = bare->BindToAnyPort("127.0.0.1");
    std::thread bareThread([&] { bare->ListenAfterBind(); });
    while (!bare->IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::vector<std::string> noCookies(static_cast<size_t>(clients), std::string());

    std::printf("page of 20 objects: %zu bytes; %d clients in a process of their own, %d s each run\n", page.size(),
                clients, seconds);
    LoadFromOutside(port, cookies, std::chrono::milliseconds(300));  // warm-up
    LoadFromOutside(barePort, noCookies, std::chrono::milliseconds(300));
    const TRun web = LoadFromOutside(port, cookies, duration);
    const TRun plain = LoadFromOutside(barePort, noCookies, duration);
    Print("web page render", web);
    Print("bare handler, same page", plain);
    // the ratio: rounds of one second each side, the side going first
    // alternating; beside it the server's processor time a request (this
    // process's: the clients run in their own), which a loaded machine
    // sways far less than the rate
    std::vector<double> ratios, webCpu, bareCpu;
    bool roundsOk = web.ok && plain.ok;
    const auto measured = [&](int to, const std::vector<std::string>& with, std::vector<double>& cpu) {
        const double before = ProcessCpuSeconds();
        const TRun run = LoadFromOutside(to, with, std::chrono::milliseconds(1000));
        if (run.perSecond > 0) cpu.push_back((ProcessCpuSeconds() - before) * 1e6 / run.perSecond);
        return run;
    };
    for (int r = 0; r < rounds; ++r) {
        TRun w, b;
        if (r % 2 == 0) {
            w = measured(port, cookies, webCpu);
            b = measured(barePort, noCookies, bareCpu);
        } else {
            b = measured(barePort, noCookies, bareCpu);
            w = measured(port, cookies, webCpu);
        }
        roundsOk = roundsOk && w.ok && b.ok;
        if (b.perSecond > 0) ratios.push_back(w.perSecond / b.perSecond);
    }
    std::sort(ratios.begin(), ratios.end());
    const double ratio = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    if (!ratios.empty())
        std::printf("%d paired rounds: ratio %.2f to %.2f, median %.2f\n", rounds, ratios.front(), ratios.back(), ratio);
    if (!webCpu.empty() && !bareCpu.empty())
        std::printf("server processor time a request (median of the rounds): page %.1f us, bare handler %.1f us\n",
                    Percentile(webCpu, 0.5), Percentile(bareCpu, 0.5));

    // event posts: a click whose list runs, answered with a redirect
    std::vector<double> posts;
    {
        httplib::Client c("127.0.0.1", port);
        c.set_keep_alive(true);
        c.set_tcp_nodelay(true);
        httplib::Headers headers{{"Cookie", SessionCookieName(port) + "=" + cookies[0]}};
        const auto end = Clock::now() + duration;
        while (Clock::now() < end) {
            auto got = c.Get("/", headers);
            if (!got) break;
            httplib::Params fields{{"_rc", CounterOf(got->body)}, {"_shown", "1"}, {"_click", "2"}};
            const auto start = Clock::now();
            auto res = c.Post("/", headers, fields);
            if (!res || res->status != 303) break;
            posts.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    std::printf("%-34s %9zu posts        median %.3f ms   p99 %.3f ms\n", "event post (click, redirect)", posts.size(),
                Percentile(posts, 0.5), Percentile(posts, 0.99));

    // memory of 500 live sessions
    const size_t before = server.SessionCount();
    const long heapBefore = HeapBytes();
    {
        httplib::Client c("127.0.0.1", port);
        for (int i = 0; i < 500; ++i)
            if (auto res = c.Get("/"); !res || res->status != 200) break;
    }
    const size_t opened = server.SessionCount() - before;
    const double perSession = opened ? double(HeapBytes() - heapBefore) / double(opened) : 0;
    std::printf("%zu sessions open: %.1f KB of heap each\n", opened, perSession / 1024);

    if (const QString wrk = QStandardPaths::findExecutable(QStringLiteral("wrk")); !wrk.isEmpty()) {
        QProcess p;
        p.start(wrk, {QStringLiteral("-t2"), QStringLiteral("-c8"), QStringLiteral("-d%1s").arg(seconds),
                      QStringLiteral("-H"), QStringLiteral("Cookie: %1=%2").arg(QString::fromStdString(SessionCookieName(port)), QString::fromStdString(cookies[0])),
                      QStringLiteral("http://127.0.0.1:%1/").arg(port)});
        if (p.waitForFinished((seconds + 20) * 1000))
            std::printf("wrk, one session, 8 connections:\n%s", p.readAllStandardOutput().constData());
        else
            p.kill();
    }

    bare->Stop();
    bareThread.join();
    server.Stop();

    std::printf("%-44s %6.2fx (target: at least %.1fx): %s\n", "web page renders / bare handler", ratio, kTargetRatio,
                roundsOk && ratio >= kTargetRatio ? "met" : "NOT MET");
    std::printf("%-44s %6.0f KB (target: at most %.0f KB): %s\n", "memory per live session", perSession / 1024,
                kTargetSessionBytes / 1024, opened == 500 && perSession <= kTargetSessionBytes ? "met" : "NOT MET");
    return 0;
}
