/*
 * Checks the SQL text that the create-table helpers build, then runs it on SQLite and on the
 * shared PostgreSQL server. Fields made by the local field helper go to CreateTableSQL together
 * with a list of type words indexed by the ctt type constants. The tables this creates are read
 * back through TableNames, TableFieldTypes and TableIndexNames, and DropTableSQL removes them.
 * Each database test opens its own named connection inside an inner block, so every QSqlDatabase
 * and QSqlQuery copy is gone before removeDatabase runs.
 */
#include "dialogs/db/create_table_sql.h"
#include "dialogs/db/table_catalogue.h"
#include "tests/support/pg_server.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

namespace {
// Builds one field description. Key, required and unique default to false, so field("a", cttText)
// is a plain nullable text column.
TCreateTableField field(const char* name, int type, bool key = false, bool required = false, bool unique = false) {
    TCreateTableField f;
    f.FieldName = QString::fromUtf8(name);
    f.DataType = type;
    f.PrimaryKey = key;
    f.Required = required;
    f.Unique = unique;
    return f;
}
} // namespace

TEST(CreateTableSql, StatementsFollowTheFieldRules) {
    const QStringList access = DefaultDataTypeSQLs(QStringLiteral("QSQLITE"));
    // The key field gets PRIMARY KEY and no NULL word, and the required one gets NOT NULL. The
    // text type word has a size of 10 appended, which gives VARCHAR(10).
    EXPECT_EQ(CreateTableSQL("newtable1", {field("newfield1", cttText, true), field("newfield2", cttLongInteger, false, true)},
                             access, nullptr),
              QStringLiteral("CREATE TABLE newtable1(newfield1 VARCHAR(10) PRIMARY KEY,newfield2 INTEGER NOT NULL)"));
    // Memo and Blob are never keys; Memo, Auto Number and Blob never get NULL, NOT NULL or UNIQUE
    EXPECT_FALSE(PrimaryKeyAllowed(cttMemo));
    EXPECT_FALSE(PrimaryKeyAllowed(cttBlob));
    EXPECT_TRUE(PrimaryKeyAllowed(cttAutoNumber));
    // Traced: a, an Auto Number key, gives COUNTER PRIMARY KEY. m, a memo, keeps only MEMO
    // although it is required and unique. n, an Auto Number that is not a key, is just COUNTER. i,
    // a blob, is IMAGE. d, not required, gets NULL. u, a double that is required and unique, gets
    // NOT NULL UNIQUE.
    EXPECT_EQ(CreateTableSQL("t", {field("a", cttAutoNumber, true), field("m", cttMemo, false, true, true),
                                   field("n", cttAutoNumber, false, true, true), field("i", cttBlob, false, true, true),
                                   field("d", cttDateTime), field("u", cttDouble, false, true, true)},
                             access, nullptr),
              QStringLiteral("CREATE TABLE t(a COUNTER PRIMARY KEY,m MEMO,n COUNTER,i IMAGE,d DATETIME NULL,u DOUBLE NOT NULL UNIQUE)"));
    // Only sizeable types such as text get the (10) suffix; memo does not.
    EXPECT_TRUE(FieldSizeApplies(cttText));
    EXPECT_FALSE(FieldSizeApplies(cttMemo));

    // A copy with one type word replaced shows that CreateTableSQL uses whatever list it is given
    // and still adds the text size.
    QStringList nvarchar = access;
    nvarchar[cttText] = QStringLiteral("NVARCHAR");
    EXPECT_EQ(CreateTableSQL("t", {field("a", cttText)}, nvarchar, nullptr), QStringLiteral("CREATE TABLE t(a NVARCHAR(10) NULL)"));
    // Changing the copy leaves later defaults untouched, because each call returns a fresh list.
    EXPECT_EQ(DefaultDataTypeSQLs(QStringLiteral("QSQLITE"))[cttText], QStringLiteral("VARCHAR"));  // each run starts anew
    EXPECT_EQ(DefaultDataTypeSQLs(QStringLiteral("QPSQL"))[cttAutoNumber], QStringLiteral("SERIAL"));
    // The PostgreSQL list has one word per data type name, so any ctt index can be looked up in
    // it.
    EXPECT_EQ(DefaultDataTypeSQLs(QStringLiteral("QPSQL")).size(), DataTypeNames().size());
}

