// Binding a query's parameters on SQLite: a statement with many places of
// one value that is a number in a spelling of its own ("3.50"), the form in
// which each place is looked at in the statement around it. Prints the time
// of one binding for each count of places given (default 1000 4000 16000),
// for places in a list, for places that reach their comparison through
// subqueries, a row and a derived table's columns, and for columns of as
// many derived tables as places, for casts to BLOB, and on PostgreSQL for
// numbers passed on to numeric functions and operators through CASE,
// coalesce and parentheses and for values meeting only each other, also
// through the arms of a UNION, an ARRAY and a subquery's column, and through
// rows, CASEs standing as operands, aggregates and BETWEEN SYMMETRIC, and
// through rows in lists of rows after IN, aggregates with FILTER and OVER,
// count and number functions of aggregates, and through window functions
// and a wide derived table's columns given to a number function, and
// through whole rows and records given to the JSON functions, aggregates
// with DISTINCT and ORDER BY and values beside number columns, and through
// whole rows written with their star, an array of a subquery and values
// beside coalesce of number columns and beside a column of real;
// binding should grow with the statement's length, not its square.

#include "model/kinds/sql_binding.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {1000, 4000, 16000};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open() || !QSqlQuery(db).exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a REAL, b TEXT)")))
            return 1;
        const TSqlDialect dialect = SqlDialectOf(db);
        const auto list = [](int n) {
            QString sql = QStringLiteral("SELECT * FROM t WHERE a IN (");
            for (int i = 0; i < n; ++i) sql += i ? QStringLiteral(", P1") : QStringLiteral("P1");
            return sql + QStringLiteral(") OR b = P1");
        };
        const auto subqueries = [](int n) {
            const int quarter = n / 4;
            QString sql = QStringLiteral("SELECT * FROM t WHERE b IN (SELECT P1");
            for (int i = 1; i < n - 2 * quarter; ++i) sql += QStringLiteral(" UNION ALL SELECT P1");
            sql += QStringLiteral(") OR (b");
            for (int i = 1; i < quarter; ++i) sql += QStringLiteral(", b");
            sql += QStringLiteral(") = (P1");
            for (int i = 1; i < quarter; ++i) sql += QStringLiteral(", P1");
            sql += QStringLiteral(") OR b IN (SELECT c0 FROM (SELECT P1 AS c0");
            for (int i = 1; i < quarter; ++i) sql += QStringLiteral(", P1 AS c%1").arg(i);
            return sql + QStringLiteral(") AS d) OR b = P1");
        };
        // as many derived tables, each column compared by its name or its table's
        const auto derived = [](int n) {
            QString sql = QStringLiteral("SELECT * FROM ");
            for (int i = 0; i < n; ++i) sql += QStringLiteral("%1(SELECT b AS c%2 FROM t) AS d%2").arg(i ? ", " : "").arg(i);
            sql += QStringLiteral(" WHERE ");
            for (int i = 0; i < n; ++i) sql += QString::fromLatin1(i % 2 ? "c%1 = P1 OR " : "d%1.c%1 = P1 OR ").arg(i);
            return sql + QStringLiteral("d0.c0 = P1");
        };
        // casts to BLOB, each compared with another
        const auto blobs = [](int n) {
            QString sql = QStringLiteral("SELECT * FROM t WHERE ");
            for (int i = 0; i < n; ++i) sql += QStringLiteral("CAST(P1 AS BLOB) = CAST(b AS BLOB) OR ");
            return sql + QStringLiteral("b = P1");
        };
        // PostgreSQL: numbers passed on to numeric functions and operators
        const auto numeric = [](int n) {
            QString sql = QStringLiteral("SELECT 0");
            for (int i = 0; i < n; ++i)
                sql += QString::fromLatin1(i % 2 ? " + round(CASE WHEN id > %1 THEN (P1) ELSE -1 END)" : " + 2 ^ coalesce(P1, %1)").arg(i);
            return sql + QStringLiteral(" + @ P1 FROM t");
        };
        // PostgreSQL: values meeting only each other, in a list, in greatest and in a sum
        const auto meeting = [](int n) {
            const int third = n / 3;
            QString sql = QStringLiteral("SELECT 1 WHERE P1 IN (P1");
            for (int i = 1; i < third; ++i) sql += QStringLiteral(", P1");
            sql += QStringLiteral(") OR greatest(P1");
            for (int i = 1; i < third; ++i) sql += QStringLiteral(", P1");
            sql += QStringLiteral(") > 0 OR P1");
            for (int i = 2 * third + 1; i < n; ++i) sql += QStringLiteral(" + P1");
            return sql + QStringLiteral(" < 0");
        };
        // PostgreSQL: values meeting each other through the arms of a UNION,
        // an ARRAY, a subquery's column and a row compared with a row
        const auto compounds = [](int n) {
            const int quarter = n / 4;
            QString sql = QStringLiteral("SELECT P1");
            for (int i = 1; i < quarter; ++i) sql += QStringLiteral(" UNION ALL SELECT P1");
            sql += QStringLiteral(" UNION SELECT max(x) FROM (VALUES (P1)");
            for (int i = 1; i < quarter; ++i) sql += QStringLiteral(", (P1)");
            sql += QStringLiteral(") AS v(x) WHERE P1 = ANY (ARRAY[P1");
            for (int i = 1; i < quarter; ++i) sql += QStringLiteral(", P1");
            const int row = (n + 1 - 3 * quarter - 1) / 2, other = n + 1 - 3 * quarter - 1 - row;
            sql += QStringLiteral("]) AND (P1");
            for (int i = 1; i < row; ++i) sql += QStringLiteral(", P1");
            sql += QStringLiteral(") <> (P1");
            for (int i = 1; i < other; ++i) sql += QStringLiteral(", P1");
            return sql + QStringLiteral(")");
        };
        // PostgreSQL: values meeting each other through ROW(...) members, CASE
        // results compared, aggregates of a value, a scalar subquery over
        // VALUES and BETWEEN SYMMETRIC
        const auto passing = [](int n) {
            const int fifth = n / 5;
            QString sql = QStringLiteral("SELECT 1 WHERE ROW(P1");
            for (int i = 1; i < fifth; ++i) sql += QStringLiteral(", P1");
            sql += QStringLiteral(") = ROW(P1");
            for (int i = 1; i < fifth; ++i) sql += QStringLiteral(", P1");
            sql += u')';
            int places = 2 * fifth;
            for (int i = 0; places + 2 <= n; ++i, places += 2) {
                switch (i % 4) {
                case 0: sql += QStringLiteral(" OR CASE WHEN id > %1 THEN P1 END < P1").arg(i); break;
                case 1: sql += QStringLiteral(" OR min(P1) > max(P1)"); break;
                case 2: sql += QStringLiteral(" OR (SELECT max(x) FROM (VALUES (P1)) AS v%1(x)) < P1").arg(i); break;
                default: sql += QStringLiteral(" OR P1 BETWEEN SYMMETRIC P1 AND 0"); break;
                }
            }
            for (; places < n + 1; ++places) sql += QStringLiteral(" OR P1 < 0");
            return sql;
        };
        // PostgreSQL: values meeting each other through a wide row in a list of
        // rows, a row in a long list of rows, aggregates with FILTER and OVER,
        // count and a number function of an aggregate
        const auto around = [](int n) {
            const int ninth = std::max(1, n / 9);
            const auto row = [](int width) {
                QString r = QStringLiteral("ROW(P1");
                for (int i = 1; i < width; ++i) r += QStringLiteral(", P1");
                return r + u')';
            };
            QString sql = QStringLiteral("SELECT 1 WHERE %1 IN (%1, %1) OR ROW(P1, P1) NOT IN (").arg(row(ninth));
            for (int i = 0; i < ninth; ++i) sql += (i ? QStringLiteral(", ") : QString()) + row(2);
            sql += u')';
            int places = 3 * ninth + 2 + 2 * ninth;
            for (int i = 0; places + 2 <= n; ++i, places += 2) {
                switch (i % 4) {
                case 0: sql += QStringLiteral(" OR max(P1) FILTER (WHERE id > %1) < P1").arg(i); break;
                case 1: sql += QStringLiteral(" OR sum(P1) OVER (ORDER BY id) < P1"); break;
                case 2: sql += QStringLiteral(" OR count(P1) < P1"); break;
                default: sql += QStringLiteral(" OR abs(max(P1)) < P1"); break;
                }
            }
            for (; places < n + 1; ++places) sql += QStringLiteral(" OR P1 < 0");
            return sql;
        };
        // PostgreSQL: values given on by window functions, and the columns of
        // a wide derived table given to a number function in the select list
        const auto windows = [](int n) {
            const int half = std::max(1, n / 2);
            QStringList items, body;
            for (int i = 0; i < half; ++i) {
                items << QStringLiteral("abs(x%1)").arg(i);
                body << QStringLiteral("P1 AS x%1").arg(i);
            }
            int places = half;
            for (int i = 0; places + 2 <= n + 1; ++i, places += 2)
                items << QString::fromLatin1(i % 2 ? "lag(P1, 1, P1) OVER ()" : "first_value(P1) OVER () < P1");
            if (places < n + 1) items << QStringLiteral("P1");
            return QStringLiteral("SELECT %1 FROM (SELECT %2) AS d").arg(items.join(QStringLiteral(", ")), body.join(QStringLiteral(", ")));
        };
        // PostgreSQL: the whole rows of wide derived tables and records of
        // values given to the JSON functions, aggregates with DISTINCT and
        // ORDER BY, and values beside number columns, their functions, casts
        // and arithmetic (the columns' types as the catalog would give them)
        const auto rows = [](int n) {
            const int quarter = std::max(1, n / 4);
            QStringList body, record;
            for (int i = 0; i < quarter; ++i) {
                body << QStringLiteral("P1 AS x%1").arg(i);
                record << QStringLiteral("P1");
            }
            QString sql = QStringLiteral("SELECT row_to_json(d), to_json(ROW(%1)), rank(P1) WITHIN GROUP (ORDER BY n)").arg(record.join(QStringLiteral(", ")));
            int places = 2 * quarter + 1;
            for (int i = 0; places + 2 <= 3 * quarter; ++i, places += 2)
                sql += QString::fromLatin1(i % 2 ? ", array_agg(DISTINCT P1) < ARRAY[P1]" : ", (array_agg(P1 ORDER BY 1))[1] < P1");
            sql += QStringLiteral(" FROM t, (SELECT %1) AS d WHERE id > 0").arg(body.join(QStringLiteral(", ")));
            for (; places < n + 1; ++places) {
                switch (places % 4) {
                case 0: sql += QStringLiteral(" OR n = P1"); break;
                case 1: sql += QStringLiteral(" OR abs(n) < (SELECT P1)"); break;
                case 2: sql += QStringLiteral(" OR n + (SELECT P1) = 5"); break;
                default: sql += QStringLiteral(" OR n::numeric > P1"); break;
                }
            }
            return sql;
        };
        // PostgreSQL: whole rows written with their star, an array made of
        // a long subquery, and values beside coalesce of number columns and
        // beside a column of real through subqueries and arrays
        const auto stars = [](int n) {
            const int quarter = std::max(1, n / 4);
            QStringList body, arms;
            for (int i = 0; i < quarter; ++i) {
                body << QStringLiteral("P1 AS x%1").arg(i);
                arms << QStringLiteral("SELECT P1");
            }
            QString sql = QStringLiteral("SELECT row_to_json(d.*), json_build_array(d.*), to_json(ARRAY(%1)) FROM t, (SELECT %2) AS d WHERE id > 0")
                              .arg(arms.join(QStringLiteral(" UNION ALL ")), body.join(QStringLiteral(", ")));
            for (int places = 2 * quarter; places < n + 1; ++places) {
                switch (places % 4) {
                case 0: sql += QStringLiteral(" OR r4 = (SELECT P1)"); break;
                case 1: sql += QStringLiteral(" OR r4 = ANY (ARRAY[P1])"); break;
                case 2: sql += QStringLiteral(" OR coalesce(n, 0) = P1"); break;
                default: sql += QStringLiteral(" OR greatest(r4, n) IN (SELECT P1)"); break;
                }
            }
            return sql;
        };
        TSqlDialect postgres;
        postgres.NumberArgumentsAreTyped = true;
        TSqlDialect catalog = postgres;
        catalog.TableColumns = [](const QString& table) {
            return table == QLatin1String("\"t\"")
                       ? std::vector<TSqlColumn>{{QStringLiteral("id"), QStringLiteral("integer")}, {QStringLiteral("n"), QStringLiteral("integer")}}
                       : std::vector<TSqlColumn>{};
        };
        TSqlDialect reals = postgres;
        reals.TableColumns = [](const QString& table) {
            return table == QLatin1String("\"t\"") ? std::vector<TSqlColumn>{{QStringLiteral("id"), QStringLiteral("integer")},
                                                                            {QStringLiteral("n"), QStringLiteral("integer")},
                                                                            {QStringLiteral("r4"), QStringLiteral("real")}}
                                                    : std::vector<TSqlColumn>{};
        };
        std::printf("%-14s %-8s %12s %12s\n", "places in", "places", "ms", "us/place");
        for (const auto& [name, statement, on] :
             {std::tuple{"a list", +list, &dialect}, std::tuple{"subqueries", +subqueries, &dialect},
              std::tuple{"derived tables", +derived, &dialect}, std::tuple{"BLOB casts", +blobs, &dialect},
              std::tuple{"numeric (PG)", +numeric, static_cast<const TSqlDialect*>(&postgres)},
              std::tuple{"meeting (PG)", +meeting, static_cast<const TSqlDialect*>(&postgres)},
              std::tuple{"compounds (PG)", +compounds, static_cast<const TSqlDialect*>(&postgres)},
              std::tuple{"passing (PG)", +passing, static_cast<const TSqlDialect*>(&postgres)},
              std::tuple{"around (PG)", +around, static_cast<const TSqlDialect*>(&postgres)},
              std::tuple{"windows (PG)", +windows, static_cast<const TSqlDialect*>(&postgres)},
              std::tuple{"rows (PG)", +rows, static_cast<const TSqlDialect*>(&catalog)},
              std::tuple{"stars (PG)", +stars, static_cast<const TSqlDialect*>(&reals)}})
            for (const int n : counts) {
                const QString sql = statement(n);
                const auto start = std::chrono::steady_clock::now();
                const TBoundStatement bound =
                    BindSQLParameters(sql, {{QStringLiteral("P1"), QStringLiteral("3.50")}}, *on);
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                if (bound.Values.size() != size_t(n) + 1) return 2;
                std::printf("%-14s %-8d %12.1f %12.2f\n", name, n, ms, ms * 1000 / n);
            }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return 0;
}
