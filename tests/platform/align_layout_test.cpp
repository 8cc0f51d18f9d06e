/*
 * Tests the engine that places a container's children by their TAlign value. Tops, bottoms, lefts
 * and rights take strips from the free area, clients share what is left, and none and custom keep
 * their bounds. The parameterised scenarios add their children while the engine is disabled,
 * enable it, show the window, optionally resize, and compare every child's geometry. The other
 * tests cover nested disable counts, reactions to a child's resize, hide, show, realign, reparent
 * and delete, nested containers, one-off alignment without an engine, attaching, and the stored
 * alignment property.
 */
#include "platform/align_layout.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// So that failed geometry comparisons print the rectangles.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
QT_END_NAMESPACE

namespace {

// A top-level window holding a 200x100 container at its origin. The container
// is an ordinary child widget, so that its resizes reach it at once rather
// than through the window system.
class AlignTest : public ::testing::Test {
protected:
    // A fresh host and container are made for each test. Every expected rectangle is relative to
    // the 200x100 container placed at the host's origin.
    void SetUp() override {
        host_ = std::make_unique<QWidget>();
        host_->resize(400, 300);
        container_ = new QWidget(host_.get());
        container_->setGeometry(0, 0, 200, 100);
    }

    // Bounds are set before the alignment, so the engine sees the control's own height or width
    // and its position for ordering. With no parent given, the child goes into the container.
    QWidget* addChild(TAlign align, const QRect& bounds, QWidget* parent = nullptr) {
        auto* w = new QWidget(parent ? parent : container_);
        w->setGeometry(bounds);
        SetControlAlign(w, align);
        return w;
    }

    // Owns the whole widget tree. The container and every child are deleted through their Qt
    // parents.
    std::unique_ptr<QWidget> host_;
    QWidget* container_ = nullptr;
};

// One child of a scenario. bounds is set before alignment and expected is checked after it. A
// hidden child is hidden while the engine is still disabled.
struct ChildSpec {
    TAlign align;
    QRect bounds;
    QRect expected;
    bool hidden = false;
};

struct Scenario {
    const char* name;
    std::vector<ChildSpec> children;  // in creation order
    QSize resizeTo{};                 // after showing, if valid
    QMargins margins{};               // of the container
};

// Lets gtest print a scenario by its name rather than by its bytes.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// Worked example, TopBottomClient: the top keeps height 20 at y 0, and the bottom keeps 30 at y
// 100-30=70. The client gets the rest, (0,20,200,50). In ContainerResize, at 300x150 the right
// child starts below the top: (270,20,30,130). In TooWideClampsToZero, the right child still sits
// at 200-80=120, overlapping the left one, and the client's width clamps to 0.
const Scenario kScenarios[] = {
    {"TopBottomClient",
     {{alTop, {5, 5, 50, 20}, {0, 0, 200, 20}},
      {alBottom, {0, 0, 10, 30}, {0, 70, 200, 30}},
      {alClient, {1, 1, 1, 1}, {0, 20, 200, 50}}}},
    {"LeftRightClient",
     {{alLeft, {0, 0, 40, 10}, {0, 0, 40, 100}},
      {alRight, {0, 0, 50, 10}, {150, 0, 50, 100}},
      {alClient, {1, 1, 1, 1}, {40, 0, 110, 100}}}},
    // The lower one is created first; equal tops keep the creation order.
    {"TopsByPosition",
     {{alTop, {0, 50, 10, 10}, {0, 35, 200, 10}},
      {alTop, {0, 5, 10, 20}, {0, 0, 200, 20}},
      {alTop, {0, 5, 10, 15}, {0, 20, 200, 15}}}},
    // The greatest bottom goes nearest the bottom edge.
    {"BottomsByPosition",
     {{alBottom, {0, 10, 10, 20}, {0, 50, 200, 20}},
      {alBottom, {0, 60, 10, 30}, {0, 70, 200, 30}}}},
    // Lefts by ascending left, rights by descending right.
    {"LeftsAndRightsByPosition",
     {{alLeft, {50, 0, 10, 10}, {20, 0, 10, 100}},
      {alLeft, {0, 0, 20, 10}, {0, 0, 20, 100}},
      {alRight, {80, 0, 20, 10}, {160, 0, 20, 100}},
      {alRight, {170, 0, 20, 10}, {180, 0, 20, 100}}}},
    {"ClientsShareTheRest",
     {{alClient, {1, 1, 1, 1}, {0, 20, 200, 80}},
      {alTop, {0, 0, 10, 20}, {0, 0, 200, 20}},
      {alClient, {2, 2, 2, 2}, {0, 20, 200, 80}}}},
    {"HiddenTakesNoSpace",
     {{alTop, {5, 5, 30, 20}, {5, 5, 30, 20}, true},
      {alClient, {1, 1, 1, 1}, {0, 0, 200, 100}}}},
    {"NoneAndCustomKeepBounds",
     {{alNone, {10, 10, 30, 30}, {10, 10, 30, 30}},
      {alTop, {0, 50, 10, 20}, {0, 0, 200, 20}},
      {alCustom, {150, 50, 40, 40}, {150, 50, 40, 40}}}},
    {"ContainerResize",
     {{alTop, {0, 0, 10, 20}, {0, 0, 300, 20}},
      {alRight, {0, 0, 30, 10}, {270, 20, 30, 130}},
      {alClient, {1, 1, 1, 1}, {0, 20, 270, 130}}},
     QSize(300, 150)},
    {"ContentsMargins",
     {{alTop, {0, 0, 10, 20}, {5, 10, 190, 20}},
      {alClient, {1, 1, 1, 1}, {5, 30, 190, 60}}},
     QSize(),
     QMargins(5, 10, 5, 10)},
    // Controls keep their own height or width; what is left is 0, not negative.
    {"TooTallClampsToZero",
     {{alTop, {0, 0, 10, 150}, {0, 0, 200, 150}},
      {alLeft, {0, 0, 30, 10}, {0, 150, 30, 0}},
      {alClient, {1, 1, 1, 1}, {30, 150, 170, 0}}}},
    {"TooWideClampsToZero",
     {{alLeft, {0, 0, 150, 10}, {0, 0, 150, 100}},
      {alRight, {0, 0, 80, 10}, {120, 0, 80, 100}},
      {alClient, {1, 1, 1, 1}, {150, 0, 0, 100}}}},
    // Tops are placed before lefts whatever the creation order.
    {"TopBeforeLeft",
     {{alLeft, {0, 0, 30, 10}, {0, 20, 30, 80}},
      {alTop, {0, 0, 10, 20}, {0, 0, 200, 20}}}},
};

class AlignScenario : public AlignTest, public ::testing::WithParamInterface<Scenario> {};

// Disabling first means no pass runs per added child. The layout is made by the pass on enable,
// then checked again after the show and any resize.
TEST_P(AlignScenario, PlacesChildren) {
    const Scenario& s = GetParam();
    container_->setContentsMargins(s.margins);
    TAlignEngine* engine = TAlignEngine::Attach(container_);
    engine->DisableAlign();
    std::vector<QWidget*> children;
    for (const ChildSpec& c : s.children) {
        QWidget* w = addChild(c.align, c.bounds);
        if (c.hidden) w->hide();
        children.push_back(w);
    }
    engine->EnableAlign();
    host_->show();
    // The container is an ordinary child widget, so the resize is delivered at once and the engine
    // realigns before the checks run.
    if (s.resizeTo.isValid()) container_->resize(s.resizeTo);

    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i]->geometry(), s.children[i].expected) << "child " << i;
}

