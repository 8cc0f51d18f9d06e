/*
 * Tests for the binary readers and writers of variables, actions, action lists, groups, menu items
 * and status panels, and for the text form that packs an action list into a string. Most tests
 * write a value with Written, read it back, and then write it again. The second write must give
 * the same bytes. Reading over a used object must leave it as reading into a new one would, with
 * only the name's storage kept when it is equal. Every failed read must show exactly one box
 * through TestDialogs, and SiteOf gives that box's site code.
 */
#include "model/action_records.h"
#include "model/stream_primitives.h"
#include "tests/model/fixtures.h"

#include <array>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {
// An empty ACTIONS record: marker, version 1, the locals' container, name, count.
const QByteArray kEmptyActions =
    "ffffffff" "01000000"
    "00000000" "00000000" "08" "00000000" "0000000000000000" "00000000" "00000000"
    "00000000" "00000000";

// Writes the list through WriteActions and hex-encodes the bytes, so golden strings read as hex
// and a failed EXPECT_EQ prints both sides readably.
QByteArray hex(const TZxActions& a) {
    return Written([&](TStream& s) { return WriteActions(s, a); }).toHex();
}

// Compares two lists by their written bytes, not field by field: every stored field counts, and
// anything WriteActions does not write is ignored.
bool sameActions(const TZxActions& a, const TZxActions& b) {
    return hex(a) == hex(b);
}
} // namespace

// An empty fixture, so every test here runs under one suite name with ModelTest's setup.
class ActionRecords : public ModelTest {};

TEST_F(ActionRecords, GoldenBytes) {
    // A default-constructed list must write exactly the empty record.
    EXPECT_EQ(hex(TZxActions{}), kEmptyActions);

    TZxAction a;
    a.Command = ctMessage;
    a.Param1 = QStringLiteral("Hi");
    a.OptionInt = 5;
    a.Font = TFont{QStringLiteral("A"), clBlack, 8, 1, 0};
    // The action's own fields come first, then two empty list records, because WriteAction writes
    // both nested lists even when neither was ever made.
    EXPECT_EQ(Written([&](TStream& s) { return WriteAction(s, a); }).toHex(),
              QByteArray("00000000" "0d" "0200000048006900" "00000000" "00000000" "00" "05000000"
                         "00000000"                                      // picture flag
                         "01000000" "010000004100" "00000000" "08000000" "01" "00"  // font
                         ) + kEmptyActions + kEmptyActions);

    TZxActionsGroup group;
    group.ActionsGroup.emplace_back();
    // A group holding one default list writes its header and then that list's empty record.
    EXPECT_EQ(Written([&](TStream& s) { return WriteActionsGroup(s, group); }).toHex(),
              QByteArray("00000000" "01000000") + kEmptyActions);

    const TStatusPanel panel{taCenter, QStringLiteral("x"), 120};
    EXPECT_EQ(Written([&](TStream& s) { return WriteStatusPanel(s, panel); }).toHex(),
              QByteArray("00000000" "02" "010000007800" "78000000"));
}

TEST_F(ActionRecords, VariablesOfEveryTypeRoundTripIncludingArraysOfArrays) {
    // The root is an array holding one variable of each type plus arrays nested three deep, so
    // both the per-type value path and the recursive element path are written and read.
    TVariable root(QStringLiteral("root"), vtArray);
    // Every element sets all three value fields whatever its type, with values that differ from
    // element to element, so a mix-up between elements shows in the comparison below.
    for (int t = 0; t < kVariableTypeCount; ++t) {
        auto v = NewVariable(QStringLiteral("v%1").arg(t), static_cast<TVariableType>(t));
        v->IntValue = -t;
        v->FloatValue = t + 0.25;
        v->StringValue = QStringLiteral("s%1").arg(t);
        root.ArrayValue.push_back(v);
    }
    auto inner = NewVariable(QStringLiteral("inner"), vtArray);
    inner->ArrayValue.push_back(NewVariable(QStringLiteral("deep"), vtArray));
    inner->ArrayValue.back()->ArrayValue.push_back(IntVar(QStringLiteral("leaf"), 9));
    root.ArrayValue.push_back(inner);

    const QByteArray bytes = Written([&](TStream& s) { return WriteVariable(s, root); });
    TMemoryStream in(bytes);
    TVariable back;
    ASSERT_TRUE(ReadVariable(in, back));
    EXPECT_TRUE(SameStoredValue(back, root));
    // Rewriting what was read must reproduce the bytes exactly, which shows the read keeps
    // everything the writer stores.
    EXPECT_EQ(Written([&](TStream& s) { return WriteVariable(s, back); }), bytes);
}

