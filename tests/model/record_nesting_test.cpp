// Writers and readers of the recursive records agree on how deep records may
// nest: whatever a writer stores reads back, and what a reader refuses no
// writer stores.

#include "model/action_records.h"
#include "model/object_records.h"
#include "model/stream_primitives.h"
#include "tests/model/fixtures.h"
#include "tests/model/stub_kind.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {
// Each record nested `levels` deep: the outermost record holds one that holds
// one ... down to a leaf, which holds nothing.
TZxActions ActionChain(int levels) {
    TZxActions list;
    TZxAction action;
    if (levels == 1) {
        // the innermost list has a local, and its action's branches are empty lists
        list.Variables.ArrayValue.push_back(IntVar("local", 1));
        action.Command = ctMessage;
        action.Param1 = QStringLiteral("leaf");
    } else {
        action.Command = ctIfThenElse;
        action.Actions1 = ActionChain(levels - 1);
    }
    list.Actions.push_back(std::move(action));
    return list;
}

PVariable VariableChain(int levels) {
    if (levels == 1) return IntVar("leaf", 7);
    auto v = NewVariable("array", vtArray);
    v->ArrayValue.push_back(VariableChain(levels - 1));
    return v;
}

void MenuChain(TMenuItem& item, int levels) {
    item.Caption = levels == 1 ? QStringLiteral("leaf") : QStringLiteral("menu");
    if (levels > 1) MenuChain(item.Add(), levels - 1);
}

std::unique_ptr<TZxObject> ObjectChain(int levels) {
    auto o = StubObject(levels == 1 ? "leaf" : "panel", otPanel);
    if (levels > 1) o->Objects.push_back(ObjectChain(levels - 1));
    return o;
}

TObjectInfo InfoChain(int levels) {
    TObjectInfo info{levels == 1 ? QStringLiteral("leaf") : QStringLiteral("panel"), otPanel, {}};
    if (levels > 1) info.Objects.push_back(InfoChain(levels - 1));
    return info;
}

struct NestingCase {
    const char* record;
    // Writes a chain `levels` deep; false when the writer refused it.
    std::function<bool(TStream&, int levels)> write;
    // Reads a record and writes it back; nothing when the reader refused it.
    std::function<std::optional<QByteArray>(TStream&)> readBack;
};

template <typename Record, typename Write> std::optional<QByteArray> writeBack(bool read, Record& r, Write&& w) {
    if (!read) return std::nullopt;
    TMemoryStream out;
    if (!w(out, r)) return std::nullopt;
    return out.Bytes();
}

const NestingCase kCases[] = {
    {"actions", [](TStream& s, int n) { return WriteActions(s, ActionChain(n)); },
     [](TStream& s) {
         TZxActions a;
         return writeBack(ReadActions(s, a), a, [](TStream& o, TZxActions& r) { return WriteActions(o, r); });
     }},
    {"variables", [](TStream& s, int n) { return WriteVariable(s, *VariableChain(n)); },
     [](TStream& s) {
         TVariable v;
         return writeBack(ReadVariable(s, v), v, [](TStream& o, TVariable& r) { return WriteVariable(o, r); });
     }},
    {"menu items",
     [](TStream& s, int n) {
         TMenuItem item;
         MenuChain(item, n);
         return WriteMenuItem(s, item);
     },
     [](TStream& s) {
         TMenuItem item;
         return writeBack(ReadMenuItem(s, &item, {}), item,
                          [](TStream& o, TMenuItem& r) { return WriteMenuItem(o, r); });
     }},
    {"objects",
     [](TStream& s, int n) {
         StubHost host;
         return WriteZxObject(s, *ObjectChain(n), false, &host);
     },
     [](TStream& s) {
         StubHost host;
         auto o = NewZxObject();
         const bool read = ReadZxObject(s, *o, nullptr, &host, false);
         return writeBack(read, *o, [&](TStream& out, TZxObject& r) { return WriteZxObject(out, r, false, &host); });
     }},
    {"object names", [](TStream& s, int n) { return WriteObjectInfo(s, InfoChain(n)); },
     [](TStream& s) {
         TObjectInfo info;
         return writeBack(ReadObjectInfo(s, info), info,
                          [](TStream& o, TObjectInfo& r) { return WriteObjectInfo(o, r); });
     }},
};
} // namespace

class RecordNesting : public ModelTest {};

TEST_F(RecordNesting, WritersStoreWhatReadersAcceptAndRefuseWhatTheyRefuse) {
    // the outermost record is at depth 0, so the deepest allowed chain has one level more
    const int deepest = kMaxRecordNesting + 1;
    for (const NestingCase& c : kCases) {
        SCOPED_TRACE(c.record);
        TestDialogs().Reset();

        // the deepest chain is stored and read back whole, without a box
        TMemoryStream stored;
        ASSERT_TRUE(c.write(stored, deepest));
        stored.SetPosition(0);
        const auto again = c.readBack(stored);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(*again, stored.Bytes());
        EXPECT_TRUE(TestDialogs().Shown().empty());

        // one level more: the writer refuses it with one clear box
        TestDialogs().AllowAny();
        TMemoryStream tooDeep;
        EXPECT_FALSE(c.write(tooDeep, deepest + 1));
        ASSERT_EQ(TestDialogs().Shown().size(), 1u);
        EXPECT_EQ(TestDialogs().Shown()[0].Text,
                  QStringLiteral("Cannot store %1 nested more than %2 levels deep.")
                      .arg(QLatin1String(c.record))
                      .arg(kMaxRecordNesting));

        // and the reader refuses the same depth made by hand: the deepest
        // chain put in place of the leaf of a two-level chain
        TMemoryStream one, two;
        ASSERT_TRUE(c.write(one, 1));
        ASSERT_TRUE(c.write(two, 2));
        QByteArray forged = two.Bytes();
        ASSERT_EQ(forged.count(one.Bytes()), 1);
        forged.replace(one.Bytes(), stored.Bytes());
        TMemoryStream in(forged);
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        EXPECT_FALSE(c.readBack(in).has_value());
        EXPECT_EQ(TestDialogs().Shown().size(), 1u);
    }
}