// Test names come from the scenario names, so each name must be unique and usable as a gtest name.
INSTANTIATE_TEST_SUITE_P(Scenarios, AlignScenario, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

// Disable nests: after two disables, one enable leaves the engine suspended. While suspended, a
// container resize, a child resize and an explicit Realign all leave the child where it is. The
// second enable realigns at once, using the current 300 width and the child's new height of 25. A
// further enable neither suspends the engine nor stops it following resizes.
TEST_F(AlignTest, SuspendedUntilTheLastEnable) {
    host_->show();
    TAlignEngine* engine = TAlignEngine::Attach(container_);
    engine->DisableAlign();
    engine->DisableAlign();
    QWidget* top = addChild(alTop, {5, 5, 10, 20});
    top->show();
    container_->resize(300, 100);
    top->resize(10, 25);
    EXPECT_EQ(top->geometry(), QRect(5, 5, 10, 25));

    engine->EnableAlign();
    EXPECT_TRUE(engine->AlignDisabled());
    engine->Realign();
    EXPECT_EQ(top->geometry(), QRect(5, 5, 10, 25));

    engine->EnableAlign();
    EXPECT_FALSE(engine->AlignDisabled());
    EXPECT_EQ(top->geometry(), QRect(0, 0, 300, 25));

    // One enable too many changes nothing.
    engine->EnableAlign();
    EXPECT_FALSE(engine->AlignDisabled());
    container_->resize(250, 100);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 250, 25));
}

