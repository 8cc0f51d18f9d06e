#pragma once
// Test databases: an open SQLite database under a connection name of its own,
// and an SQLite file made from a few statements.

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

// An SQLite database on a file (":memory:" for one in memory), open while the
// object lives; a statement that fails is a test failure that names it.
class TSqliteDb {
public:
    explicit TSqliteDb(const QString& path = QStringLiteral(":memory:")) {
        static int counter = 0;
        name_ = QStringLiteral("sqlite-test-%1").arg(++counter);
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db_.setDatabaseName(path);
        EXPECT_TRUE(db_.open()) << db_.lastError().text().toStdString();
    }
    TSqliteDb(const TSqliteDb&) = delete;
    TSqliteDb& operator=(const TSqliteDb&) = delete;
    ~TSqliteDb() {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase& Db() { return db_; }
    bool Exec(const QString& sql) {
        QSqlQuery q(db_);
        const bool ok = q.exec(sql);
        EXPECT_TRUE(ok) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return ok;
    }
    void Exec(std::initializer_list<const char*> statements) {
        for (const char* sql : statements) Exec(QString::fromUtf8(sql));
    }

private:
    QString name_;
    QSqlDatabase db_;
};

// Makes (or adds to) the SQLite file at path with the statements, in order.
inline void MakeSqliteFile(const QString& path, std::initializer_list<const char*> statements) {
    TSqliteDb db(path);
    db.Exec(statements);
}
