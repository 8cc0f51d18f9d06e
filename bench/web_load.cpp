// A database page of a web application under load on loopback. The page
// shows a table of an SQLite file (a grid of ten rows and a data-aware edit)
// and has a plain edit with an "Add" button whose click appends a record
// holding the edit's text and posts it.
//
// The SQLite file is in WAL journal mode (--journal=delete for the rollback
// journal, see main).
// 1. Memory: N sessions open the page (each with its own connection and its
//    table open); the heap each one takes. They stay open as readers.
// 2. Load: wrk with N connections for a bounded time; every connection's
//    first requests make N new sessions, each opening the page and posting one
//    value with the "Add" button; then the readers' pages are rendered again
//    and again.
//    Requests per second, the error count (target 0) and whether every posted
//    value is in the database afterwards (target: none lost).
// 3. Soak (--soak=SECONDS): client threads open a session, post one value and
//    end the session, round after round; errors and lost values (target 0)
//    and the heap at the end beside the heap after the first round (target:
//    at most 10% more).
// 4. Attacks: one session's page load alone, then for three seconds while
//    64 slow clients trickle their headers and 4 clients guess passwords
//    from many addresses (each guess a full check of a stored hash); target:
//    no load fails and the slowest under attack is within 100 ms of the
//    median alone.

#include "platform/module_loader.h"
#include "bench/web_session.h"
#include "model/db_connection.h"
#include "model/general_form.h"
#include "model/globals.h"
#include "model/kind_block.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/database.h"
#include "model/kinds/grid_navigator.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "model/object_records.h"
#include "model/project_body.h"
#include "model/project_file.h"
#include "player/page_form_base.h"
#include "player/password_hash.h"
#include "tests/support/page_objects.h"
#include "tests/web/raw_http.h"
#include "web/server_controller.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

constexpr double kSoakGrowth = 1.10;  // heap at the end / heap after the first round

// Object indexes of the page: T 0, G 1, DE 2, E 3, Add 4, Bye 5.
constexpr int kEdit = 3, kAdd = 4, kBye = 5;

// journal: the file's journal mode, "wal" or "delete".
bool MakeDatabase(const QString& file, const QString& journal) {
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-make"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("PRAGMA journal_mode=%1").arg(journal)) &&
                 q.exec(QStringLiteral("CREATE TABLE items (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)"));
            for (int i = 1; ok && i <= 20; ++i)
                ok = q.exec(QStringLiteral("INSERT INTO items (name) VALUES ('row %1')").arg(i));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-make"));
    return ok;
}

// The names in the items table, each with its count.
std::multiset<std::string> StoredNames(const QString& file) {
    std::multiset<std::string> names;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-check"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT name FROM items"));
            while (q.next()) names.insert(q.value(0).toString().toStdString());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-check"));
    return names;
}

bool BuildProject(const QString& file, const QString& database) {
    NewWebProject();
    auto c = std::make_unique<TZxDBConnection>();
    c->DBConnectionName = QStringLiteral("Db");
    c->DBConnectionType = dctAccess;
    c->DBConnectionString = database;
    if (!c->DoOpen(0)) return false;
    GeneralForm->DBConnections.push_back(std::move(c));

    TPageFormBase page;
    page.InitForm(QStringLiteral("Data"));
    auto t = std::make_unique<TZxDBTableBlock>();
    t->DatabaseName = QStringLiteral("Db");
    t->Table.TableName = QStringLiteral("items");
    t->Table.SetConnection(GeneralForm->DBConnections[0]->Database());
    t->Table.Open();  // stored open: every session opens it with the page
    AddObject(page, QStringLiteral("T"), otDBTable, 0, 0, std::move(t));
    auto g = std::make_unique<TZxDBGridBlock>();
    g->DataSetName = QStringLiteral("T");
    AddObject(page, QStringLiteral("G"), otDBGrid, 10, 10, std::move(g)).Height = 200;
    auto de = std::make_unique<TZxDBEditBlock>();
    de->DataSetName = QStringLiteral("T");
    de->DataField = QStringLiteral("name");
    AddObject(page, QStringLiteral("DE"), otDBEdit, 10, 220, std::move(de));
    AddObject(page, QStringLiteral("E"), otEdit, 140, 220, std::make_unique<TZxEditBlock>());
    const auto button = [&](const QString& name, TActionVector click) {
        auto b = std::make_unique<TZxStandardButtonBlock>();
        b->Caption = name;
        TZxObject& o = AddObject(page, name, otStandardButton, 10 + 130 * (name == u"Bye"), 260, std::move(b));
        o.OnClickActions.Edit().Actions = std::move(click);
    };
    const auto command = [](TCommandType c, const char* p1 = "", const char* p2 = "", const char* p3 = "") {
        TZxAction a;
        a.Command = c;
        a.Param1 = QString::fromLatin1(p1);
        a.Param2 = QString::fromLatin1(p2);
        a.Param3 = QString::fromLatin1(p3);
        return a;
    };
    button(QStringLiteral("Add"), {command(ctDataSetAppend, "T"), command(ctSetDataSetFieldValue, "T", "name", "E"),
                                   command(ctDataSetPost, "T")});
    button(QStringLiteral("Bye"), {command(ctExit)});

    return WriteWebProject(page, QStringLiteral("Data"), file);
}