// A child's resize keeps its own height but forces full width. Hide gives its space back and show
// takes it again. SetControlAlign realigns at once. A move from outside lasts only until the next
// pass, and deleting an aligned child realigns the rest.
TEST_F(AlignTest, FollowsChangesToChildren) {
    TAlignEngine::Attach(container_);
    QWidget* top = addChild(alTop, {0, 0, 10, 20});
    QWidget* client = addChild(alClient, {});
    host_->show();
    ASSERT_EQ(client->geometry(), QRect(0, 20, 200, 80));

    top->resize(50, 40);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 200, 40));
    EXPECT_EQ(client->geometry(), QRect(0, 40, 200, 60));

    top->hide();
    EXPECT_EQ(client->geometry(), QRect(0, 0, 200, 100));
    top->show();
    EXPECT_EQ(client->geometry(), QRect(0, 40, 200, 60));

    SetControlAlign(top, alBottom);
    EXPECT_EQ(top->geometry(), QRect(0, 60, 200, 40));
    EXPECT_EQ(client->geometry(), QRect(0, 0, 200, 60));

    // Moved from outside: kept until the next pass.
    top->move(7, 3);
    EXPECT_EQ(top->pos(), QPoint(7, 3));
    TAlignEngine::Of(container_)->Realign();
    EXPECT_EQ(top->geometry(), QRect(0, 60, 200, 40));

    delete top;
    EXPECT_EQ(client->geometry(), QRect(0, 0, 200, 100));

    // Removing an unaligned child starts no pass: a control moved from
    // outside stays where it was put.
    QWidget* loose = addChild(alNone, {5, 5, 10, 10});
    client->move(1, 1);
    delete loose;
    EXPECT_EQ(client->pos(), QPoint(1, 1));
    TAlignEngine::Of(container_)->Realign();
    EXPECT_EQ(client->geometry(), QRect(0, 0, 200, 100));

    // A new child that is shown, as children of a visible container must be.
    QWidget* left = addChild(alLeft, {0, 0, 30, 10});
    left->show();
    EXPECT_EQ(left->geometry(), QRect(0, 0, 30, 100));
    EXPECT_EQ(client->geometry(), QRect(30, 0, 170, 100));
}

// Joining the container posts a LayoutRequest, so the child is placed only when that event is
// delivered. Leaving the container realigns synchronously, with no event needed.
TEST_F(AlignTest, AlignsChildReparentedIn) {
    TAlignEngine::Attach(container_);
    QWidget* client = addChild(alClient, {});
    QWidget other;
    QWidget* top = addChild(alTop, {0, 0, 10, 20}, &other);

    top->setParent(container_);
    QCoreApplication::sendPostedEvents(container_, QEvent::LayoutRequest);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 200, 20));
    EXPECT_EQ(client->geometry(), QRect(0, 20, 200, 80));

    // Taken away again: its place is given back at once.
    top->setParent(&other);
    EXPECT_EQ(client->geometry(), QRect(0, 0, 200, 100));
}

// The outer pass resizes the inner client to 300x200. That resize drives the inner engine, which
// puts the 10-high bottom child at y 200-10=190.
TEST_F(AlignTest, NestedContainersFollowTheOuterOne) {
    TAlignEngine::Attach(container_);
    QWidget* inner = addChild(alClient, {});
    TAlignEngine::Attach(inner);
    QWidget* status = addChild(alBottom, {0, 0, 10, 10}, inner);
    host_->show();

    container_->resize(300, 200);
    EXPECT_EQ(inner->geometry(), QRect(0, 0, 300, 200));
    EXPECT_EQ(status->geometry(), QRect(0, 190, 300, 10));
}

// With no engine, a container resize changes nothing. AlignControls runs one pass on demand and
// does not leave an engine attached.
TEST_F(AlignTest, WithoutAnEngineOnlyOnDemand) {
    QWidget* top = addChild(alTop, {0, 0, 10, 20});
    host_->show();
    container_->resize(250, 100);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 10, 20));

    AlignControls(container_);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 250, 20));
    EXPECT_EQ(TAlignEngine::Of(container_), nullptr);
}

// Attaching runs a pass right away. A second Attach returns the same engine, which is a QObject
// child of the container. Deleting the engine detaches it, so later resizes are not followed.
TEST_F(AlignTest, EngineIsAttachedOnce) {
    QWidget* top = addChild(alTop, {0, 0, 10, 20});
    TAlignEngine* engine = TAlignEngine::Attach(container_);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 200, 20)) << "attaching aligns";
    EXPECT_EQ(TAlignEngine::Attach(container_), engine);
    EXPECT_EQ(TAlignEngine::Of(container_), engine);
    EXPECT_EQ(engine->Container(), container_);
    EXPECT_EQ(engine->parent(), container_);

    // Detached: the container no longer follows.
    delete engine;
    EXPECT_EQ(TAlignEngine::Of(container_), nullptr);
    host_->show();
    container_->resize(250, 100);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 200, 20));
}

// The alignment lives in the widget's "quellAlign" dynamic property. An unset property, an integer
// out of range such as kAlignCount, or a string all read as alNone.
TEST(ControlAlign, StoredOnTheControl) {
    QWidget w;
    EXPECT_EQ(ControlAlign(&w), alNone);
    for (int a = 0; a < kAlignCount; ++a) {
        SetControlAlign(&w, TAlign(a));
        EXPECT_EQ(ControlAlign(&w), TAlign(a));
    }
    // A value that is no alignment reads as alNone.
    w.setProperty("quellAlign", kAlignCount);
    EXPECT_EQ(ControlAlign(&w), alNone);
    w.setProperty("quellAlign", QStringLiteral("top"));
    EXPECT_EQ(ControlAlign(&w), alNone);
}

} // namespace
