/*
 * Learns what a statement would return without running it. On SQLite it prepares the statement
 * through functions taken from the already loaded library and reads each result column's name,
 * and, where the library has column metadata, the column's table, source column and declared type.
 * On PostgreSQL it prepares a uniquely named statement, describes it and deallocates it, all
 * inside a savepoint when a transaction is open. It then turns the table and column numbers of the
 * description into names with one catalog query. The public entry points choose the database by
 * the type of the connection's native handle, SQLite first, and give nullopt when neither matches.
 */
#include "platform/sql_describe.h"

#include "platform/sql_native.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlQuery>
#include <atomic>
#include <initializer_list>
#include <optional>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {
// SQLite's library, taken from the database driver that has loaded it for
// the connection, as PostgreSQL's below: a player whose project opens no
// SQLite file starts without it.
struct TLibsqlite {
    // Filled by Take; each stays null until its symbol is found.
    decltype(&::sqlite3_prepare_v2) sqlite3_prepare_v2 = nullptr;
    decltype(&::sqlite3_finalize) sqlite3_finalize = nullptr;
    decltype(&::sqlite3_column_count) sqlite3_column_count = nullptr;
    decltype(&::sqlite3_column_name) sqlite3_column_name = nullptr;

    // The && chain stops at the first symbol not found and gives false, leaving the rest unread.
    bool Take(void* lib) {
        return TakeSqlSymbol(lib, sqlite3_prepare_v2, "sqlite3_prepare_v2") &&
               TakeSqlSymbol(lib, sqlite3_finalize, "sqlite3_finalize") &&
               TakeSqlSymbol(lib, sqlite3_column_count, "sqlite3_column_count") &&
               TakeSqlSymbol(lib, sqlite3_column_name, "sqlite3_column_name");
    }
    // Null when the library or one of its functions cannot be found.
    static const TLibsqlite* Get() { return LoadedSqlLibrary<TLibsqlite>("libsqlite3.so.0"); }
};

// SQLite's column metadata, which a library built without it lacks.
struct TLibsqliteOrigins {
    // Kept apart from TLibsqlite so that column names can still be described by a library that
    // lacks these metadata functions.
    decltype(&::sqlite3_column_table_name) sqlite3_column_table_name = nullptr;
    decltype(&::sqlite3_column_origin_name) sqlite3_column_origin_name = nullptr;
    decltype(&::sqlite3_column_decltype) sqlite3_column_decltype = nullptr;

    bool Take(void* lib) {
        return TakeSqlSymbol(lib, sqlite3_column_table_name, "sqlite3_column_table_name") &&
               TakeSqlSymbol(lib, sqlite3_column_origin_name, "sqlite3_column_origin_name") &&
               TakeSqlSymbol(lib, sqlite3_column_decltype, "sqlite3_column_decltype");
    }
    static const TLibsqliteOrigins* Get() { return LoadedSqlLibrary<TLibsqliteOrigins>("libsqlite3.so.0"); }
};

// Prepares sql without running it and gives the statement to read; false
// when it does not prepare.
template <class Read>
bool describedOnSqlite(sqlite3* db, const QString& sql, const TLibsqlite& lite, Read read) {
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    // prepared only: the statement runs at its first step, which never comes
    if (lite.sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        // sqlite3_finalize accepts a null statement, so this is sound whatever the failed prepare
        // left in statement.
        lite.sqlite3_finalize(statement);
        return false;
    }
    // SQLite gives no statement for text that holds only blanks or comments; that still counts as
    // prepared, with no columns read, so the caller gets an empty list.
    if (statement) {
        read(statement);
        lite.sqlite3_finalize(statement);
    }
    return true;
}

std::optional<QStringList> describeOnSqlite(sqlite3* db, const QString& sql) {
    const TLibsqlite* lite = TLibsqlite::Get();
    if (!lite) return std::nullopt;
    QStringList names;
    // Names come in result order, one for each column the prepared statement reports.
    if (!describedOnSqlite(db, sql, *lite, [&](sqlite3_stmt* statement) {
            const int count = lite->sqlite3_column_count(statement);
            for (int i = 0; i < count; ++i) names << QString::fromUtf8(lite->sqlite3_column_name(statement, i));
        }))
        return std::nullopt;
    return names;
}