TEST_F(ActionRecords, NonArrayVariableStoresNoElements) {
    TVariable v(QStringLiteral("s"), vtString);
    // An element is pushed into a variable that is not an array.
    v.ArrayValue.push_back(IntVar(QStringLiteral("lost"), 1));
    const QByteArray bytes = Written([&](TStream& s) { return WriteVariable(s, v); });
    // The record must end in a zero int32: the writer stores no elements for this type even though
    // ArrayValue holds one.
    EXPECT_TRUE(bytes.endsWith(QByteArray(4, '\0')));
    TMemoryStream in(bytes);
    TVariable back;
    ASSERT_TRUE(ReadVariable(in, back));
    // The read side agrees, and the element is not recreated.
    EXPECT_TRUE(back.ArrayValue.empty());
}

TEST_F(ActionRecords, NestedListsWithLocalsRoundTripByteIdentical) {
    TZxActions list = RichActions();
    // a third level: inside the then-branch of the first action
    list.Actions[0].Actions1.Edit().Actions[0].Actions1 = RichActions();
    // A local in the nested then-branch, so locals are read at an inner level as well as at the
    // top.
    list.Actions[0].Actions1.Edit().Variables.ArrayValue.push_back(IntVar(QStringLiteral("local2"), 2));

    const QByteArray bytes = Written([&](TStream& s) { return WriteActions(s, list); });
    TMemoryStream in(bytes);
    TZxActions back;
    ASSERT_TRUE(ReadActions(in, back));
    // No bytes are left over: the nested reads consume exactly what the nested writes produced.
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(back.StringParam, QStringLiteral("Save"));
    // RichActions carries two locals, the first with the value 42.
    ASSERT_EQ(back.Variables.ArrayValue.size(), 2u);
    EXPECT_EQ(back.Variables.ArrayValue[0]->IntValue, 42);
    // Three levels down: the first action's then-branch holds RichActions, whose first action
    // again has a then-branch with two actions.
    EXPECT_EQ(back.Actions[0].Actions1->Actions[0].Actions1->Actions.size(), 2u);
    EXPECT_EQ(back.Actions[0].Font->Name, QStringLiteral("Arial"));
    EXPECT_TRUE(back.Actions[0].Picture->HasGraphic());
    EXPECT_EQ(Written([&](TStream& s) { return WriteActions(s, back); }), bytes);
}

TEST_F(ActionRecords, BranchesAreMadeOnlyWhenTheyHoldSomethingAndCopyDeeply) {
    TZxAction ifThen;
    ifThen.Command = ctIfThenElse;
    // Only the then-branch gets an action; Edit makes the branch on first use, and the else-branch
    // is never made.
    ifThen.Actions1.Edit().Actions.push_back(TZxAction{});
    const QByteArray bytes = Written([&](TStream& s) { return WriteAction(s, ifThen); });

    // read over an action whose else-branch was made before: it is dropped
    TZxAction back;
    // The target's else-branch is made before the read, to show that reading replaces it.
    back.Actions2.Edit().Actions.push_back(TZxAction{});
    TMemoryStream in(bytes);
    ASSERT_TRUE(ReadAction(in, back));
    ASSERT_NE(back.Actions1.Made(), nullptr);
    EXPECT_EQ(back.Actions1->Actions.size(), 1u);
    // Made returns null for a branch that is not made. An empty stored branch reads back as
    // unmade, not as a made empty list.
    EXPECT_EQ(back.Actions2.Made(), nullptr);
    // The inner action was written with two empty branches, and they stay unmade too.
    EXPECT_EQ(back.Actions1->Actions[0].Actions1.Made(), nullptr) << "the inner action's empty branches";
    EXPECT_EQ(Written([&](TStream& s) { return WriteAction(s, back); }), bytes);

    // Clearing the copy's then-branch must not reach back's branch: copying an action copies its
    // branch lists as well.
    TZxAction copy = back;
    copy.Actions1.Edit().Actions.clear();
    EXPECT_EQ(back.Actions1->Actions.size(), 1u) << "a copy has branches of its own";
    EXPECT_EQ(copy.Actions2.Made(), nullptr);
}

