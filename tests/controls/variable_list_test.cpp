// The variable list's content: values and sub-lists, their errors and their file.

#include "model/action_error.h"
#include "model/variable_list.h"
#include "tests/model/fixtures.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>

class VariableLists : public ModelTest {
protected:
    // "a", 5, 1.5 and one sub-list holding true.
    static void fill(TSubVariableList& list) {
        TVariable s(QStringLiteral("named"), vtString);
        s.StringValue = QStringLiteral("a");
        TVariable i({}, vtInteger);
        i.IntValue = 5;
        TVariable f({}, vtFloat);
        f.FloatValue = 1.5;
        list.Add(&s);
        list.Add(&i);
        list.Add(&f);
        TVariable b({}, vtBoolean);
        b.SetBool(true);
        // AddSubList returns the new sub-list, and the Boolean goes into it rather than into the
        // list itself.
        list.AddSubList()->Add(&b);
    }
    // Returns the EActionError message, or an empty string when f throws nothing. Exceptions of
    // other types pass through.
    static QString errorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const EActionError& e) {
            return e.Message;
        }
        return {};
    }
    // A new temporary folder for each test, removed with the fixture.
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(VariableLists, AFileHoldsValuesAndSubListsButNoNames) {
    TSubVariableList list;
    fill(list);
    ASSERT_TRUE(list.SaveToFile(path("v.lst")));
    // The raw bytes are compared, so the layout itself is pinned. Counts are 32-bit little-endian
    // (three values is 03000000), and 1.5 is the 8-byte double 000000000000f83f.
    QFile file(path("v.lst"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // magic, version, three values, one sub-list with a Boolean and none below it
    EXPECT_EQ(file.readAll().toHex(), QByteArray("4a5d7014" "00000000" "03000000"
                                                 "01" "01000000" "6100"
                                                 "02" "05000000"
                                                 "03" "000000000000f83f"
                                                 "01000000"
                                                 "00000000" "01000000" "06" "ffffffff" "00000000"));
    TSubVariableList back;
    ASSERT_TRUE(back.LoadFromFile(path("v.lst")));
    ASSERT_EQ(back.GetCount(), 3);
    EXPECT_EQ(back.Value(0).VarType, vtString);
    EXPECT_EQ(back.Value(0).StringValue, QStringLiteral("a"));
    EXPECT_TRUE(back.Value(0).VarName.isEmpty());
    EXPECT_EQ(back.Value(1).IntValue, 5);
    EXPECT_EQ(back.Value(2).FloatValue, 1.5);
    ASSERT_EQ(back.GetSubCount(), 1);
    EXPECT_TRUE(back.GetSubList(0)->Value(0).BoolValue());
}

// Each broken file must fail to load and leave the list's one value and one sub-list untouched.
TEST_F(VariableLists, ABadFileLeavesTheListAsItWas) {
    TSubVariableList source;
    fill(source);
    ASSERT_TRUE(source.SaveToFile(path("good")));
    QFile good(path("good"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    QByteArray badType = bytes;
    // Offset 12 follows the magic, the version and the count, 4 bytes each.
    badType[12] = 10;  // the first value's type byte, beyond the types
    QByteArray hugeCount = bytes;
    // The count's low byte is at offset 8, so the count becomes 127 while only three values
    // follow.
    hugeCount[8] = '\x7f';

    struct Case {
        const char* name;
        QByteArray content;
    };
    // Wrong magic, a file cut after 20 bytes (inside the values), a bad type byte, an oversized
    // count, and an empty file.
    for (const Case& c : {Case{"magic", QByteArray("1234") + bytes.mid(4)}, Case{"cut", bytes.left(20)},
                          Case{"type", badType}, Case{"count", hugeCount}, Case{"empty", QByteArray()}}) {
        SCOPED_TRACE(c.name);
        QFile f(path(c.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        TSubVariableList list;
        TVariable x({}, vtInteger);
        list.Add(&x);
        QPointer<TSubVariableList> sub = list.AddSubList();
        EXPECT_FALSE(list.LoadFromFile(path(c.name)));
        EXPECT_EQ(list.GetCount(), 1);
        EXPECT_EQ(list.GetSubCount(), 1);
        EXPECT_FALSE(sub.isNull());
    }
    TSubVariableList list;
    // A missing file fails like a bad one.
    EXPECT_FALSE(list.LoadFromFile(path("missing")));
}

TEST_F(VariableLists, AFailedSaveKeepsTheOldFile) {
    TSubVariableList small;
    fill(small);
    ASSERT_TRUE(small.SaveToFile(path("keep")));
    // too deep to store
    TSubVariableList deep;
    TSubVariableList* at = &deep;
    // at follows the newest sub-list, giving a chain 300 deep that SaveToFile refuses.
    for (int i = 0; i < 300; ++i) at = at->AddSubList();
    EXPECT_FALSE(deep.SaveToFile(path("keep")));
    TSubVariableList back;
    // The refused save left the earlier file readable, with its three values.
    ASSERT_TRUE(back.LoadFromFile(path("keep")));
    EXPECT_EQ(back.GetCount(), 3);
    // a place that cannot be a file
    EXPECT_FALSE(small.SaveToFile(path("keep") + QStringLiteral("/inside")));
}

TEST_F(VariableLists, IndexAndTypeErrors) {
    TSubVariableList list;
    fill(list);
    TVariable i({}, vtInteger);
    // With three values, only 0 to 2 are valid, and the message carries the index given.
    const QString bounds3 = QStringLiteral("List index out of bounds (3).");
    struct Case {
        const char* name;
        std::function<void()> call;
        QString message;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"read string into int", [&] { list.Read(&i, 0); }, QStringLiteral("Incompatible types.")},
             {"read past the end", [&] { list.Read(&i, 3); }, bounds3},
             {"write past the end", [&] { list.Write(&i, 3); }, bounds3},
             {"delete past the end", [&] { list.Delete(3); }, bounds3},
             {"negative", [&] { list.Delete(-1); }, QStringLiteral("List index out of bounds (-1).")},
             {"sub-list", [&] { list.GetSubList(1); }, QStringLiteral("List index out of bounds (1).")},
             {"delete sub-list", [&] { list.DeleteSubList(1); }, QStringLiteral("List index out of bounds (1).")},
             {"read nothing", [&] { list.Read(nullptr, 99); }, QString()},
         }) {
        SCOPED_TRACE(c.name);
        // Each call must throw EActionError with the listed message. Read into nullptr throws
        // nothing, even at 99.
        EXPECT_EQ(errorOf(c.call), c.message);
    }
    // None of the failed calls changed the list.
    EXPECT_EQ(list.GetCount(), 3);
    list.Read(&i, 1);
    EXPECT_EQ(i.IntValue, 5);
    // Add with no variable adds nothing and returns -1.
    EXPECT_EQ(list.Add(nullptr), -1);

    // an array is stored without its elements
    TVariable array({}, vtArray);
    array.ArrayValue.push_back(NewVariable({}, vtInteger));
    // Overwrites the string at 0 with the array's type only; its one element is not kept.
    list.Write(&array, 0);
    EXPECT_EQ(list.Value(0).VarType, vtArray);
    EXPECT_TRUE(list.Value(0).ArrayValue.empty());

    // a deleted sub-list is gone for those who held it
    QPointer<TSubVariableList> sub = list.GetSubList(0);
    // Deleting a sub-list destroys it, and ClearSubLists below does the same to all of them.
    list.DeleteSubList(0);
    EXPECT_TRUE(sub.isNull());
    sub = list.AddSubList();
    list.ClearSubLists();
    EXPECT_TRUE(sub.isNull());
}