// One session's life for the soak: open the page, post value, end it.
// False on any answer but the expected one.
bool SessionRound(int port, const std::string& value) {
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(30, 0);
    auto first = c.Get("/");
    if (!first || first->status != 200) return false;
    httplib::Headers cookie{{"Cookie", SessionCookieName(port) + "=" + CookieOf(first)}};
    httplib::Params add{{"_rc", CounterOf(first->body)}, {"_shown", "1"}, {"_click", std::to_string(kAdd)},
                        {"c" + std::to_string(kEdit), value}};
    auto posted = c.Post("/", cookie, add);
    if (!posted || posted->status != 303) return false;
    auto again = c.Get("/", cookie);
    if (!again || again->status != 200) return false;
    httplib::Params bye{{"_rc", CounterOf(again->body)}, {"_shown", "1"}, {"_click", std::to_string(kBye)}};
    auto end = c.Post("/", cookie, bye);
    return end && end->status == 303 && end->get_header_value("Location") == "/ended";
}

// The wrk script: each thread makes its share of the sessions; a new
// session's page answer queues one post of a value of its own; afterwards the
// thread renders the pages of the reader sessions (listed in a file) in turn,
// so the posting sessions' pages stay as their posts were sent from. done()
// prints every posted value.
const char* kWrkScript = R"lua(
local threads = {}
local next_id = 0
function setup(thread)
  thread:set("id", next_id)
  next_id = next_id + 1
  table.insert(threads, thread)
end
function init(args)
  quota = tonumber(args[1])
  made, pending, readers, posted, bad, turn = 0, {}, {}, {}, 0, 0
  for line in io.lines(args[2]) do table.insert(readers, line) end
  -- wrk calls the first thread's request() once to check it and never sends that request
  unsent = id == 0
end
local function form(t)
  local parts = {}
  for k, v in pairs(t) do table.insert(parts, k .. "=" .. v) end
  return table.concat(parts, "&")
end
function request()
  if unsent then
    unsent = false
    return wrk.format("GET", "/", {})
  end
  local p = table.remove(pending)
  if p then
    local value = "w" .. id .. "-" .. #posted
    table.insert(posted, value)
    local body = form({_rc = p.rc, _shown = "1", _click = ADD, [EDIT] = value})
    return wrk.format("POST", "/", {["Cookie"] = "COOKIE=" .. p.cookie,
      ["Content-Type"] = "application/x-www-form-urlencoded"}, body)
  end
  if made < quota then
    made = made + 1
    return wrk.format("GET", "/", {})
  end
  turn = turn % #readers + 1
  return wrk.format("GET", "/", {["Cookie"] = "COOKIE=" .. readers[turn]})
end
function response(status, headers, body)
  if status ~= 200 and status ~= 303 then bad = bad + 1 end
  local set = headers["Set-Cookie"]
  if status == 200 and set then
    local cookie = set:match("COOKIE=([^;]+)")
    local rc = body:match('name="_rc" value="(%x+)"')
    if cookie and rc then
      table.insert(pending, {cookie = cookie, rc = rc})
    else
      bad = bad + 1
    end
  end
end
function done(summary, latency, requests)
  local bad_total = 0
  for _, t in ipairs(threads) do
    bad_total = bad_total + t:get("bad")
    for _, v in ipairs(t:get("posted")) do io.write("posted ", v, "\n") end
  end
  io.write("bad answers ", bad_total, "\n")
end
)lua";