TEST_F(ActionRecords, OlderFormsAreRead) {
    TZxAction a;
    a.Command = ctExit;
    const QByteArray action = Written([&](TStream& s) { return WriteAction(s, a); });

    // no marker: the first int32 is the count; no locals, no name
    TMemoryStream oldest;
    // The oldest form is a bare count of 3 followed by three action records, with no marker,
    // version, locals or name.
    oldest.WriteInt32(3);
    for (int i = 0; i < 3; ++i) oldest.WriteBytes(action);
    oldest.SetPosition(0);
    // The read goes over RichActions to show what the oldest form resets and what it keeps.
    TZxActions list = RichActions();
    ASSERT_TRUE(ReadActions(oldest, list));
    EXPECT_EQ(list.Actions.size(), 3u);
    EXPECT_TRUE(list.Variables.ArrayValue.empty());
    EXPECT_EQ(list.StringParam, QStringLiteral("Save"));  // kept from before

    // marker with version 0: name and count follow directly
    TMemoryStream v0;
    // A marker of -1 followed by version 0; in this form the name and count follow without a
    // locals record.
    v0.WriteInt32(-1);
    v0.WriteInt32(0);
    WriteStreamString(v0, QStringLiteral("Old"));
    v0.WriteInt32(1);
    v0.WriteBytes(action);
    v0.SetPosition(0);
    ASSERT_TRUE(ReadActions(v0, list));
    EXPECT_EQ(list.StringParam, QStringLiteral("Old"));
    EXPECT_EQ(list.Actions.size(), 1u);
}

TEST_F(ActionRecords, ARunOfListsReadsAsEachListAlone) {
    TZxActions one;
    one.Actions.emplace_back().Command = ctExit;
    const QByteArray empty = Written([&](TStream& s) { return WriteActions(s, TZxActions{}); });
    const QByteArray held = Written([&](TStream& s) { return WriteActions(s, one); });
    // Each case stores count lists in a row; heldAt picks which one holds an action, or none.
    const struct {
        const char* what;
        int count;
        int heldAt;  // the list stored with an action, or -1
    } cases[] = {{"six empty", 6, -1}, {"one held", 6, 3}, {"the last held", 6, 5}, {"a shorter run", 2, -1}};
    for (const auto& c : cases) {
        QByteArray bytes;
        for (int i = 0; i < c.count; ++i) bytes += i == c.heldAt ? held : empty;
        // The tail after the run shows that the reader stops exactly at the run's end.
        bytes += "tail";
        std::array<TLazyActions, 6> places;
        std::array<TLazyActions*, 6> lists;
        for (size_t i = 0; i < places.size(); ++i) {
            // Every place is made with a stale name before the read, so the test sees which places
            // the read touches.
            places[i].Edit().StringParam = QStringLiteral("stale");  // made before the read
            lists[i] = &places[i];
        }
        TMemoryStream in(bytes);
        ASSERT_TRUE(ReadLazyActionsRun(in, lists.data(), c.count)) << c.what;
        // Position is size minus the four tail bytes: nothing of the tail was read.
        EXPECT_EQ(in.Position(), bytes.size() - 4) << c.what;
        for (int i = 0; i < 6; ++i) {
            if (i >= c.count) {
                // Places past the run are left alone and keep their stale list.
                EXPECT_NE(places[i].Made(), nullptr) << c.what;  // not in the run
            } else if (i == c.heldAt) {
                EXPECT_TRUE(sameActions(*places[i].Made(), one)) << c.what;
            } else {
                // An empty stored list leaves its place unmade, even though the place was made
                // before the read.
                EXPECT_EQ(places[i].Made(), nullptr) << c.what;
            }
        }
    }

    // a run cut short fails
    TestDialogs().AllowAny();
    // The second list is cut to its first 10 bytes, so the run fails partway through.
    TMemoryStream cut(empty + empty.left(10));
    std::array<TLazyActions, 2> places;
    TLazyActions* lists[] = {&places[0], &places[1]};
    EXPECT_FALSE(ReadLazyActionsRun(cut, lists, 2));
}

