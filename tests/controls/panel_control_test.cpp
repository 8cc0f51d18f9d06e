/*
 * Tests the panel control by rendering it into images and checking chosen pixels. The tests cover
 * its default caption and raised box, each border kind and style, picture placement, gradient
 * styles, the design grid and its cached bitmap, mouse events coming from the inner painter, the
 * client area that holds children, and the block written back from live state. Rendered fills the
 * image with magenta first, so any pixel the panel fails to paint shows up as a mismatch. The
 * fixture restores the global grid settings the tests change, and LoadPanel keeps one panel at a
 * time in object_.
 */
#include "controls/panel_control.h"
#include "controls/text_entry_controls.h"
#include "model/gradients.h"
#include "model/kinds/panel.h"
#include "model/kinds/text_entry.h"
#include "model/object_text.h"
#include "model/object_records.h"
#include "platform/align_layout.h"
#include "tests/controls/control_fixture.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {
QImage Rendered(QWidget& w) {
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    w.render(&image);
    return image;
}

// Goes through the program's colour conversion, so system colours such as clBtnFace compare as
// whatever they resolve to.
QRgb Rgb(TColor c) { return ColorToQColor(c).rgb(); }

// Drops the alpha byte and prints hex, so failures show readable colours. Both sides are formatted
// alike, unpadded: green 0x00ff00 prints as "ff00".
QString Hex(QRgb c) { return QString::number(c & 0xFFFFFF, 16); }

// A PNG picture of w x h in blue, with red at (0, 0), white at (2, 1) and
// yellow at the far corner.
TPicture MarkedPicture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The marks are placed asymmetrically, so a shifted, mirrored, clipped or scaled picture can
    // be told apart from a correct one.
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(2, 1, qRgb(255, 255, 255));
    image.setPixel(w - 1, h - 1, qRgb(255, 255, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    auto g = CreateGraphic(TGraphicClass::PngImage);
    g->LoadFromBytes(bytes);
    return TPicture(std::move(g));
}

constexpr TColor kBack = RGB(0, 128, 0);
constexpr TColor kLight = RGB(240, 200, 40);
constexpr TColor kDark = RGB(20, 60, 100);
// 130 = (240 + 20) div 2, 130 = (200 + 60) div 2 and 70 = (40 + 100) div 2.
constexpr TColor kCorner = RGB(130, 130, 70);  // per channel (light + dark) div 2
} // namespace

class PanelControl : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        savedGridX_ = GridSizeX;
        savedGridY_ = GridSizeY;
        savedCached_ = UseCachedGrid;
        // Off by default, so each render draws the grid afresh; only the grid test turns it on.
        UseCachedGrid = false;
        page.resize(400, 300);
        page.show();
    }
    void TearDown() override {
        // The panel is released before the globals are restored and the base teardown runs.
        object_.reset();
        GridSizeX = savedGridX_;
        GridSizeY = savedGridY_;
        UseCachedGrid = savedCached_;
        ControlTest::TearDown();
    }

    // A panel of w x h loaded from block; the fixture keeps its record.
    TZxPanel& LoadPanel(const TZxPanelBlock& block, int w, int h) {
        object_ = Load(otPanel, block, QRect(0, 0, w, h));
        return ControlOf<TZxPanel>(*object_);
    }

    // A plain block: the test colour, no caption, no border.
    static TZxPanelBlock PlainBlock() {
        TZxPanelBlock b;
        b.Color = kBack;
        b.Back.Caption.clear();
        b.Back.Border = pbbNone;
        return b;
    }

    std::unique_ptr<TZxObject> object_;

private:
    int32_t savedGridX_ = 0, savedGridY_ = 0;
    bool savedCached_ = false;
};

