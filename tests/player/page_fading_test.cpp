// The fading kinds on a loaded page: the page form puts the content a fade
// holds back in place at its turning point, runs a slide show's "OnChange"
// there and shows a picture that cannot be read in one box; its mouse
// handlers set the mouse alphas.

#include "controls/fading_controls.h"
#include "controls/slide_show_control.h"
#include "model/kind_block.h"
#include "model/kinds/fading.h"
#include "model/object_records.h"
#include "player/custom_events.h"
#include "player/page_window.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"
#include "tests/support/box_hook_dialogs.h"

#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QEnterEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace {
template <typename Block> void AddObject(TPageFormBase& page, const QString& name, Block block, int top) {
    auto o = NewZxObject();
    o->ObjectName = name;
    o->ObjectType = block.ObjectType();
    o->Left = 8;
    o->Top = top;
    o->Width = 120;
    o->Height = 60;
    o->Properties = std::make_unique<Block>(std::move(block));
    page.PanelObject->Objects.push_back(std::move(o));
}

void Send(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
    const QPoint pos(5, 5);
    QMouseEvent e(type, QPointF(pos), QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void Enter(QWidget* w) {
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))));
    QApplication::sendEvent(w, &e);
}
void Leave(QWidget* w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// Ticks the fade down to 0; the next tick is its turning point.
void TickToBottom(TFadingPart& part) {
    for (int i = 0; i < 10; ++i) part.Engine.Tick();
}
} // namespace

class PageFading : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        TestDialogs().AllowAny();
        ASSERT_TRUE(dir.isValid());
        QImage img(4, 4, QImage::Format_RGB32);
        for (const auto& [name, colour] : {std::pair{"a.png", Qt::red}, std::pair{"b.png", Qt::green}}) {
            img.fill(colour);
            ASSERT_TRUE(img.save(dir.filePath(QString::fromLatin1(name))));
        }
        QFile broken(dir.filePath("c.png"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("no picture");
    }

    // A page with one object of each fading kind, fading with the default
    // steps; the slide show plays nothing by itself and says "Show change".
    void Load(TZentrixForm& form) {
        TPageFormBase page;
        page.InitForm(QStringLiteral("Fading"));
        AddObject(page, "Label", TZxLabelBlock(), 0);
        AddObject(page, "Text", TZxTextBlock(), 60);
        AddObject(page, "Shape", TZxShapeBlock(), 120);
        AddObject(page, "Balloon", TZxBalloonBlock(), 180);
        AddObject(page, "Note", TZxNoteBlock(), 240);
        TZxFadeButtonBlock button;
        button.FadeParam.NormalAlpha = 100;
        AddObject(page, "Button", button, 300);
        TZxSlideShowBlock show;
        show.Folder = dir.path();
        show.Play = false;
        show.CustomEvents.ActionsGroup[0].Actions = {Message(QStringLiteral("Show change"))};
        AddObject(page, "Show", show, 360);
        TMemoryStream blob(PageBlob(page));
        ASSERT_TRUE(form.LoadFromStream(blob, false));
    }
    template <typename Control> Control& Of(TZentrixForm& form, const char* name) {
        TZxObject* o = form.GetZxObjectFromName(QString::fromLatin1(name));
        EXPECT_NE(o, nullptr) << name;
        return dynamic_cast<Control&>(*ObjectControlOf(*o));
    }
    QTemporaryDir dir;
};