TEST_F(ActionRecords, AGroupIsReadOverTheListsItHas) {
    TZxActionsGroup stored;
    stored.ActionsGroup.emplace_back().StringParam = QStringLiteral("OnChange");
    stored.ActionsGroup.back().Actions.emplace_back().Command = ctExit;
    const QByteArray bytes = Written([&](TStream& s) { return WriteActionsGroup(s, stored); });

    // the first list is read over in place and keeps its equal name; the
    // second is not stored and goes
    TZxActionsGroup group;
    group.ActionsGroup = {RichActions(), RichActions()};
    group.ActionsGroup[0].StringParam = QStringLiteral("OnChange");
    const QString name = group.ActionsGroup[0].StringParam;
    TMemoryStream in(bytes);
    ASSERT_TRUE(ReadActionsGroup(in, group));
    ASSERT_EQ(group.ActionsGroup.size(), 1u);
    // The same string storage is compared, not only equal text: an equal name is kept as it was
    // rather than replaced by the read copy.
    EXPECT_EQ(group.ActionsGroup[0].StringParam.constData(), name.constData());
    EXPECT_TRUE(sameActions(group.ActionsGroup[0], stored.ActionsGroup[0]));

    // a list of the oldest form (a bare count) reads as into a new list: no
    // name, no locals, whatever the list held before
    TMemoryStream oldest;
    oldest.WriteInt32(0);  // the group's version
    oldest.WriteInt32(1);  // one list
    oldest.WriteInt32(0);  // with no actions
    oldest.SetPosition(0);
    group.ActionsGroup = {RichActions()};
    ASSERT_TRUE(ReadActionsGroup(oldest, group));
    ASSERT_EQ(group.ActionsGroup.size(), 1u);
    // The name is null rather than empty, as in a new list.
    EXPECT_TRUE(group.ActionsGroup[0].StringParam.isNull());
    EXPECT_TRUE(group.ActionsGroup[0].Empty());

    // a list that fails keeps those before it and goes no further
    TZxActionsGroup two;
    two.ActionsGroup = {stored.ActionsGroup[0], stored.ActionsGroup[0]};
    QByteArray cut = Written([&](TStream& s) { return WriteActionsGroup(s, two); });
    // Two bytes are chopped from the end, so the second list's read fails.
    cut.chop(2);
    group.ActionsGroup = {RichActions(), RichActions(), RichActions()};
    TestDialogs().AllowAny();
    TMemoryStream cutShort(cut);
    EXPECT_FALSE(ReadActionsGroup(cutShort, group));
    // The group ends at two lists: the third list that existed before is gone, and the first list
    // is read whole.
    ASSERT_EQ(group.ActionsGroup.size(), 2u);
    EXPECT_TRUE(sameActions(group.ActionsGroup[0], stored.ActionsGroup[0]));
}

// Most groups read are a kind block's default event read over its own
// default: whatever the group holds, reading gives what reading into a new
// group gives (the name kept when it is the same, no compiled form left).
TEST_F(ActionRecords, AGroupReadOverItsOwnEmptyListReadsAsIntoANewGroup) {
    // Builds a group of named lists; withAction gives the first list one exit action.
    const auto group = [](std::initializer_list<const char*> names, bool withAction = false) {
        TZxActionsGroup g;
        for (const char* name : names) g.ActionsGroup.emplace_back().StringParam = QString::fromLatin1(name);
        if (withAction) g.ActionsGroup.front().Actions.emplace_back().Command = ctExit;
        return g;
    };
    TZxActionsGroup withLocals = group({"OnChange"});
    withLocals.ActionsGroup[0].Variables = RichActions().Variables;
    // The cases cover a stored group against a start with the same name, another name, a prefix of
    // the name, a stored action, more stored lists, start-side locals, and an empty stored name.
    const struct {
        TZxActionsGroup stored, start;
    } cases[] = {
        {group({"OnChange"}), group({"OnChange"})},
        {group({"OnChange"}), group({"OnTimer"})},
        {group({"OnChange"}), group({"OnChang"})},
        {group({"OnChange"}, true), group({"OnChange"})},
        {group({"OnChange", "OnClick"}), group({"OnChange"})},
        {group({"OnChange"}), withLocals},
        {group({""}), group({"OnChange"})},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = Written([&](TStream& s) { return WriteActionsGroup(s, c.stored); });
        TZxActionsGroup used = c.start;
        // A run form is set on each start, so the test sees that reading drops it.
        used.ActionsGroup[0].RunForm.Set(std::make_unique<TActionsRunForm>());
        const QString name = used.ActionsGroup[0].StringParam;
        TZxActionsGroup fresh;
        // The tail after each record checks that both reads stop at the same byte.
        TMemoryStream in1(bytes + "tail"), in2(bytes + "tail");
        ASSERT_TRUE(ReadActionsGroup(in1, used));
        ASSERT_TRUE(ReadActionsGroup(in2, fresh));
        EXPECT_EQ(in1.Position(), bytes.size());
        EXPECT_EQ(in2.Position(), bytes.size());
        ASSERT_EQ(used.ActionsGroup.size(), fresh.ActionsGroup.size());
        for (size_t i = 0; i < used.ActionsGroup.size(); ++i) {
            const TZxActions& u = used.ActionsGroup[i];
            const TZxActions& f = fresh.ActionsGroup[i];
            EXPECT_TRUE(sameActions(u, f));
            EXPECT_TRUE(SameStoredValue(u.Variables, f.Variables));
            // Nullness is compared separately, because a null QString and an empty one compare
            // equal.
            EXPECT_EQ(u.Variables.VarName.isNull(), f.Variables.VarName.isNull());
            EXPECT_EQ(u.StringParam, f.StringParam);
            EXPECT_EQ(u.StringParam.isNull(), f.StringParam.isNull());
            // No run form survives the read, whatever the start held.
            EXPECT_EQ(u.RunForm.Get(), nullptr);
        }
        // Storage is checked only when the names match; otherwise the read name replaces the old
        // one.
        if (c.stored.ActionsGroup[0].StringParam == name) {
            EXPECT_EQ(used.ActionsGroup[0].StringParam.constData(), name.constData()) << "an equal name is kept";
        }
    }
}

