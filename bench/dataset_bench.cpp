// Walking SQLite tables through the data set:
// - a 100,000-record table beside a plain QSqlQuery loop over it (target:
//   within 2x). Each walk has a connection of its own, the two take turns
//   at going first, and both must add up to the same sum;
// - a web session's walk (ReadsAllAtOpen) of 3,000,000 records against one
//   of 1,000,000 (target: within 3.5x the time: the walk stays linear), the
//   median ratio of five rounds that alternate which walk goes first;
// - walking back from the last record to the first through a query of one
//   table and through the table, 1,000,000 records each (the query within 2x
//   of the table);
// - walking the 1,000,000-record table ordered by a column without an index
//   (each batch sorts the whole table) back from the last record to the
//   first against forward (target: within 2x);
// - walking a 1,000,000-record table on a private PostgreSQL server back
//   from the last record to the first against forward (target: within 2x),
//   in the key's order (read by key) and, as a figure, ordered by a column
//   without an index (read through a server-side cursor).
// The grid's first paint lives with the grid.
//
// Options: --large=N (default 1000000): the walks' smaller table; the larger
// has three times as many records. --postgres-only: the PostgreSQL walks
// alone. --back-only: the two walks back against forward alone.
// --walk-only: the 100,000-record walk beside the plain loop alone.
// --ends-only: as a figure, what First and Last cost on the 100,000-record
// table when the window of records already holds that end (each checks it
// against the database), beside a step of Next.

#include "platform/sql_data_set.h"
#include "tests/support/pg_server.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
constexpr int kRecords = 100000;

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// A connection of its own to the file of name, made with rows records the
// first time.
QSqlDatabase Connection(const QString& file, const QString& name, int rows) {
    if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name);
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    d.setDatabaseName(Folder().filePath(file));
    d.open();
    QSqlQuery q(d);
    if (q.exec(QStringLiteral("CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, price DOUBLE, qty INTEGER)")))
        q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                              " INSERT INTO items SELECT i, 'item ' || i, i * 0.25, i % 17 FROM n")
                   .arg(rows));
    return d;
}

double PlainWalk() {
    QSqlQuery q(Connection(QStringLiteral("bench.db"), QStringLiteral("plain"), kRecords));
    q.setForwardOnly(true);
    q.exec(QStringLiteral("SELECT * FROM items"));
    double sum = 0;
    while (q.next()) sum += q.value(2).toDouble();
    return sum;
}

double DataSetSum() {
    TADOTable t;
    t.SetConnection(Connection(QStringLiteral("bench.db"), QStringLiteral("data set"), kRecords));
    t.TableName = QStringLiteral("items");
    t.Open();
    TField* price = t.FieldByName(QStringLiteral("price"));
    double sum = 0;
    while (!t.Eof()) {
        sum += price->AsFloat();
        t.Next();
    }
    return sum;
}

// Processor time of this thread so far, in ns: a loaded machine sways it far
// less than the time on the clock.
qint64 ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The two walks take turns at going first, so both see the same machine
// load and neither always finds the file in the cache; the median ratio of
// eight rounds.
void PrintVerdict() {
    constexpr double kTarget = 2.0;
    std::vector<double> ratios, plainTimes, walkTimes, cpuRatios;
    bool sameSums = true;
    for (int round = 0; round < 8; ++round) {
        QElapsedTimer clock;
        qint64 plain = 0, walk = 0, plainCpu = 0, walkCpu = 0;
        double plainSum = 0, setSum = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool plainNow = (turn == 0) == (round % 2 == 0);
            const qint64 cpu = ThreadCpuNs();
            clock.restart();
            if (plainNow) {
                plainSum = PlainWalk();
                plain = clock.nsecsElapsed();
                plainCpu = ThreadCpuNs() - cpu;
            } else {
                setSum = DataSetSum();
                walk = clock.nsecsElapsed();
                walkCpu = ThreadCpuNs() - cpu;
            }
        }
        cpuRatios.push_back(double(walkCpu) / double(std::max<qint64>(plainCpu, 1)));
        sameSums = sameSums && plainSum == setSum;
        ratios.push_back(double(walk) / double(std::max<qint64>(plain, 1)));
        plainTimes.push_back(plain / 1e6);
        walkTimes.push_back(walk / 1e6);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double ratio = median(ratios);
    std::printf("data set walk of %d records (median of %zu rounds): %.1f ms, plain QSqlQuery loop %.1f ms\n", kRecords,
                ratios.size(), median(walkTimes), median(plainTimes));
    std::printf("%zu paired rounds: ratio %.2f to %.2f, median %.2f\n", ratios.size(),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()), ratio);
    std::printf("processor time of the walk / of the plain loop (median of the rounds): %.2fx\n", median(cpuRatios));
    std::printf("data set walk of %d records / plain QSqlQuery loop: %.2fx (target within %.0fx%s): %s\n", kRecords,
                ratio, kTarget, sameSums ? "" : "; the sums differ", ratio <= kTarget && sameSums ? "met" : "NOT MET");
}

