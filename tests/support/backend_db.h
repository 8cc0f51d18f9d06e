#pragma once
// A test run with the same cases against an SQLite file and a private
// PostgreSQL server: a connection to either, opened for each test.

#include "tests/support/pg_server.h"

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

class TBackendTest : public testing::TestWithParam<TBackend> {
protected:
    void SetUp() override {
        static int counter = 0;
        name_ = QStringLiteral("backend-test-%1").arg(++counter);
        if (sqlite()) {
            db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
            db_.setDatabaseName(dir_.filePath(QStringLiteral("test.db")));
        } else {
            TPgServer& server = SharedPgServer();
            ASSERT_TRUE(server.Error().isEmpty()) << server.Error().toStdString();
            db_ = server.AddDatabase(name_);
        }
        ASSERT_TRUE(db_.open()) << db_.lastError().text().toStdString();
    }
    void TearDown() override {
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    bool sqlite() const { return GetParam() == TBackend::SQLite; }
    void exec(const QString& sql) {
        QSqlQuery q(db_);
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // The table made anew with these columns.
    void recreate(const QString& table, const QString& columns) {
        exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
        exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns));
    }

    QTemporaryDir dir_;
    QString name_;
    QSqlDatabase db_;
};