TEST_F(ActionRecords, AListWithoutLocalsReadsTheSameIntoAUsedListAsIntoANewOne) {
    TZxActions stored;
    stored.StringParam = QStringLiteral("OnChange");
    stored.Actions.emplace_back().Command = ctExit;
    TZxActions named;
    named.StringParam = QStringLiteral("OnTimer");
    // Three stored lists: one named with an action, one named with no action, and a default one.
    for (const TZxActions& what : {stored, named, TZxActions{}}) {
        const QByteArray bytes = Written([&](TStream& s) { return WriteActions(s, what); });
        // Used starts with locals, a name and actions; its root variable's own fields are set too,
        // so the test shows they are reset.
        TZxActions used = RichActions();  // locals, a name and actions of its own
        used.Variables.VarName = QStringLiteral("x");
        used.Variables.IntValue = 5;
        used.Variables.FloatValue = 1.5;
        used.Variables.StringValue = QStringLiteral("s");
        TZxActions fresh;
        TMemoryStream in1(bytes), in2(bytes);
        ASSERT_TRUE(ReadActions(in1, used));
        ASSERT_TRUE(ReadActions(in2, fresh));
        EXPECT_EQ(in1.Remaining(), 0);
        EXPECT_TRUE(SameStoredValue(used.Variables, fresh.Variables));
        // After the read, the root of the locals is an array with an empty but non-null name, as
        // in a new list.
        EXPECT_EQ(used.Variables.VarType, vtArray);
        EXPECT_FALSE(used.Variables.VarName.isNull());
        EXPECT_TRUE(used.Variables.VarName.isEmpty());
        EXPECT_EQ(used.StringParam, what.StringParam);
        // Even for the default list, whose name was null when written, the read name is non-null.
        EXPECT_FALSE(used.StringParam.isNull());
        EXPECT_EQ(used.Actions.size(), what.Actions.size());
        // Rewriting the used list must reproduce the stored bytes, so nothing from before the read
        // leaks into the output.
        EXPECT_EQ(Written([&](TStream& s) { return WriteActions(s, used); }), bytes);
    }
}

TEST_F(ActionRecords, TooNewVersionGivesTheDataErrorAndReadsNothingMore) {
    TMemoryStream s;
    s.WriteInt32(-1);
    // Version 2 follows the marker; the 64 zero bytes after it are there so the failure cannot
    // come from a short stream.
    s.WriteInt32(2);
    s.WriteBytes(QByteArray(64, '\0'));
    s.SetPosition(0);
    TZxActions list = RichActions();
    // The box title and text must match exactly.
    TestDialogs().Expect(QStringLiteral("Data Error"), QStringLiteral("Invalid data, maybe software version problem."));
    EXPECT_FALSE(ReadActions(s, list));
    // The reader stops after the marker and version, at byte 8, and reads no further.
    EXPECT_EQ(s.Position(), 8);
    // The list is emptied even though the read fails.
    EXPECT_TRUE(list.Actions.empty());
    EXPECT_TRUE(list.Variables.ArrayValue.empty());
}

