// A query whose text ends in a line comment, a block comment, a semicolon
// and a comment after it, or holds "--" in a text, is read as the statement
// gives its records when run by itself, whichever way the data set reads
// it, walking on and back; and after the data set's own change of a record
// that another program then changes too, Refresh shows the record as the
// table holds it, as a visit of every record while it is typed shows each.

#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace {
constexpr int kEndRows = 3000;

struct TEndCase {
    TBackend Backend;
    TSqlReadingWay Way;
};

class StatementEnd : public testing::TestWithParam<TEndCase> {
protected:
    void SetUp() override {
        static int counter = 0;
        OpenBackendDb(GetParam().Backend, QStringLiteral("statement-end-%1").arg(++counter), dir_, db_);
        OpenOtherConnection(db_, other_);
    }
    void TearDown() override {
        CloseDb(other_);
        CloseDb(db_);
    }
    std::vector<int> statementIds(const QString& sql) {
        std::vector<int> ids;
        QSqlQuery q(db_);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        while (q.next()) ids.push_back(q.value(0).toInt());
        return ids;
    }
    QTemporaryDir dir_;
    QSqlDatabase db_, other_;
};

TEST_P(StatementEnd, AStatementIsReadAsItRunsAloneAndRefreshShowsTheTable) {
    const bool sqlite = GetParam().Backend == TBackend::SQLite;
    ExecOn(db_, QStringLiteral("DROP TABLE IF EXISTS items"));
    ExecOn(db_, QStringLiteral("CREATE TABLE items (id int PRIMARY KEY, tag int, v int)"));
    ExecOn(db_, NumberedInsert(sqlite, QStringLiteral("items"), QStringLiteral("i, i, i % 7"), kEndRows));
    // each beside the statement whose records it gives, run by itself
    const QString ordered = QStringLiteral("SELECT id FROM items ORDER BY v, id");
    const struct {
        const char* text;
        QString alone;
    } statements[] = {
        {"SELECT id, tag, v FROM items ORDER BY v, id -- the week's days", ordered},
        {"SELECT id, tag, v FROM items ORDER BY v, id /* the week's days */", ordered},
        {"SELECT id, tag, v FROM items ORDER BY v, id; -- the week's days", ordered},
        {"SELECT id, tag, v FROM items ORDER BY v, id;;  /* days */ -- of the week\n", ordered},
        {"SELECT id, tag, v FROM items -- the week's days\nORDER BY v, id", ordered},
        {"SELECT id, tag, v, 'a -- b' AS note FROM items ORDER BY v, id", ordered},
        {"SELECT id, tag, v, 'a; -- b' AS note FROM items ORDER BY v, id;", ordered},
        {"SELECT id, tag, v FROM items ORDER BY v, id", ordered},
        {"SELECT id, tag, v, '%1 -- %2' AS note FROM items ORDER BY v, id -- 100%", ordered},
        {"SELECT id, tag, v FROM items -- in the table's order", QStringLiteral("SELECT id FROM items")},
    };
    for (const auto& [text, alone] : statements) {
        const QString sql = QString::fromUtf8(text);
        SCOPED_TRACE(text);
        ExecOn(db_, QStringLiteral("UPDATE items SET tag = id WHERE tag <> id"));
        const std::vector<int> expected = statementIds(alone);
        ASSERT_EQ(expected.size(), size_t(kEndRows));
        TADOQuery set;
        set.SetConnection(db_);
        set.Reading = GetParam().Way;
        set.SQL = sql;
        try {
            set.Open();
        } catch (const EDatabaseError& e) {
            ADD_FAILURE() << "refused: " << e.Message.toStdString();
            continue;
        }
        TField* id = set.FieldByName(QStringLiteral("id"));
        TField* tag = set.FieldByName(QStringLiteral("tag"));
        std::vector<int> on, back;
        for (set.First(); !set.Eof() && on.size() <= size_t(kEndRows); set.Next()) on.push_back(id->AsInteger());
        EXPECT_EQ(on, expected) << "walking on";
        for (set.Last(); !set.Bof() && back.size() <= size_t(kEndRows); set.Prior()) back.push_back(id->AsInteger());
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(back, expected) << "walking back";
        // an own change of a record far from the first (every record visited
        // while it is typed), then another program's change of the same row
        const int chosen = expected[kEndRows - 5];
        ASSERT_TRUE(set.Locate(QStringLiteral("id"), chosen));
        set.Edit();
        tag->SetAsInteger(-1);
        std::vector<int> visited;
        set.ForEachRecord([&](int) { visited.push_back(id->AsInteger()); });
        std::sort(visited.begin(), visited.end());
        std::vector<int> all = expected;
        std::sort(all.begin(), all.end());
        EXPECT_EQ(visited, all) << "visited while typed";
        set.Post();
        ExecOn(other_, QStringLiteral("UPDATE items SET tag = -2 WHERE id = %1").arg(chosen));
        set.Refresh();
        ASSERT_TRUE(set.Locate(QStringLiteral("id"), chosen));
        EXPECT_EQ(tag->AsInteger(), -2) << "after Refresh";
        set.Close();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StatementEnd,
    testing::Values(TEndCase{TBackend::SQLite, TSqlReadingWay::Chosen}, TEndCase{TBackend::SQLite, TSqlReadingWay::Whole},
                    TEndCase{TBackend::SQLite, TSqlReadingWay::ByKey}, TEndCase{TBackend::SQLite, TSqlReadingWay::ByPosition},
                    TEndCase{TBackend::PostgreSQL, TSqlReadingWay::Chosen}, TEndCase{TBackend::PostgreSQL, TSqlReadingWay::Whole},
                    TEndCase{TBackend::PostgreSQL, TSqlReadingWay::HeldCursor},
                    TEndCase{TBackend::PostgreSQL, TSqlReadingWay::ByPosition}),
    [](const testing::TestParamInfo<TEndCase>& info) {
        std::string name = info.param.Backend == TBackend::SQLite ? "SQLite" : "PostgreSQL";
        switch (info.param.Way) {
        case TSqlReadingWay::Whole: return name + "Whole";
        case TSqlReadingWay::HeldCursor: return name + "HeldCursor";
        case TSqlReadingWay::ByKey: return name + "ByKey";
        case TSqlReadingWay::ByPosition: return name + "ByPosition";
        default: return name + "Chosen";
        }
    });
} // namespace
