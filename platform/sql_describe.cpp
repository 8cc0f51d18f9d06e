#include "platform/sql_describe.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlDriver>
#include <atomic>
#include <initializer_list>
#include <optional>
#include <dlfcn.h>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {
// The driver's native handle when its type is one of typeNames (Qt names a
// pointer type by the structure behind a typedef: PostgreSQL's PGconn* is
// "pg_conn*"); null when it is another.
template <typename T> T* nativeHandle(const QSqlDatabase& db, std::initializer_list<const char*> typeNames) {
    if (!db.isValid() || !db.isOpen() || !db.driver()) return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid()) return nullptr;
    for (const char* name : typeNames)
        if (qstrcmp(handle.typeName(), name) == 0) return *static_cast<T* const*>(handle.constData());
    return nullptr;
}

// Takes one function of a library opened at run time; false when it has none.
template <class Fn>
bool TakeSymbol(void* lib, Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(dlsym(lib, name));
    return fn != nullptr;
}

// The functions of a library, taken by their Take(lib) the first time they
// are asked for; null when the library or one of them cannot be found.
template <class TFunctions>
const TFunctions* loadedOnce(const char* library) {
    static const std::optional<TFunctions> loaded = [library]() -> std::optional<TFunctions> {
        void* lib = dlopen(library, RTLD_LAZY);
        TFunctions f;
        if (!lib || !f.Take(lib)) return std::nullopt;
        return f;
    }();
    return loaded ? &*loaded : nullptr;
}

// SQLite's library, taken from the database driver that has loaded it for
// the connection, as PostgreSQL's below: a player whose project opens no
// SQLite file starts without it.
struct TLibsqlite {
    decltype(&::sqlite3_prepare_v2) sqlite3_prepare_v2 = nullptr;
    decltype(&::sqlite3_finalize) sqlite3_finalize = nullptr;
    decltype(&::sqlite3_column_count) sqlite3_column_count = nullptr;
    decltype(&::sqlite3_column_name) sqlite3_column_name = nullptr;

    bool Take(void* lib) {
        return TakeSymbol(lib, sqlite3_prepare_v2, "sqlite3_prepare_v2") &&
               TakeSymbol(lib, sqlite3_finalize, "sqlite3_finalize") &&
               TakeSymbol(lib, sqlite3_column_count, "sqlite3_column_count") &&
               TakeSymbol(lib, sqlite3_column_name, "sqlite3_column_name");
    }
    // Null when the library or one of its functions cannot be found.
    static const TLibsqlite* Get() { return loadedOnce<TLibsqlite>("libsqlite3.so.0"); }
};

std::optional<QStringList> describeOnSqlite(sqlite3* db, const QString& sql) {
    const TLibsqlite* lite = TLibsqlite::Get();
    if (!lite) return std::nullopt;
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    // prepared only: the statement runs at its first step, which never comes
    if (lite->sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        lite->sqlite3_finalize(statement);
        return std::nullopt;
    }
    QStringList names;
    if (statement) {
        const int count = lite->sqlite3_column_count(statement);
        for (int i = 0; i < count; ++i) names << QString::fromUtf8(lite->sqlite3_column_name(statement, i));
        lite->sqlite3_finalize(statement);
    }
    return names;
}

// "?" placeholders as PostgreSQL numbers them ($1, $2...), outside quoted
// texts, quoted names and comments.
QString numberedPlaceholders(const QString& sql) {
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
            i = j - 1;
        } else if (c == u'?') {
            out += u'$' + QString::number(++n);
        } else {
            out += c;
        }
    }
    return out;
}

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
        return TakeSymbol(lib, PQtransactionStatus, "PQtransactionStatus") && TakeSymbol(lib, PQclear, "PQclear") &&
               TakeSymbol(lib, PQexec, "PQexec") && TakeSymbol(lib, PQprepare, "PQprepare") &&
               TakeSymbol(lib, PQresultStatus, "PQresultStatus") &&
               TakeSymbol(lib, PQdescribePrepared, "PQdescribePrepared") && TakeSymbol(lib, PQnfields, "PQnfields") &&
               TakeSymbol(lib, PQfname, "PQfname");
    }
    // Null when the library or one of its functions cannot be found.
    static const TLibpq* Get() { return loadedOnce<TLibpq>("libpq.so.5"); }
};

std::optional<QStringList> describeOnPostgres(PGconn* conn, const QString& sql) {
    const TLibpq* pq = TLibpq::Get();
    if (!pq) return std::nullopt;
    const QByteArray name = QByteArrayLiteral("quell_describe_") + QByteArray::number(++describeCounter);
    // a statement that does not parse inside an open transaction would
    // spoil it: a savepoint keeps it whole
    const bool inTransaction = pq->PQtransactionStatus(conn) == PQTRANS_INTRANS;
    const auto command = [conn, pq](const char* text) { pq->PQclear(pq->PQexec(conn, text)); };
    if (inTransaction) command("SAVEPOINT quell_describe");
    const QByteArray text = numberedPlaceholders(sql).toUtf8();
    PGresult* prepared = pq->PQprepare(conn, name.constData(), text.constData(), 0, nullptr);
    const bool ok = pq->PQresultStatus(prepared) == PGRES_COMMAND_OK;
    pq->PQclear(prepared);
    std::optional<QStringList> names;
    if (ok) {
        PGresult* described = pq->PQdescribePrepared(conn, name.constData());
        if (pq->PQresultStatus(described) == PGRES_COMMAND_OK) {
            names.emplace();
            for (int i = 0; i < pq->PQnfields(described); ++i) *names << QString::fromUtf8(pq->PQfname(described, i));
        }
        pq->PQclear(described);
        command(("DEALLOCATE " + name).constData());
    }
    if (inTransaction) {
        command("ROLLBACK TO SAVEPOINT quell_describe");
        command("RELEASE SAVEPOINT quell_describe");
    }
    return names;
}
} // namespace

std::optional<QStringList> DescribeStatementColumns(const QSqlDatabase& db, const QString& sql) {
    if (sqlite3* lite = nativeHandle<sqlite3>(db, {"sqlite3*"})) return describeOnSqlite(lite, sql);
    if (PGconn* pg = nativeHandle<PGconn>(db, {"pg_conn*", "PGconn*"})) return describeOnPostgres(pg, sql);
    return std::nullopt;
}

bool LooksLikeSelect(const QString& sql) {
    static const QRegularExpression select(QStringLiteral(R"(^\s*\(*\s*(select|with|values|table)\b)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return select.match(sql).hasMatch();
}

QStringList UserTableNames(const QSqlDatabase& db) {
    QStringList tables = db.tables(QSql::Tables);
    if (db.driverName() == QLatin1String("QSQLITE"))
        tables.removeIf([](const QString& t) { return t.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive); });
    return tables;
}
