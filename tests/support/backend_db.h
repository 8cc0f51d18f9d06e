#pragma once
// A test run with the same cases against an SQLite file and a private
// PostgreSQL server: a connection to either, opened for each test, and on
// demand a second one to the same database standing for another program.

#include "tests/support/pg_server.h"
#include "tests/support/sql_rows.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <string>

enum class TBackend { SQLite, PostgreSQL };

inline std::string BackendName(const testing::TestParamInfo<TBackend>& info) {
    return info.param == TBackend::SQLite ? "SQLite" : "PostgreSQL";
}

// Opens db as the connection name: to an SQLite file in folder, or to the
// private PostgreSQL server's database.
inline void OpenBackendDb(TBackend backend, const QString& name, const QTemporaryDir& folder, QSqlDatabase& db) {
    if (backend == TBackend::SQLite) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(folder.filePath(QStringLiteral("test.db")));
    } else {
        TPgServer& server = SharedPgServer();
        ASSERT_TRUE(server.Error().isEmpty()) << server.Error().toStdString();
        db = server.AddDatabase(name);
    }
    ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
}

// Opens other as a second connection to db's database.
inline void OpenOtherConnection(const QSqlDatabase& db, QSqlDatabase& other) {
    other = QSqlDatabase::cloneDatabase(db, db.connectionName() + QStringLiteral("-other"));
    ASSERT_TRUE(other.open()) << other.lastError().text().toStdString();
}

// Closes the connection and forgets it.
inline void CloseDb(QSqlDatabase& db) {
    const QString name = db.connectionName();
    db.close();
    db = QSqlDatabase();
    if (!name.isEmpty()) QSqlDatabase::removeDatabase(name);
}

// Runs a statement on the connection.
inline void ExecOn(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

class TBackendTest : public testing::TestWithParam<TBackend> {
protected:
    void SetUp() override {
        static int counter = 0;
        OpenBackendDb(GetParam(), QStringLiteral("backend-test-%1").arg(++counter), dir_, db_);
        name_ = db_.connectionName();
    }
    void TearDown() override {
        CloseDb(other_);
        CloseDb(db_);
    }
    bool sqlite() const { return GetParam() == TBackend::SQLite; }
    void exec(const QString& sql) { ExecOn(db_, sql); }
    // The table made anew with these columns.
    void recreate(const QString& table, const QString& columns) {
        exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
        exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns));
    }
    // The second connection, for a test whose cases another program writes in.
    void openOther() { OpenOtherConnection(db_, other_); }
    void otherExec(const QString& sql) { ExecOn(other_, sql); }
    // The rows of a SELECT, each as "a|b|c", joined by ", ".
    std::string rows(const QString& sql) {
        QSqlQuery q(db_);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return RowsText(q);
    }

    QTemporaryDir dir_;
    QString name_;
    QSqlDatabase db_;
    QSqlDatabase other_;
};