TEST_F(PanelControl, FreshPanelShowsItsCaptionCentredInARaisedBox) {
    TZxPanel panel;
    EXPECT_EQ(panel.size(), QSize(193, 193));
    EXPECT_EQ(panel.Color(), clBtnFace);
    EXPECT_EQ(panel.BorderStyle(), bsNone);
    EXPECT_EQ(panel.PanelBack().Caption(), QStringLiteral("Panel"));
    EXPECT_EQ(panel.PanelBack().geometry(), QRect(0, 0, 193, 193));
    EXPECT_FALSE(panel.PanelBack().PaintGrid());

    const QImage img = Rendered(panel);
    const int w = 193, h = 193;
    const QRgb face = Rgb(clBtnFace);
    // the caption's pixels: inside the border, around the centre
    QRect text;
    // Scans inside the one-pixel border and grows a box around every pixel that is not the face
    // colour, which gives the caption's bounds.
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
            if (img.pixel(x, y) != face) text |= QRect(x, y, 1, 1);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_NEAR(text.center().x(), w / 2, 3);
    EXPECT_NEAR(text.center().y(), h / 2, 3);
    EXPECT_LT(text.width(), w / 2);
    EXPECT_LT(text.height(), h / 4);

    // raised box: light on the left and top, dark on the right and bottom,
    // the mean of both (white and grey 128) in the two mixed corners
    const QRgb light = Rgb(clBtnHighlight), dark = Rgb(clBtnShadow);
    // The panel is square, so i walks both axes. The loop stops short of the two mixed corners:
    // left and top run from 0, right and bottom from 1.
    for (int i = 0; i < h - 1; ++i) {
        ASSERT_EQ(img.pixel(0, i), light) << i;
        ASSERT_EQ(img.pixel(i, 0), light) << i;
        ASSERT_EQ(img.pixel(w - 1, i + 1), dark) << i;
        ASSERT_EQ(img.pixel(i + 1, h - 1), dark) << i;
    }
    // (255 + 128) / 2 truncates to 191.
    EXPECT_EQ(Hex(img.pixel(0, h - 1)), Hex(qRgb(191, 191, 191)));
    EXPECT_EQ(Hex(img.pixel(w - 1, 0)), Hex(qRgb(191, 191, 191)));
}