TEST(CreateTableSql, NamesThatAreNotPlainIdentifiersAreQuoted) {
    const struct {
        const char* name;
        const char* written;
    } cases[] = {
        {"plain_1", "plain_1"}, {"_x", "_x"}, {"my table", "\"my table\""}, {"a\"b", "\"a\"\"b\""},
        {"x;DROP TABLE y", "\"x;DROP TABLE y\""}, {"1st", "\"1st\""}, {"Straße", "\"Straße\""},
    };
    // Names of ASCII letters, digits and underscores that do not start with a digit stay bare.
    // Every other case here, including one with a non-ASCII letter, is wrapped in double quotes
    // with inner quotes doubled, so a"b becomes "a""b".
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(SqlName(QString::fromUtf8(k.name), nullptr, true), QString::fromUtf8(k.written));
    }
    EXPECT_EQ(DropTableSQL(QStringLiteral("my table"), nullptr), QStringLiteral("DROP TABLE \"my table\""));
    // NextFreeName fills the lowest gap: with 1 and 3 taken it returns 2. The optional third
    // argument is a suffix placed after the number, which gives [Param2].
    EXPECT_EQ(NextFreeName("newtable", {"newtable1", "newtable3"}), QStringLiteral("newtable2"));
    EXPECT_EQ(NextFreeName("[Param", {"[Param1]", "[Param3]"}, "]"), QStringLiteral("[Param2]"));
}

TEST(CreateTableSql, TypeWordsAreCheckedBeforeTheyReachAStatement) {
    // The accepted words are letters, digits, underscores and inner blanks, optionally followed by
    // one or two numbers in parentheses. The rejected ones cover empty text, a leading blank, a
    // statement separator, an unclosed parenthesis, a quote, non-ASCII letters, three numbers, a
    // leading digit and a non-numeric argument.
    for (const char* good : {"VARCHAR", "DOUBLE PRECISION", "NUMERIC(19,4)", "CHAR(5)", "my_type2"})
        EXPECT_TRUE(IsValidTypeWord(QString::fromUtf8(good))) << good;
    for (const char* bad : {"", " INT", "INT; DROP TABLE t", "VARCHAR(10", "TEXT'", "ЦЕЛОЕ", "INT(1,2,3)", "1INT", "A(x)"})
        EXPECT_FALSE(IsValidTypeWord(QString::fromUtf8(bad))) << bad;
}

TEST(CreateTableSql, StatementsRunOnSQLite) {
    QTemporaryDir dir;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("create-table-sql"));
        // The database file lives in the temporary directory, which is removed when dir leaves
        // scope, after the connection has been removed.
        db.setDatabaseName(dir.filePath(QStringLiteral("t.db")));
        ASSERT_TRUE(db.open());
        const QStringList words = DefaultDataTypeSQLs(db.driverName());
        QSqlQuery q(db);
        TCreateTableFields all;
        // One field per type constant, named f0, f1 and so on, with only the Auto Number field as
        // key. A required, unique text column is added whose name has a blank and so must be
        // quoted.
        for (int t = 0; t < cttCount; ++t) all.push_back(field(qPrintable(QStringLiteral("f%1").arg(t)), t, t == cttAutoNumber));
        all.push_back(field("with blank", cttText, false, true, true));
        // The same fields go into a plain name and a name that needs quotes. Here the driver is
        // passed, unlike in the text-only checks above.
        for (const QString& table : {QStringLiteral("newtable1"), QStringLiteral("my table")}) {
            ASSERT_TRUE(q.exec(CreateTableSQL(table, all, words, db.driver()))) << q.lastError().text().toStdString();
            EXPECT_TRUE(db.tables(QSql::Tables).contains(table));
        }
        ASSERT_TRUE(q.exec(DropTableSQL(QStringLiteral("my table"), db.driver())));
        // the Auto Number key's sqlite_sequence is SQLite's own: no list shows it
        EXPECT_TRUE(db.tables(QSql::Tables).contains(QStringLiteral("sqlite_sequence")));
        // TableNames lists only the user's table: my table has been dropped and sqlite_sequence is
        // left out.
        EXPECT_EQ(TableNames(db), QStringList{"newtable1"});
        // Releases the query's result before the connection is removed below.
        q.finish();
    }
    // Runs after the inner block, so no QSqlDatabase or QSqlQuery still refers to the connection.
    QSqlDatabase::removeDatabase(QStringLiteral("create-table-sql"));
}

