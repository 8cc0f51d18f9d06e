/*
 * Tests how custom event lists on objects and on the page are found and run. CustomEventsOf maps
 * an object to the CustomEvents group inside its kind block, or to the page's own group, and gives
 * null where there is none. FireCustomEvent runs the first list in that group whose name matches.
 * It uses the list's own variables and, when a page is passed, the page's variables, and reports
 * whether a list was found. The helpers build such lists and objects, and BoxTexts shows which
 * message actions ran.
 */
#include "player/custom_events.h"

#include "model/action_error.h"
#include "model/kinds/choice.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/fading.h"
#include "model/kinds/range.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "model/kinds/timer_image_list.h"
#include "model/object_records.h"
#include "player/page_form_base.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"

#include <gtest/gtest.h>

namespace {

// A branch on a Boolean variable whose then-list shows text.
TZxAction WhenTrue(const QString& variable, const QString& text) {
    TZxAction a;
    a.Command = ctIfThenElse;
    // A box from this branch is how the tests below tell that a variable was reachable.
    a.Param1 = variable;
    a.OptionInt = -1;
    a.Actions1.Edit().Actions = {Message(text)};
    return a;
}

TZxActions Event(const QString& name, std::initializer_list<TZxAction> actions) {
    TZxActions l;
    // StringParam carries the event name that FireCustomEvent matches against.
    l.StringParam = name;
    l.Actions = actions;
    return l;
}

PVariable TrueVar(const QString& name) {
    auto v = NewVariable(name, vtBoolean);
    v->SetBool(true);
    return v;
}

std::unique_ptr<TZxObject> ObjectOf(TObjectType kind) {
    auto o = NewZxObject();
    o->ObjectType = kind;
    // CustomEventsOf reaches a group only through the kind block, so the object gets one; without
    // it an edit has no group.
    o->Properties = CreateKindBlock(kind);
    return o;
}

// The group in the object's kind block.
template <typename Block> TZxActionsGroup* BlockGroup(TZxObject& o) {
    // A reference dynamic_cast throws std::bad_cast when the block is of another type, so a wrong
    // pairing in the table fails loudly instead of yielding a stray pointer.
    return &dynamic_cast<Block&>(*o.Properties).CustomEvents;
}

} // namespace

// Reuses InterpreterTest's set-up, which allows any box and restores syntax, variables and methods
// after each test.
class CustomEvents : public InterpreterTest {};

TEST_F(CustomEvents, GroupsOfThePageAndOfTheKindsThatHaveOne) {
    const std::pair<TObjectType, TZxActionsGroup* (*)(TZxObject&)> withGroup[] = {
        {otEdit, &BlockGroup<TZxEditBlock>},
        {otMaskEdit, &BlockGroup<TZxMaskEditBlock>},
        {otSpinEdit, &BlockGroup<TZxSpinEditBlock>},
        {otDateTimePicker, &BlockGroup<TZxDateTimePickerBlock>},
        {otListBox, &BlockGroup<TZxListBoxBlock>},
        {otComboBox, &BlockGroup<TZxComboBoxBlock>},
        {otColorBox, &BlockGroup<TZxColorBoxBlock>},
        {otMemo, &BlockGroup<TZxMemoBlock>},
        {otTrackBar, &BlockGroup<TZxTrackBarBlock>},
        {otScrollBar, &BlockGroup<TZxScrollBarBlock>},
        {otTimer, &BlockGroup<TZxTimerBlock>},
        {otSlideShow, &BlockGroup<TZxSlideShowBlock>},
        {otDBEdit, &BlockGroup<TZxDBEditBlock>},
        {otDBMemo, &BlockGroup<TZxDBMemoBlock>},
        {otDBComboBox, &BlockGroup<TZxDBComboBoxBlock>},
    };
    for (const auto& [kind, groupOf] : withGroup) {
        auto o = ObjectOf(kind);
        // The returned pointer must be that very group inside the kind block, not a copy.
        EXPECT_EQ(CustomEventsOf(o.get()), groupOf(*o)) << int(kind);
    }
    for (const TObjectType kind : {otPanel, otStandardButton, otSimpleText, otCheckBox, otRichText, otProgressBar, otDBText}) {
        auto o = ObjectOf(kind);
        EXPECT_EQ(CustomEventsOf(o.get()), nullptr) << int(kind);
    }
    auto bare = NewZxObject();  // an edit record without its kind block
    bare->ObjectType = otEdit;
    EXPECT_EQ(CustomEventsOf(bare.get()), nullptr);
    EXPECT_EQ(CustomEventsOf(static_cast<TZxObject*>(nullptr)), nullptr);

    EXPECT_EQ(CustomEventsOf(&page), &page.CustomEvents);
    EXPECT_EQ(CustomEventsOf(static_cast<TPageFormBase*>(nullptr)), nullptr);
}

