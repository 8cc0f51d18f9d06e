// The object factory's common steps and the page window's object event
// handlers, driven on loaded pages with real widgets.

#include "controls/panel_control.h"
#include "controls/widget_object_host.h"
#include "model/kind_block.h"
#include "model/object_records.h"
#include "player/custom_events.h"
#include "player/interpreter.h"
#include "player/page_window.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"

#include <QtGui/QEnterEvent>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QSpinBox>
#include <gtest/gtest.h>

namespace {
// The kinds of the page, one object each, named after the kind.
struct TKindObject {
    TObjectType kind;
    const char* name;
};
const TKindObject kKinds[] = {{otPanel, "Panel"},         {otEdit, "Edit"},         {otCheckBox, "Check"},
                              {otListBox, "List"},        {otMemo, "Memo"},         {otRichText, "Rich"},
                              {otSimpleText, "Label"},    {otStandardButton, "Button"}, {otBevel, "Bevel"},
                              {otSpinEdit, "Spin"},       {otColorBox, "Colors"}};

// Wraps one message action into an action list, so every event list shows exactly one box, and a
// test can tell which event ran by the box's text alone.
TZxActions Says(const QString& text) { return List({Message(text)}); }

// A page with one object of each kind of kKinds; every event list of an
// object shows "<name> <event>", and its OnChange list "<name> change".
QByteArray KindsPage() {
    // The page is built in memory and turned into a blob by PageBlob, so the tests load it through
    // LoadFromStream just as a stored page would be loaded.
    TPageFormBase page;
    page.InitForm(QStringLiteral("Objects"));
    page.Width = 640;
    page.Height = 480;
    int top = 4;
    for (const TKindObject& k : kKinds) {
        auto o = NewZxObject();
        const QString name = QString::fromLatin1(k.name);
        o->ObjectName = name;
        o->ObjectType = k.kind;
        o->Properties = CreateKindBlock(k.kind);
        o->Left = 8;
        o->Top = top;
        o->Width = 120;
        o->Height = 36;
        // Objects are 36 high on a 40 step, which leaves a 4-pixel gap so none overlap; the
        // eleventh object sits at top 4 + 10 * 40 = 404 and ends at 440, inside the 480-high page.
        top += 40;
        o->OnClickActions = Says(name + " click");
        o->OnDblClickActions = Says(name + " double click");
        o->OnEnterActions = Says(name + " enter");
        o->OnLeaveActions = Says(name + " leave");
        o->OnMouseDownActions = Says(name + " down");
        o->OnMouseUpActions = Says(name + " up");
        // Kinds without a custom events group, or with an empty one, get no change message; for
        // the others only the first group entry is replaced.
        if (TZxActionsGroup* group = CustomEventsOf(o.get()); group && !group->ActionsGroup.empty())
            group->ActionsGroup[0].Actions = {Message(name + " change")};
        page.PanelObject->Objects.push_back(std::move(o));
    }
    return PageBlob(page);
}

// The widget that takes the mouse for the object.
QWidget* Face(QWidget* w) {
    // Mouse events go where the widget really takes them: a panel's back widget, a scroll area's
    // viewport (list, memo, rich text) or a spin box's inner line edit. Sent to the outer widget,
    // they would miss the handlers being tested.
    if (auto* panel = dynamic_cast<TZxPanel*>(w)) return &panel->PanelBack();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area->viewport();
    if (qobject_cast<QAbstractSpinBox*>(w))
        if (auto* edit = w->findChild<QLineEdit*>()) return edit;
    return w;
}

void Send(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pos,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The local position is mapped to window and global coordinates, so the event carries
    // consistent positions for handlers that read any of them.
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapTo(w->window(), pos)), QPointF(w->mapToGlobal(pos)), button,
                  buttons, modifiers);
    // sendEvent delivers at once, so any box the handler shows is already recorded when Send
    // returns.
    QApplication::sendEvent(w, &e);
}

// Change is not a mouse event; Drive makes it by changing the control's content. RightDown serves
// only the cases where nothing must run.
enum class TEvent { Click, DblClick, Enter, Leave, Down, Up, RightDown, Change };