TEST_F(ActionRecords, OnlyCompletelyReadActionsAreKept) {
    TZxActions two;
    two.Actions.resize(2);
    two.Actions[1].Command = ctExit;
    QByteArray bytes = Written([&](TStream& s) { return WriteActions(s, two); });
    // Chopping 10 bytes cuts into the second action's record.
    bytes.chop(10);  // the second action is cut short
    TMemoryStream in(bytes);
    TestDialogs().AllowAny();
    TZxActions back;
    EXPECT_FALSE(ReadActions(in, back));
    ASSERT_EQ(back.Actions.size(), 1u);  // no half-read action with command 0 (close page)
}

TEST_F(ActionRecords, ForgedCountsAndNestingAreRefused) {
    TestDialogs().AllowAny();
    // a count of two billion actions in a 30-byte stream
    TMemoryStream huge;
    // The count claims far more actions than 26 bytes could hold; the read must fail rather than
    // try to make them.
    huge.WriteInt32(0x7FFFFFF0);
    huge.WriteBytes(QByteArray(26, '\0'));
    huge.SetPosition(0);
    TZxActions list;
    EXPECT_FALSE(ReadActions(huge, list));
    // The box reports the list reader's site code, the same one the cut test below expects at a
    // list's first byte.
    EXPECT_EQ(SiteOf(TestDialogs().Shown().back()), 5512);

    // actions nested a thousand deep: oldest form, each list holding one action
    // whose then-list holds the next
    TMemoryStream deep;
    for (int i = 0; i < 1000; ++i) {
        deep.WriteInt32(1);
        deep.WriteInt32(0);
        deep.WriteByte(ctIfThenElse);
        for (int p = 0; p < 3; ++p) deep.WriteInt32(0);
        deep.WriteByte(0);
        deep.WriteInt32(0);
        deep.WriteInt32(0);
        deep.WriteInt32(0);
    }
    deep.SetPosition(0);
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    EXPECT_FALSE(ReadActions(deep, list));
    // A failure a thousand levels down still shows a single box, not one box per level.
    EXPECT_EQ(TestDialogs().Shown().size(), 1u);

    // an enumeration byte outside its type
    TZxAction a;
    QByteArray action = Written([&](TStream& s) { return WriteAction(s, a); });
    // Byte 4 is the command byte, as in the golden action above, and kCommandTypeCount is one past
    // its last valid value.
    action[4] = char(kCommandTypeCount);
    TMemoryStream bad(action);
    EXPECT_FALSE(ReadAction(bad, a));
    EXPECT_EQ(SiteOf(TestDialogs().Shown().back()), 5510);
}

TEST_F(ActionRecords, ActionsStringPacksBytesIntoCodeUnits) {
    TZxActions list = RichActions();
    QString text;
    ASSERT_TRUE(ActionsToString(QStringLiteral("Save"), &list, text));
    const QByteArray record = Written([&](TStream& s) { return WriteActions(s, list); });
    // The text is the name, the code unit 1 as a separator, and then the packed record.
    const QString packed = text.mid(5);
    ASSERT_EQ(text.left(5), QStringLiteral("Save") + QChar(1));
    ASSERT_EQ(packed.size(), record.size());  // as many code units as the record has bytes
    // Bytes pair up little-endian into code units, low byte first. For a 10-byte record, units 0
    // to 4 hold the bytes and units 5 to 9 are zero.
    for (qsizetype k = 0; k < record.size() / 2; ++k)
        ASSERT_EQ(packed[k].unicode(), uint16_t(uint8_t(record[2 * k]) | uint8_t(record[2 * k + 1]) << 8));
    for (qsizetype k = (record.size() + 1) / 2; k < packed.size(); ++k) ASSERT_EQ(packed[k].unicode(), 0);

    EXPECT_EQ(GetActionsStringName(text), QStringLiteral("Save"));
    // With no separator in the text there is no name, and the result is a null QString.
    EXPECT_EQ(GetActionsStringName(QStringLiteral("no separator")), QString());
    TZxActions back;
    ASSERT_TRUE(StringToActions(text, &back));
    EXPECT_TRUE(sameActions(back, list));
    // without the separator the whole text is the record part (a version-0
    // list, whose bytes hold no code unit 1)
    TMemoryStream v0;
    v0.WriteInt32(-1);
    v0.WriteInt32(0);
    WriteStreamString(v0, QStringLiteral("ZZ"));
    v0.WriteInt32(0);
    // A QString of Size units is twice the record's length; memcpy fills only the first half,
    // which gives the same zero-padded packing with no name part.
    QString bare(v0.Size(), QChar(0));
    std::memcpy(bare.data(), v0.Memory(), size_t(v0.Size()));
    ASSERT_TRUE(StringToActions(bare, &back));
    EXPECT_EQ(back.StringParam, QStringLiteral("ZZ"));
    EXPECT_TRUE(back.Actions.empty());
    // A null list pointer makes both conversions fail.
    EXPECT_FALSE(ActionsToString(QStringLiteral("x"), nullptr, text));
    EXPECT_FALSE(StringToActions(text, nullptr));
}