struct TWrkResult {
    bool ran = false;
    double perSecond = 0;
    long errors = 0;
    std::vector<std::string> posted;
    std::string text;
};

TWrkResult RunWrk(const QString& wrk, const QString& scriptFile, const QString& readersFile, int port, int sessions,
                  int threads, int seconds) {
    TWrkResult r;
    QProcess p;
    // each thread's quota goes in as the script's argument: one run per share
    // would change the load, so all threads take the larger share and the
    // last ones stop early (the quota counts sessions per thread)
    const int quota = (sessions + threads - 1) / threads;
    p.start(wrk, {QStringLiteral("-t%1").arg(threads), QStringLiteral("-c%1").arg(sessions),
                  QStringLiteral("-d%1s").arg(seconds), QStringLiteral("--timeout"), QStringLiteral("30s"),
                  QStringLiteral("-s"), scriptFile, QStringLiteral("http://127.0.0.1:%1/").arg(port),
                  QStringLiteral("--"), QString::number(quota), readersFile});
    if (!p.waitForFinished((seconds + 60) * 1000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.ran = true;
    r.text = p.readAllStandardOutput().toStdString();
    const QString out = QString::fromStdString(r.text);
    if (auto m = QRegularExpression(QStringLiteral("Requests/sec:\\s+([0-9.]+)")).match(out); m.hasMatch())
        r.perSecond = m.captured(1).toDouble();
    if (auto m = QRegularExpression(QStringLiteral("Non-2xx or 3xx responses: (\\d+)")).match(out); m.hasMatch())
        r.errors += m.captured(1).toLong();
    if (auto m = QRegularExpression(QStringLiteral("Socket errors: connect (\\d+), read (\\d+), write (\\d+), timeout (\\d+)"))
                     .match(out);
        m.hasMatch())
        for (int i = 1; i <= 4; ++i) r.errors += m.captured(i).toLong();
    if (auto m = QRegularExpression(QStringLiteral("bad answers (\\d+)")).match(out); m.hasMatch())
        r.errors += m.captured(1).toLong();
    r.text.clear();
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("posted "))) r.posted.push_back(line.mid(7).toStdString());
        else r.text += line.toStdString() + '\n';
    }
    return r;
}
}  // namespace

// Options: --sessions=N (default 500), --seconds=N (the wrk run, default 10),
// --threads=N (wrk threads, default 4), --soak=SECONDS (default 0: no soak),
// --journal=MODE (the SQLite file's journal mode, default wal; delete, the
// rollback journal, has a write wait for every other connection's reading
// to end).
// Milliseconds each of count page loads of one session (its Cookie header
// cookie) takes; loads without a page are counted in failed.
std::vector<double> PageLoads(httplib::Client& client, const std::string& cookie, int count, int* failed = nullptr) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        auto res = client.Get("/", {{"Cookie", cookie}});
        if (!res || res->status != 200) {
            if (failed) ++*failed;
            continue;
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times;
}

double Quantile(const std::vector<double>& sorted, double q) {
    return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))];
}