TEST_F(PanelControl, BordersFollowTheirPixelTable) {
    // Expect indexes colours[] below, so the enum's order must match that array.
    enum Expect { Back, Light, Dark, Corner };
    struct Px {
        int x, y;
        Expect c;
    };
    const struct {
        TPanelBackBorder border;
        TPanelBackBorderStyle style;
        std::vector<Px> pixels;
    } cases[] = {
        {pbbNone, pbbsRaised, {{0, 0, Back}, {39, 29, Back}, {0, 29, Back}}},
        {pbbBox, pbbsFlat, {{0, 0, Light}, {0, 15, Light}, {39, 15, Light}, {20, 29, Light}, {0, 29, Light}, {1, 1, Back}}},
        {pbbBox,
         pbbsLowered,
         {{0, 0, Dark}, {0, 15, Dark}, {20, 0, Dark}, {39, 15, Light}, {20, 29, Light}, {39, 29, Light},
          {0, 29, Corner}, {39, 0, Corner}, {1, 1, Back}}},
        {pbbFrame,
         pbbsRaised,
         {{0, 10, Light}, {10, 0, Light}, {38, 10, Light}, {10, 28, Light}, {1, 10, Dark}, {10, 1, Dark},
          {39, 10, Dark}, {10, 29, Dark}, {39, 0, Back}, {0, 29, Back}, {2, 2, Back}}},
        {pbbFrame, pbbsFlat, {{1, 10, Light}, {39, 10, Light}, {10, 29, Light}, {0, 10, Back}, {10, 0, Back}, {2, 2, Back}}},
        {pbbLeftLine, pbbsFlat, {{0, 0, Light}, {0, 10, Light}, {0, 29, Light}, {1, 0, Back}, {1, 10, Back}, {39, 10, Back}}},
        {pbbLeftLine,
         pbbsRaised,
         {{0, 0, Light}, {0, 10, Light}, {1, 10, Dark}, {1, 29, Dark}, {1, 0, Corner}, {0, 29, Corner}, {2, 10, Back}}},
        {pbbTopLine, pbbsFlat, {{0, 0, Light}, {10, 0, Light}, {39, 0, Light}, {10, 1, Back}}},
        {pbbTopLine, pbbsRaised, {{10, 0, Light}, {10, 1, Dark}, {0, 1, Corner}, {39, 0, Corner}, {10, 2, Back}}},
        {pbbRightLine, pbbsFlat, {{38, 10, Light}, {39, 10, Back}, {37, 10, Back}}},
        {pbbRightLine,
         pbbsRaised,
         {{38, 10, Light}, {39, 10, Dark}, {39, 0, Corner}, {38, 29, Corner}, {37, 10, Back}}},
        {pbbBottomLine, pbbsRaised, {{10, 28, Light}, {10, 29, Dark}, {0, 29, Corner}, {39, 28, Corner}, {10, 27, Back}}},
        {pbbBottomLine, pbbsLowered, {{10, 28, Dark}, {10, 29, Light}}},
    };
    TZxPanelBlock block = PlainBlock();
    block.Back.HighlightColor = kLight;
    block.Back.ShadowColor = kDark;
    // One 40 x 30 panel serves every case, where x 39 and y 29 are the last column and row; border
    // and style are changed live between renders.
    TZxPanel& panel = LoadPanel(block, 40, 30);
    const QRgb colours[] = {Rgb(kBack), Rgb(kLight), Rgb(kDark), Rgb(kCorner)};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "border " << int(c.border) << " style " << int(c.style));
        panel.PanelBack().SetBorder(c.border);
        panel.PanelBack().SetBorderStyle(c.style);
        const QImage img = Rendered(panel);
        for (const Px& p : c.pixels)
            EXPECT_EQ(Hex(img.pixel(p.x, p.y)), Hex(colours[p.c])) << "at " << p.x << "," << p.y;
    }
}

TEST_F(PanelControl, PicturesArePlacedByTheirStyle) {
    // Centred in 50 x 30, the picture sits at ((50 - 20) / 2, (30 - 10) / 2) = (15, 10), so yellow
    // lands at (34, 19). In 15 x 8 the offset is (-2, -1), which puts the white mark at (2, 1) on
    // (0, 0) with blue beside it. With psAutoSize only the background shows at the probed pixels.
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), yellow = qRgb(255, 255, 0),
               white = qRgb(255, 255, 255), back = Rgb(kBack);
    struct Px {
        int x, y;
        QRgb c;
    };
    // the picture is 20 x 10
    const struct {
        TPictureStyle style;
        QSize panel;
        std::vector<Px> pixels;
    } cases[] = {
        {psNormal, {50, 30}, {{0, 0, red}, {19, 9, yellow}, {20, 0, back}, {0, 10, back}}},
        {psCenter, {50, 30}, {{15, 10, red}, {34, 19, yellow}, {14, 10, back}, {35, 20, back}}},
        // larger than the panel: the offset (-5 div 2, -2 div 2) truncates toward zero
        {psCenter, {15, 8}, {{0, 0, white}, {1, 0, blue}}},
        {psStretch, {50, 30}, {{0, 0, red}, {49, 29, yellow}, {25, 15, blue}}},
        {psTile,
         {50, 30},
         {{0, 0, red}, {20, 0, red}, {40, 0, red}, {0, 10, red}, {40, 20, red}, {19, 9, yellow}, {39, 29, yellow}}},
        // narrower than the picture: once at (0, 0), not scaled
        {psTile, {15, 8}, {{0, 0, red}, {2, 1, white}, {14, 7, blue}}},
        {psAutoSize, {50, 30}, {{0, 0, back}, {19, 9, back}}},
    };
    TZxPanelBlock block = PlainBlock();
    block.Back.Picture = MarkedPicture(20, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << int(c.style) << " on " << c.panel.width());
        block.Back.BackImageStyle = c.style;
        // Each case loads a fresh panel of its own size.
        TZxPanel& panel = LoadPanel(block, c.panel.width(), c.panel.height());
        const QImage img = Rendered(panel);
        for (const Px& p : c.pixels) EXPECT_EQ(Hex(img.pixel(p.x, p.y)), Hex(p.c)) << "at " << p.x << "," << p.y;
    }
}