TEST_F(CustomEvents, FiringWithoutAGroupOrWithoutTheListDoesNothing) {
    auto edit = ObjectOf(otEdit);
    auto& events = dynamic_cast<TZxEditBlock&>(*edit->Properties).CustomEvents;
    // Only an AfterPost list exists, so firing OnChange finds no list of that name and returns
    // false without showing anything.
    events.ActionsGroup = {Event("AfterPost", {Message("after post")})};
    EXPECT_FALSE(FireCustomEvent(edit.get(), &page, "OnChange"));

    auto button = ObjectOf(otStandardButton);
    EXPECT_FALSE(FireCustomEvent(button.get(), &page, "OnChange"));
    EXPECT_FALSE(FireCustomEvent(&page, &page, "OnCloseQuery"));  // the page's group is empty
    EXPECT_TRUE(TestDialogs().Shown().empty());

    // a new edit holds an empty OnChange list: it is found and runs nothing
    auto fresh = ObjectOf(otEdit);
    EXPECT_TRUE(FireCustomEvent(fresh.get(), &page, "OnChange"));
    EXPECT_TRUE(TestDialogs().Shown().empty());
}

TEST_F(CustomEvents, TheFirstListOfTheNameRunsOnTheFormWithItsOwnLocals) {
    auto edit = ObjectOf(otEdit);
    auto& events = dynamic_cast<TZxEditBlock&>(*edit->Properties).CustomEvents;
    TZxActions change = Event("OnChange", {Message("changed"), WhenTrue("~own", "own local"),
                                           WhenTrue("~onPage", "page variable")});
    change.Variables.ArrayValue = {TrueVar("own")};
    // Two lists share the name OnChange; only the first runs, so "second" never appears.
    events.ActionsGroup = {Event("OnEnter", {Message("enter")}), change, Event("OnChange", {Message("second")})};
    page.Variables = {TrueVar("onPage")};

    EXPECT_TRUE(FireCustomEvent(edit.get(), &page, "OnChange"));
    EXPECT_EQ(BoxTexts(), (QStringList{"changed", "own local", "page variable"}));

    // without a page the page's variables are out of reach
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    EXPECT_TRUE(FireCustomEvent(edit.get(), nullptr, "OnChange"));
    EXPECT_EQ(BoxTexts(), (QStringList{"changed", "own local"}));

    // the page's own events
    page.CustomEvents.ActionsGroup = {Event("OnCloseQuery", {Message("closing")})};
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    EXPECT_TRUE(FireCustomEvent(&page, &page, "OnCloseQuery"));
    EXPECT_EQ(BoxTexts(), QStringList{"closing"});
}

TEST_F(CustomEvents, EventNamesCompareByTheProjectsSyntax) {
    auto memo = ObjectOf(otMemo);
    dynamic_cast<TZxMemoBlock&>(*memo->Properties).CustomEvents.ActionsGroup = {
        Event("OnChange", {Message("memo changed")})};
    struct Case {
        TAppScriptType syntax;
        const char* name;
        bool runs;
    } cases[] = {
        {apstNone, "OnChange", true},   {apstNone, "onchange", false}, {apstNone, "~OnChange", false},
        {apstScript, "onchange", true}, {apstScript, "ONCHANGE", true}, {apstScript, "OnChange ", false},
    };
    for (const auto& c : cases) {
        Project.AppScriptType = c.syntax;
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        EXPECT_EQ(FireCustomEvent(memo.get(), &page, c.name), c.runs) << c.name << " syntax " << int(c.syntax);
        EXPECT_EQ(BoxTexts(), c.runs ? QStringList{"memo changed"} : QStringList{}) << c.name;
    }
}

TEST_F(CustomEvents, AnErrorInsideTheListTravelsOutToTheCaller) {
    auto combo = ObjectOf(otComboBox);
    TZxAction close;
    close.Command = ctClosePage;  // a page command this page cannot do
    dynamic_cast<TZxComboBoxBlock&>(*combo->Properties).CustomEvents.ActionsGroup = {
        Event("OnChange", {Message("before"), close, Message("after")})};
    // The error leaves FireCustomEvent instead of becoming a false result, and it stops the list,
    // so "after" is never shown.
    EXPECT_THROW(FireCustomEvent(combo.get(), &page, "OnChange"), EActionError);
    EXPECT_EQ(BoxTexts(), QStringList{"before"});
}