// Drives one event on the object's control.
void Drive(QWidget* control, TEvent event) {
    // Mouse events go to the face, while enter and leave below go to the object's own control.
    QWidget* face = Face(control);
    // a check box without caption is hit on its indicator only
    const QPoint at = qobject_cast<QCheckBox*>(face) ? QPoint(6, face->height() / 2) : face->rect().center();
    switch (event) {
    case TEvent::Click: QTest::mouseClick(face, Qt::LeftButton, {}, at); break;
    case TEvent::DblClick: QTest::mouseDClick(face, Qt::LeftButton, {}, at); break;
    case TEvent::Enter: {
        // Enter carries a local position of (5, 5) and a global one taken from the hit point.
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(control->mapToGlobal(at)));
        QApplication::sendEvent(control, &e);
        break;
    }
    case TEvent::Leave: {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(control, &e);
        break;
    }
    case TEvent::Down: Send(face, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at); break;
    // The release reports no buttons held, as after a real left release.
    case TEvent::Up: Send(face, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at); break;
    case TEvent::RightDown: Send(face, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, at); break;
    case TEvent::Change:
        // The content is changed by code, not by typing. The spin value is raised by one because
        // setting the value it already has emits no change.
        if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(QStringLiteral("typed"));
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) memo->setPlainText(QStringLiteral("typed"));
        else if (auto* spin = qobject_cast<QSpinBox*>(control)) spin->setValue(spin->value() + 1);
        break;
    }
}
} // namespace

// IsDesigner, IsTestRun and TerminateFlag are globals that tests set, so TearDown clears them
// before the next test runs.
class PageObjects : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        TerminateFlag = false;
        TestDialogs().AllowAny();
    }
    void TearDown() override {
        TerminateFlag = false;
        IsDesigner = false;
        IsTestRun = false;
        ModelTest::TearDown();
    }
    // Looks the object up by name and casts its stored control to a widget. A missing name records
    // a failure but still returns nullptr, so callers assert before using the result.
    QWidget* Control(TZentrixForm& form, const char* name) {
        TZxObject* o = form.GetZxObjectFromName(QString::fromLatin1(name));
        EXPECT_NE(o, nullptr) << name;
        return o ? qobject_cast<QWidget*>(o->ObjectControl.data()) : nullptr;
    }
};

// Each case drives one event on one object and checks whether its text was shown. A case with runs
// set to false passes only if the text is absent.
TEST_F(PageObjects, EachKindsEventsReachTheirActionLists) {
    const struct {
        const char* name;
        TEvent event;
        const char* shows;
        bool runs = true;  // false: the box must not show
    } cases[] = {
        {"Panel", TEvent::Click, "Panel click"},       {"Panel", TEvent::DblClick, "Panel double click"},
        {"Panel", TEvent::Enter, "Panel enter"},       {"Panel", TEvent::Leave, "Panel leave"},
        {"Panel", TEvent::Down, "Panel down"},         {"Panel", TEvent::Up, "Panel up"},
        {"Edit", TEvent::Click, "Edit click"},         {"Edit", TEvent::DblClick, "Edit double click"},
        {"Edit", TEvent::Enter, "Edit enter"},         {"Edit", TEvent::Leave, "Edit leave"},
        {"Edit", TEvent::Down, "Edit down"},           {"Edit", TEvent::Up, "Edit up"},
        {"Edit", TEvent::Change, "Edit change"},       {"Check", TEvent::Click, "Check click"},
        {"Check", TEvent::Enter, "Check enter"},       {"Check", TEvent::Down, "Check down"},
        {"List", TEvent::Click, "List click"},         {"List", TEvent::Up, "List up"},
        {"Memo", TEvent::Click, "Memo click"},         {"Memo", TEvent::DblClick, "Memo double click"},
        {"Memo", TEvent::Down, "Memo down"},           {"Memo", TEvent::Change, "Memo change"},
        {"Rich", TEvent::Click, "Rich click"},         {"Rich", TEvent::Leave, "Rich leave"},
        {"Label", TEvent::Click, "Label click"},       {"Label", TEvent::Enter, "Label enter"},
        {"Label", TEvent::Leave, "Label leave"},       {"Label", TEvent::Down, "Label down"},
        {"Button", TEvent::Click, "Button click"},     {"Button", TEvent::Enter, "Button enter"},
        {"Button", TEvent::Down, "Button down"},       {"Button", TEvent::Up, "Button up"},
        {"Bevel", TEvent::Click, "Bevel click"},       {"Bevel", TEvent::DblClick, "Bevel double click"},
        {"Spin", TEvent::Click, "Spin click"},         {"Spin", TEvent::Change, "Spin change"},
        {"Colors", TEvent::Enter, "Colors enter"},
        // the colour box has no mouse down and up; a right press runs nothing
        {"Colors", TEvent::Down, "Colors down", false}, {"Colors", TEvent::Up, "Colors up", false},
        {"Edit", TEvent::RightDown, "Edit down", false}, {"Panel", TEvent::RightDown, "Panel down", false},
        {"Rich", TEvent::Change, "Rich change", false},
    };
    TZentrixForm form;
    TMemoryStream blob(KindsPage());
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    // The form is shown and waited on until exposed before any event is driven.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const auto& c : cases) {
        QWidget* control = Control(form, c.name);
        ASSERT_NE(control, nullptr) << c.name;
        // Recorded boxes are cleared for each case, so a box from an earlier case cannot satisfy
        // this one.
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        Drive(control, c.event);
        const QStringList shown = BoxTexts();
        // Comparing contains() with runs checks presence and absence in one expectation.
        EXPECT_EQ(shown.contains(QString::fromLatin1(c.shows)), c.runs) << c.shows << " got " << shown.join('|').toStdString();
    }
}

