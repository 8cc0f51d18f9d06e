#pragma once
// A web project with a database: an SQLite file made by the test with a
// customers table, and the project's connection to it, stored as connected
// so that every session opens its own copy.

#include "model/db_connection.h"
#include "model/kinds/database.h"
#include "tests/web/web_fixture.h"

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

class WebData : public WebServerTest {
protected:
    void SetUp() override {
        WebServerTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        file_ = dir.filePath(QStringLiteral("shop.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("web-fixture"));
            db.setDatabaseName(file_);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            for (const char* sql :
                 {"CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT, price DOUBLE, qty INTEGER)",
                  "INSERT INTO customers VALUES (1, 'Ada', 2.5, 4), (2, 'O''Brien', 1234.5, 1), (3, 'Cy', 10, 3)"})
                ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << sql;
        }
        QSqlDatabase::removeDatabase(QStringLiteral("web-fixture"));
        auto c = std::make_unique<TZxDBConnection>();
        c->DBConnectionName = QStringLiteral("Db");
        c->DBConnectionType = dctAccess;
        c->DBConnectionString = file_;
        // stored as connected, so every session opens its own copy
        ASSERT_TRUE(c->DoOpen(0));
        GeneralForm->DBConnections.push_back(std::move(c));
    }
    void TearDown() override {
        server.reset();
        pages.clear();  // their design-time tables used the project's connection
        WebServerTest::TearDown();
        GeneralForm->DBConnections.clear();
    }
    // A table object on customers, saved open so that the page opens it.
    void AddOpenTable(TPageFormBase& page, std::unique_ptr<TZxDBTableBlock> t) {
        t->DatabaseName = QStringLiteral("Db");
        t->Table.TableName = QStringLiteral("customers");
        t->Table.SetConnection(GeneralForm->DBConnections[0]->Database());
        t->Table.Open();
        AddObject(page, QStringLiteral("T"), otDBTable, 0, 0, std::move(t));
    }
    QStringList Names() {
        QStringList names;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("web-check"));
        db.setDatabaseName(file_);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT name FROM customers ORDER BY id"));
            while (q.next()) names << q.value(0).toString();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("web-check"));
        return names;
    }
    QString file_;
};