TEST_F(PageFading, ACaptionOrTextHeldBackLandsAtTheTurningPoint) {
    TZentrixForm form;
    Load(form);
    const struct {
        const char* name;
        std::function<QString(TZentrixForm&)> shown;
    } kinds[] = {
        {"Label", [this](TZentrixForm& f) { return Of<TZxLabel>(f, "Label").Caption(); }},
        {"Text", [this](TZentrixForm& f) { return Of<TZxText>(f, "Text").Lines().join('|'); }},
        {"Shape", [this](TZentrixForm& f) { return Of<TZxShape>(f, "Shape").Caption(); }},
        {"Balloon", [this](TZentrixForm& f) { return Of<TZxBalloon>(f, "Balloon").Caption(); }},
        {"Note", [this](TZentrixForm& f) { return Of<TZxNote>(f, "Note").Caption(); }},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        auto& part = Of<TFadingPart>(form, k.name);
        const QString before = k.shown(form);
        part.ChangeTextFaded(QStringLiteral("One\r\nTwo"), 100);
        EXPECT_TRUE(part.Pending.ShowText);
        TickToBottom(part);
        EXPECT_EQ(k.shown(form), before);  // the old one shows while fading out
        part.Engine.Tick();
        EXPECT_EQ(k.shown(form), QString::fromLatin1(k.name) == "Text" ? "One|Two" : "One\r\nTwo");
        EXPECT_FALSE(part.Pending.ShowText);
        EXPECT_TRUE(part.Pending.ShowTextString.isEmpty());
    }
    // the shape re-renders with its new caption
    auto& shape = Of<TZxShape>(form, "Shape");
    const int builds = shape.BuildCount();
    shape.ChangeTextFaded(QStringLiteral("Again"), 100);
    TickToBottom(shape);
    shape.Engine.Tick();
    EXPECT_EQ(shape.BuildCount(), builds + 1);
    // the fade button holds nothing back: a pending caption stays pending
    auto& button = Of<TZxFadeButton>(form, "Button");
    button.Pending.ShowText = true;
    button.Pending.ShowTextString = QStringLiteral("never");
    button.DoFadeCirculate(false);
    TickToBottom(button);
    button.Engine.Tick();
    EXPECT_NE(button.Caption(), QStringLiteral("never"));
}

TEST_F(PageFading, AShapeTakesAPictureHeldBackAndANilOneClearsIt) {
    TZentrixForm form;
    Load(form);
    auto& shape = Of<TZxShape>(form, "Shape");
    auto graphic = CreateGraphic(TGraphicClass::PngImage);
    ASSERT_TRUE(graphic->LoadFromBytes(PngBytes(3, 3)));
    const TPicture picture(std::move(graphic));
    for (const bool clear : {false, true}) {
        shape.Pending.ChangePicture = true;
        shape.Pending.PictureForChange = clear ? TPicture() : picture;
        shape.DoFadeCirculate(false);
        TickToBottom(shape);
        shape.Engine.Tick();
        EXPECT_EQ(shape.Look().Picture.HasGraphic(), !clear);
        EXPECT_FALSE(shape.Pending.ChangePicture);
    }
}

TEST_F(PageFading, ASlideShowsPictureAndOnChangeComeAtTheTurningPoint) {
    TZentrixForm form;
    Load(form);
    auto& show = Of<TZxSlideShow>(form, "Show");
    ASSERT_EQ(show.FileList, (QStringList{"a.png", "b.png", "c.png"}));
    // a step and a picture of its own both fade; both run "OnChange" at the turning point
    for (const bool step : {true, false}) {
        SCOPED_TRACE(step);
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        if (step) show.SetIndex(1);
        else show.ChangePicture(dir.filePath("a.png"), false);
        TickToBottom(show);
        EXPECT_TRUE(BoxTexts().isEmpty());
        show.Engine.Tick();
        EXPECT_EQ(BoxTexts(), QStringList{"Show change"});
        ASSERT_TRUE(show.Picture().HasGraphic());
        EXPECT_EQ(QColor(show.PNGObject().pixel(50, 30)), step ? QColor(Qt::green) : QColor(Qt::red));
        EXPECT_FALSE(show.Pending.LoadFile);
        for (int i = 0; i < 10; ++i) show.Engine.Tick();  // back up
        EXPECT_EQ(show.AlphaBlend(), 100);
    }
    // a file that cannot be read: one error box, no "OnChange", the old
    // picture stays and the next fade tries nothing again
    TestDialogs().Reset();
    TestDialogs().AllowAny();
    show.SetIndex(2);
    TickToBottom(show);
    show.Engine.Tick();
    ASSERT_EQ(TestDialogs().Shown().size(), 1u);
    EXPECT_EQ(TestDialogs().Shown()[0].Icon, mtError);
    EXPECT_TRUE(TestDialogs().Shown()[0].Text.contains(QStringLiteral("c.png")));
    EXPECT_EQ(QColor(show.PNGObject().pixel(50, 30)), QColor(Qt::red));
    EXPECT_EQ(show.Index, 2);
    EXPECT_FALSE(show.Pending.LoadFile);
    for (int i = 0; i < 10; ++i) show.Engine.Tick();
    show.DoFadeCirculate(false);
    TickToBottom(show);
    show.Engine.Tick();
    EXPECT_EQ(TestDialogs().Shown().size(), 1u);
}

