// The tables browser's catalogue and the table designer's statements on the
// private PostgreSQL server: a table built from PostgreSQL's own type words,
// its fields as the data layer types them, and its indexes from pg_indexes.

#include "dialogs/db/create_table_sql.h"
#include "dialogs/db/table_catalogue.h"
#include "tests/support/pg_server.h"

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

namespace {
TCreateTableField field(const QString& name, int type, bool key = false, bool required = false, bool unique = false) {
    TCreateTableField f;
    f.FieldName = name;
    f.DataType = type;
    f.PrimaryKey = key;
    f.Required = required;
    f.Unique = unique;
    return f;
}
} // namespace

// Runs against the shared PostgreSQL server; every QSqlDatabase handle lives inside the inner
// block, so none is left when removeDatabase drops the named connection at the end.
TEST(TableCataloguePostgreSQL, ATableOfEveryTypeWordIsCreatedListedTypedAndDropped) {
    TPgServer& server = SharedPgServer();
    // Stops with the server's own message when it did not start, instead of failing later at open.
    ASSERT_TRUE(server.Error().isEmpty()) << server.Error().toStdString();
    const QString connectionName = QStringLiteral("table-catalogue-pg");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        db.setHostName(server.Host());
        db.setPort(server.Port());
        db.setUserName(server.User());
        db.setPassword(server.Password());
        db.setDatabaseName(server.Database());
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        // Clears tables left by an earlier run; the second name is quoted because of its blank,
        // and a failed DROP is ignored.
        for (const char* table : {"newtable1", "\"my table\""}) q.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));

        // The words are indexed by the ctt ordinals, so words[t] is the type word written for
        // designer type t.
        const QStringList words = DefaultDataTypeSQLs(db.driverName());
        ASSERT_EQ(words[cttAutoNumber], QStringLiteral("SERIAL"));
        TCreateTableFields fields;
        // Adds one field per designer type, named f0, f1 and so on, in ordinal order; only the
        // Auto Number field is the key, so the table has a single primary key.
        for (int t = 0; t < cttCount; ++t) fields.push_back(field(QStringLiteral("f%1").arg(t), t, t == cttAutoNumber));
        // This text field has a blank in its name and is both required and unique, so the
        // statement must quote it and the table gains a unique index.
        fields.push_back(field(QStringLiteral("with blank"), cttText, false, true, true));
        for (const QString& table : {QStringLiteral("newtable1"), QStringLiteral("my table")}) {
            // The same field list is used for a plain name and a name with a blank, so both
            // statements must come out runnable through the driver's quoting.
            const QString sql = CreateTableSQL(table, fields, words, db.driver());
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        }
        // A lone SERIAL key gives the bare statement: plain names are not quoted and the key gets
        // no NOT NULL.
        EXPECT_EQ(CreateTableSQL(QStringLiteral("t"), {field(QStringLiteral("a"), cttAutoNumber, true)}, words, db.driver()),
                  QStringLiteral("CREATE TABLE t(a SERIAL PRIMARY KEY)"));

        // The order of TableNames is not relied on; the list is sorted before it is compared.
        QStringList tables = TableNames(db);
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
            ftFloat,       // NUMERIC(19,4)
            ftInteger,     // SERIAL
            ftDateTime,    // TIMESTAMP
            ftBoolean,     // BOOLEAN
            ftBlob,        // BYTEA
        };
        // Fields come back in creation order, so entry t is field f<t> and the extra text field is
        // last.
        const auto typed = TableFieldTypes(db, QStringLiteral("my table"));
        ASSERT_EQ(typed.size(), fields.size());
        for (int t = 0; t < cttCount; ++t) {
            SCOPED_TRACE(words[t].toStdString());
            EXPECT_EQ(typed[size_t(t)].first, QStringLiteral("f%1").arg(t));
            EXPECT_EQ(typed[size_t(t)].second, expected[t]);
        }
        EXPECT_EQ(typed.back(), (std::pair<QString, TFieldType>{QStringLiteral("with blank"), ftWideString}));
        // An unknown table throws, where TableIndexNames below returns an empty list.
        EXPECT_THROW(TableFieldTypes(db, QStringLiteral("missing")), EDatabaseError);

        // the key and the unique field each bring an index
        EXPECT_EQ(TableIndexNames(db, QStringLiteral("my table")), (QStringList{"my table_pkey", "my table_with blank_key"}));
        // Index names follow PostgreSQL's table_pkey and table_column_key pattern, with the blanks
        // kept as they are.
        EXPECT_EQ(TableIndexNames(db, QStringLiteral("newtable1")),
                  (QStringList{"newtable1_pkey", "newtable1_with blank_key"}));
        EXPECT_TRUE(TableIndexNames(db, QStringLiteral("missing")).isEmpty());

        // DropTableSQL quotes through the driver, so the name with a blank is dropped too.
        ASSERT_TRUE(q.exec(DropTableSQL(QStringLiteral("my table"), db.driver()))) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(DropTableSQL(QStringLiteral("newtable1"), db.driver())));
        // Expects an empty list, so the shared database must hold no other tables at this point.
        EXPECT_TRUE(TableNames(db).isEmpty());
    }
    // Called only after the block has closed, so no handle to the connection remains.
    QSqlDatabase::removeDatabase(connectionName);
}