// The tables browser's catalogue on the private PostgreSQL server: a table
// of every PostgreSQL type word, listed, typed by the data layer, its indexes
// from pg_indexes.
TEST(CreateTableSql, APostgreSQLTableOfEveryTypeWordIsListedTypedAndDropped) {
    TPgServer& server = SharedPgServer();
    // A non-empty Error from the shared server stops the test and reports that text.
    ASSERT_TRUE(server.Error().isEmpty()) << server.Error().toStdString();
    const QString connectionName = QStringLiteral("table-catalogue-pg");
    {
        QSqlDatabase db = server.AddDatabase(connectionName);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        // Removes tables left by an earlier run. The result is not checked.
        for (const char* table : {"newtable1", "\"my table\""}) q.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));

        const QStringList words = DefaultDataTypeSQLs(db.driverName());
        // On PostgreSQL the Auto Number word is SERIAL, so the key column gets a sequence-backed
        // default.
        ASSERT_EQ(words[cttAutoNumber], QStringLiteral("SERIAL"));
        TCreateTableFields fields;
        for (int t = 0; t < cttCount; ++t) fields.push_back(field(qPrintable(QStringLiteral("f%1").arg(t)), t, t == cttAutoNumber));
        fields.push_back(field("with blank", cttText, false, true, true));
        for (const QString& table : {QStringLiteral("newtable1"), QStringLiteral("my table")}) {
            const QString sql = CreateTableSQL(table, fields, words, db.driver());
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        }
        EXPECT_EQ(CreateTableSQL(QStringLiteral("t"), {field("a", cttAutoNumber, true)}, words, db.driver()),
                  QStringLiteral("CREATE TABLE t(a SERIAL PRIMARY KEY)"));

        QStringList tables = TableNames(db);
        // The test does not rely on the order from TableNames, so it sorts before comparing.
        tables.sort();
        EXPECT_EQ(tables, (QStringList{"my table", "newtable1"}));

        // each type word comes back as the data layer types it
        const TFieldType expected[cttCount] = {
            ftWideString,  // VARCHAR(10)
            ftWideString,  // TEXT
            ftInteger,     // SMALLINT
            ftInteger,     // SMALLINT
            ftInteger,     // INTEGER
            ftFloat,       // REAL
            ftFloat,       // DOUBLE PRECISION
            ftFMTBcd,      // NUMERIC(19,4): exact, not a float
            ftInteger,     // SERIAL
            ftDateTime,    // TIMESTAMP
            ftBoolean,     // BOOLEAN
            ftBlob,        // BYTEA
        };
        // Returns pairs of column name and data-layer type in column order, one for each field,
        // including the extra text column.
        const auto typed = TableFieldTypes(db, QStringLiteral("my table"));
        ASSERT_EQ(typed.size(), fields.size());
        for (int t = 0; t < cttCount; ++t) {
            SCOPED_TRACE(words[t].toStdString());
            EXPECT_EQ(typed[size_t(t)].first, QStringLiteral("f%1").arg(t));
            EXPECT_EQ(typed[size_t(t)].second, expected[t]);
        }
        EXPECT_EQ(typed.back(), (std::pair<QString, TFieldType>{QStringLiteral("with blank"), ftWideString}));
        // An unknown table throws rather than giving an empty list.
        EXPECT_THROW(TableFieldTypes(db, QStringLiteral("missing")), EDatabaseError);

        // the key and the unique field each bring an index
        EXPECT_EQ(TableIndexNames(db, QStringLiteral("my table")), (QStringList{"my table_pkey", "my table_with blank_key"}));
        EXPECT_EQ(TableIndexNames(db, QStringLiteral("newtable1")),
                  (QStringList{"newtable1_pkey", "newtable1_with blank_key"}));
        // Unlike TableFieldTypes, an unknown table gives an empty list here.
        EXPECT_TRUE(TableIndexNames(db, QStringLiteral("missing")).isEmpty());

        ASSERT_TRUE(q.exec(DropTableSQL(QStringLiteral("my table"), db.driver()))) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(DropTableSQL(QStringLiteral("newtable1"), db.driver())));
        EXPECT_TRUE(TableNames(db).isEmpty());
    }
    QSqlDatabase::removeDatabase(connectionName);
}