std::optional<std::vector<TColumnOrigin>> originsOnSqlite(sqlite3* db, const QString& sql) {
    const TLibsqlite* lite = TLibsqlite::Get();
    const TLibsqliteOrigins* meta = TLibsqliteOrigins::Get();
    // Both libraries are required: a library without column metadata gives nullopt here rather
    // than origins that hold names alone.
    if (!lite || !meta) return std::nullopt;
    std::vector<TColumnOrigin> columns;
    if (!describedOnSqlite(db, sql, *lite, [&](sqlite3_stmt* statement) {
            const int count = lite->sqlite3_column_count(statement);
            // For an expression column, table_name and origin_name return null, which
            // QString::fromUtf8 turns into an empty string, as TColumnOrigin expects.
            for (int i = 0; i < count; ++i)
                columns.push_back({QString::fromUtf8(lite->sqlite3_column_name(statement, i)),
                                   QString::fromUtf8(meta->sqlite3_column_table_name(statement, i)),
                                   QString::fromUtf8(meta->sqlite3_column_origin_name(statement, i)),
                                   QString::fromUtf8(meta->sqlite3_column_decltype(statement, i))});
        }))
        return std::nullopt;
    return columns;
}

// "?" placeholders as PostgreSQL numbers them ($1, $2...), outside quoted
// texts, quoted names and comments.
QString numberedPlaceholders(const QString& sql) {
    // Example: "SELECT '?', ? -- ?\n, ?" becomes "SELECT '?', $1 -- ?\n, $2". A doubled quote
    // inside a text closes the quoted run and opens the next, so the text is still copied
    // unchanged. An unterminated quote copies the rest of the statement as it stands.
    QString out;
    int n = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < sql.size() && sql[j] != c) ++j;
            out += QStringView(sql).mid(i, j - i + 1);
            i = j;
        } else if (c == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0) j = sql.size();
            out += QStringView(sql).mid(i, j - i);
            // j - 1 so that the loop's ++i lands on the newline, which is then copied as a plain
            // character.
            i = j - 1;
        } else if (c == u'?') {
            out += u'$' + QString::number(++n);
        } else {
            out += c;
        }
    }
    return out;
}

// Gives each prepared statement a name no other call uses; being atomic, calls from several
// threads still draw distinct numbers.
std::atomic<int> describeCounter{0};

// PostgreSQL's client library, taken from the database driver that has
// loaded it for the connection: the program does not link it, so that a
// player starts without it and the cryptography library it brings.
struct TLibpq {
    decltype(&::PQtransactionStatus) PQtransactionStatus = nullptr;
    decltype(&::PQclear) PQclear = nullptr;
    decltype(&::PQexec) PQexec = nullptr;
    decltype(&::PQprepare) PQprepare = nullptr;
    decltype(&::PQresultStatus) PQresultStatus = nullptr;
    decltype(&::PQdescribePrepared) PQdescribePrepared = nullptr;
    decltype(&::PQnfields) PQnfields = nullptr;
    decltype(&::PQfname) PQfname = nullptr;

    bool Take(void* lib) {
        return TakeSqlSymbol(lib, PQtransactionStatus, "PQtransactionStatus") && TakeSqlSymbol(lib, PQclear, "PQclear") &&
               TakeSqlSymbol(lib, PQexec, "PQexec") && TakeSqlSymbol(lib, PQprepare, "PQprepare") &&
               TakeSqlSymbol(lib, PQresultStatus, "PQresultStatus") &&
               TakeSqlSymbol(lib, PQdescribePrepared, "PQdescribePrepared") && TakeSqlSymbol(lib, PQnfields, "PQnfields") &&
               TakeSqlSymbol(lib, PQfname, "PQfname");
    }
    // Null when the library or one of its functions cannot be found.
    static const TLibpq* Get() { return LoadedSqlLibrary<TLibpq>("libpq.so.5"); }
};