// Seconds a data set takes from the first record to the last (forward) or
// back; the records walked.
struct TWalk {
    double Seconds = 0;
    long Records = 0;
};

TWalk Walk(TDataSet& set, bool back) {
    QElapsedTimer clock;
    clock.start();
    set.Open();
    TField* price = set.FieldByName(QStringLiteral("price"));
    TWalk w;
    double sum = 0;
    if (back) {
        set.Last();
        clock.restart();
        for (; !set.Bof(); set.Prior(), ++w.Records) sum += price->AsFloat();
    } else {
        for (; !set.Eof(); set.Next(), ++w.Records) sum += price->AsFloat();
    }
    w.Seconds = clock.nsecsElapsed() / 1e9;
    benchmark::DoNotOptimize(sum);
    set.Close();
    return w;
}

TWalk WebWalk(const QSqlDatabase& db) {
    TADOTable t;
    t.SetConnection(db);
    t.TableName = QStringLiteral("items");
    t.ReadsAllAtOpen = true;
    return Walk(t, false);
}

// The table ordered by its name, which no index holds: forward, then back.
void PrintUnindexedOrderWalks(int large) {
    TADOTable table;
    table.SetConnection(Connection(QStringLiteral("large.db"), QStringLiteral("large"), large));
    table.TableName = QStringLiteral("items");
    table.IndexFieldNames = QStringLiteral("name");
    const TWalk forward = Walk(table, false), back = Walk(table, true);
    const double ratio = back.Seconds / std::max(forward.Seconds, 1e-9);
    std::printf("SQLite walk ordered by a column without an index: forward %ld records %.2f s, back %ld records %.2f s\n",
                forward.Records, forward.Seconds, back.Records, back.Seconds);
    std::printf("SQLite walk back ordered by a column without an index / forward: %.2fx (target within 2x): %s\n", ratio,
                ratio <= 2.0 && back.Records == large && forward.Records == large ? "met" : "NOT MET");
}

void PrintLargeWalks(int large) {
    const QSqlDatabase one = Connection(QStringLiteral("large.db"), QStringLiteral("large"), large);
    const QSqlDatabase three = Connection(QStringLiteral("larger.db"), QStringLiteral("larger"), large * 3);
    // Both walks of a round run back to back, taking turns at going first,
    // so that a burst of other work on the machine weighs on neither walk
    // alone; the median ratio of five rounds.
    constexpr int kRounds = 5;
    std::vector<double> ratios, small, larger;
    bool allRead = true;
    TWalk a, b;
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2 == 0) {
            a = WebWalk(one);
            b = WebWalk(three);
        } else {
            b = WebWalk(three);
            a = WebWalk(one);
        }
        allRead = allRead && a.Records == large && b.Records == 3L * large;
        ratios.push_back(b.Seconds / std::max(a.Seconds, 1e-9));
        small.push_back(a.Seconds);
        larger.push_back(b.Seconds);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double ratio = median(ratios);
    std::printf("web session walk (median of %d rounds): %ld records %.2f s, %ld records %.2f s\n", kRounds, a.Records,
                median(small), b.Records, median(larger));
    std::printf("web session walk of %ld records / of %ld records: %.2fx (target within 3.5x%s): %s\n", b.Records,
                a.Records, ratio, allRead ? "" : "; records missed", ratio <= 3.5 && allRead ? "met" : "NOT MET");

    TADOTable table;
    table.SetConnection(one);
    table.TableName = QStringLiteral("items");
    TADOQuery query;
    query.SetConnection(one);
    query.SQL = QStringLiteral("SELECT * FROM items WHERE qty >= 0");
    const TWalk byTable = Walk(table, true), byQuery = Walk(query, true);
    const double backRatio = byQuery.Seconds / std::max(byTable.Seconds, 1e-9);
    std::printf("walk back: table %ld records %.2f s, query %ld records %.2f s\n", byTable.Records, byTable.Seconds,
                byQuery.Records, byQuery.Seconds);
    std::printf("walk back through a query of %ld records / through the table: %.2fx (target within 2x): %s\n",
                byQuery.Records, backRatio, backRatio <= 2.0 && byQuery.Records == large ? "met" : "NOT MET");
}

