// A crowd against the users of a web application on loopback, clients at
// many 127.0.x.y addresses in this process, the server with its default
// limits. Prints figures, no verdict:
//   flood:  10 users type and click; then 1,200 sessions that load and click
//           from 60 addresses, and a churn of new sessions from 60 addresses
//           for 5 s: how many users keep their session and what they typed;
//   shed:   1,000 connections from 200 addresses sending a byte every 2 s and
//           1,000 empty connections a second: how many clients that send
//           their request 20 ms (then 100 ms) after connecting are answered;
//   trickle: 1,000 connections from 200 addresses sending their heads at 120
//           to 200 bytes a second (faster than a small head within the head's
//           deadline): how many clients that send their request 100 ms after
//           connecting are answered;
//   memory: 1,000 sessions from 10 addresses each posting a 1 MB form: the
//           resident memory before, at its peak and after;
//   kept:   480 sessions from 10 addresses each posting 1 MB into the edit
//           and then a small form: the resident memory before, at its peak
//           and after, and how many sessions keep their text;
//   moved:  360 sessions from 10 addresses, then 100 from one, each posting
//           1 MB twice through a button whose list moves the edit's text
//           into a label, onto a project variable or into a list and empties
//           the edit: resident memory beside the bound, and posts taken;
//   share:  32 sessions from one address posting 1 MB until refused, then
//           small forms; then another address posts forms of 100 KB and
//           200 KB: which are taken;
//   share-one, share-many, share-append: one address (32 sessions posting
//           1 MB into the memo), nine addresses (sessions posting 1 MB into
//           the memo until refused) or two addresses, each then posting 60 KB
//           through a button that appends it to a project variable until 20
//           are refused in a row, one address after another, fill what they
//           may; then 12
//           newcomers at addresses of their own post forms of 10, 50, 100
//           and 200 KB into the memo and keep them: resident memory and the
//           room held beside the bound, and newcomers' forms taken;
//   idle-500, idle-900: a user posts 1 MB into the memo once (holding
//           about 2 MB) and sits idle; then 200 addresses (idle-900: 120),
//           each posting a form of 500 KB (900 KB) into the memo once, 25
//           at a time, 4 at once: whether the user's session is kept (or
//           after how many addresses it ended), the crowd's forms taken,
//           then whether the user's next click, a fresh address's click and
//           its forms of 100 and 200 KB are taken;
//   reserve: 20 addresses each posting 1 MB into the memo from 40 sessions
//           of their own, then 200 addresses each posting 200 KB once, 4 at
//           once; then fresh addresses' click and forms of 10, 100 and 200
//           KB: which are taken, and the room held;
//   reopen: 1,000 tricklers from 200 addresses whose heads come at 150 to
//           400 bytes a second and who connect anew every 1 to 1.5 s: how
//           many of 20 newcomers are answered;
//   bodies: 1,000 posts from 200 addresses whose bodies come at 200 bytes a
//           second, anew when cut off: how many of 20 newcomers are answered;
//   fastbody: 1,000 posts, one from each of 1,000 addresses, whose bodies of
//           1 MB come at 1.2 to 2 KB a second (too slow to end in time),
//           anew when cut off; fastbody-one: from one address;
//   rotate: 1,000 tricklers whose heads come at 300 bytes a second, each
//           connecting anew every 1 to 1.5 s from an address not used
//           before out of a pool of 10,000 (rotate-60k: 60,000), so none is
//           remembered; rotatebody: posts whose bodies come at 1.5 KB a
//           second, connecting anew so; for each crowd how many of 20
//           newcomers are answered, and the resident memory;
//   slowread: 60 sessions each keeping 1 MB of '<' in the edit (a page of
//           4 MB of "&lt;"), then 900 connections from 30 addresses asking
//           for those pages and reading nothing (slowread-one: from one
//           address): the resident memory over 12 s, and how many pages an
//           honest reader at another address got meanwhile (its own page
//           and those large ones, read whole);
//   steadyread: 40 sessions each keeping 1 MB of '<' in the edit, then 600
//           connections from 30 addresses asking for those pages and reading
//           2 KB a second each (steadyread-byte: a byte a second): how long an
//           honest user's page of 100 KB and fresh users' small pages take
//           meanwhile, and the resident memory;
//   pages-copy, pages-append, pages-variable, pages-list, pages-keep,
//   pages-three, pages-filter, pages-field: rounds of sessions, 12 posting at
//           once, each posting 1 MB twice through a button whose list copies
//           the edit's text into a label, appends it to the label's caption,
//           onto a project variable or to a list's items, leaves it in the
//           edit, does all three appends, puts it into a table's filter or
//           into a field of its record being edited (not posted): 150
//           sessions from one address, 300 from 10, then two rounds of 300
//           from 100 addresses new each round; after each round the resident
//           memory and the room held beside the bound, and how many of 5
//           fresh addresses' clicks of 20 bytes and forms of 200 KB are taken.
// Options: --only=flood|shed|trickle|memory|kept|moved|moved-label|moved-variable|moved-list|share|share-one|
// share-many|share-append|idle-500|idle-900|reserve|reopen|bodies|fastbody|fastbody-one|rotate|rotate-60k|rotatebody|
// slowread|slowread-one|steadyread|steadyread-byte|pages|pages-copy|... (a part, or the parts it begins); --net=N:
// the clients' addresses are 127.N.x.y (0 when not given).