TEST_F(ActionRecords, MenuTreeWithBinaryHintsRoundTrips) {
    TMenuItem root;
    TMenuItem& file = root.Add();
    file.Caption = QStringLiteral("&File");
    TZxActions click = RichActions();
    click.Actions.pop_back();
    // The hint holds the packed action string, code units 0 and 1 included.
    ASSERT_TRUE(ActionsToString(QStringLiteral("File"), &click, file.Hint));
    // make sure the hint really holds a lone surrogate
    file.Hint += QChar(0xD800);
    file.ShortCut = 0x4000 | 'S';
    file.Checked = true;
    file.Bitmap = GraphicFromImage(TGraphicClass::Bitmap, QImage(4, 4, QImage::Format_RGB32));
    TMenuItem& sub = file.Add();
    sub.Caption = QStringLiteral("Sub");
    sub.Visible = false;
    sub.GroupIndex = 3;

    const QByteArray bytes = Written([&](TStream& s) { return WriteMenuItem(s, root); });
    TMemoryStream in(bytes);
    TMenuItem back;
    int clicks = 0;
    // ReadMenuItem takes a callback; the read item's OnClick calls it, and clicks counts the
    // calls.
    ASSERT_TRUE(ReadMenuItem(in, &back, [&](TMenuItem&) { ++clicks; }));
    ASSERT_EQ(back.Count(), 1);
    TMenuItem& f = back.Items(0);
    EXPECT_EQ(f.Hint, file.Hint);
    EXPECT_EQ(f.ShortCut, file.ShortCut);
    EXPECT_TRUE(f.Checked);
    // AutoHotkeysManual is set by the read even though the written item never set it.
    EXPECT_TRUE(f.AutoHotkeysManual);
    ASSERT_TRUE(f.HasBitmap());
    EXPECT_EQ(f.Items(0).GroupIndex, 3);
    EXPECT_FALSE(f.Items(0).Visible);
    f.Items(0).OnClick(f.Items(0));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Written([&](TStream& s) { return WriteMenuItem(s, back); }), bytes);

    TZxActions fromHint;
    // chopped(1) drops the surrogate added above, so only the packed actions are unpacked.
    ASSERT_TRUE(StringToActions(f.Hint.chopped(1), &fromHint));
    EXPECT_TRUE(sameActions(fromHint, click));

    // read and dropped when no item is given
    TMemoryStream again(bytes);
    // With no item given, the reader still consumes the whole record and discards it.
    EXPECT_TRUE(ReadMenuItem(again, nullptr, {}));
    EXPECT_EQ(again.Remaining(), 0);
}

