// A query ordered by a column whose values repeat, read in batches from an
// SQLite table larger than a batch and its window. During a walk the data
// set writes and another program makes the table anew (a copy in another
// order renamed over it) or compacts the file. Once nobody else writes,
// Locate, Last and walks either way neither say they lost their place nor
// show a record twice or never: a reading that counts the records by the
// key's values lost nothing, then or when the table is made anew again.
// A reading whose places hang on row ids that the copy numbers anew (a table
// without a key) says it lost its place at the first read after such a
// change, and never without one.

#include "platform/sql_data_set.h"
#include "tests/support/backend_db.h"
#include "tests/support/walk_to_end.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace {
constexpr int kQuietRows = TSqlDataSet::kBatch + TDataSet::kRecordWindow + 300;

class RemadeThenQuiet : public testing::TestWithParam<TSqlReadingWay> {
protected:
    void SetUp() override {
        static int counter = 0;
        OpenBackendDb(TBackend::SQLite, QStringLiteral("remade-quiet-%1").arg(++counter), dir_, db_);
        OpenOtherConnection(db_, other_);
    }
    void TearDown() override {
        CloseDb(other_);
        CloseDb(db_);
    }
    void fill(bool keyed) {
        ExecOn(db_, QStringLiteral("DROP TABLE IF EXISTS w"));
        ExecOn(db_, QStringLiteral("CREATE TABLE w (%1)").arg(definition(keyed)));
        ExecOn(db_, NumberedInsert(true, QStringLiteral("w"), QStringLiteral("2 * i, i, i % 7"), kQuietRows));
    }
    static QString definition(bool keyed) {
        return keyed ? QStringLiteral("id INTEGER PRIMARY KEY, tag INTEGER, v INTEGER") : QStringLiteral("id INTEGER, tag INTEGER, v INTEGER");
    }
    // Another program's migration: a copy with its rows in another order
    // renamed over the table.
    void remake(bool keyed) {
        ExecOn(other_, QStringLiteral("DROP TABLE IF EXISTS w_new"));
        ExecOn(other_, QStringLiteral("CREATE TABLE w_new (%1)").arg(definition(keyed)));
        ExecOn(other_, QStringLiteral("INSERT INTO w_new SELECT * FROM w ORDER BY tag DESC"));
        ExecOn(other_, QStringLiteral("DROP TABLE w"));
        ExecOn(other_, QStringLiteral("ALTER TABLE w_new RENAME TO w"));
    }
    std::set<int> tags() {
        std::set<int> out;
        QSqlQuery q(other_);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT tag FROM w")));
        while (q.next()) out.insert(q.value(0).toInt());
        return out;
    }
    // Locate of a few records, then walks on, back and on: the box's text
    // where one is refused, else each record of the table shown once.
    void quietly(TSqlDataSet& set, const char* when) {
        SCOPED_TRACE(when);
        TField* tag = set.FieldByName(QStringLiteral("tag"));
        const std::set<int> stayed = tags();
        for (const int t : {1, kQuietRows / 2, kQuietRows - 1, 4000}) {
            try {
                ASSERT_TRUE(set.Locate(QStringLiteral("tag"), t)) << t;
                EXPECT_EQ(tag->AsInteger(), t);
            } catch (const EDatabaseError& e) {
                ADD_FAILURE() << "Locate " << t << ": " << e.Message.toStdString();
                return;
            }
        }
        for (const bool on : {true, false, true}) {
            std::map<int, int> seen;
            std::string box;
            try {
                if (on) set.First();
                else set.Last();
                box = WalkToEnd(set, on, seen, 2 * kQuietRows);
            } catch (const EDatabaseError& e) {
                box = e.Message.toStdString();
            }
            ASSERT_EQ(box, "") << (on ? "on" : "back");
            ASSERT_EQ(NotOnce(stayed, seen), "") << (on ? "on" : "back");
        }
    }

    QTemporaryDir dir_;
    QSqlDatabase db_, other_;
};

