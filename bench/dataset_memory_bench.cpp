// Peak memory of a 1,000,000-row table (--rows=3000000 for three million): a
// grid bound to the table paints its first page (the first figure), then the
// table is walked to its last record and back to the first and the grid
// paints again (the second). Each case runs in a process of its own, beside
// the same program that walks the table with a plain forward-only QSqlQuery
// loop instead (target: peak RSS within 1.5x for both), on SQLite as the
// desktop reads it, SQLite as a web session reads it (a batch at a time, the
// file let go between batches), and PostgreSQL (a private server, skipped
// when it cannot start).
//
// Options: --rows=N (default 1000000), --runs=N (default 3).

#include "controls/grid_control.h"
#include "model/kinds/grid_navigator.h"
#include "model/records.h"
#include "platform/sql_data_set.h"
#include "tests/support/pg_server.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Returns the text after the first argument that starts with "--name=", so "--rows=3000000" gives
// "3000000". Any later argument with the same prefix is ignored, and the fallback is returned when
// none matches.
QString option(const QStringList& args, const char* name, const QString& fallback = {}) {
    const QString prefix = QStringLiteral("--%1=").arg(QLatin1String(name));
    for (const QString& a : args)
        if (a.startsWith(prefix)) return a.mid(prefix.size());
    return fallback;
}

// On Linux, ru_maxrss is the process's high-water mark in kilobytes. It never goes down, so a
// reading taken after the walk also covers the first paint, and the "open" figure has to be
// printed before the walk begins.
long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// "sqlite:<file>" or "pg:<host>:<port>:<user>:<password>:<database>"
QSqlDatabase connect(const QString& where) {
    // The split only picks the driver and the PostgreSQL fields. The SQLite branch takes the file
    // as where.mid(7), skipping the seven characters of "sqlite:", so a path that contains colons
    // stays whole.
    const QStringList parts = where.split(u':');
    QSqlDatabase db;
    if (parts[0] == QLatin1String("sqlite")) {
        // Both branches register the same connection name "bench". That is why main removes it
        // after building each table and before the next connect.
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(where.mid(7));
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench"));
        db.setHostName(parts.value(1));
        db.setPort(parts.value(2).toInt());
        db.setUserName(parts.value(3));
        db.setPassword(parts.value(4));
        db.setDatabaseName(parts.value(5));
    }
    // On failure the error is printed but the handle is still returned. runCase checks isOpen()
    // itself.
    if (!db.open()) std::fprintf(stderr, "cannot open %s\n", qPrintable(db.lastError().text()));
    return db;
}

// One measured case in this process; prints "rss <kB> rows <n>".
int runCase(const QString& mode, const QString& where) {
    // Returning 1 here leaves no "rss" line, so runChild reports this case as failed.
    QSqlDatabase db = connect(where);
    if (!db.isOpen()) return 1;
    // both cases make the same widgets
    TDataSource source;
    // Both modes build and paint this grid, so its widget cost sits in the baseline as well as in
    // the data-set figure.
    TZxObject object;
    object.ObjectType = otDBGrid;
    object.Properties = std::make_unique<TZxDBGridBlock>();
    TZxDBGrid grid;
    grid.ZxObject = &object;
    grid.resize(640, 480);
    grid.ApplyProperties();
    long rows = 0;
    if (mode == QLatin1String("plain")) {
        // In the plain mode the grid is painted unbound, only to cost what the data-set mode's
        // widgets cost.
        grid.grab();
        QSqlQuery q(db);
        // Forward-only lets the driver drop each row once it has been passed. That is the baseline
        // the data set is held to.
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM t ORDER BY id"));
        double sum = 0;
        while (q.next()) {
            // Column 2 is price in the table that main creates (id, name, price, note). The sum is
            // printed so the loop has a result to show.
            sum += q.value(2).toDouble();
            ++rows;
        }
        std::printf("sum %.0f\n", sum);
    } else {
        TADOTable table;
        table.SetConnection(db);
        table.TableName = QStringLiteral("t");
        table.IndexFieldNames = QStringLiteral("id");
        // Only the "web" case sets this flag; the desktop and PostgreSQL cases leave it false.
        table.ReadsAllAtOpen = mode == QLatin1String("web");
        table.Open();
        source.SetDataSet(&table);
        // Whatever source name the grid asks for, it gets this one source.
        grid.BindDataSources([&](const QString&) { return &source; });
        grid.grab();
        // runChild reads this line into TResult::Open. It is the first figure: peak RSS after
        // opening and painting the first page.
        std::printf("open %ld\n", peakRssKb());
        source.SetEnabled(false);  // the walk itself, as a script walks it (the grid still counts the rows read)
        TField* price = table.FieldByName(QStringLiteral("price"));
        double sum = 0;
        while (!table.Eof()) {
            sum += price->AsFloat();
            ++rows;
            table.Next();
        }
        // Returning to the first record and re-enabling the source lets the grid paint again. The
        // final reading then includes whatever the walk left held in memory.
        table.First();
        source.SetEnabled(true);
        grid.grab();
        std::printf("sum %.0f\n", sum);
    }
    // runChild splits this line on spaces. For example, "rss 84512 rows 1000000" gives Rss 84512
    // and Rows 1000000.
    std::printf("rss %ld rows %ld\n", peakRssKb(), rows);
    return 0;
}

struct TResult {
    // Stays 0 for the plain case, which prints no "open" line.
    long Open = 0;
    long Rss = 0;
    long Rows = 0;
    double Seconds = 0;
};