// Every reader, given its record cut short at every byte, fails with exactly
// one box whose site code is its own or that of the nested reader that hit
// the end; nothing crashes.
TEST_F(ActionRecords, EveryReaderFailsCleanlyOnEveryCut) {
    TMenuItem menu;
    menu.Caption = QStringLiteral("m");
    menu.Bitmap = GraphicFromImage(TGraphicClass::Bitmap, QImage(2, 2, QImage::Format_RGB32));
    menu.Add().Caption = QStringLiteral("child");
    TZxActionsGroup group;
    group.ActionsGroup.push_back(RichActions());
    TVariable var = RichActions().Variables;
    TPicture picture(RichActions().Actions[0].Picture->SharedGraphic());
    const TFont font;
    const TZxAction action = RichActions().Actions[0];
    const TZxActions actions = RichActions();
    QString packed;
    ASSERT_TRUE(ActionsToString(QStringLiteral("n"), &actions, packed));

    // All the site codes a cut record may report, 0 among them.
    const std::set<int> all = {0, 5205, 5206, 5207, 5208, 5209, 5210, 5502, 5504, 5506, 5510, 5512};
    struct Case {
        const char* name;
        QByteArray bytes;
        std::function<bool(TStream&)> read;
        int firstSite;  // the reader of the record's first field
    };
    const Case cases[] = {
        {"string", Written([](TStream& s) { return WriteStreamString(s, QStringLiteral("abc")); }),
         [](TStream& s) { QString t; return ReadStreamString(s, t); }, 5210},
        {"font", Written([&](TStream& s) { return WriteStreamFont(s, font); }),
         [](TStream& s) { TFont f; return ReadStreamFont(s, f); }, 5210},
        {"picture", Written([&](TStream& s) { return WriteStreamPicture(s, picture); }),
         [](TStream& s) { TPicture p; return ReadStreamPicture(s, p); }, 5210},
        {"variable", Written([&](TStream& s) { return WriteVariable(s, var); }),
         [](TStream& s) { TVariable v; return ReadVariable(s, v); }, 0},
        {"action", Written([&](TStream& s) { return WriteAction(s, action); }),
         [](TStream& s) { TZxAction a; return ReadAction(s, a); }, 5510},
        {"actions", Written([&](TStream& s) { return WriteActions(s, actions); }),
         [](TStream& s) { TZxActions a; return ReadActions(s, a); }, 5512},
        {"group", Written([&](TStream& s) { return WriteActionsGroup(s, group); }),
         [](TStream& s) { TZxActionsGroup g; return ReadActionsGroup(s, g); }, 0},
        {"menu item", Written([&](TStream& s) { return WriteMenuItem(s, menu); }),
         [](TStream& s) { TMenuItem m; return ReadMenuItem(s, &m, {}); }, 5506},
        {"status panel", Written([](TStream& s) { return WriteStatusPanel(s, TStatusPanel{}); }),
         [](TStream& s) { TStatusPanel p; return ReadStatusPanel(s, &p); }, 5504},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            TMemoryStream whole(c.bytes);
            // The whole record must read, so each failure below comes from the cut alone.
            ASSERT_TRUE(c.read(whole));
        }
        // Every prefix is tried, from no bytes up to one byte short of the record.
        for (qsizetype cut = 0; cut < c.bytes.size(); ++cut) {
            SCOPED_TRACE(cut);
            TestDialogs().Reset();
            TestDialogs().AllowAny();
            TMemoryStream s(c.bytes.left(cut));
            ASSERT_FALSE(c.read(s));
            // Exactly one box per failed read, even where the cut lands in a nested reader.
            ASSERT_EQ(TestDialogs().Shown().size(), 1u);
            const int siteCode = SiteOf(TestDialogs().Shown()[0]);
            EXPECT_TRUE(all.count(siteCode)) << siteCode;
            if (cut == 0) {
                EXPECT_EQ(siteCode, c.firstSite);
            }
        }
    }

    // the packed text of an action list, cut short anywhere in its record part
    for (qsizetype cut = 2; cut < packed.size(); cut += 7) {
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        TZxActions back;
        QString shortText = packed.left(cut);
        EXPECT_FALSE(StringToActions(shortText, &back));
        EXPECT_EQ(TestDialogs().Shown().size(), 1u);
    }
}

TEST_F(ActionRecords, ClearingEmptiesListsButKeepsTheirNames) {
    TZxActions list = RichActions();
    // ClearActions empties the actions and the locals but leaves the name and the locals' array
    // type in place.
    ClearActions(list);
    EXPECT_TRUE(list.Actions.empty());
    EXPECT_TRUE(list.Variables.ArrayValue.empty());
    EXPECT_EQ(list.StringParam, QStringLiteral("Save"));
    EXPECT_EQ(list.Variables.VarType, vtArray);

    TZxActionsGroup group;
    group.ActionsGroup = {RichActions(), RichActions()};
    ClearActionsGroup(group);
    // Clearing a group removes its lists altogether, names included.
    EXPECT_TRUE(group.ActionsGroup.empty());
}
