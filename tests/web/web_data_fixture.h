#pragma once
// A web project with a database: a customers table in an SQLite file made by
// the test or on a private PostgreSQL server, and the project's connection to
// it, stored as connected so that every session opens its own copy.

#include "model/db_connection.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/database.h"
#include "model/kinds/grid_navigator.h"
#include "tests/support/pg_server.h"
#include "tests/web/web_fixture.h"

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

enum class TDbServer { Sqlite, Postgres };

inline std::string DbServerName(const testing::TestParamInfo<TDbServer>& info) {
    return info.param == TDbServer::Sqlite ? "Sqlite" : "Postgres";
}

class WebData : public WebServerTest {
protected:
    explicit WebData(TDbServer server = TDbServer::Sqlite) : server_(server) {}

    void SetUp() override {
        WebServerTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        auto c = std::make_unique<TZxDBConnection>();
        c->DBConnectionName = QStringLiteral("Db");
        if (server_ == TDbServer::Sqlite) {
            file_ = dir.filePath(QStringLiteral("shop.db"));
            c->DBConnectionType = dctAccess;
            c->DBConnectionString = file_;
        } else {
            TPgServer& pg = SharedPgServer();
            ASSERT_TRUE(pg.Error().isEmpty()) << pg.Error().toStdString();
            c->DBConnectionType = dctString;
            c->DBConnectionString = QStringLiteral("Provider=PostgreSQL;Host=%1;Port=%2;User ID=%3;Password=%4;Database=%5")
                                        .arg(pg.Host())
                                        .arg(pg.Port())
                                        .arg(pg.User(), pg.Password(), pg.Database());
        }
        // the text and float column types each server reads back as a string and a float field
        const bool sqlite = server_ == TDbServer::Sqlite;
        Exec(QStringLiteral("DROP TABLE IF EXISTS customers"));
        Exec(QStringLiteral("CREATE TABLE customers (id INTEGER PRIMARY KEY, name %1, price %2, qty INTEGER)")
                 .arg(sqlite ? "TEXT" : "VARCHAR(40)", sqlite ? "DOUBLE" : "DOUBLE PRECISION"));
        Exec(QStringLiteral("INSERT INTO customers VALUES (1, 'Ada', 2.5, 4), (2, 'O''Brien', 1234.5, 1), (3, 'Cy', 10, 3)"));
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
    // A page whose table shows a record of characters (200,000 unless told),
    // an edit, a label and a button that moves the edit's text to the label
    // (c0 to c3), first of the project.
    TPageFormBase& AddPageOfALargeRecord(int characters = 200'000) {
        Exec(QStringLiteral("UPDATE customers SET name = '%1' WHERE id = 1").arg(QString(characters, QLatin1Char('n'))));
        Project.Variables.push_back(NewVariable(QStringLiteral("Text"), vtString));
        TPageFormBase& page = AddPage(QStringLiteral("Form1"));
        AddOpenTable(page, std::make_unique<TZxDBTableBlock>());  // c0
        AddWebEdit(page, QStringLiteral("Edit1"), QString());      // c1
        AddWebLabel(page, QStringLiteral("Label1"), QString());    // c2
        AddWebButton(page, QStringLiteral("ToLabel"), QStringLiteral("Label"),  // c3
                     {Action(ctCallObjectMethod, QStringLiteral("Edit1"), QStringLiteral("GetText"), QStringLiteral("\n~~Text")),
                      Action(ctCallObjectMethod, QStringLiteral("Label1"), QStringLiteral("SetCaption"), QStringLiteral("\n~~Text")),
                      Action(ctAssign, QStringLiteral("~~Text"), QString()), Command(ctSetObjectText, QString(), QStringLiteral("Edit1"))});
        return page;
    }
    // A table object on a table of the database, saved open so that the page opens it.
    void AddOpenTable(TPageFormBase& page, std::unique_ptr<TZxDBTableBlock> t, const QString& name = QStringLiteral("T"),
                      const QString& table = QStringLiteral("customers")) {
        t->DatabaseName = QStringLiteral("Db");
        t->Table.TableName = table;
        t->Table.IndexFieldNames = QStringLiteral("id");  // the same order on every server
        t->Table.SetConnection(GeneralForm->DBConnections[0]->Database());
        t->Table.Open();
        AddObject(page, name, otDBTable, 0, 0, std::move(t));
    }
    // A page with the table T (c0), a grid on it whose rows are clicked, the
    // current one coloured (c1), a navigator (c2) at navigatorTop and below
    // it a DB edit of each field named (c3 on).
    TPageFormBase& AddGridPage(const QStringList& editFields = {}, int navigatorTop = 140) {
        TPageFormBase& page = AddPage(QStringLiteral("Shop"));
        page.PanelObject->Width = 420;
        page.PanelObject->Height = 200;
        AddOpenTable(page, std::make_unique<TZxDBTableBlock>());
        auto grid = std::make_unique<TZxDBGridBlock>();
        grid->DataSetName = QStringLiteral("T");
        grid->WebRowClick = true;
        grid->WebRowCurrentColor = 0xFFE0C0;
        TZxObject& g = AddObject(page, QStringLiteral("G"), otDBGrid, 10, 10, std::move(grid));
        g.Width = 380;
        g.Height = 110;
        auto navigator = std::make_unique<TZxDBNavigatorBlock>();
        navigator->DataSetName = QStringLiteral("T");
        TZxObject& n = AddObject(page, QStringLiteral("N"), otDBNavigator, 10, navigatorTop, std::move(navigator));
        n.Width = 240;
        n.Height = 25;
        int left = 10;
        for (const QString& field : editFields) {
            auto edit = std::make_unique<TZxDBEditBlock>();
            edit->DataSetName = QStringLiteral("T");
            edit->DataField = field;
            AddObject(page, QStringLiteral("E") + field, otDBEdit, left, navigatorTop + 35, std::move(edit));
            left += 130;
        }
        return page;
    }
    // Runs a statement on a connection of the test's own.
    void Exec(const QString& sql) { ASSERT_TRUE(Select(sql, [](QSqlQuery&) {})) << sql.toStdString(); }
    QStringList Names() { return Column(QStringLiteral("name")); }
    // The values of a column of the customers, as texts, in id order.
    QStringList Column(const QString& column) {
        QStringList values;
        Select(QStringLiteral("SELECT %1 FROM customers ORDER BY id").arg(column), [&](QSqlQuery& q) {
            while (q.next()) values << q.value(0).toString();
        });
        return values;
    }
    // The column type of binary data.
    QString BlobType() const { return server_ == TDbServer::Sqlite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA"); }

    QString file_;

    // Runs sql on a connection of the test's own and hands the query to read.
    template <typename Fn> bool Select(const QString& sql, Fn read) {
        const QString name = QStringLiteral("web-fixture");
        bool ok = false;
        {
            QSqlDatabase db;
            if (server_ == TDbServer::Sqlite) {
                db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(file_);
            } else {
                TPgServer& pg = SharedPgServer();
                db = pg.AddDatabase(name);
            }
            if (db.open()) {
                QSqlQuery q(db);
                ok = q.exec(sql);
                if (ok) read(q);
            }
        }
        QSqlDatabase::removeDatabase(name);
        return ok;
    }

private:
    TDbServer server_;
};
