// The grid's first paint of a 100,000-row SQLite table: opening the table,
// binding a grid to it and painting the grid once, against opening the table
// alone. The grid must not read all rows first: the rows fetched by the time
// of the first paint are reported beside the table's size.
//
// Options: --rows=N (default 100000), --runs=N (default 5).

#include "controls/grid_control.h"
#include "model/kinds/grid_navigator.h"
#include "model/records.h"
#include "platform/sql_data_set.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Returns the integer after the first "--name=" argument, or the fallback. Text that is not a
// number gives 0 through toInt().
int option(const QStringList& args, const char* name, int fallback) {
    const QString prefix = QStringLiteral("--%1=").arg(QLatin1String(name));
    for (const QString& a : args)
        if (a.startsWith(prefix)) return a.mid(prefix.size()).toInt();
    return fallback;
}

// Sorts a copy and takes the element at size/2; runs is clamped to at least 1, so the vector is
// never empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = option(app.arguments(), "rows", 100000);
    const int runs = std::max(1, option(app.arguments(), "runs", 5));

    QTemporaryDir dir;
    // The "bench" connection is opened once here and shared by every table in every run.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(dir.filePath(QStringLiteral("bench.db")));
    if (!db.open()) return 1;
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(30), price REAL, note VARCHAR(60))"));
    // The recursive CTE fills ids 1 to rows, with price i * 0.25.
    q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                          " INSERT INTO t SELECT i, 'name ' || i, i * 0.25, 'a note for row ' || i FROM n")
               .arg(rows));

    std::vector<double> openOnly, firstPaint;
    int fetched = 0;
    for (int run = 0; run < runs; ++run) {
        {
            QElapsedTimer timer;
            timer.start();
            TADOTable table;
            table.SetConnection(db);
            table.TableName = QStringLiteral("t");
            table.Open();
            openOnly.push_back(timer.nsecsElapsed() / 1e6);
        }
        // This timer covers opening the table again, then binding and painting. The gap to the
        // open-only median is the cost of bind and paint.
        QElapsedTimer timer;
        timer.start();
        TADOTable table;
        table.SetConnection(db);
        table.TableName = QStringLiteral("t");
        table.Open();
        TDataSource source;
        source.SetDataSet(&table);
        TZxObject object;
        object.ObjectType = otDBGrid;
        auto block = std::make_unique<TZxDBGridBlock>();
        object.Properties = std::move(block);
        TZxDBGrid grid;
        grid.ZxObject = &object;
        grid.resize(640, 480);
        grid.ApplyProperties();
        // Whatever source name the grid asks for, it gets this one source.
        grid.BindDataSources([&](const QString&) { return &source; });
        // grab() forces one offscreen paint of the grid.
        grid.grab();
        firstPaint.push_back(timer.nsecsElapsed() / 1e6);
        // Overwritten on every run, so the figure printed is the last run's.
        fetched = table.FetchedCount();
    }
    std::printf("rows in the table:            %d\n", rows);
    std::printf("rows read by the first paint: %d\n", fetched);
    std::printf("open alone (median):          %.2f ms\n", median(openOnly));
    std::printf("open, bind and paint (median): %.2f ms\n", median(firstPaint));
    // Met whenever fewer rows were fetched than the table holds. For example, 60 of 100000 is met,
    // while 100000 of 100000 means the first paint read everything.
    std::printf("the grid's first paint reads only the rows it shows (%d of %d): %s\n", fetched, rows,
                fetched < rows ? "met" : "NOT MET");
    return 0;
}