// The same table on PostgreSQL: forward, then back, in the key's order and
// by the name.
void PrintPostgresWalks(int large) {
    TPgServer server;
    if (!server.Error().isEmpty()) {
        std::printf("PostgreSQL walk back / forward: not run (%s)\n", qPrintable(server.Error()));
        return;
    }
    {
        QSqlDatabase db = server.AddDatabase(QStringLiteral("postgres walk"));
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, price DOUBLE PRECISION, qty INTEGER)"));
        q.exec(QStringLiteral("INSERT INTO items SELECT i, 'item ' || i, i * 0.25, i % 17 FROM generate_series(1, %1) AS i")
                   .arg(large));
        TADOTable table;
        table.SetConnection(db);
        table.TableName = QStringLiteral("items");
        const TWalk forward = Walk(table, false), back = Walk(table, true);
        const double ratio = back.Seconds / std::max(forward.Seconds, 1e-9);
        std::printf("PostgreSQL walk: forward %ld records %.2f s, back %ld records %.2f s\n", forward.Records,
                    forward.Seconds, back.Records, back.Seconds);
        std::printf("PostgreSQL walk back through %ld records / forward: %.2fx (target within 2x): %s\n", back.Records,
                    ratio, ratio <= 2.0 && back.Records == large && forward.Records == large ? "met" : "NOT MET");
        table.IndexFieldNames = QStringLiteral("name");
        const TWalk byName = Walk(table, false), byNameBack = Walk(table, true);
        std::printf("PostgreSQL walk ordered by a column without an index (a server-side cursor): forward %ld records "
                    "%.2f s, back %ld records %.2f s = %.2fx\n",
                    byName.Records, byName.Seconds, byNameBack.Records, byNameBack.Seconds,
                    byNameBack.Seconds / std::max(byName.Seconds, 1e-9));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("postgres walk"));
}

// First and Last again and again at the end the window holds, the mean of
// 200 each, and a step of Next, the mean over a walk.
void PrintEndJumps() {
    TADOTable t;
    t.SetConnection(Connection(QStringLiteral("bench.db"), QStringLiteral("data set"), kRecords));
    t.TableName = QStringLiteral("items");
    t.Open();
    constexpr int kJumps = 200;
    QElapsedTimer clock;
    t.Last();
    clock.start();
    for (int i = 0; i < kJumps; ++i) t.Last();
    const double last = clock.nsecsElapsed() / 1e3 / kJumps;
    // the window full from the first record
    t.First();
    t.MoveBy(TDataSet::kRecordWindow - 1);
    clock.restart();
    for (int i = 0; i < kJumps; ++i) t.First();
    const double first = clock.nsecsElapsed() / 1e3 / kJumps;
    clock.restart();
    int steps = 0;
    for (; !t.Eof(); t.Next()) ++steps;
    const double step = clock.nsecsElapsed() / 1e3 / std::max(steps, 1);
    std::printf("at the end the window holds, of %d records: Last %.0f us, First %.0f us; a step of Next %.2f us\n",
                kRecords, last, first, step);
}

void PlainQuery(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(PlainWalk());
}
BENCHMARK(PlainQuery)->Unit(benchmark::kMillisecond);

void DataSetWalk(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(DataSetSum());
}
BENCHMARK(DataSetWalk)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int large = 1000000;
    bool postgresOnly = false, backOnly = false, walkOnly = false, endsOnly = false;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--large=", 8) == 0) large = std::max(1, std::atoi(argv[i] + 8));
        else if (std::strcmp(argv[i], "--postgres-only") == 0) postgresOnly = true;
        else if (std::strcmp(argv[i], "--back-only") == 0) backOnly = true;
        else if (std::strcmp(argv[i], "--walk-only") == 0) walkOnly = true;
        else if (std::strcmp(argv[i], "--ends-only") == 0) endsOnly = true;
        else rest.push_back(argv[i]);
    }
    if (postgresOnly || backOnly) {
        if (backOnly) PrintUnindexedOrderWalks(large);
        PrintPostgresWalks(large);
        return 0;
    }
    if (endsOnly) {
        PrintEndJumps();
        return 0;
    }
    if (walkOnly) {
        PlainWalk();
        DataSetSum();
        PrintVerdict();
        return 0;
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    // the tables are made before the clock runs
    PlainWalk();
    DataSetSum();
    benchmark::RunSpecifiedBenchmarks();
    PrintVerdict();
    PrintEndJumps();
    PrintLargeWalks(large);
    PrintUnindexedOrderWalks(large);
    PrintPostgresWalks(large);
    return 0;
}
