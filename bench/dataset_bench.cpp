// Walking a 100,000-record SQLite table through the data set, beside a plain
// QSqlQuery loop over the same table in the same run (target: within 2x).
// The grid's first paint lives with the grid.

#include "platform/sql_data_set.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <benchmark/benchmark.h>

namespace {
constexpr int kRecords = 100000;

QSqlDatabase& Database() {
    static QTemporaryDir dir;
    static QSqlDatabase db = [] {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        d.setDatabaseName(dir.filePath(QStringLiteral("bench.db")));
        d.open();
        QSqlQuery q(d);
        q.exec(QStringLiteral("CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, price DOUBLE, qty INTEGER)"));
        d.transaction();
        q.prepare(QStringLiteral("INSERT INTO items VALUES (?, ?, ?, ?)"));
        for (int i = 1; i <= kRecords; ++i) {
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("item %1").arg(i));
            q.addBindValue(i * 0.25);
            q.addBindValue(i % 17);
            q.exec();
        }
        d.commit();
        return d;
    }();
    return db;
}

void PlainQuery(benchmark::State& state) {
    for (auto _ : state) {
        QSqlQuery q(Database());
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM items"));
        double sum = 0;
        while (q.next()) sum += q.value(2).toDouble();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(PlainQuery)->Unit(benchmark::kMillisecond);

void DataSetWalk(benchmark::State& state) {
    for (auto _ : state) {
        TADOTable t;
        t.SetConnection(Database());
        t.TableName = QStringLiteral("items");
        t.Open();
        TField* price = t.FieldByName(QStringLiteral("price"));
        double sum = 0;
        while (!t.Eof()) {
            sum += price->AsFloat();
            t.Next();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(DataSetWalk)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