TEST_F(PanelControl, GradientStylesMapToTheirGradients) {
    const struct {
        TGradientStyle style;
        int drawn;
    } cases[] = {
        {gsTopBottom, 1},       {gsBottomTop, 2},       {gsLeftRight, 3},       {gsRightLeft, 4},
        {gsMiddleTopBottom, 5}, {gsMiddleLeftRight, 7}, {gsTopBottomMiddle, 6}, {gsLeftRightMiddle, 8},
    };
    const int w = 40, h = 30;
    TZxPanelBlock block = PlainBlock();
    block.Color = RGB(0, 0, 200);
    block.Back.GradientColor = RGB(250, 100, 0);
    // Each style must render exactly what DrawGradient draws with the number in the table, from
    // the panel colour to the gradient colour over the whole rectangle.
    TZxPanel& panel = LoadPanel(block, w, h);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.style));
        panel.PanelBack().SetGradientStyle(c.style);
        QImage expected(w, h, QImage::Format_RGB32);
        expected.fill(Qt::magenta);
        {
            QPainter p(&expected);
            DrawGradient(p, c.drawn, block.Color, block.Back.GradientColor, 0, 0, w, h);
        }
        EXPECT_EQ(Rendered(panel), expected);
    }
    // from the panel's colour at the top to the gradient colour at the bottom
    panel.PanelBack().SetGradientStyle(gsTopBottom);
    const QImage img = Rendered(panel);
    for (int y = 0; y < h; ++y)
        EXPECT_EQ(Hex(img.pixel(5, y)), Hex(Rgb(GradientColorAt(block.Color, block.Back.GradientColor, h, y)))) << y;
}

TEST_F(PanelControl, GridHidesCaptionAndBorderAndCachesTheBackground) {
    GridSizeX = 8;
    GridSizeY = 6;
    TZxPanelBlock block;  // with its caption and raised box
    block.Color = kBack;
    TZxPanel& panel = LoadPanel(block, 50, 40);
    panel.PanelBack().SetPaintGrid(true);
    const QImage img = Rendered(panel);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) {
            // Black wherever x % 8 == 0 and y % 6 == 0, such as (0, 0) and (8, 6); everywhere else
            // the panel colour, with no caption or box drawn.
            const QRgb expected = x % 8 == 0 && y % 6 == 0 ? qRgb(0, 0, 0) : Rgb(kBack);
            ASSERT_EQ(Hex(img.pixel(x, y)), Hex(expected)) << x << "," << y;
        }

    // with the cache in use a resize and a new colour show the old bitmap
    UseCachedGrid = true;
    // With the cache on, a new colour and a resize to 80 x 60 still show the 50 x 40 bitmap. (48,
    // 36) is a dot inside it, while (64, 48) would be a dot but lies outside it, and (60, 50) is
    // not the old colour.
    panel.SetColor(clBlue);
    panel.resize(80, 60);
    EXPECT_EQ(panel.PanelBack().size(), QSize(80, 60));
    const QImage cached = Rendered(panel);
    EXPECT_EQ(Hex(cached.pixel(1, 1)), Hex(Rgb(kBack)));
    EXPECT_EQ(Hex(cached.pixel(48, 36)), Hex(qRgb(0, 0, 0)));
    EXPECT_NE(Hex(cached.pixel(64, 48)), Hex(qRgb(0, 0, 0)));  // no dot beyond the old size
    EXPECT_NE(Hex(cached.pixel(60, 50)), Hex(Rgb(kBack)));

    UseCachedGrid = false;
    // With the cache off, the new colour shows and so does the dot at (64, 48).
    const QImage fresh = Rendered(panel);
    EXPECT_EQ(Hex(fresh.pixel(1, 1)), Hex(Rgb(clBlue)));
    EXPECT_EQ(Hex(fresh.pixel(64, 48)), Hex(qRgb(0, 0, 0)));

    // the grid off: caption and border again
    panel.PanelBack().SetPaintGrid(false);
    // (0, 30) lies on the left edge of the raised box, drawn in the highlight colour.
    EXPECT_EQ(Hex(Rendered(panel).pixel(0, 30)), Hex(Rgb(clBtnHighlight)));
}