struct TLibpqOrigins {
    decltype(&::PQftable) PQftable = nullptr;
    decltype(&::PQftablecol) PQftablecol = nullptr;

    bool Take(void* lib) { return TakeSqlSymbol(lib, PQftable, "PQftable") && TakeSqlSymbol(lib, PQftablecol, "PQftablecol"); }
    static const TLibpqOrigins* Get() { return LoadedSqlLibrary<TLibpqOrigins>("libpq.so.5"); }
};

// Prepares sql without running it and gives its description to read; false
// when it does not prepare.
template <class Read>
bool describedOnPostgres(PGconn* conn, const QString& sql, const TLibpq& pq, Read read) {
    const QByteArray name = QByteArrayLiteral("quell_describe_") + QByteArray::number(++describeCounter);
    // a statement that does not parse inside an open transaction would
    // spoil it: a savepoint keeps it whole
    const bool inTransaction = pq.PQtransactionStatus(conn) == PQTRANS_INTRANS;
    // Runs a command whose result is discarded; its success is never checked.
    const auto command = [conn, &pq](const char* text) { pq.PQclear(pq.PQexec(conn, text)); };
    if (inTransaction) command("SAVEPOINT quell_describe");
    const QByteArray text = numberedPlaceholders(sql).toUtf8();
    // No parameter types are given, so the server infers the type of each $n from the statement.
    PGresult* prepared = pq.PQprepare(conn, name.constData(), text.constData(), 0, nullptr);
    const bool ok = pq.PQresultStatus(prepared) == PGRES_COMMAND_OK;
    pq.PQclear(prepared);
    bool described = false;
    if (ok) {
        PGresult* result = pq.PQdescribePrepared(conn, name.constData());
        if (pq.PQresultStatus(result) == PGRES_COMMAND_OK) {
            described = true;
            read(result);
        }
        pq.PQclear(result);
        // Only a statement that prepared is deallocated, so nothing stays behind on the server
        // session.
        command(("DEALLOCATE " + name).constData());
    }
    if (inTransaction) {
        // Rolling back to the savepoint undoes any error the prepare raised, so the caller's
        // transaction can go on; the release then drops the savepoint itself.
        command("ROLLBACK TO SAVEPOINT quell_describe");
        command("RELEASE SAVEPOINT quell_describe");
    }
    return described;
}

std::optional<QStringList> describeOnPostgres(PGconn* conn, const QString& sql) {
    const TLibpq* pq = TLibpq::Get();
    if (!pq) return std::nullopt;
    QStringList names;
    if (!describedOnPostgres(conn, sql, *pq, [&](const PGresult* result) {
            for (int i = 0; i < pq->PQnfields(result); ++i) names << QString::fromUtf8(pq->PQfname(result, i));
        }))
        return std::nullopt;
    return names;
}