#include "bench/bench_actions.h"
#include "bench/web_session.h"
#include "model/db_connection.h"
#include "model/kind_block.h"
#include "model/kinds/database.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "model/object_records.h"
#include "model/variable.h"
#include "platform/module_loader.h"
#include "tests/web/raw_http.h"
#include "web/server_controller.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include <fcntl.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Edit1 (field c0, Object1), Button1 (index 1), Memo1 (field c2), Label1
// (Object4), List1 (Object5), and buttons whose click moves the edit's text
// out of it and empties it: into the label (index 5), onto the end of the
// project variable All (index 6), into the list's items (index 7), onto the
// end of the label's caption (index 8), onto the caption, the variable and
// the list at once (index 9); the table T (index 10) on an SQLite file of
// one record, and buttons putting the edit's text into its filter (index
// 11) and into its record's name, edited and not posted (index 12).
bool BuildProject(const QString& file, const QString& database) {
    NewWebProject();
    Project.Variables.push_back(NewVariable(QStringLiteral("Text"), vtString));
    Project.Variables.push_back(NewVariable(QStringLiteral("All"), vtString));
    Project.Variables.push_back(NewVariable(QStringLiteral("Cap"), vtString));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(database);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT)"));
        q.exec(QStringLiteral("INSERT INTO customers VALUES (1, 'Ada')"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    auto connection = std::make_unique<TZxDBConnection>();
    connection->DBConnectionName = QStringLiteral("Db");
    connection->DBConnectionType = dctAccess;
    connection->DBConnectionString = database;
    if (!connection->DoOpen(0)) return false;
    GeneralForm->DBConnections.push_back(std::move(connection));
    TPageFormBase page;
    page.InitForm(QStringLiteral("Form1"));
    const TZxAction take = BenchCommand(ctCallObjectMethod, "Object1", "GetText", "\n~~Text");
    const TZxAction forget = BenchCommand(ctAssign, "~~Text", "");
    const TZxAction empty = BenchCommand(ctSetObjectText, "", "Object1");
    const std::vector<TZxAction> appendLabel = {BenchCommand(ctCallObjectMethod, "Object4", "GetCaption", "\n~~Cap"),
                                                BenchCommand(ctAdd, "~~Cap", "~~Cap", "~~Text"),
                                                BenchCommand(ctCallObjectMethod, "Object4", "SetCaption", "\n~~Cap"),
                                                BenchCommand(ctAssign, "~~Cap", "")};
    const TZxAction appendVariable = BenchCommand(ctAdd, "~~All", "~~All", "~~Text");
    const TZxAction appendList = BenchCommand(ctCallObjectMethod, "Object5", "AddItem", "\n~~Text");
    std::vector<TZxAction> three = {take};
    three.insert(three.end(), appendLabel.begin(), appendLabel.end());
    three.insert(three.end(), {appendVariable, appendList, forget, empty});
    std::vector<TZxAction> appended = {take};
    appended.insert(appended.end(), appendLabel.begin(), appendLabel.end());
    appended.insert(appended.end(), {forget, empty});
    const std::vector<TZxAction> moves[] = {
        {take, BenchCommand(ctCallObjectMethod, "Object4", "SetCaption", "\n~~Text"), forget, empty},
        {take, appendVariable, forget, empty},
        {take, appendList, forget, empty},
        appended,
        three,
        {},
        {take, BenchCommand(ctCallObjectMethod, "T", "SetFilter", "\n~~Text"), forget, empty},
        {take, BenchCommand(ctDataSetEdit, "T"), BenchCommand(ctCallObjectMethod, "T", "SetFieldValue", "\nname\n~~Text"),
         forget, empty},
    };
    const TObjectType kinds[] = {otEdit,           otStandardButton, otMemo,           otSimpleText,     otListBox,
                                 otStandardButton, otStandardButton, otStandardButton, otStandardButton, otStandardButton,
                                 otDBTable,        otStandardButton, otStandardButton};
    for (int i = 0; i < 13; ++i) {
        auto o = NewZxObject();
        o->ObjectType = kinds[i];
        o->ObjectName = i == 10 ? QStringLiteral("T") : QStringLiteral("Object%1").arg(i + 1);
        o->Properties = CreateKindBlock(o->ObjectType);
        o->Left = 8;
        o->Top = 8 + i * 40;
        o->Width = 200;
        o->Height = 30;
        if (i >= 5 && i != 10) o->OnClickActions.Edit().Actions.assign(moves[i - 5].begin(), moves[i - 5].end());
        if (i == 10) {
            auto& t = static_cast<TZxDBTableBlock&>(*o->Properties);
            t.DatabaseName = QStringLiteral("Db");
            t.Table.TableName = QStringLiteral("customers");
            t.Table.IndexFieldNames = QStringLiteral("id");
            t.Table.SetConnection(GeneralForm->DBConnections[0]->Database());
            t.Table.Open();
        }
        page.PanelObject->Objects.push_back(std::move(o));
    }
    return WriteWebProject(page, QStringLiteral("Form1"), file);
}

int gNet = 0;  // the second byte of the clients' addresses

std::string Source(int a, int b) {
    return "127." + std::to_string(gNet) + "." + std::to_string(a) + "." + std::to_string(b);
}

// A session from source that loads the page and posts fields with a click;
// its cookie, empty when the server was busy.
std::string LoadAndClick(int port, const std::string& source, const std::string& fields) {
    const auto page = RawRequest(port, source.c_str(), "GET", "/");
    if (!page || page->Status != 200) return {};
    RawRequest(port, source.c_str(), "POST", "/", page->Cookie(),
               "_rc=" + RenderCounterOf(page->Body) + "&_shown=1&_click=1&" + fields);
    return page->Cookie();
}

long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    return 0;
}

// Runs body(i) for i in 0..n-1 on threads threads.
template <typename TBody>
void Parallel(int n, int threads, TBody body) {
    std::atomic<int> next{0};
    std::vector<std::thread> all;
    for (int t = 0; t < threads; ++t)
        all.emplace_back([&] {
            for (int i; (i = next++) < n;) body(i);
        });
    for (auto& t : all) t.join();
}

void Flood(int port) {
    std::vector<std::string> users;
    for (int u = 0; u < 10; ++u) users.push_back(LoadAndClick(port, Source(0, 2 + u), "c0=typed" + std::to_string(u)));
    auto kept = [&] {
        int n = 0;
        for (int u = 0; u < 10; ++u) {
            const auto page = RawRequest(port, Source(0, 2 + u).c_str(), "GET", "/", users[u]);
            n += page && page->Body.find("value=\"typed" + std::to_string(u) + "\"") != std::string::npos;
        }
        return n;
    };
    std::atomic<int> busy{0};
    const auto start = Clock::now();
    Parallel(1200, 8, [&](int i) { busy += LoadAndClick(port, Source(10, 1 + i % 60), "c0=x").empty(); });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("flood: 1200 sessions (load and click) from 60 addresses in %.1f s, %d told busy; users keeping "
                "session and typed text: %d of 10\n",
                seconds, busy.load(), kept());
    std::atomic<int> made{0}, refused{0};
    const auto end = Clock::now() + 5s;
    Parallel(8, 8, [&](int t) {
        for (int i = 0; Clock::now() < end; ++i) {
            const auto page = RawRequest(port, Source(11, 1 + (t * 7 + i) % 60).c_str(), "GET", "/");
            ++(page && page->Status == 200 ? made : refused);
        }
    });
    std::printf("churn: %d new sessions in 5 s from 60 addresses (%d refused); users keeping session and typed text: "
                "%d of 10\n",
                made.load(), refused.load(), kept());
}