TEST_F(PanelControl, PainterMouseEventsArriveAsThePanels) {
    TZxPanel& panel = LoadPanel(PlainBlock(), 60, 40);
    QStringList seen;
    // Both builders check that the sender is the panel itself and not the painter, then log a line
    // per event. The button is logged as Qt's value: 1 for left, 2 for right, 0 for none.
    auto note = [&](const char* what) {
        return [&seen, &panel, what](QWidget* sender) {
            EXPECT_EQ(sender, &panel);
            seen << what;
        };
    };
    auto mouse = [&](const char* what) {
        return [&seen, &panel, what](QWidget* sender, const TMouseState& m) {
            EXPECT_EQ(sender, &panel);
            seen << QStringLiteral("%1 %2 %3,%4%5%6")
                        .arg(what)
                        .arg(int(m.Button))
                        .arg(m.Pos.x())
                        .arg(m.Pos.y())
                        .arg(m.DoubleClick ? " double" : "")
                        .arg(m.Modifiers & Qt::ShiftModifier ? " shift" : "");
        };
    };
    panel.OnClick = note("click");
    panel.OnDblClick = note("dblclick");
    panel.OnMouseDown = mouse("down");
    panel.OnMouseUp = mouse("up");
    panel.OnMouseMove = mouse("move");

    TPanelBack& back = panel.PanelBack();
    QTest::mouseClick(&back, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
    // Down, then click, then up: the click fires before the up handler.
    EXPECT_EQ(seen, (QStringList{"down 1 5,6 shift", "click", "up 1 5,6 shift"}));

    // a double click: the second press gives the double click, its release no click
    seen.clear();
    const QPointF at(7, 8);
    // Raw events are sent so the double-click event arrives exactly as the second press, without
    // any timing from the test library.
    auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent e(type, at, back.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&back, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(seen, (QStringList{"down 1 7,8", "click", "up 1 7,8", "dblclick", "down 1 7,8 double", "up 1 7,8"}));

    // a right click and a release outside the painter are no clicks; moves are reported
    seen.clear();
    QTest::mouseClick(&back, Qt::RightButton, {}, QPoint(3, 4));
    QTest::mousePress(&back, Qt::LeftButton, {}, QPoint(3, 4));
    // The release at x 70 lies outside the 60-wide panel, so no click follows.
    QTest::mouseRelease(&back, Qt::LeftButton, {}, QPoint(70, 4));
    QMouseEvent move(QEvent::MouseMove, QPointF(9, 10), back.mapToGlobal(QPointF(9, 10)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&back, &move);
    EXPECT_EQ(seen, (QStringList{"down 2 3,4", "up 2 3,4", "down 1 3,4", "up 1 70,4", "move 0 9,10"}));
    // Mouse tracking is on, which is why a move with no button held is reported.
    EXPECT_TRUE(back.hasMouseTracking());
}

TEST_F(PanelControl, ChildrenLieAboveThePainterInsideTheBorder) {
    TZxObject stored;
    stored.ObjectName = QStringLiteral("Panel1");
    stored.ObjectType = otPanel;
    stored.Width = 100;
    stored.Height = 80;
    auto panelBlock = std::make_unique<TZxPanelBlock>(PlainBlock());
    panelBlock->BorderStyle = bsSingle;
    panelBlock->Back.Border = pbbBox;
    stored.Properties = std::move(panelBlock);
    auto child = std::make_unique<TZxObject>();
    child->ObjectName = QStringLiteral("Edit1");
    child->ObjectType = otEdit;
    child->Align = alTop;
    child->Width = 50;
    child->Height = 21;
    auto editBlock = std::make_unique<TZxEditBlock>();
    editBlock->AutoSize = false;  // the stored height as it stands
    child->Properties = std::move(editBlock);
    stored.Objects.push_back(std::move(child));
    // The record is written out and read back, so the panel and its edit are built through the
    // reading path, with the edit as its child.
    const QByteArray bytes = Written([&](TStream& s) { return WriteZxObject(s, stored, false); });

    TMemoryStream in(bytes);
    object_ = NewZxObject();
    TWidgetObjectHost host(&page, {});
    ASSERT_TRUE(ReadZxObject(in, *object_, &page, &host, false));
    auto& panel = ControlOf<TZxPanel>(*object_);
    auto& edit = ControlOf<TZxEdit>(*object_->Objects.at(0));

    QWidget* client = panel.ChildParent();
    EXPECT_NE(client, &panel);
    // The single border takes one pixel on each side: 100 x 80 gives a client area at (1, 1), 98 x
    // 78.
    EXPECT_EQ(client->geometry(), QRect(1, 1, 98, 78));
    EXPECT_EQ(panel.PanelBack().parentWidget(), client);
    EXPECT_EQ(panel.PanelBack().geometry(), QRect(0, 0, 98, 78));
    EXPECT_EQ(edit.parentWidget(), client);
    EXPECT_NE(TAlignEngine::Of(client), nullptr);
    // alTop spans the client's width of 98 at its top, keeping the stored height of 21.
    EXPECT_EQ(edit.geometry(), QRect(0, 0, 98, 21));  // aligned to the top of the client area
    const QObjectList order = client->children();  // bottom first
    // The painter comes earlier in the children, so it lies beneath the edit.
    EXPECT_LT(order.indexOf(&panel.PanelBack()), order.indexOf(&edit));

    // the single border is one pixel around the painter's own box border
    edit.hide();
    const QImage img = Rendered(panel);
    EXPECT_EQ(Hex(img.pixel(0, 0)), Hex(Rgb(clWindowFrame)));
    EXPECT_EQ(Hex(img.pixel(99, 79)), Hex(Rgb(clWindowFrame)));
    // Just inside the frame lies the painter's box: highlight at x 1, shadow at x 98.
    EXPECT_EQ(Hex(img.pixel(1, 40)), Hex(Rgb(clBtnHighlight)));
    EXPECT_EQ(Hex(img.pixel(98, 40)), Hex(Rgb(clBtnShadow)));
    EXPECT_EQ(Hex(img.pixel(50, 40)), Hex(Rgb(kBack)));

    // without the border the client area is the whole panel
    panel.SetBorderStyle(bsNone);
    EXPECT_EQ(client->geometry(), QRect(0, 0, 100, 80));
    EXPECT_EQ(panel.PanelBack().geometry(), QRect(0, 0, 100, 80));
}

TEST_F(PanelControl, LiveStateIsStoredBack) {
    TZxPanelBlock block;
    block.Back.Caption = QStringLiteral("Hello");
    block.Back.Alignment = taLeftJustify;
    block.Font.Size = 12;
    TZxPanel& panel = LoadPanel(block, 80, 50);
    EXPECT_EQ(panel.PanelBack().Caption(), QStringLiteral("Hello"));
    EXPECT_EQ(panel.PanelBack().Alignment(), taLeftJustify);
    EXPECT_EQ(panel.Font().Size, 12);

    panel.PanelBack().SetCaption(QStringLiteral("Changed"));
    panel.PanelBack().SetGradientStyle(gsRightLeft);
    panel.PanelBack().SetPicture(MarkedPicture(3, 3));
    panel.PanelBack().SetPaintGrid(true);
    panel.SetColor(clRed);
    panel.SetBorderStyle(bsSingle);
    // Saved collects the live control's state; the alignment and font size, never changed, are
    // stored as loaded.
    const auto saved = Saved<TZxPanelBlock>(*object_);
    EXPECT_EQ(saved.Back.Caption, QStringLiteral("Changed"));
    EXPECT_EQ(saved.Back.GradientStyle, gsRightLeft);
    EXPECT_EQ(saved.Back.Alignment, taLeftJustify);
    EXPECT_TRUE(saved.Back.Picture.HasGraphic());
    EXPECT_EQ(saved.Color, clRed);
    EXPECT_EQ(saved.BorderStyle, bsSingle);
    EXPECT_EQ(saved.Font.Size, 12);
}

TEST_F(PanelControl, CaptionFollowsAlignmentAndLayout) {
    const struct {
        TAlignment alignment;
        TTextLayout layout;
        bool left, right, top, bottom;  // where the text lies
    } cases[] = {
        {taLeftJustify, tlTop, true, false, true, false},
        {taRightJustify, tlBottom, false, true, false, true},
        {taCenter, tlCenter, false, false, false, false},
    };
    TZxPanelBlock block = PlainBlock();
    block.Back.Caption = QStringLiteral("Text");
    TZxPanel& panel = LoadPanel(block, 200, 120);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.alignment) * 10 + int(c.layout));
        panel.PanelBack().SetAlignment(c.alignment);
        panel.PanelBack().SetLayout(c.layout);
        const QImage img = Rendered(panel);
        QRect text;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != Rgb(kBack)) text |= QRect(x, y, 1, 1);
        ASSERT_FALSE(text.isEmpty());
        // The probes are 10 pixels from each edge of the 200 x 120 panel; centred text reaches
        // none of them.
        EXPECT_EQ(text.left() < 10, c.left);
        EXPECT_EQ(text.right() > 189, c.right);
        EXPECT_EQ(text.top() < 10, c.top);
        EXPECT_EQ(text.bottom() > 109, c.bottom);
    }
}