// What the mouse really sends for a double click: press, release, double
// click (in place of the second press), release. The first release clicks,
// before the mouse up; the double click also presses; its release clicks
// no more.
TEST_F(PageObjects, ADoubleClickClicksOnceAndAClickComesBeforeTheMouseUp) {
    TZentrixForm form;
    TMemoryStream blob(KindsPage());
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The button is left out here because its own click is checked after the loop with a full
    // QTest click.
    for (const char* name : {"Panel", "Edit", "Memo", "Label", "Bevel"}) {
        SCOPED_TRACE(name);
        QWidget* control = Control(form, name);
        ASSERT_NE(control, nullptr);
        QWidget* face = Face(control);
        const QPoint at = face->rect().center();
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        Send(face, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
        Send(face, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
        Send(face, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, at);
        Send(face, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
        const QString n = QString::fromLatin1(name);
        // filter(n) keeps only this object's texts. The order traced is: press gives down; first
        // release gives click, then up; the double-click event gives double click and down; the
        // last release gives up but no second click, so six entries in all.
        EXPECT_EQ(BoxTexts().filter(n), (QStringList{n + " down", n + " click", n + " up", n + " double click",
                                                      n + " down", n + " up"}));
    }
    // a button's own click, too, comes before its mouse up
    QWidget* button = Control(form, "Button");
    ASSERT_NE(button, nullptr);
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(BoxTexts().filter(QStringLiteral("Button")),
              (QStringList{"Button down", "Button click", "Button up"}));
}

// With the label disabled, enter, down and leave show nothing, while the release still runs "Label
// up".
TEST_F(PageObjects, ADisabledControlRunsOnlyItsMouseUpActions) {
    TZentrixForm form;
    TMemoryStream blob(KindsPage());
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QWidget* label = Control(form, "Label");
    ASSERT_NE(label, nullptr);
    label->setEnabled(false);
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    for (TEvent e : {TEvent::Enter, TEvent::Down, TEvent::Leave, TEvent::Up}) Drive(label, e);
    EXPECT_EQ(BoxTexts().filter(QStringLiteral("Label")), QStringList{"Label up"});
}

// One rule for every kind, whatever takes the mouse for it: disabled, a
// control runs its mouse-up actions on a real click or double click and
// nothing else.
TEST_F(PageObjects, EveryDisabledKindRunsOnlyItsMouseUpActions) {
    TZentrixForm form;
    TMemoryStream blob(KindsPage());
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Every kind is checked, the button and the colour box included, each disabled before its
    // events are driven.
    for (const TKindObject& k : kKinds) {
        const QString name = QString::fromLatin1(k.name);
        SCOPED_TRACE(k.name);
        QWidget* control = Control(form, k.name);
        ASSERT_NE(control, nullptr);
        control->setEnabled(false);
        // the colour box has no mouse down and up
        const bool mouse = k.kind != otColorBox;
        // A fresh reset per event keeps each expectation to that event's own boxes.
        for (TEvent e : {TEvent::Enter, TEvent::Click, TEvent::Leave, TEvent::DblClick}) {
            TestDialogs().Reset();
            TestDialogs().AllowAny();
            if (e == TEvent::DblClick) {
                // what the mouse sends: press, release, double click, release
                QWidget* face = Face(control);
                const QPoint at = face->rect().center();
                Send(face, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
                Send(face, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
                Send(face, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, at);
                Send(face, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
            } else {
                Drive(control, e);
            }
            const QStringList shown = BoxTexts().filter(name);
            const QString up = name + " up";
            // Enter and Leave expect nothing. A click (one release) expects one up, and the double
            // click's two releases expect two ups. The colour box expects nothing at all.
            const QStringList expected = !mouse || e == TEvent::Enter || e == TEvent::Leave ? QStringList()
                                         : e == TEvent::Click                               ? QStringList{up}
                                                                                            : QStringList{up, up};
            EXPECT_EQ(shown, expected) << int(e);
        }
    }
}

// Only one of the five cases moves the window: a move-handle object dragged with the left button
// alone and no Ctrl or Shift.
TEST_F(PageObjects, AMoveHandleObjectDragsTheWindowByTheMouseDelta) {
    const struct {
        bool moveHandle;
        Qt::MouseButtons held;
        Qt::KeyboardModifiers modifiers;
        bool moves;
    } cases[] = {
        {true, Qt::LeftButton, Qt::NoModifier, true},
        {false, Qt::LeftButton, Qt::NoModifier, false},
        {true, Qt::LeftButton, Qt::ControlModifier, false},
        {true, Qt::LeftButton, Qt::ShiftModifier, false},
        {true, Qt::LeftButton | Qt::RightButton, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        TZentrixForm form;
        TMemoryStream blob(KindsPage());
        ASSERT_TRUE(form.LoadFromStream(blob, false));
        // MoveHandle is set on both objects before showing; the form is moved to a known place
        // first.
        for (const char* name : {"Label", "Panel"}) form.GetZxObjectFromName(QString::fromLatin1(name))->MoveHandle = c.moveHandle;
        form.move(100, 100);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        for (const char* name : {"Label", "Panel"}) {
            QWidget* control = Control(form, name);
            ASSERT_NE(control, nullptr);
            control = Face(control);
            const QRect before = form.geometry();
            // The press at (5, 5) and the move to (25, 15) make a mouse delta of (20, 10), which
            // is the window offset expected when the drag applies.
            Send(control, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(5, 5));
            Send(control, QEvent::MouseMove, Qt::NoButton, c.held, QPoint(25, 15), c.modifiers);
            // the window system reports the new place from its event queue
            const QPoint expected = before.topLeft() + (c.moves ? QPoint(20, 10) : QPoint(0, 0));
            // Polls up to 100 times at 5 ms each for the window to reach the expected place. When
            // no move is expected, an extra 20 ms lets a late move still show.
            for (int i = 0; i < 100 && form.geometry().topLeft() != expected; ++i) QTest::qWait(5);
            if (!c.moves) QTest::qWait(20);
            const QRect after = form.geometry();
            // The release after measuring ends the drag, so the next object's press starts a fresh
            // one.
            Send(control, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(25, 15));
            // A drag moves the window and never resizes it.
            EXPECT_EQ(after.size(), before.size()) << name;
            EXPECT_EQ(after.topLeft() - before.topLeft(), c.moves ? QPoint(20, 10) : QPoint(0, 0))
                << name << " moveHandle " << c.moveHandle << " modifiers " << int(c.modifiers);
        }
    }
}

// The left press records (3, 4) as the drag point; the later right press at (30, 40) must leave it
// unchanged. The form is not shown in this test.
TEST_F(PageObjects, ARightPressLeavesTheDragPoint) {
    TZentrixForm form;
    TMemoryStream blob(KindsPage());
    ASSERT_TRUE(form.LoadFromStream(blob, false));
    QWidget* label = Control(form, "Label");
    Send(label, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(3, 4));
    Send(label, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(30, 40));
    EXPECT_EQ(QPoint(form.MoveX, form.MoveY), QPoint(3, 4));
}

TEST_F(PageObjects, TheChangeNotificationFiresNoEventInTheDesignersEditMode) {
    // in the designer only a page preview fires it; the edited page stays
    // quiet while a preview runs
    const struct {
        bool designer, testRun, preview, fires;
    } cases[] = {{false, false, false, true}, {true, true, true, true}, {true, true, false, false}, {true, false, false, false}};
    for (const auto& c : cases) {
        TZentrixForm form;
        TMemoryStream blob(KindsPage());
        ASSERT_TRUE(form.LoadFromStream(blob, false));
        IsDesigner = c.designer;
        IsTestRun = c.testRun;
        form.IsPreview = c.preview;
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        Drive(Control(form, "Edit"), TEvent::Change);
        EXPECT_EQ(BoxTexts().contains(QStringLiteral("Edit change")), c.fires) << c.designer << c.testRun << c.preview;
        // The globals are cleared after each case so the next one starts only from its own
        // settings.
        IsDesigner = false;
        IsTestRun = false;
    }
}

// The page is a bare parent widget for the controls; each test builds its own host with it.
class ObjectFactory : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        TestDialogs().AllowAny();
    }
    QWidget page;
};

// Cases: a normal player shows the box; a designer shows it even for a web stand-alone project; a
// non-designer web stand-alone shows none. Creation fails in every case.
TEST_F(ObjectFactory, AnUnknownKindGivesItsBoxOutsideAWebPlayerAndFails) {
    const struct {
        bool designer;
        TApplicationType app;
        bool box;
    } cases[] = {{false, atNormal, true}, {true, atWebStandAlone, true}, {false, atWebStandAlone, false}};
    for (const auto& c : cases) {
        IsDesigner = c.designer;
        Project.ApplicationType = c.app;
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        auto o = NewZxObject();
        // kObjectTypeCount cast to a kind gives a value past the known kinds, so no control can be
        // made for it.
        o->ObjectType = static_cast<TObjectType>(kObjectTypeCount);
        TWidgetObjectHost host(&page, {});
        EXPECT_FALSE(host.CreateObjectControl(*o, &page, nullptr));
        EXPECT_EQ(o->ObjectControl, nullptr);
        if (c.box) {
            // Exactly one box must have been recorded since the reset.
            ASSERT_EQ(TestDialogs().Shown().size(), 1u);
            EXPECT_EQ(TestDialogs().Shown()[0].Text, QStringLiteral("Unknown object type, maybe file version has problem."));
            EXPECT_EQ(TestDialogs().Shown()[0].Caption, QStringLiteral("Error"));
        } else {
            EXPECT_TRUE(TestDialogs().Shown().empty());
        }
    }
    // Only IsDesigner is cleared here; the fixture's TearDown leaves it alone.
    IsDesigner = false;
}

// Both cases expect the stored position (7, 9). Without a stream, the control keeps its own 193 x
// 193; loaded from a stream, it takes the stored 50 x 20.
TEST_F(ObjectFactory, ANewObjectKeepsTheControlsSizeAndALoadedOneTheStoredSize) {
    for (const bool fromStream : {false, true}) {
        auto o = NewZxObject();
        o->ObjectType = otPanel;
        o->Left = 7;
        o->Top = 9;
        o->Width = 50;
        o->Height = 20;
        TMemoryStream block;
        ASSERT_TRUE(CreateKindBlock(otPanel)->SaveToStream(block));
        // The saved block is rewound so creation reads it from its start.
        block.SetPosition(0);
        TWidgetObjectHost host(&page, {});
        ASSERT_TRUE(host.CreateObjectControl(*o, &page, fromStream ? &block : nullptr));
        auto* w = qobject_cast<QWidget*>(o->ObjectControl.data());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->pos(), QPoint(7, 9));
        EXPECT_EQ(w->size(), fromStream ? QSize(50, 20) : QSize(193, 193));
        FreeZxObjectTree(o);
    }
}

TEST_F(ObjectFactory, ANewMemoOrRichTextTakesTheControlsCursor) {
    for (TObjectType kind : {otMemo, otRichText}) {
        auto o = NewZxObject();
        o->ObjectType = kind;
        // An arbitrary cursor value is set so the test can see creation replace it with -2.
        o->Cursor = -21;
        TWidgetObjectHost host(&page, {});
        ASSERT_TRUE(host.CreateObjectControl(*o, &page, nullptr));
        EXPECT_EQ(o->Cursor, -2) << int(kind);  // the arrow
        FreeZxObjectTree(o);
    }
}

TEST_F(ObjectFactory, AnInvisibleObjectIsShownOnlyOnTheDesignSurface) {
    // The parent is shown first: a child of a hidden widget never reports isVisible, which would
    // hide the difference under test.
    page.show();
    for (const bool designLook : {false, true}) {
        auto o = NewZxObject();
        o->ObjectType = otEdit;
        o->Visible = false;
        // The context's flag selects the design look; an invisible object's control is visible
        // only when it is set.
        TWidgetObjectHost host(&page, TControlContext{designLook});
        ASSERT_TRUE(host.CreateObjectControl(*o, &page, nullptr));
        EXPECT_EQ(qobject_cast<QWidget*>(o->ObjectControl.data())->isVisible(), designLook);
        FreeZxObjectTree(o);
    }
}

TEST_F(ObjectFactory, MakingTheControlAgainFreesTheFormerOne) {
    auto o = NewZxObject();
    o->ObjectType = otEdit;
    TWidgetObjectHost host(&page, {});
    ASSERT_TRUE(host.CreateObjectControl(*o, &page, nullptr));
    // The QPointer turns null once the first control is destroyed, showing that the second
    // creation deleted it. Afterwards only one line edit remains a direct child of the page.
    QPointer<QObject> first = o->ObjectControl;
    ASSERT_TRUE(host.CreateObjectControl(*o, &page, nullptr));
    EXPECT_TRUE(first.isNull());
    EXPECT_NE(o->ObjectControl, nullptr);
    EXPECT_EQ(page.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly).size(), 1);
    FreeZxObjectTree(o);
}