// The tables and columns the description names by number, named as the
// database's list of tables names them (a schema other than public before
// the table's name).
std::optional<std::vector<TColumnOrigin>> originsOnPostgres(const QSqlDatabase& db, PGconn* conn, const QString& sql) {
    const TLibpq* pq = TLibpq::Get();
    const TLibpqOrigins* meta = TLibpqOrigins::Get();
    if (!pq || !meta) return std::nullopt;
    std::vector<TColumnOrigin> columns;
    // Parallel to columns: entry i holds the table oid and column number of result column i.
    std::vector<std::pair<unsigned, int>> numbers;
    if (!describedOnPostgres(conn, sql, *pq, [&](const PGresult* result) {
            for (int i = 0; i < pq->PQnfields(result); ++i) {
                columns.push_back({QString::fromUtf8(pq->PQfname(result, i)), {}, {}, {}});
                numbers.emplace_back(meta->PQftable(result, i), meta->PQftablecol(result, i));
            }
        }))
        return std::nullopt;
    QStringList pairs;
    for (const auto& [table, column] : numbers)
        if (table != 0 && column > 0) pairs << QStringLiteral("(%1::oid, %2::smallint)").arg(table).arg(column);
    // When no column comes from a table, the names alone are returned and no catalog query is run.
    if (pairs.isEmpty()) return columns;
    QSqlQuery names(db);
    // Only numbers are pasted into this text. If the lookup fails, the whole answer is nullopt,
    // even though the names are known.
    if (!names.exec(QStringLiteral("SELECT c.oid::bigint, a.attnum, n.nspname, c.relname, a.attname FROM pg_attribute a"
                                   " JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace"
                                   " WHERE (a.attrelid, a.attnum) IN (%1)")
                        .arg(pairs.join(QStringLiteral(", ")))))
        return std::nullopt;
    while (names.next()) {
        const QString schema = names.value(2).toString();
        // Example: a table orders in schema sales is named "sales.orders", but "orders" in public.
        const QString table = schema == QLatin1String("public") ? names.value(3).toString()
                                                                : schema + u'.' + names.value(3).toString();
        // Several result columns may read the same table column, so every index that matches the
        // row is named, not just the first.
        for (size_t i = 0; i < numbers.size(); ++i)
            if (numbers[i].first == names.value(0).toULongLong() && numbers[i].second == names.value(1).toInt()) {
                columns[i].Table = table;
                columns[i].Column = names.value(4).toString();
            }
    }
    return columns;
}
} // namespace

std::optional<QStringList> DescribeStatementColumns(const QSqlDatabase& db, const QString& sql) {
    // The listed type names are those the drivers report for their handles; a connection that
    // matches neither gets nullopt.
    if (sqlite3* lite = SqlNativeHandle<sqlite3>(db, {"sqlite3*"})) return describeOnSqlite(lite, sql);
    if (PGconn* pg = SqlNativeHandle<PGconn>(db, {"pg_conn*", "PGconn*"})) return describeOnPostgres(pg, sql);
    return std::nullopt;
}

std::optional<std::vector<TColumnOrigin>> DescribeColumnOrigins(const QSqlDatabase& db, const QString& sql) {
    if (sqlite3* lite = SqlNativeHandle<sqlite3>(db, {"sqlite3*"})) return originsOnSqlite(lite, sql);
    if (PGconn* pg = SqlNativeHandle<PGconn>(db, {"pg_conn*", "PGconn*"})) return originsOnPostgres(db, pg, sql);
    return std::nullopt;
}

// Example: origins reading "NAME" and "Name" of table t, when asked for "name": there is no exact
// match and the two loose ones differ, so the result is empty. Had both read "NAME", both would be
// returned.
std::vector<const TColumnOrigin*> ColumnsReading(const std::vector<TColumnOrigin>& origins, const QString& table,
                                                 const QString& column) {
    std::vector<const TColumnOrigin*> exact, loose;
    for (const TColumnOrigin& o : origins) {
        if (o.Table == table && o.Column == column) exact.push_back(&o);
        else if (o.Table.compare(table, Qt::CaseInsensitive) == 0 && o.Column.compare(column, Qt::CaseInsensitive) == 0)
            loose.push_back(&o);
    }
    if (!exact.empty()) return exact;
    for (const TColumnOrigin* o : loose)
        if (o->Table != loose.front()->Table || o->Column != loose.front()->Column) return {};
    return loose;
}

bool LooksLikeSelect(const QString& sql) {
    // Leading parentheses and blanks are allowed, and the word must end there: "(SELECT 1)" and
    // "with x as ..." match, while "selection" and "INSERT ..." do not.
    static const QRegularExpression select(QStringLiteral(R"(^\s*\(*\s*(select|with|values|table)\b)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return select.match(sql).hasMatch();
}

QStringList UserTableNames(const QSqlDatabase& db) {
    // QSql::Tables lists base tables only, leaving out views and the driver's system tables; on
    // SQLite, names starting with "sqlite_" in any case are removed as well.
    QStringList tables = db.tables(QSql::Tables);
    if (db.driverName() == QLatin1String("QSQLITE"))
        tables.removeIf([](const QString& t) { return t.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive); });
    return tables;
}