TEST_P(RemadeThenQuiet, NoPlaceIsSaidLostThatTheReadingKept) {
    const bool byKey = GetParam() != TSqlReadingWay::ByPosition;
    // steps at records 400, 1100, 1800, ... of the walk: o an own insert, e
    // an own key change to a large key, k to a small one, x an own delete, r
    // the table made anew, v the file compacted, u another program's update
    // of the order's column, d its delete, i its insert
    const struct {
        const char* what;
        const char* steps;
        bool back;
    } cases[] = {
        {"own insert, then the table made anew", "or", true},
        {"own key change, then the table made anew", "er", true},
        {"the table made anew, then an own key change", "re", true},
        {"own small key, the table made anew, compacted", "krv", true},
        {"own delete, the table made anew", "xr", true},
        {"the table made anew, own insert, own delete", "rox", true},
        {"others' writes, own writes, the table made anew, compacted", "odoierukv", true},
        {"walking on: own insert, the table made anew, compacted", "orv", false},
        {"walking on: the table made anew, own key change", "re", false},
    };
    if (byKey)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (c.back ? "" : ", walking on"));
            fill(true);
            TADOQuery set;
            set.SetConnection(db_);
            set.Reading = GetParam();
            set.SQL = QStringLiteral("SELECT id, tag, v FROM w ORDER BY v");
            set.Open();
            TField* id = set.FieldByName(QStringLiteral("id"));
            TField* tag = set.FieldByName(QStringLiteral("tag"));
            const QString steps = QString::fromLatin1(c.steps);
            int next = 0, nextTag = kQuietRows + 1, bigKey = 4 * kQuietRows + 1, smallKey = 1;
            try {
                int at = 0;
                for (c.back ? set.Last() : set.First(); c.back ? !set.Bof() : !set.Eof(); c.back ? set.Prior() : set.Next(), ++at) {
                    if (next >= steps.size() || at != 400 + 700 * next) continue;
                    switch (steps[next++].toLatin1()) {
                    case 'o':
                        set.Insert();
                        id->SetAsInteger(bigKey += 2);
                        tag->SetAsInteger(nextTag++);
                        set.FieldByName(QStringLiteral("v"))->SetAsInteger(3);
                        set.Post();
                        break;
                    case 'e':
                    case 'k':
                        set.Edit();
                        id->SetAsInteger(steps[next - 1] == u'e' ? (bigKey += 2) : (smallKey += 2));
                        set.Post();
                        break;
                    case 'x': set.Delete(); break;
                    case 'r': remake(true); break;
                    case 'v': ExecOn(other_, QStringLiteral("VACUUM")); break;
                    case 'u': ExecOn(other_, QStringLiteral("UPDATE w SET v = v + 1 WHERE tag = 4000")); break;
                    case 'd': ExecOn(other_, QStringLiteral("DELETE FROM w WHERE id BETWEEN 7312 AND 7362")); break;
                    case 'i':
                        ExecOn(other_, QStringLiteral("INSERT INTO w VALUES (%1, %2, 0)").arg(bigKey += 2).arg(nextTag++));
                        break;
                    }
                }
            } catch (const EDatabaseError& e) {
                ADD_FAILURE() << "the walk: " << e.Message.toStdString();
                continue;
            }
            quietly(set, "nobody writing since the walk");
            remake(true);
            quietly(set, "the table made anew again since");
        }

    // a table without a key, read by its row ids: after a walk back with an
    // own insert, Locate goes on where nothing changed since, and says the
    // place is lost where the table was made anew since
    for (const bool remadeSince : {false, true}) {
        SCOPED_TRACE(remadeSince ? "keyless, the table made anew since" : "keyless, nothing changed since");
        fill(false);
        TADOQuery set;
        set.SetConnection(db_);
        set.Reading = GetParam();
        set.SQL = QStringLiteral("SELECT id, tag, v FROM w ORDER BY v");
        set.Open();
        TField* tag = set.FieldByName(QStringLiteral("tag"));
        set.Last();
        for (int at = 0; !set.Bof(); set.Prior(), ++at)
            if (at == 400) {
                set.Insert();
                set.FieldByName(QStringLiteral("id"))->SetAsInteger(1);
                tag->SetAsInteger(kQuietRows + 1);
                set.FieldByName(QStringLiteral("v"))->SetAsInteger(3);
                set.Post();
            }
        if (remadeSince) remake(false);
        std::string box;
        try {
            EXPECT_TRUE(set.Locate(QStringLiteral("tag"), 1));
            EXPECT_EQ(tag->AsInteger(), 1);
        } catch (const EDatabaseError& e) {
            box = e.Message.toStdString();
        }
        if (remadeSince) {
            EXPECT_NE(box.find("read it again (Refresh)"), std::string::npos) << box;
            set.Refresh();
        } else {
            EXPECT_EQ(box, "");
        }
        quietly(set, "after the Locate");
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, RemadeThenQuiet,
                         testing::Values(TSqlReadingWay::Chosen, TSqlReadingWay::ByKey, TSqlReadingWay::ByPosition),
                         [](const testing::TestParamInfo<TSqlReadingWay>& info) {
                             return std::string(info.param == TSqlReadingWay::ByPosition ? "ByPosition"
                                                : info.param == TSqlReadingWay::ByKey    ? "ByKey"
                                                                                         : "Chosen");
                         });
} // namespace