TEST_F(PageFading, ASlideShowFreedByItsOnChangeIsNotTouchedAfterIt) {
    TZentrixForm form;
    Load(form);
    TZxObject* object = form.GetZxObjectFromName(QStringLiteral("Show"));
    ASSERT_NE(object, nullptr);
    auto& show = Of<TZxSlideShow>(form, "Show");
    const QPointer<QWidget> alive(&show);
    // a step whose picture and a picture of its own are both held back; the
    // "OnChange" box frees the control, as a page's actions may
    show.SetIndex(1);
    auto graphic = CreateGraphic(TGraphicClass::PngImage);
    ASSERT_TRUE(graphic->LoadFromBytes(PngBytes(3, 3)));
    show.Pending.ChangePicture = true;
    show.Pending.PictureForChange = TPicture(std::move(graphic));
    auto boxes = std::make_unique<BoxHookDialogs>();
    BoxHookDialogs& service = *boxes;
    service.OnBox = [object] { delete object->ObjectControl.data(); };
    auto saved = SetDialogService(std::move(boxes));
    TickToBottom(show);
    show.Engine.Tick();  // the turning point: load, "OnChange", and nothing after it
    EXPECT_EQ(service.Boxes, 1);
    EXPECT_TRUE(alive.isNull());
    SetDialogService(std::move(saved));
    // the page goes on without it
    EXPECT_EQ(ObjectControlOf(*object), nullptr);
}

TEST_F(PageFading, TheMouseHandlersSetTheMouseAlphas) {
    TZentrixForm form;
    Load(form);
    for (const char* name : {"Label", "Text", "Shape", "Note", "Show"}) {
        SCOPED_TRACE(name);
        auto& part = Of<TFadingPart>(form, name);
        auto* w = dynamic_cast<QWidget*>(&part);
        part.SetFade(false);  // applied at once
        part.FadeParam.MouseAlphaEnabled = true;
        part.FadeParam.NormalAlpha = 90;
        part.FadeParam.MouseOverAlpha = 60;
        part.FadeParam.MouseDownAlpha = 30;
        part.SetAlpha(90);
        Enter(w);
        EXPECT_TRUE(part.IsMouseOver);
        EXPECT_EQ(part.Alpha(), 60);
        Send(w, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
        EXPECT_EQ(part.Alpha(), 60);
        Send(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(part.Alpha(), 30);
        Send(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(part.Alpha(), 60);
        Leave(w);
        EXPECT_FALSE(part.IsMouseOver);
        EXPECT_EQ(part.Alpha(), 90);
        // a release after the mouse left leaves the mouse-down alpha
        Send(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        Send(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(part.Alpha(), 30);
        part.SetAlpha(90);
        // disabled: entering changes nothing, a press neither
        w->setEnabled(false);
        Enter(w);
        EXPECT_FALSE(part.IsMouseOver);
        EXPECT_EQ(part.Alpha(), 90);
        Send(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(part.Alpha(), 90);
        w->setEnabled(true);
        // mouse alphas off: the mark still follows the mouse, the alpha stays
        part.FadeParam.MouseAlphaEnabled = false;
        Enter(w);
        EXPECT_TRUE(part.IsMouseOver);
        Send(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(part.Alpha(), 90);
        Leave(w);
    }
}
