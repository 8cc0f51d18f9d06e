// An honest user's clicks beside clients that post forms of many fields, on
// loopback, the server with its default limits. Each such client posts, over
// and over on a connection of its own and without a session, a 1 MB form:
// of about 340,000 empty fields, or of 9,999 fields of 100 bytes (as many as
// the server takes). The user loads the page and clicks (the post and the
// page after it) 60 times, 20 ms apart. Prints the median and the slowest
// click beside 0, 4, 8 and 12 such clients, then beside 8 and 16 clients
// that send, over and over, a GET whose head is 12,000 short header lines
// (within the 64 KB a head may be); figures only, no verdict.
// Options: --clicks=N, --only=heads.

#include "bench/web_session.h"
#include "model/kind_block.h"
#include "model/object_records.h"
#include "platform/module_loader.h"
#include "tests/web/raw_http.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Edit1 (field c0), Button1 (index 1) whose click sets the edit's text.
bool BuildProject(const QString& file) {
    NewWebProject();
    TPageFormBase page;
    page.InitForm(QStringLiteral("Form1"));
    const TObjectType kinds[] = {otEdit, otStandardButton};
    for (int i = 0; i < 2; ++i) {
        auto o = NewZxObject();
        o->ObjectType = kinds[i];
        o->ObjectName = QStringLiteral("Object%1").arg(i + 1);
        o->Properties = CreateKindBlock(o->ObjectType);
        o->Left = 8;
        o->Top = 8 + i * 40;
        o->Width = 200;
        o->Height = 30;
        if (i == 1) {
            TZxAction set;
            set.Command = ctSetObjectText;
            set.Param1 = QStringLiteral("clicked");
            set.Param2 = QStringLiteral("Object1");
            o->OnClickActions.Edit().Actions = {set};
        }
        page.PanelObject->Objects.push_back(std::move(o));
    }
    return WriteWebProject(page, QStringLiteral("Form1"), file);
}

struct TFigures {
    double median = 0, worst = 0;  // ms
    int failed = 0;
    long posts = 0;  // the crowd's forms answered meanwhile
};

// head: the whole request each client sends as it stands, instead of a form
TFigures Clicks(int port, int posters, int clicks, const std::string& form, const std::string& head = {}) {
    std::atomic<bool> stop{false};
    std::atomic<long> posted{0};
    std::vector<std::thread> crowd;
    for (int p = 0; p < posters; ++p)
        crowd.emplace_back([&, p] {
            const std::string source = "127.0.9." + std::to_string(1 + p);
            while (!stop) {
                if (head.empty()) {
                    RawRequest(port, source.c_str(), "POST", "/", {}, form, 30s);
                } else {
                    TRawConnection c(port, source.c_str());
                    if (c.Send(head)) c.Read(30s);
                }
                ++posted;
            }
        });
    std::this_thread::sleep_for(500ms);  // the crowd is under way
    TFigures f;
    std::vector<double> times;
    const auto page = RawRequest(port, "127.0.8.1", "GET", "/");
    std::string cookie = page ? page->Cookie() : std::string();
    std::string counter = page ? RenderCounterOf(page->Body) : std::string();
    for (int i = 0; i < clicks; ++i) {
        const auto start = Clock::now();
        const auto click = RawRequest(port, "127.0.8.1", "POST", "/", cookie,
                                      "_rc=" + counter + "&_shown=1&c0=typed&_click=1", 30s);
        const auto after = RawRequest(port, "127.0.8.1", "GET", "/", cookie, {}, 30s);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!click || click->Status != 303 || !after || after->Body.find("value=\"clicked\"") == std::string::npos)
            ++f.failed;
        if (after) counter = RenderCounterOf(after->Body);
        std::this_thread::sleep_for(20ms);
    }
    f.posts = posted.load();
    stop = true;
    for (auto& t : crowd) t.join();
    std::sort(times.begin(), times.end());
    f.median = times[times.size() / 2];
    f.worst = times.back();
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    AddModuleFolder(QStringLiteral(QUELL_MODULE_DIR));
    int clicks = 60;
    bool headsOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--clicks=", 9) == 0) clicks = std::max(1, std::atoi(argv[i] + 9));
        if (std::strcmp(argv[i], "--only=heads") == 0) headsOnly = true;
    }
    QTemporaryDir dir;
    if (!BuildProject(dir.filePath(QStringLiteral("fields.zqm")))) {
        std::printf("the web project could not be written\n");
        return 1;
    }
    TWebServerSettings settings;
    settings.Host = "127.0.0.1";
    settings.Port = 0;
    TIWServerController server(settings);
    if (!server.Start()) {
        std::printf("the server did not start\n");
        return 1;
    }
    std::string empty, full;
    while (empty.size() + 3 <= 1'000'000) empty += "a=&";
    for (int i = 0; i < 9999; ++i) full += (i ? "&a=" : "a=") + std::string(98, 'x');
    std::printf("%-56s %10s %11s %7s %8s\n", "beside", "median ms", "slowest ms", "failed", "posts");
    for (const auto& [name, form] : {std::pair{"of 340,000 empty fields", &empty}, std::pair{"of 9,999 fields", &full}})
        for (int posters : {0, 4, 8, 12}) {
            if (headsOnly) break;
            if (posters == 0 && form == &full) continue;
            const TFigures f = Clicks(server.Port(), posters, clicks, *form);
            std::printf("%2d clients posting 1 MB forms %-25s %10.1f %11.1f %7d %8ld\n", posters, name, f.median, f.worst,
                        f.failed, f.posts);
            std::fflush(stdout);
        }
    std::string head = "GET / HTTP/1.1\r\nHost: a\r\n";
    for (int i = 0; i < 12000; ++i) head += "a:b\r\n";
    head += "\r\n";
    for (int clients : {0, 8, 16}) {
        const TFigures f = Clicks(server.Port(), clients, clicks, {}, head);
        std::printf("%2d clients sending heads of 12,000 lines (%3zu KB)       %10.1f %11.1f %7d %8ld\n", clients,
                    head.size() / 1024, f.median, f.worst, f.failed, f.posts);
        std::fflush(stdout);
    }
    return 0;
}
