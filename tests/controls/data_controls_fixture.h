/*
 * Builds a new SQLite database in a temporary directory for each data-control test and fills two
 * small tables. It opens each table as a data set ordered by its key and hands both out through
 * data sources, which Bind resolves by page-object name. DataControlTest runs Open after the
 * control fixture's own set-up and Close before its tear-down, so each test starts from the same
 * three items and two cities. Tests also reach the tables, the sources and the raw connection
 * directly to check what the controls wrote.
 */
#pragma once
// Data-aware controls over a SQLite file the test makes: an "items" table
// (id, name, flag, price, city, pic) and a "cities" table for the lookups,
// open as the data sets of the page objects "Items" and "Cities".

#include "model/live_objects.h"
#include "platform/sql_data_set.h"
#include "tests/controls/control_fixture.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

class TItemsDatabase {
public:
    void Open() {
        // The counter gives each Open its own connection name, because QSqlDatabase keeps named
        // connections for the whole process: the first test uses data-controls-1, the next
        // data-controls-2.
        static int counter = 0;
        name_ = QStringLiteral("data-controls-%1").arg(++counter);
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db_.setDatabaseName(dir_.filePath(QStringLiteral("test.db")));
        ASSERT_TRUE(db_.open()) << db_.lastError().text().toStdString();
        Exec("CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(40), flag VARCHAR(5), price REAL,"
             " city VARCHAR(10), pic BLOB)");
        Exec("CREATE TABLE cities (code VARCHAR(10) PRIMARY KEY, title VARCHAR(40))");
        Exec("INSERT INTO items (id, name, flag, price, city) VALUES (1, 'Ada', 'Yes', 1.5, 'LON'),"
             " (2, 'Bob', 'No', 2, 'PAR'), (3, 'Cy', 'Yes', 3.25, 'LON')");
        Exec("INSERT INTO cities VALUES ('LON', 'London'), ('PAR', 'Paris')");
        // Items is ordered by id, so record numbers 1 to 3 are Ada, Bob and Cy; cities is ordered
        // by its code key.
        Items = Table("items");
        Cities = Table("cities", "code");
        ItemsSource.SetDataSet(Items.get());
        CitiesSource.SetDataSet(Cities.get());
    }
    // The tables and then the handle are released before removeDatabase, because Qt keeps a
    // connection and warns while a QSqlDatabase copy of it is still alive.
    void Close() {
        Items.reset();
        Cities.reset();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    void Exec(const QString& sql) {
        QSqlQuery q(db_);
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    QVariant Scalar(const QString& sql) {
        QSqlQuery q(db_);
        // A failed query or one with no row gives an invalid QVariant, which then reads as 0 or an
        // empty string in the checks.
        if (!q.exec(sql) || !q.next()) return {};
        return q.value(0);
    }
    std::unique_ptr<TADOTable> Table(const QString& name, const QString& order = QStringLiteral("id")) {
        auto t = std::make_unique<TADOTable>();
        t->SetConnection(db_);
        t->TableName = name;
        t->IndexFieldNames = order;
        t->Open();
        return t;
    }
    // Binds a control as the page does: "Items" and "Cities" name the two tables.
    void Bind(QObject* control) {
        auto* aware = dynamic_cast<IDataAwareControl*>(control);
        ASSERT_NE(aware, nullptr);
        aware->BindDataSources([this](const QString& name) -> TDataSource* {
            if (name == u"Items") return &ItemsSource;
            if (name == u"Cities") return &CitiesSource;
            return nullptr;
        });
    }

    QTemporaryDir dir_;
    QString name_;
    QSqlDatabase db_;
    std::unique_ptr<TADOTable> Items, Cities;
    TDataSource ItemsSource, CitiesSource;
};

class DataControlTest : public ControlTest, public TItemsDatabase {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        Open();
    }
    void TearDown() override {
        Close();
        ControlTest::TearDown();
    }
};