// Reruns this same executable with --case and --where. Each case then gets its own peak RSS, free
// of the parent's table building and of the other cases. Seconds covers process start and
// connecting too, because the child is waited for without a time limit.
TResult runChild(const QString& mode, const QString& where) {
    QProcess p;
    QElapsedTimer clock;
    clock.start();
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--case=") + mode, QStringLiteral("--where=") + where});
    p.waitForFinished(-1);
    TResult r;
    r.Seconds = clock.nsecsElapsed() / 1e9;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (line.startsWith("open ")) r.Open = line.mid(5).toLong();
        if (line.startsWith("rss ")) {
            const QList<QByteArray> w = line.split(' ');
            r.Rss = w.value(1).toLong();
            r.Rows = w.value(3).toLong();
        }
    }
    // An Rss of 0 means the child never printed its last line, for example because it could not
    // connect. Its stderr is shown.
    if (r.Rss == 0) std::fprintf(stderr, "%s failed: %s\n", qPrintable(mode), p.readAllStandardError().constData());
    return r;
}

// Sorts a copy and takes the element at size/2: {30, 10, 20} gives 20, and for an even count it
// takes the upper of the two middle values.
long median(std::vector<long> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void compare(const QString& title, const QString& mode, const QString& where, int runs, long expectedRows) {
    std::vector<long> plain, opened, set;
    double seconds = 0;
    bool rowsRight = true;
    // Each run starts the plain child and then the measured child back to back, so the two in a
    // pair see similar machine load.
    for (int i = 0; i < runs; ++i) {
        const TResult a = runChild(QStringLiteral("plain"), where);
        const TResult b = runChild(mode, where);
        plain.push_back(a.Rss);
        set.push_back(b.Rss);
        opened.push_back(b.Open);
        seconds += b.Seconds;
        // One short count in any run, from either child, marks the walk figure NOT MET.
        rowsRight = rowsRight && a.Rows == expectedRows && b.Rows == expectedRows;
    }
    // Clamping to 1 keeps the ratios finite when every plain run failed with Rss 0.
    const double base = double(std::max(1L, median(plain)));
    // For example, a plain median of 100000 kB and a walked median of 140000 kB give 1.40x, which
    // is within 1.5x.
    const double openRatio = double(median(opened)) / base, ratio = double(median(set)) / base;
    std::printf("%-22s plain loop %7ld kB; data set: first grid page %7ld kB, walked %7ld kB (%.1f s a run)\n",
                qPrintable(title), median(plain), median(opened), median(set), seconds / runs);
    std::printf("%s: peak RSS of a %ld-row table opened with its first grid page / plain loop: %.2fx (target within 1.5x): %s\n",
                qPrintable(title), expectedRows, openRatio, openRatio <= 1.5 ? "met" : "NOT MET");
    std::printf("%s: peak RSS of a %ld-row table walked through the data set / plain loop: %.2fx (target within 1.5x): %s\n",
                qPrintable(title), expectedRows, ratio, ratio <= 1.5 && rowsRight ? "met" : "NOT MET");
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Child mode: a non-empty --case runs that single case and exits with its status.
    if (const QString mode = option(args, "case"); !mode.isEmpty()) return runCase(mode, option(args, "where"));

    const long rows = option(args, "rows", QStringLiteral("1000000")).toLong();
    // Clamped to at least one run, so each median has an element to take.
    const int runs = std::max(1, option(args, "runs", QStringLiteral("3")).toInt());
    std::printf("machine load: %s\n", qPrintable(QString::fromLatin1(
                                          [] { QFile f(QStringLiteral("/proc/loadavg")); f.open(QIODevice::ReadOnly); return f.readAll().trimmed(); }())));
    // Both databases share this INSERT and differ only in the row source appended after FROM. Row
    // i gets id i, name "name i", price i * 0.25 and a note.
    const QString fill = QStringLiteral("INSERT INTO t SELECT i, 'name ' || i, i * 0.25, 'a note for row ' || i FROM ");

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.db"));
    {
        QSqlDatabase db = connect(QStringLiteral("sqlite:") + file);
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(30), price REAL, note VARCHAR(60))"));
        // A recursive CTE counts i from 1 to rows for SQLite.
        q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(rows) + fill +
               QStringLiteral("n"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    // The database file stays in dir until main returns, which is after every child has read it.
    compare(QStringLiteral("SQLite, desktop"), QStringLiteral("desktop"), QStringLiteral("sqlite:") + file, runs, rows);
    compare(QStringLiteral("SQLite, web session"), QStringLiteral("web"), QStringLiteral("sqlite:") + file, runs, rows);

    TPgServer server;
    // A server that reports an error ends the benchmark after the SQLite cases, still with status
    // 0.
    if (!server.Error().isEmpty()) {
        std::printf("PostgreSQL: skipped (%s)\n", qPrintable(server.Error()));
        return 0;
    }
    const QString where = QStringLiteral("pg:%1:%2:%3:%4:%5")
                              .arg(server.Host())
                              .arg(server.Port())
                              .arg(server.User(), server.Password(), server.Database());
    {
        QSqlDatabase db = connect(where);
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(30), price DOUBLE PRECISION, note VARCHAR(60))"));
        q.exec(fill + QStringLiteral("generate_series(1, %1) AS i").arg(rows));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    // PostgreSQL is measured only in the desktop mode.
    compare(QStringLiteral("PostgreSQL"), QStringLiteral("desktop"), where, runs, rows);
    return 0;
}
