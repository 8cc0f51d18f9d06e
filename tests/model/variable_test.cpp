/*
 * Tests the variable helpers and the cursor-name lookups. The variable tests cover the type-name
 * text for each index, booleans held in IntValue, CopyVariable's deep copy of nested arrays and of
 * weak references, and disposal that releases nested elements. The cursor tests cover numbers and
 * names in both directions, and the shorter cursor list offered to web projects, which is selected
 * through the global Project.
 */
#include "model/cursors.h"
#include "model/variable.h"
#include "tests/model/fixtures.h"

#include <gtest/gtest.h>

TEST(VariableHelpers, TypeNames) {
    // Indexed by the TVariableType number, so this array's order must follow the enum. The
    // spellings, "Unknow" included, are the exact texts expected.
    const char* words[] = {"Unknow", "String", "Int", "Float", "DateTime", "Color", "Bool", "Object", "Array", ""};
    for (int t = 0; t < kVariableTypeCount; ++t)
        EXPECT_EQ(GetVariableTypeName(static_cast<TVariableType>(t)), QString::fromLatin1(words[t]));
}

// SetBool(true) stores -1. Reading then accepts other non-zero values too: 5 reads as true.
TEST(VariableHelpers, BooleansHoldMinusOne) {
    TVariable b(QStringLiteral("b"), vtBoolean);
    b.SetBool(true);
    EXPECT_EQ(b.IntValue, -1);
    b.IntValue = 5;
    EXPECT_TRUE(b.BoolValue());
}

// The copy takes the source's type, name and integer value. The destination's StringValue is left
// as it was, because an integer source does not overwrite the text.
TEST(VariableHelpers, CopyFromIntegerKeepsTheOldText) {
    TVariable dest(QStringLiteral("d"), vtString);
    dest.StringValue = QStringLiteral("kept");
    TVariable src(QStringLiteral("s"), vtInteger);
    src.IntValue = 3;
    CopyVariable(dest, src);
    EXPECT_EQ(dest.VarType, vtInteger);
    EXPECT_EQ(dest.VarName, QStringLiteral("s"));
    EXPECT_EQ(dest.IntValue, 3);
    EXPECT_EQ(dest.StringValue, QStringLiteral("kept"));
}

// Builds a 2x3 array of ints 0..5 plus a weak reference, and checks that the copy owns its own
// elements. After the copy's [1][2] is set to 99, the source still holds 5 (1*3+2). The
// destination's earlier "old" element is gone, leaving exactly 2 rows.
TEST(VariableHelpers, CopyOfArraysIsDeepAndReferencesStayReferences) {
    TVariable src(QStringLiteral("a"), vtArray);
    for (int i = 0; i < 2; ++i) {
        auto row = NewVariable(QString(), vtArray);
        for (int j = 0; j < 3; ++j) row->ArrayValue.push_back(IntVar(QString(), i * 3 + j));
        src.ArrayValue.push_back(row);
    }
    auto target = IntVar(QStringLiteral("t"), 1);
    src.PointerValue = std::weak_ptr<TVariable>(target);

    TVariable dest;
    dest.ArrayValue.push_back(IntVar(QStringLiteral("old"), 0));
    CopyVariable(dest, src);
    ASSERT_EQ(dest.ArrayValue.size(), 2u);
    ASSERT_EQ(dest.ArrayValue[1]->ArrayValue.size(), 3u);
    EXPECT_NE(dest.ArrayValue[0].get(), src.ArrayValue[0].get());
    dest.ArrayValue[1]->ArrayValue[2]->IntValue = 99;
    EXPECT_EQ(src.ArrayValue[1]->ArrayValue[2]->IntValue, 5);
    EXPECT_EQ(std::get<std::weak_ptr<TVariable>>(dest.PointerValue).lock(), target);

    // a reference that outlives its target reads as nothing
    target.reset();
    EXPECT_EQ(std::get<std::weak_ptr<TVariable>>(dest.PointerValue).lock(), nullptr);
}

// DisposeVariable nulls the caller's pointer. The weak watch on the nested leaf expires, which
// shows that no other owner of that leaf remained.
TEST(VariableHelpers, DisposeFreesNestedElements) {
    auto leaf = IntVar(QStringLiteral("leaf"), 1);
    std::weak_ptr<TVariable> watch = leaf;
    auto v = NewVariable(QStringLiteral("a"), vtArray);
    v->ArrayValue.push_back(NewVariable(QString(), vtArray));
    v->ArrayValue[0]->ArrayValue.push_back(std::move(leaf));
    DisposeVariable(v);
    EXPECT_EQ(v, nullptr);
    EXPECT_TRUE(watch.expired());
}

// Numbers not in the table, such as -5 and 1, give an empty name. Name lookup is case-sensitive
// and returns 0 for unknown names, so "handpoint" gives the same result as "Default".
TEST(CursorNames, NumbersAndNames) {
    const struct {
        int number;
        const char* name;
    } table[] = {{0, "Default"}, {-1, "None"}, {-4, "IBeam"}, {-11, "HourGlass"}, {-17, "SQLWait"},
                 {-21, "HandPoint"}, {-22, "Size"}, {-5, ""}, {1, ""}};
    for (const auto& row : table) EXPECT_EQ(GetCursorName(row.number), QString::fromLatin1(row.name));
    EXPECT_EQ(GetCursorFromName(QStringLiteral("HandPoint")), -21);
    EXPECT_EQ(GetCursorFromName(QStringLiteral("default")), 0);
    EXPECT_EQ(GetCursorFromName(QStringLiteral("handpoint")), 0);
}

// Switches the global project type to read both lists, then puts back atNormal so later tests see
// a desktop project. The web list must equal the first 8 of the desktop's 22 names.
TEST(CursorNames, WebProjectsOfferEight) {
    QStringList desktop, web;
    Project.ApplicationType = atNormal;
    GetCursorNames(desktop);
    Project.ApplicationType = atWebStandAlone;
    GetCursorNames(web);
    Project.ApplicationType = atNormal;
    EXPECT_EQ(desktop.size(), 22);
    EXPECT_EQ(web, desktop.mid(0, 8));
    EXPECT_EQ(desktop.last(), QStringLiteral("SQLWait"));
}