// Field names in brackets or quotes, and a table name holding a dot, are
// names of their own on both databases: the table gets the columns typed,
// the tables browser types them and drops the table it lists.
TEST(CreateTableSql, NamesInBracketsQuotesOrWithADotAreNamesOfTheirOwn) {
    QTemporaryDir dir;
    TPgServer& server = SharedPgServer();
    // The same steps run on a SQLite file first, then on the PostgreSQL server, each under a
    // connection name of its own.
    for (const bool postgres : {false, true}) {
        SCOPED_TRACE(postgres ? "PostgreSQL" : "SQLite");
        const QString connectionName = QStringLiteral("names-of-their-own-%1").arg(postgres);
        {
            QSqlDatabase db;
            if (postgres) {
                ASSERT_TRUE(server.Error().isEmpty()) << server.Error().toStdString();
                db = server.AddDatabase(connectionName);
            } else {
                db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
                db.setDatabaseName(dir.filePath(QStringLiteral("names.db")));
            }
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery q(db);
            // Clears a table left by an earlier run. The quotes make the dot part of the name, and
            // the result is not checked.
            q.exec(QStringLiteral("DROP TABLE IF EXISTS \"my.table\""));
            // Three text columns whose names differ only by brackets or quotes stay three columns,
            // and the dotted table name stays one name. Only the plain name is the key.
            const QString sql = CreateTableSQL(QStringLiteral("my.table"),
                                               {field("[name]", cttText), field("\"name\"", cttText), field("name", cttText, true)},
                                               DefaultDataTypeSQLs(db.driverName()), db.driver());
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
            EXPECT_TRUE(TableNames(db).contains(QStringLiteral("my.table")));
            const auto typed = TableFieldTypes(db, QStringLiteral("my.table"));
            ASSERT_EQ(typed.size(), 3u);
            EXPECT_EQ(typed[0].first, QStringLiteral("[name]"));
            EXPECT_EQ(typed[1].first, QStringLiteral("\"name\""));
            EXPECT_EQ(typed[2].first, QStringLiteral("name"));
            // Only the primary key on name brings an index here.
            EXPECT_EQ(TableIndexNames(db, QStringLiteral("my.table")).size(), 1);
            // This overload takes the database itself rather than its driver.
            ASSERT_TRUE(q.exec(DropTableSQL(QStringLiteral("my.table"), db))) << q.lastError().text().toStdString();
            EXPECT_FALSE(TableNames(db).contains(QStringLiteral("my.table")));
            if (postgres) {
                // a table of another schema, listed as schema.table, is dropped too
                ASSERT_TRUE(q.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS sales")));
                ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE sales.orders (id INTEGER)")));
                ASSERT_TRUE(TableNames(db).contains(QStringLiteral("sales.orders")));
                // Here the listed name sales.orders resolves to table orders of schema sales,
                // while my.table above was dropped as a single name.
                ASSERT_TRUE(q.exec(DropTableSQL(QStringLiteral("sales.orders"), db))) << q.lastError().text().toStdString();
                EXPECT_FALSE(TableNames(db).contains(QStringLiteral("sales.orders")));
                // Cleanup only; the result is not checked.
                q.exec(QStringLiteral("DROP SCHEMA sales"));
            }
            q.finish();
        }
        QSqlDatabase::removeDatabase(connectionName);
    }
}