// Resident memory's peak counts from now (the kernel forgets the one before).
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A socket connected from source, or -1; with receiveBuffer, one that takes
// in no more than about that many bytes unread.
int Connect(int port, const std::string& source, int receiveBuffer = 0) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in from{}, to{};
    from.sin_family = to.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    to.sin_port = htons(uint16_t(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Clients at 127.0.50.x that send a request delay after connecting, for six
// seconds on four threads: how many of how many were answered.
void Newcomers(int port, std::chrono::milliseconds delay, const char* part, const char* beside) {
    std::atomic<int> served{0}, tried{0};
    const auto end = Clock::now() + 6s;
    Parallel(4, 4, [&](int t) {
        for (int i = 0; Clock::now() < end; ++i) {
            TRawConnection c(port, Source(50, 1 + (t * 31 + i) % 100).c_str());
            if (!c.Connected()) continue;
            ++tried;
            std::this_thread::sleep_for(delay);
            if (!c.Send("GET /favicon.ico HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")) continue;
            const auto answer = c.Read(5s);
            served += answer && answer->Status == 204;
            std::this_thread::sleep_for(100ms);
        }
    });
    std::printf("%s: clients sending their request %lld ms after connecting, beside %s: %d of %d answered\n", part,
                static_cast<long long>(delay.count()), beside, served.load(), tried.load());
}

void Shed(int port) {
    std::atomic<bool> stop{false};
    // 1,000 tricklers from 200 addresses: a byte of a request every 2 s, anew when cut off
    std::thread tricklers([&] {
        const std::string head = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + std::string(200, 's');
        struct TTrickler {
            int fd = -1;
            size_t sent = 0;
        };
        std::vector<TTrickler> all(1000);
        for (size_t round = 0; !stop; ++round) {
            for (size_t i = round % 20; i < all.size(); i += 20) {
                TTrickler& t = all[i];
                if (t.fd >= 0 && ::send(t.fd, head.data() + t.sent % head.size(), 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1) {
                    ::close(t.fd);
                    t.fd = -1;
                }
                if (t.fd < 0) {
                    t.fd = Connect(port, Source(20, 1 + int(i) % 200));
                    t.sent = 0;
                    if (t.fd >= 0 && ::send(t.fd, "G", 1, MSG_NOSIGNAL) != 1) {
                        ::close(t.fd);
                        t.fd = -1;
                    }
                }
                ++t.sent;
            }
            std::this_thread::sleep_for(100ms);
        }
        for (auto& t : all)
            if (t.fd >= 0) ::close(t.fd);
    });
    std::this_thread::sleep_for(3s);
    // 1,000 empty connections a second, each closed 50 ms after it opened
    std::thread empties([&] {
        std::vector<std::pair<int, Clock::time_point>> open;
        for (int i = 0; !stop; ++i) {
            const int fd = Connect(port, Source(40, 1 + i % 250));
            if (fd >= 0) open.emplace_back(fd, Clock::now());
            while (!open.empty() && Clock::now() - open.front().second > 50ms) {
                ::close(open.front().first);
                open.erase(open.begin());
            }
            std::this_thread::sleep_for(1ms);
        }
        for (auto& [fd, at] : open) ::close(fd);
    });
    for (const auto after : {20ms, 100ms}) Newcomers(port, after, "shed", "1000 tricklers and 1000 empty connections a second");
    stop = true;
    empties.join();
    tricklers.join();
}

void Trickle(int port) {
    std::atomic<bool> stop{false};
    // 1,000 tricklers from 200 addresses, each at 120 to 200 bytes a second
    // of a head that never ends; cut off (by the head's deadline, or shed),
    // each connects anew
    std::thread tricklers([&] {
        const std::string head = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
        struct TTrickler {
            int fd = -1;
            size_t sent = 0;
        };
        std::vector<TTrickler> all(1000);
        std::string chunk(20, 's');
        while (!stop) {
            const auto tick = Clock::now();
            for (size_t i = 0; i < all.size(); ++i) {
                TTrickler& t = all[i];
                char answer[256];
                if (t.fd >= 0 && ::recv(t.fd, answer, sizeof answer, MSG_DONTWAIT) >= 0) {
                    ::close(t.fd);  // answered (408) or closed
                    t.fd = -1;
                }
                if (t.fd < 0) {
                    t.fd = Connect(port, Source(20, 1 + int(i) % 200));
                    t.sent = 0;
                }
                if (t.fd < 0) continue;
                const size_t bytes = (120 + i * 37 % 81) / 10;  // a tenth of a second's
                const std::string part = t.sent < head.size() ? head.substr(t.sent, bytes) : chunk.substr(0, bytes);
                if (::send(t.fd, part.data(), part.size(), MSG_NOSIGNAL | MSG_DONTWAIT) != ssize_t(part.size())) {
                    ::close(t.fd);
                    t.fd = -1;
                    continue;
                }
                t.sent += part.size();
            }
            std::this_thread::sleep_until(tick + 100ms);
        }
        for (auto& t : all)
            if (t.fd >= 0) ::close(t.fd);
    });
    std::this_thread::sleep_for(4s);  // every trickler past the grace
    Newcomers(port, 100ms, "trickle", "1000 tricklers at 120-200 B/s from 200 addresses");
    stop = true;
    tricklers.join();
}

void Kept(int port) {
    const long before = StatusKb("VmRSS:");
    const std::string big = "c0=" + std::string(1'000'000, 'x');
    std::atomic<int> kept{0};
    std::vector<std::string> cookies(480);
    Parallel(480, 8, [&](int i) {
        const std::string source = Source(61, 1 + i % 10);
        const auto page = RawRequest(port, source.c_str(), "GET", "/");
        if (!page || page->Status != 200) return;
        const auto posted = RawRequest(port, source.c_str(), "POST", "/", page->Cookie(),
                                       "_rc=" + RenderCounterOf(page->Body) + "&_shown=1&_click=1&" + big, 30s);
        const auto shown = RawRequest(port, source.c_str(), "GET", "/", page->Cookie(), {}, 30s);
        if (!posted || !shown) return;
        RawRequest(port, source.c_str(), "POST", "/", page->Cookie(), "_rc=" + RenderCounterOf(shown->Body) + "&_shown=1&_click=1");
        cookies[size_t(i)] = page->Cookie();
    });
    for (size_t i = 0; i < cookies.size(); i += 20) {
        if (cookies[i].empty()) continue;
        const auto page = RawRequest(port, Source(61, 1 + int(i) % 10).c_str(), "GET", "/", cookies[i], {}, 30s);
        kept += page && page->Body.find(std::string(1000, 'x')) != std::string::npos;
    }
    std::printf("kept: 480 sessions from 10 addresses each posting 1 MB into the edit, then a small form: resident %ld MB "
                "before, %ld MB after, peak %ld MB; of 24 sampled sessions %d keep the text\n",
                before / 1024, StatusKb("VmRSS:") / 1024, StatusKb("VmHWM:") / 1024, kept.load());
}

void Memory(int port) {
    const long before = StatusKb("VmRSS:");
    const std::string big = "c2=" + std::string(1'000'000, 'x');
    std::atomic<int> taken{0};
    Parallel(1000, 8, [&](int i) {
        const std::string source = Source(60, 1 + i % 10);
        const auto page = RawRequest(port, source.c_str(), "GET", "/");
        if (!page || page->Status != 200) return;
        RawRequest(port, source.c_str(), "POST", "/", page->Cookie(), "_rc=" + RenderCounterOf(page->Body) + "&_shown=1&" + big,
                   30s);
        if (i % 50 == 0) {
            const auto after = RawRequest(port, source.c_str(), "GET", "/", page->Cookie(), {}, 30s);
            taken += after && after->Body.find("The form was not sent") == std::string::npos;
        }
    });
    std::printf("memory: 1000 sessions from 10 addresses each posting 1 MB: resident %ld MB before, %ld MB after, peak "
                "%ld MB; of 20 sampled posts %d taken\n",
                before / 1024, StatusKb("VmRSS:") / 1024, StatusKb("VmHWM:") / 1024, taken.load());
}

// Posts 1 MB twice from each of sessions sessions at addresses through the
// button at index click: how many posts were taken and refused.
std::pair<int, int> PostMoved(int port, int sessions, int addresses, int subnet, int click) {
    const std::string big = "c0=" + std::string(1'000'000, 'x');
    std::atomic<int> taken{0}, refused{0};
    Parallel(sessions, 8, [&](int i) {
        const std::string source = Source(subnet, 1 + i % addresses);
        auto page = RawRequest(port, source.c_str(), "GET", "/");
        if (!page || page->Status != 200) return ++refused, void();
        const std::string cookie = page->Cookie();
        for (int post = 0; post < 2; ++post) {
            RawRequest(port, source.c_str(), "POST", "/", cookie,
                       "_rc=" + RenderCounterOf(page->Body) + "&_shown=1&_click=" + std::to_string(click) + "&" + big, 30s);
            page = RawRequest(port, source.c_str(), "GET", "/", cookie, {}, 30s);
            if (!page) return;
            ++(page->Body.find("The form was not sent") == std::string::npos ? taken : refused);
        }
    });
    return {taken.load(), refused.load()};
}

// kind: 0 a label, 1 a variable, 2 a list.
void Moved(int port, size_t bound, int kind) {
    const char* where[] = {"a label", "a variable", "a list"};
    const long before = StatusKb("VmRSS:");
    const auto many = PostMoved(port, 360, 10, 70 + kind, 5 + kind);
    const long afterMany = StatusKb("VmRSS:");
    const auto one = PostMoved(port, 100, 1, 73 + kind, 5 + kind);
    std::printf("moved into %s: 360 sessions from 10 addresses posting 1 MB twice: %d taken, %d refused; then 100 "
                "from one address: %d taken, %d refused; resident %ld MB before, %ld MB after the 360, %ld MB after "
                "all, peak %ld MB (bound %zu MB)\n",
                where[kind], many.first, many.second, one.first, one.second, before / 1024, afterMany / 1024,
                StatusKb("VmRSS:") / 1024, StatusKb("VmHWM:") / 1024, bound >> 20);
}

// A session at source that posts text into the memo: whether it was taken.
bool PostMemo(int port, const std::string& source, size_t bytes) {
    const auto page = RawRequest(port, source.c_str(), "GET", "/");
    if (!page || page->Status != 200) return false;
    RawRequest(port, source.c_str(), "POST", "/", page->Cookie(),
               "_rc=" + RenderCounterOf(page->Body) + "&_shown=1&c2=" + std::string(bytes, 'm'), 30s);
    const auto shown = RawRequest(port, source.c_str(), "GET", "/", page->Cookie(), {}, 30s);
    return shown && shown->Body.find("The form was not sent") == std::string::npos;
}

void Share(int port) {
    int large = 0, small = 0;
    for (int i = 0; i < 32; ++i) large += PostMemo(port, Source(80, 1), 1'000'000);
    for (int i = 0; i < 32; ++i) small += PostMemo(port, Source(80, 1), 60'000);
    const bool hundred = PostMemo(port, Source(81, 1), 100'000);
    const bool twoHundred = PostMemo(port, Source(81, 1), 200'000);
    std::printf("share: one address, 32 sessions posting 1 MB: %d taken, then 32 posting 60 KB: %d taken; another "
                "address's 100 KB form %s, its 200 KB form %s\n",
                large, small, hundred ? "taken" : "refused", twoHundred ? "taken" : "refused");
}

// Posts count forms of bytes from source, each from a session of its own
// (a new one each time when sessions is 0, else one of that many in turn),
// through the button at index click (0: none) into field. How many were
// taken.
int PostMany(int port, const std::string& source, int count, size_t bytes, const char* field, int click, int sessions,
             std::vector<std::string>& cookies) {
    int taken = 0;
    const std::string text = std::string(field) + "=" + std::string(bytes, 'm');
    for (int i = 0; i < count; ++i) {
        std::string cookie;
        std::optional<TRawAnswer> page;
        if (sessions > 0 && int(cookies.size()) >= sessions) cookie = cookies[size_t(i % sessions)];
        page = RawRequest(port, source.c_str(), "GET", "/", cookie, {}, 30s);
        if (!page || page->Status != 200) return taken;
        if (cookie.empty()) {
            cookie = page->Cookie();
            if (sessions > 0) cookies.push_back(cookie);
        }
        RawRequest(port, source.c_str(), "POST", "/", cookie,
                   "_rc=" + RenderCounterOf(page->Body) + "&_shown=1" + (click ? "&_click=" + std::to_string(click) : "") +
                       "&" + text,
                   30s);
        const auto shown = RawRequest(port, source.c_str(), "GET", "/", cookie, {}, 30s);
        taken += shown && shown->Body.find("The form was not sent") == std::string::npos;
    }
    return taken;
}

// kind: 0 one address, 1 nine addresses, 2 two addresses appending.
void Shares(TIWServerController& server, size_t bound, int kind) {
    const int port = server.Port();
    const long before = StatusKb("VmRSS:");
    int large = 0, small = 0, posts = 0;
    const char* crowd = "";
    const int addresses = kind == 0 ? 1 : kind == 1 ? 9 : 2, subnet = 82 + kind;
    // an address's 4 sessions append small forms until 20 are refused in a row
    const auto appendUntilRefused = [&](int a) {
        std::vector<std::string> sessions;
        for (int refusedInARow = 0, i = 0; refusedInARow < 20 && i < 5000; ++i, ++posts) {
            const int ok = PostMany(port, Source(subnet, 1 + a), 1, 60'000, "c0", 6, 4, sessions);
            small += ok;
            refusedInARow = ok ? 0 : refusedInARow + 1;
        }
    };
    if (kind == 0) {
        crowd = "one address: 32 sessions posting 1 MB into the memo, then 4 sessions appending 60 KB onto a "
                "project variable until 20 are refused in a row";
        std::vector<std::string> none;
        large = PostMany(port, Source(subnet, 1), 32, 1'000'000, "c2", 0, 0, none);
        posts = 32;
        appendUntilRefused(0);
    } else if (kind == 1) {
        crowd = "nine addresses, one after another: sessions posting 1 MB into the memo until 2 are refused in a row, "
                "then 4 sessions appending 60 KB onto a project variable until 20 are refused in a row";
        for (int a = 0; a < addresses; ++a) {
            std::vector<std::string> none;
            for (int refusedInARow = 0, i = 0; refusedInARow < 2 && i < 40; ++i, ++posts) {
                const int ok = PostMany(port, Source(subnet, 1 + a), 1, 1'000'000, "c2", 0, 0, none);
                large += ok;
                refusedInARow = ok ? 0 : refusedInARow + 1;
            }
            appendUntilRefused(a);
        }
    } else {
        crowd = "two addresses, one after another: 4 sessions appending 60 KB onto a project variable until 20 "
                "are refused in a row";
        for (int a = 0; a < addresses; ++a) appendUntilRefused(a);
    }
    const long afterCrowd = StatusKb("VmRSS:");
    const size_t heldCrowd = server.HeldPostBytes();
    int newcomers = 0;
    std::string sizes;
    const size_t kb[] = {10, 50, 100, 200};
    for (int i = 0; i < 12; ++i) {
        std::vector<std::string> none;
        const bool ok = PostMany(port, Source(85, 1 + i), 1, kb[i % 4] * 1000, "c2", 0, 0, none) == 1;
        newcomers += ok;
        sizes += (sizes.empty() ? "" : " ") + std::to_string(kb[i % 4]) + (ok ? "+" : "-");
    }
    std::printf("share (%s): %d large and %d small forms taken of %d posts; resident %ld MB before, %ld MB after the "
                "crowd, %ld MB after the newcomers, peak %ld MB; held %zu MB after the crowd, %zu MB after the newcomers "
                "(bound %zu MB); newcomers' forms taken: %d of 12 (KB, + taken: %s)\n",
                crowd, large, small, posts, before / 1024, afterCrowd / 1024, StatusKb("VmRSS:") / 1024,
                StatusKb("VmHWM:") / 1024, heldCrowd >> 20, server.HeldPostBytes() >> 20, bound >> 20,
                newcomers, sizes.c_str());
}

// Whether a request of the session with cookie is told its session ended.
bool Ended(int port, const std::string& source, const std::string& cookie) {
    const auto page = RawRequest(port, source.c_str(), "GET", "/", cookie, {}, 30s);
    return !page || page->Body.find("session has ended") != std::string::npos;
}

// A session at source posting fields with its page's token: whether it ran
// (not refused, its session not ended).
bool PostOnPage(int port, const std::string& source, const std::string& cookie, const std::string& fields) {
    const auto page = RawRequest(port, source.c_str(), "GET", "/", cookie, {}, 30s);
    if (!page || page->Status != 200) return false;
    RawRequest(port, source.c_str(), "POST", "/", cookie, "_rc=" + RenderCounterOf(page->Body) + "&_shown=1&" + fields, 30s);
    const auto shown = RawRequest(port, source.c_str(), "GET", "/", cookie, {}, 30s);
    return shown && shown->Body.find("The form was not sent") == std::string::npos &&
           shown->Body.find("session has ended") == std::string::npos;
}

void IdleUser(TIWServerController& server, size_t bound, size_t kb, int addresses) {
    const int port = server.Port();
    const std::string user = Source(86, 1);
    const auto first = RawRequest(port, user.c_str(), "GET", "/");
    if (!first || first->Status != 200) return;
    const std::string cookie = first->Cookie();
    const bool posted = PostOnPage(port, user, cookie, "c2=" + std::string(1'000'000, 'u'));
    const size_t held = server.HeldPostBytes();
    std::atomic<int> taken{0};
    int endedAfter = 0;
    for (int start = 0; start < addresses && !endedAfter; start += 25) {
        Parallel(std::min(25, addresses - start), 4, [&](int j) {
            const int i = start + j;
            taken += PostMemo(port, Source(87 + i / 250, 1 + i % 250), kb * 1000);
        });
        if (Ended(port, user, cookie)) endedAfter = std::min(addresses, start + 25);
    }
    const size_t heldCrowd = server.HeldPostBytes();
    const bool click = !endedAfter && PostOnPage(port, user, cookie, "_click=1&c0=after");
    const std::string fresh = Source(89, 1);
    const auto page = RawRequest(port, fresh.c_str(), "GET", "/");
    const std::string freshCookie = page ? page->Cookie() : std::string();
    const bool freshClick = page && PostOnPage(port, fresh, freshCookie, "_click=1&c0=hello");
    const bool hundred = PostMemo(port, Source(89, 2), 100'000), twoHundred = PostMemo(port, Source(89, 3), 200'000);
    const std::string kept = endedAfter ? "ENDED after " + std::to_string(endedAfter) + " addresses" : std::string("kept");
    std::printf("idle-%zu: a user posting 1 MB into the memo (%s, %zu KB held), idle beside %d addresses each posting %zu KB "
                "once: its session %s; the crowd's forms taken: %d; held %zu MB (bound %zu MB); the user's next click %s; "
                "a fresh address's click %s, its forms of 100 KB %s, 200 KB %s; resident %ld MB, peak %ld MB\n",
                kb, posted ? "taken" : "refused", held >> 10, addresses, kb, kept.c_str(), taken.load(), heldCrowd >> 20,
                bound >> 20, endedAfter ? "-" : click ? "taken" : "refused", freshClick ? "taken" : "refused",
                hundred ? "taken" : "refused", twoHundred ? "taken" : "refused", StatusKb("VmRSS:") / 1024,
                StatusKb("VmHWM:") / 1024);
}

void Reserve(TIWServerController& server, size_t bound) {
    const int port = server.Port();
    std::atomic<int> heavy{0}, light{0};
    Parallel(20 * 40, 4, [&](int i) { heavy += PostMemo(port, Source(90, 1 + i % 20), 1'000'000); });
    Parallel(200, 4, [&](int i) { light += PostMemo(port, Source(91, 1 + i), 200'000); });
    const size_t held = server.HeldPostBytes();
    const std::string fresh = Source(92, 1);
    const auto page = RawRequest(port, fresh.c_str(), "GET", "/");
    const bool click = page && PostOnPage(port, fresh, page->Cookie(), "_click=1&c0=hello");
    std::string forms;
    int n = 1;
    for (const size_t kb : {10, 100, 200})
        forms += " " + std::to_string(kb) + (PostMemo(port, Source(92, 1 + n++), kb * 1000) ? "+" : "-");
    std::printf("reserve: 20 addresses posting 1 MB from 40 sessions each: %d of 800 taken; 200 addresses posting 200 KB "
                "once: %d taken; held %zu MB (bound %zu MB); a fresh address's click %s; fresh forms (KB, + taken):%s; "
                "resident %ld MB, peak %ld MB\n",
                heavy.load(), light.load(), held >> 20, bound >> 20, click ? "taken" : "refused", forms.c_str(),
                StatusKb("VmRSS:") / 1024, StatusKb("VmHWM:") / 1024);
}

// A page whose buttons keep what is posted: a part of the pages crowd.
struct TPageShape {
    const char* name;
    int click;
    bool filter;  // the text goes into a filter: posted as one that reads
};
const TPageShape kShapes[] = {{"copy", 5, false}, {"append", 8, false}, {"variable", 6, false}, {"list", 7, false},
                              {"keep", 1, false}, {"three", 9, false},  {"filter", 11, true},   {"field", 12, false}};

// Rounds of sessions posting 1 MB twice through the shape's button, 12 at
// once, each round followed by 5 fresh addresses' small clicks and forms.
void Pages(TIWServerController& server, size_t bound, const TPageShape& shape) {
    const int port = server.Port();
    const long before = StatusKb("VmRSS:");
    const std::string text(1'000'000, 'p');
    const std::string field = "c0=" + (shape.filter ? "name%3D%27" + text + "%27" : text);
    struct TRound {
        int sessions, addresses, subnet;
    };
    const TRound rounds[] = {{150, 1, 100}, {300, 10, 101}, {300, 100, 102}, {300, 100, 103}};
    std::printf("pages-%s (1 MB posted twice by each session, 12 at once; bound %zu MB, resident %ld MB before):\n",
                shape.name, bound >> 20, before / 1024);
    int newcomer = 0;
    for (const TRound& r : rounds) {
        std::atomic<int> taken{0}, refused{0};
        Parallel(r.sessions, 12, [&](int i) {
            const std::string source = Source(r.subnet, 1 + i % r.addresses);
            auto page = RawRequest(port, source.c_str(), "GET", "/", {}, {}, 30s);
            if (!page || page->Status != 200) return ++refused, void();
            const std::string cookie = page->Cookie();
            for (int post = 0; post < 2 && page; ++post) {
                RawRequest(port, source.c_str(), "POST", "/", cookie,
                           "_rc=" + RenderCounterOf(page->Body) + "&_shown=1&_click=" + std::to_string(shape.click) + "&" +
                               field,
                           30s);
                page = RawRequest(port, source.c_str(), "GET", "/", cookie, {}, 30s);
                if (page) ++(page->Body.find("The form was not sent") == std::string::npos ? taken : refused);
            }
        });
        int clicks = 0, forms = 0;
        for (int i = 0; i < 5; ++i) {
            const std::string source = Source(110 + newcomer / 250, 1 + newcomer % 250);
            ++newcomer;
            const auto page = RawRequest(port, source.c_str(), "GET", "/", {}, {}, 30s);
            if (!page || page->Status != 200) continue;
            RawRequest(port, source.c_str(), "POST", "/", page->Cookie(),
                       "_rc=" + RenderCounterOf(page->Body) + "&_shown=1&c2=hello", 30s);
            auto shown = RawRequest(port, source.c_str(), "GET", "/", page->Cookie(), {}, 30s);
            clicks += shown && shown->Body.find("hello") != std::string::npos;
            if (!shown) continue;
            const std::string form(200'000, 'n');
            RawRequest(port, source.c_str(), "POST", "/", page->Cookie(),
                       "_rc=" + RenderCounterOf(shown->Body) + "&_shown=1&c2=" + form, 30s);
            shown = RawRequest(port, source.c_str(), "GET", "/", page->Cookie(), {}, 30s);
            forms += shown && shown->Body.find(form) != std::string::npos;
        }
        std::printf("  %d sessions from %d addresses: %d posts taken, %d refused; resident %ld MB, held %zu MB; "
                    "fresh addresses' 20-byte clicks taken %d of 5, 200 KB forms %d of 5\n",
                    r.sessions, r.addresses, taken.load(), refused.load(), StatusKb("VmRSS:") / 1024,
                    server.HeldPostBytes() >> 20, clicks, forms);
        std::fflush(stdout);
    }
    std::printf("  peak resident %ld MB\n", StatusKb("VmHWM:") / 1024);
}

// 20 newcomers at 127.0.50.x, each sending its request 100 ms after
// connecting, five at a time: how many were answered.
int TwentyNewcomers(int port) {
    std::atomic<int> served{0};
    Parallel(20, 5, [&](int i) {
        TRawConnection c(port, Source(50, 1 + i).c_str());
        if (!c.Connected()) return;
        std::this_thread::sleep_for(100ms);
        if (!c.Send("GET /favicon.ico HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")) return;
        const auto answer = c.Read(5s);
        served += answer && answer->Status == 204;
        std::this_thread::sleep_for(200ms);
    });
    return served.load();
}

// Where trickler i connects from the nth time it connects.
using TAddressOf = std::function<std::string(size_t i, size_t n)>;

std::string FromTwoHundred(size_t i, size_t) { return Source(20, 1 + int(i) % 200); }

// 1,000 tricklers (from the addresses address gives them), each connection
// sending start (at once with headAtOnce) and then lowRate to highRate bytes
// a second of what never ends; with reopen each connects anew after 1 to
// 1.5 s, else when cut off. Prints how many of 20 newcomers were answered,
// and the resident memory.
void Reopening(int port, const std::string& start, bool headAtOnce, int lowRate, int highRate, bool reopen,
               const char* part, const char* crowd, const TAddressOf& address = FromTwoHundred) {
    ResetPeak();
    std::atomic<bool> stop{false};
    std::thread tricklers([&] {
        struct TTrickler {
            int fd = -1;
            size_t sent = 0, connects = 0;
            Clock::time_point ends;
        };
        std::vector<TTrickler> all(1000);
        while (!stop) {
            const auto tick = Clock::now();
            for (size_t i = 0; i < all.size(); ++i) {
                TTrickler& t = all[i];
                char answer[256];
                if (t.fd >= 0 && (::recv(t.fd, answer, sizeof answer, MSG_DONTWAIT) >= 0 || (reopen && tick >= t.ends))) {
                    ::close(t.fd);  // answered, closed, or its time to connect anew
                    t.fd = -1;
                }
                if (t.fd < 0) {
                    t.fd = Connect(port, address(i, t.connects++));
                    t.sent = 0;
                    t.ends = tick + std::chrono::milliseconds(1000 + int(i * 97 % 500));
                }
                if (t.fd < 0) continue;
                // a tenth of a second's bytes; a body's head goes at once
                const size_t rate = size_t(lowRate + int(i * 37) % (highRate - lowRate + 1));
                std::string bytes;
                if (t.sent == 0 && headAtOnce) bytes = start;
                for (size_t k = bytes.empty() ? 0 : rate / 10; k < std::max<size_t>(1, rate / 10); ++k) {
                    const size_t at = t.sent + bytes.size();
                    bytes += at < start.size() ? start[at] : 's';
                }
                if (::send(t.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) != ssize_t(bytes.size())) {
                    ::close(t.fd);
                    t.fd = -1;
                    continue;
                }
                t.sent += bytes.size();
            }
            std::this_thread::sleep_until(tick + 100ms);
        }
        for (auto& t : all)
            if (t.fd >= 0) ::close(t.fd);
    });
    std::this_thread::sleep_for(4s);
    const int served = TwentyNewcomers(port);
    std::printf("%s: 20 newcomers sending their request 100 ms after connecting, beside %s: %d answered; resident %ld "
                "MB, peak %ld MB\n",
                part, crowd, served, StatusKb("VmRSS:") / 1024, StatusKb("VmHWM:") / 1024);
    stop = true;
    tricklers.join();
}

// Addresses out of a pool of pool (up to 60,000), each taken in turn by
// the tricklers connecting anew, so an address comes again only after the
// whole pool; 127.N.50.x, where newcomers come from, is left out.
TAddressOf FromPool(size_t pool) {
    auto next = std::make_shared<std::atomic<size_t>>(0);
    return [pool, next](size_t, size_t) {
        const size_t k = (*next)++ % pool;
        const int third = int(k / 250);
        return Source(third >= 50 ? third + 1 : third, 1 + int(k % 250));
    };
}

// One connection from each of 1,000 addresses, or all from one.
std::string FromThousand(size_t i, size_t) { return Source(100 + int(i / 250), 1 + int(i % 250)); }
std::string FromOne(size_t, size_t) { return Source(104, 1); }

const std::string kSlowHead = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
const std::string kSlowBody =
    "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
    "Content-Length: 1000000\r\n\r\nc0=";

// Sessions from count addresses 127.N.third.x, each keeping 1 MB of '<' in
// the edit, so each page is 4 MB of "&lt;": their cookies.
std::vector<std::string> SessionsKeepingLt(int port, int count, int third) {
    const std::string lt = "c0=" + std::string(1'000'000, '<');
    std::vector<std::string> cookies;
    std::mutex mutex;
    Parallel(count, 8, [&](int i) {
        const std::string source = Source(third, 1 + i);
        const auto page = RawRequest(port, source.c_str(), "GET", "/");
        if (!page || page->Status != 200) return;
        RawRequest(port, source.c_str(), "POST", "/", page->Cookie(),
                   "_rc=" + RenderCounterOf(page->Body) + "&_shown=1&_click=1&" + lt, 30s);
        const auto shown = RawRequest(port, source.c_str(), "GET", "/", page->Cookie(), {}, 30s);
        if (!shown || shown->Body.find("&lt;&lt;&lt;") == std::string::npos) return;
        std::lock_guard lock(mutex);
        cookies.push_back(page->Cookie());
    });
    return cookies;
}

// A connection from source, taking in little unread, that asked for the
// page of the session of cookie; -1 when it could not.
int AskForPage(int port, const std::string& source, const std::string& cookie) {
    const int fd = Connect(port, source, 4096);
    if (fd < 0) return -1;
    const std::string request =
        "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + SessionCookieName(port) + "=" + cookie + "\r\n\r\n";
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) return fd;
    ::close(fd);
    return -1;
}

// 60 sessions from 60 addresses keep 1 MB of '<' in the edit, so each page
// is 4 MB of "&lt;"; then 900 connections from addresses addresses ask for
// those pages and read nothing. Meanwhile a reader at another address loads
// its own page four times a second and one of the large pages once a
// second, reading them whole.
void SlowReaders(int port, int addresses) {
    const std::vector<std::string> cookies = SessionsKeepingLt(port, 60, 90);
    if (cookies.empty()) return void(std::printf("slowread: no session kept the text\n"));
    const std::string reader = Source(91, 1);
    const auto own = RawRequest(port, reader.c_str(), "GET", "/");
    const std::string ownCookie = own ? own->Cookie() : std::string();
    const long before = StatusKb("VmRSS:");
    ResetPeak();
    std::vector<int> unread;
    for (int k = 0; k < 900; ++k)
        if (const int fd = AskForPage(port, Source(92 + k / 30 % addresses / 250, 1 + k / 30 % addresses % 250),
                                      cookies[size_t(k) % cookies.size()]);
            fd >= 0)
            unread.push_back(fd);
    int ownPages = 0, ownTried = 0, largePages = 0, largeTried = 0;
    std::string samples;
    for (int tick = 0; tick < 48; ++tick) {
        const auto at = Clock::now();
        ++ownTried;
        const auto page = RawRequest(port, reader.c_str(), "GET", "/", ownCookie, {}, 5s);
        ownPages += page && page->Status == 200 && page->Body.find("name=\"_rc\"") != std::string::npos;
        if (tick % 4 == 0) {
            ++largeTried;
            const auto large = RawRequest(port, reader.c_str(), "GET", "/", cookies[size_t(tick) % cookies.size()], {}, 5s);
            largePages += large && large->Status == 200 && large->Body.size() > 4'000'000;
        }
        if (tick % 8 == 7)
            samples += " " + std::to_string(StatusKb("VmRSS:") / 1024) + " (" + std::to_string(HeapBytes() >> 20) + ")";
        std::this_thread::sleep_until(at + 250ms);
    }
    const long peak = StatusKb("VmHWM:");
    for (const int fd : unread) ::close(fd);
    std::this_thread::sleep_for(3s);
    std::printf("slowread (%s): %zu sessions keep 1 MB of '<', %zu connections from %d address%s read none of their "
                "pages: resident %ld MB before, every 2 s:%s MB (in use), peak %ld MB, %ld MB 3 s after they closed; the honest "
                "reader got %d of %d of its pages and %d of %d large pages\n",
                addresses == 1 ? "one address" : "many addresses", cookies.size(), unread.size(), addresses,
                addresses == 1 ? "" : "es", before / 1024, samples.c_str(), peak / 1024, StatusKb("VmRSS:") / 1024,
                ownPages, ownTried, largePages, largeTried);
}

// 40 sessions from 40 addresses keep 1 MB of '<' in the edit (pages of 4 MB
// of "&lt;"); then 600 connections from 30 addresses ask for those pages and
// read rate bytes a second each, steadily, so none counts as unread.
// Meanwhile an honest user, whose memo holds 100 KB, loads its page ten
// times, and fresh users at addresses of their own load a small page ten
// times, one every half second: how long each waited for its page.
void SteadyReaders(int port, int rate) {
    const std::vector<std::string> cookies = SessionsKeepingLt(port, 40, 93);
    if (cookies.empty()) return void(std::printf("steadyread: no session kept the text\n"));
    const std::string honest = Source(94, 1);
    const auto own = RawRequest(port, honest.c_str(), "GET", "/");
    const std::string ownCookie = own ? own->Cookie() : std::string();
    if (own)
        RawRequest(port, honest.c_str(), "POST", "/", ownCookie,
                   "_rc=" + RenderCounterOf(own->Body) + "&_shown=1&c2=" + std::string(100'000, 'm'), 30s);
    const long before = StatusKb("VmRSS:");
    ResetPeak();
    std::vector<int> readers;
    for (int k = 0; k < 600; ++k)
        if (const int fd = AskForPage(port, Source(95 + k % 30 / 250, 1 + k % 30 % 250), cookies[size_t(k) % cookies.size()]);
            fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            readers.push_back(fd);
        }
    std::atomic<bool> stop{false};
    std::thread reading([&] {
        std::vector<char> buffer(size_t(std::max(rate, 1)));
        while (!stop) {
            const auto at = Clock::now();
            for (int& fd : readers) {
                if (fd < 0) continue;
                const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                    ::close(fd);
                    fd = -1;
                }
            }
            std::this_thread::sleep_until(at + 1s);
        }
    });
    std::this_thread::sleep_for(4s);
    std::vector<double> honestTimes, freshTimes;
    int honestPages = 0, freshPages = 0;
    const auto seconds = [](Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); };
    for (int t = 0; t < 10; ++t) {
        auto at = Clock::now();
        const auto page = RawRequest(port, honest.c_str(), "GET", "/", ownCookie, {}, 60s);
        honestTimes.push_back(seconds(at));
        honestPages += page && page->Status == 200 && page->Body.find(std::string(1000, 'm')) != std::string::npos;
        at = Clock::now();
        const auto fresh = RawRequest(port, Source(96, 1 + t).c_str(), "GET", "/", {}, {}, 60s);
        freshTimes.push_back(seconds(at));
        freshPages += fresh && fresh->Status == 200 && fresh->Body.find("name=\"_rc\"") != std::string::npos;
        std::this_thread::sleep_for(500ms);
    }
    const long peak = StatusKb("VmHWM:");
    size_t open = 0;
    for (const int fd : readers) open += fd >= 0;
    stop = true;
    reading.join();
    for (const int fd : readers)
        if (fd >= 0) ::close(fd);
    std::this_thread::sleep_for(3s);
    const auto worst = [](const std::vector<double>& times) { return *std::max_element(times.begin(), times.end()); };
    const auto median = [](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    std::printf("steadyread (%d B/s): %zu sessions keep 1 MB of '<', %zu connections from 30 addresses read their pages "
                "(%zu still open after): the honest user's 100 KB page %d of 10, median %.2f s, at worst %.2f s; fresh "
                "users' pages %d of 10, median %.2f s, at worst %.2f s; resident %ld MB before, peak %ld MB, %ld MB 3 s "
                "after they closed\n",
                rate, cookies.size(), readers.size(), open, honestPages, median(honestTimes), worst(honestTimes),
                freshPages, median(freshTimes), worst(freshTimes), before / 1024, peak / 1024,
                StatusKb("VmRSS:") / 1024);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // the project's connections go while the SQL drivers are still there
    // (the connections' list is a global, else freed after them)
    struct TCloseConnections {
        ~TCloseConnections() {
            if (GeneralForm) GeneralForm->DBConnections.clear();
        }
    } closeConnections;
    AddModuleFolder(QStringLiteral(QUELL_MODULE_DIR));
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--only=", 7) == 0) only = argv[i] + 7;
        if (std::strncmp(argv[i], "--net=", 6) == 0) gNet = std::atoi(argv[i] + 6);
    }
    QTemporaryDir dir;
    if (!BuildProject(dir.filePath(QStringLiteral("crowd.zqm")), dir.filePath(QStringLiteral("shop.db")))) {
        std::printf("the web project could not be written\n");
        return 1;
    }
    for (const char* part : {"flood", "shed", "trickle", "memory", "kept", "moved-label", "moved-variable", "moved-list",
                             "share", "share-one", "share-many", "share-append", "idle-500", "idle-900", "reserve", "reopen", "bodies", "fastbody",
                             "fastbody-one", "rotate", "rotate-60k", "rotatebody", "slowread", "slowread-one", "steadyread",
                             "steadyread-byte", "pages-copy",
                             "pages-append", "pages-variable", "pages-list", "pages-keep", "pages-three", "pages-filter",
                             "pages-field"}) {
        // a part, or the parts it begins ("moved")
        if (!only.empty() && std::string(part).rfind(only, 0) != 0) continue;
        TWebServerSettings settings;
        settings.Host = "127.0.0.1";
        settings.Port = 0;
        TIWServerController server(settings);
        if (!server.Start()) {
            std::printf("the server did not start\n");
            return 1;
        }
        if (std::strcmp(part, "flood") == 0) Flood(server.Port());
        if (std::strcmp(part, "shed") == 0) Shed(server.Port());
        if (std::strcmp(part, "trickle") == 0) Trickle(server.Port());
        if (std::strcmp(part, "memory") == 0) Memory(server.Port());
        if (std::strcmp(part, "kept") == 0) Kept(server.Port());
        if (std::strcmp(part, "moved-label") == 0) Moved(server.Port(), settings.MaxPostMemory, 0);
        if (std::strcmp(part, "moved-variable") == 0) Moved(server.Port(), settings.MaxPostMemory, 1);
        if (std::strcmp(part, "moved-list") == 0) Moved(server.Port(), settings.MaxPostMemory, 2);
        if (std::strcmp(part, "share") == 0) Share(server.Port());
        if (std::strcmp(part, "share-one") == 0) Shares(server, settings.MaxPostMemory, 0);
        if (std::strcmp(part, "share-many") == 0) Shares(server, settings.MaxPostMemory, 1);
        if (std::strcmp(part, "share-append") == 0) Shares(server, settings.MaxPostMemory, 2);
        if (std::strcmp(part, "idle-500") == 0) IdleUser(server, settings.MaxPostMemory, 500, 200);
        if (std::strcmp(part, "idle-900") == 0) IdleUser(server, settings.MaxPostMemory, 900, 120);
        if (std::strcmp(part, "reserve") == 0) Reserve(server, settings.MaxPostMemory);
        for (const TPageShape& shape : kShapes)
            if (std::string(part) == std::string("pages-") + shape.name) Pages(server, settings.MaxPostMemory, shape);
        if (std::strcmp(part, "reopen") == 0)
            Reopening(server.Port(), "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ", false, 150, 400, true, "reopen",
                      "1000 tricklers from 200 addresses at 150-400 B/s, connecting anew every 1-1.5 s");
        if (std::strcmp(part, "bodies") == 0)
            Reopening(server.Port(),
                      "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                      "Content-Length: 1000000\r\n\r\nc0=",
                      true, 200, 200, false, "bodies", "1000 posts from 200 addresses whose bodies come at 200 B/s");
        if (std::strcmp(part, "fastbody") == 0)
            Reopening(server.Port(), kSlowBody, true, 1200, 2000, false, "fastbody",
                      "1000 posts of 1 MB, one from each of 1000 addresses, at 1.2-2 KB/s, anew when cut off", FromThousand);
        if (std::strcmp(part, "fastbody-one") == 0)
            Reopening(server.Port(), kSlowBody, true, 1200, 2000, false, "fastbody-one",
                      "1000 posts of 1 MB from one address at 1.2-2 KB/s, anew when cut off", FromOne);
        if (std::strcmp(part, "rotate") == 0)
            Reopening(server.Port(), kSlowHead, false, 300, 300, true, "rotate",
                      "1000 tricklers at 300 B/s connecting anew every 1-1.5 s from a pool of 10000 addresses",
                      FromPool(10000));
        if (std::strcmp(part, "rotate-60k") == 0)
            Reopening(server.Port(), kSlowHead, false, 300, 300, true, "rotate-60k",
                      "1000 tricklers at 300 B/s connecting anew every 1-1.5 s from a pool of 60000 addresses",
                      FromPool(60000));
        if (std::strcmp(part, "rotatebody") == 0)
            Reopening(server.Port(), kSlowBody, true, 1500, 1500, true, "rotatebody",
                      "1000 posts at 1.5 KB/s connecting anew every 1-1.5 s from a pool of 10000 addresses",
                      FromPool(10000));
        if (std::strcmp(part, "slowread") == 0) SlowReaders(server.Port(), 30);
        if (std::strcmp(part, "slowread-one") == 0) SlowReaders(server.Port(), 1);
        if (std::strcmp(part, "steadyread") == 0) SteadyReaders(server.Port(), 2048);
        if (std::strcmp(part, "steadyread-byte") == 0) SteadyReaders(server.Port(), 1);
        std::fflush(stdout);
    }
    return 0;
}