// The caption goes through the shared caption routine: the panel's pixels
// are those the routine draws in the panel's font and text colour, also for
// a text taller than the panel (centred on it, clipped) and a wrapped one.
TEST_F(PanelControl, CaptionIsDrawnByTheSharedCaptionRoutine) {
    const struct {
        TAlignment alignment;
        TTextLayout layout;
        const char* caption;
        int height;
    } cases[] = {
        {taLeftJustify, tlTop, "Text", 120},
        {taRightJustify, tlBottom, "Text\tafter a tab", 120},
        {taCenter, tlCenter, "Text", 121},
        {taCenter, tlCenter, "A caption long enough to wrap on several lines of the panel", 30},
        {taLeftJustify, tlBottom, "Fish & chips", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        TZxPanelBlock block = PlainBlock();
        block.Back.Caption = QString::fromLatin1(c.caption);
        block.Back.Alignment = c.alignment;
        block.Back.Layout = c.layout;
        block.Font.Size = 11;
        block.Font.Color = RGB(200, 0, 0);
        TZxPanel& panel = LoadPanel(block, 150, c.height);
        const QImage shown = Rendered(panel);
        QImage expected(panel.size(), QImage::Format_RGB32);
        expected.fill(ColorToQColor(kBack));
        {
            QPainter p(&expected);
            // The reference is drawn on the bare background over the whole panel rectangle with
            // the same font and colour.
            DrawObjectText(p, block.Back.Caption, block.Font, c.alignment, c.layout, true, QRect(QPoint(0, 0), panel.size()));
        }
        // The whole images must be equal, so any change in offset, clipping or wrapping fails.
        EXPECT_EQ(shown, expected);
    }
}