// 4. Page load of one session alone and under slow clients and login guesses.
void AttackRun(int port) {
    httplib::Client reader("127.0.0.1", port);
    reader.set_keep_alive(true);
    auto first = reader.Get("/");
    if (!first || first->status != 200) {
        std::printf("attack run: no page\n");
        return;
    }
    const std::string cookie = CookieOf(first);
    const std::vector<double> quiet = PageLoads(reader, SessionCookieName(port) + "=" + cookie, 200);
    // sessions made from now on start at a login page with a real hash
    Project.UserName = QStringLiteral("bench");
    Project.Password = HashLoginPassword(QStringLiteral("right"));
    std::atomic<bool> stop{false};
    std::atomic<long> guesses{0};
    std::vector<std::unique_ptr<TRawConnection>> slow;
    for (int i = 0; i < 64; ++i) {
        slow.push_back(std::make_unique<TRawConnection>(port, "127.0.0.5"));
        slow.back()->Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }
    std::vector<std::thread> guessers;
    for (int t = 0; t < 4; ++t)
        guessers.emplace_back([&, t] {
            for (int i = 0; !stop; ++i) {
                const std::string source = "127.0." + std::to_string(10 + t) + "." + std::to_string(1 + i % 250);
                const auto page = RawRequest(port, source.c_str(), "GET", "/");
                if (!page) continue;
                RawRequest(port, source.c_str(), "POST", "/", page->Cookie(),
                           "_rc=" + RenderCounterOf(page->Body) + "&_login=ok&user=bench&password=wrong" + std::to_string(i));
                ++guesses;
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // page loads for three seconds, while each slow client sends one more
    // header line every half second
    std::vector<double> attacked;
    int failed = 0;
    const auto end = Clock::now() + std::chrono::seconds(3);
    auto nextLine = Clock::now();
    while (Clock::now() < end) {
        if (Clock::now() >= nextLine) {
            for (auto& c : slow) c->Send("X-Slow: 1\r\n");
            nextLine += std::chrono::milliseconds(500);
        }
        const std::vector<double> some = PageLoads(reader, SessionCookieName(port) + "=" + cookie, 20, &failed);
        attacked.insert(attacked.end(), some.begin(), some.end());
    }
    std::sort(attacked.begin(), attacked.end());
    stop = true;
    for (auto& t : guessers) t.join();
    Project.UserName.clear();
    Project.Password.clear();
    const double target = Quantile(quiet, 0.5) + 100;
    std::printf("%-44s p50 %6.2f ms, p99 %6.2f ms\n", "page load alone", Quantile(quiet, 0.5), Quantile(quiet, 0.99));
    std::printf("%-44s p50 %6.2f ms, p99 %6.2f ms, slowest %6.2f ms of %zu, %d failed, %ld guesses checked "
                "(target: none failed, slowest at most %.0f ms): %s\n",
                "page load under slow clients and logins", Quantile(attacked, 0.5), Quantile(attacked, 0.99),
                attacked.empty() ? 0.0 : attacked.back(), attacked.size(), failed, guesses.load(), target,
                !attacked.empty() && failed == 0 && attacked.back() <= target ? "met" : "NOT MET");
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    AddModuleFolder(QStringLiteral(QUELL_MODULE_DIR));  // the server's module, as the build wrote it
    int sessions = 500, seconds = 10, threads = 4, soak = 0;
    QString journal = QStringLiteral("wal");
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--sessions=", 11) == 0) sessions = std::max(1, std::atoi(argv[i] + 11));
        if (std::strncmp(argv[i], "--seconds=", 10) == 0) seconds = std::max(1, std::atoi(argv[i] + 10));
        if (std::strncmp(argv[i], "--threads=", 10) == 0) threads = std::max(1, std::atoi(argv[i] + 10));
        if (std::strncmp(argv[i], "--soak=", 7) == 0) soak = std::max(0, std::atoi(argv[i] + 7));
        if (std::strncmp(argv[i], "--journal=", 10) == 0) journal = QString::fromLatin1(argv[i] + 10);
    }
    threads = std::min(threads, sessions);

    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("load.db"));
    std::printf("SQLite file in journal mode %s\n", qPrintable(journal));
    if (!MakeDatabase(database, journal) || !BuildProject(dir.filePath(QStringLiteral("load.zqm")), database)) {
        std::printf("the database or the web project could not be made\n");
        return 1;
    }
    TWebServerSettings settings;
    settings.Host = "127.0.0.1";
    settings.Port = 0;
    settings.MaxSessions = size_t(sessions) * 2 + 100;
    // every client of the load runs on 127.0.0.1
    settings.MaxSessionsPerAddress = settings.MaxSessions;
    settings.MaxConnectionsPerAddress = size_t(sessions) + 100;
    settings.MaxConnections = size_t(sessions) + 400;
    TIWServerController server(settings);
    if (!server.Start()) {
        std::printf("the server did not start\n");
        return 1;
    }
    const int port = server.Port();

    // 1. memory per session with its connection open
    double perSession = 0;
    {
        httplib::Client c("127.0.0.1", port);
        c.Get("/");  // warm-up: the first session's one-time costs
        const size_t before = server.SessionCount();
        const long heapBefore = HeapBytes();
        std::vector<std::pair<std::string, std::string>> opened;  // cookie, render counter
        for (int i = 0; i < sessions; ++i) {
            auto res = c.Get("/");
            if (!res || res->status != 200) break;
            opened.emplace_back(CookieOf(res), CounterOf(res->body));
        }
        const size_t count = server.SessionCount() - before;
        perSession = count ? double(HeapBytes() - heapBefore) / double(count) : 0;
        std::printf("%zu data sessions open, each with its connection and table: %.1f KB of heap each\n", count,
                    perSession / 1024);
        // they stay open as the readers of the load run
        QFile list(dir.filePath(QStringLiteral("readers.txt")));
        list.open(QIODevice::WriteOnly);
        for (const auto& opened1 : opened) list.write(QByteArray::fromStdString(opened1.first) + '\n');
    }

    // 2. wrk: sessions open the page and post one value each
    const QString wrk = QStandardPaths::findExecutable(QStringLiteral("wrk"));
    if (wrk.isEmpty()) {
        std::printf("wrk is not installed (scripts/setup installs it)\n");
    } else {
        const QString scriptFile = dir.filePath(QStringLiteral("load.lua"));
        QFile script(scriptFile);
        script.open(QIODevice::WriteOnly);
        script.write(QByteArray(kWrkScript)
                         .replace("COOKIE", QByteArray::fromStdString(SessionCookieName(port)))
                         .replace("ADD", QByteArray::number(kAdd))
                         .replace("[EDIT]", "[\"c" + QByteArray::number(kEdit) + "\"]"));
        script.close();
        const TWrkResult r =
            RunWrk(wrk, scriptFile, dir.filePath(QStringLiteral("readers.txt")), port, sessions, threads, seconds);
        // wrk stops with requests under way: the server finishes them before
        // the file is read (each post is stored before its answer goes out)
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const std::multiset<std::string> stored = StoredNames(database);
        long lost = 0;
        for (const std::string& v : r.posted)
            if (const size_t n = stored.count(v); n != 1 && ++lost <= 5) std::printf("value %s stored %zu times\n", v.c_str(), n);
        std::printf("wrk, %d connections, %d threads, %d s:\n%s", sessions, threads, seconds, r.text.c_str());
        std::printf("%zu values posted, %ld of them not stored exactly once\n", r.posted.size(), lost);
        std::printf("%-44s %9.0f requests/s\n", "data page load (renders and posts)", r.perSecond);
        std::printf("%-44s %6ld (target: 0): %s\n", "web load errors", r.errors, r.ran && r.errors == 0 ? "met" : "NOT MET");
        const bool allPosted = r.posted.size() >= size_t(sessions);
        std::printf("%-44s %6ld lost, %zu of %d sessions posted (target: none lost, all posted): %s\n",
                    "web load posted values", lost, r.posted.size(), sessions,
                    r.ran && lost == 0 && allPosted ? "met" : "NOT MET");
    }

    // 3. soak
    if (soak > 0) {
        std::atomic<long> errors{0}, rounds{0};
        std::vector<std::string> values;
        std::mutex valuesLock;
        long heapFirst = 0;
        const auto end = Clock::now() + std::chrono::seconds(soak);
        const int clients = 8;
        int round = 0;
        while (Clock::now() < end) {
            std::vector<std::thread> pool;
            for (int t = 0; t < clients; ++t)
                pool.emplace_back([&, t] {
                    for (int i = 0; i < 10; ++i) {
                        const std::string value = "s" + std::to_string(round) + "-" + std::to_string(t) + "-" + std::to_string(i);
                        {
                            std::lock_guard lock(valuesLock);
                            values.push_back(value);
                        }
                        if (!SessionRound(port, value)) ++errors;
                    }
                });
            for (auto& th : pool) th.join();
            ++rounds;
            if (round++ == 0) heapFirst = HeapBytes();
        }
        const long heapLast = HeapBytes();
        const size_t left = server.SessionCount();
        const std::multiset<std::string> stored = StoredNames(database);
        long lost = 0;
        for (const std::string& v : values) lost += stored.count(v) == 1 ? 0 : 1;
        const double growth = heapFirst > 0 ? double(heapLast) / double(heapFirst) : 0;
        std::printf("soak, %d s: %ld rounds of %d sessions, %zu values, %zu sessions left open\n", soak, rounds.load(),
                    clients * 10, values.size(), left);
        std::printf("%-44s %6ld (target: 0): %s\n", "soak errors", errors.load(), errors == 0 ? "met" : "NOT MET");
        std::printf("%-44s %6ld (target: 0): %s\n", "soak posted values lost", lost, lost == 0 ? "met" : "NOT MET");
        std::printf("%-44s %6.2fx (target: at most %.2fx): %s\n", "soak heap at the end / after the first round",
                    growth, kSoakGrowth, rounds > 1 && growth <= kSoakGrowth ? "met" : "NOT MET");
    }
    AttackRun(port);
    server.Stop();
    GeneralForm->DBConnections.clear();
    return 0;
}
