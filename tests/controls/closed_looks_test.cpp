// Looks that differed from the platform's: the spin edit's one frame, the
// report image's AutoSize on the page, the colour box's unknown colour, the
// list boxes' scroll bars, right-aligned rich text without word wrap, and
// the track bar's ticks on the design surface.

#include "controls/choice_controls.h"
#include "controls/range_controls.h"
#include "controls/data_aware_controls.h"
#include "controls/report_controls.h"
#include "controls/text_button_controls.h"
#include "controls/text_entry_controls.h"
#include "model/kinds/choice.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/range.h"
#include "model/kinds/report_elements.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "platform/graphics.h"
#include "tests/controls/container_fixture.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QTextCursor>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QScrollBar>

namespace {
QImage shot(QWidget& w, const QString& name) {
    const QImage img = w.grab().toImage();
    img.save(QStringLiteral("/tmp/quell_closed_looks_%1.png").arg(name));
    return img;
}
} // namespace

class ClosedLooks : public ContainerTest {};

TEST_F(ClosedLooks, ASpinEditDrawsOneFrame) {
    auto stored = Object<TZxSpinEditBlock>(QStringLiteral("S"), {0, 0, 100, 26}, alNone, [](auto& b) {
        b.Color = clWhite;
        b.AutoSize = false;
    });
    auto loaded = Load(*stored);
    auto& spin = ControlOf<TZxSpinEdit>(*loaded);
    page.resize(200, 100);
    page.show();
    const QImage img = shot(spin, QStringLiteral("spin"));
    // the text box inside is white up to its edges: the spin box's own frame
    // is the only one
    const QRect inner = spin.findChild<QLineEdit*>()->geometry();
    const int middle = inner.center().y();
    for (int x : {inner.left(), inner.left() + 1})
        EXPECT_EQ(img.pixelColor(x, middle), QColor(Qt::white)) << x;
    EXPECT_EQ(img.pixelColor(inner.center().x(), inner.top()), QColor(Qt::white));
}

TEST_F(ClosedLooks, AnAutoSizedReportImageIsAsLargeAsItsPicture) {
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (bool autoSize : {true, false}) {
        SCOPED_TRACE(autoSize);
        // centred and stretched give way to AutoSize, as in print
        auto stored = Object<TZxRepImageBlock>(QStringLiteral("I"), {5, 5, 100, 80}, alNone, [&](auto& b) {
            b.Picture.SetGraphic(std::shared_ptr<const TGraphic>(GraphicFromImage(TGraphicClass::Bitmap, picture)));
            b.AutoSize = autoSize;
            b.Center = true;
        });
        auto loaded = Load(*stored);
        QWidget* element = WidgetOf(*loaded);
        page.resize(200, 200);
        page.show();
        EXPECT_EQ(element->size(), autoSize ? QSize(30, 20) : QSize(100, 80));
        const QImage img = shot(*element, QStringLiteral("report_image"));
        EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() / 2), QColor(Qt::blue));
        EXPECT_EQ(img.pixelColor(1, 1) == QColor(Qt::blue), autoSize);
        delete loaded->ObjectControl.data();
    }
}

TEST_F(ClosedLooks, AColourBoxWithoutACustomEntryShowsNoneForAnUnlistedColour) {
    // clInfoBk (a system colour) in a box of the standard colours only
    auto stored = Object<TZxColorBoxBlock>(QStringLiteral("C"), {0, 0, 150, 22}, alNone, [](auto& b) {
        b.Style = cbsStandardColors;
        b.Selected = clInfoBk;
    });
    auto loaded = Load(*stored);
    auto& box = ControlOf<TZxColorBox>(*loaded);
    EXPECT_EQ(box.count(), 16);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentText(), QString());
    // the colour itself is kept, and stored again
    EXPECT_EQ(box.Selected(), clInfoBk);
    TWidgetObjectHost host(&page, {});
    TMemoryStream s;
    ASSERT_TRUE(host.SaveObjectBlock(*loaded, s));
    s.SetPosition(0);
    TZxColorBoxBlock back;
    ASSERT_TRUE(back.LoadFromStream(s));
    EXPECT_EQ(back.Selected, clInfoBk);
    // set later, an unlisted colour clears the selection too
    box.SetSelected(clRed);
    EXPECT_EQ(box.currentText(), QStringLiteral("clRed"));
    box.SetSelected(RGB(1, 2, 3));
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.count(), 16);
    EXPECT_EQ(box.Selected(), RGB(1, 2, 3));
}

TEST_F(ClosedLooks, ListBoxesShowNoHorizontalScrollBar) {
    const QString wide = QStringLiteral("an item far wider than the box that shows it");
    auto list = Object<TZxListBoxBlock>(QStringLiteral("L"), {0, 0, 90, 80}, alNone, [&](auto& b) { b.Items = {wide}; });
    auto dbList = Object<TZxDBListBoxBlock>(QStringLiteral("D"), {100, 0, 90, 80}, alNone, [&](auto& b) { b.Items = {wide}; });
    auto lookupList = Object<TZxDBLookupListBoxBlock>(QStringLiteral("K"), {200, 0, 90, 80});
    auto loadedList = Load(*list);
    auto loadedDbList = Load(*dbList);
    auto loadedLookupList = Load(*lookupList);
    page.resize(300, 100);
    page.show();
    for (const TZxObject* o : {loadedList.get(), loadedDbList.get(), loadedLookupList.get()}) {
        auto* box = qobject_cast<QListWidget*>(WidgetOf(*o));
        ASSERT_NE(box, nullptr);
        // the lookup list takes its lines from a list data set; without one it gets its line here
        if (box->count() == 0) box->addItem(wide);
        ASSERT_EQ(box->count(), 1);
        QCoreApplication::processEvents();
        EXPECT_FALSE(box->horizontalScrollBar()->isVisible()) << o->ObjectName.toStdString();
        shot(*box, QStringLiteral("list_box_%1").arg(o->ObjectName));
    }
}

TEST_F(ClosedLooks, ALongRightAlignedLineWithoutWordWrapShowsItsStartFirst) {
    // plain text, and an RTF document whose paragraph is right-aligned
    for (const QByteArray& content : {QByteArrayLiteral("Start of a line far longer than the box End"),
                                      QByteArrayLiteral("{\\rtf1 {\\qr Start of a line far longer than the box End\\par}}")}) {
        SCOPED_TRACE(content.toStdString());
        auto stored = Object<TZxRichTextBlock>(QStringLiteral("R"), {0, 0, 120, 60}, alNone, [&](auto& b) {
            b.Content = content;
            b.WordWrap = false;
            b.Alignment = taRightJustify;
            b.ScrollBars = ssBoth;
            b.Color = clWhite;
        });
        auto loaded = Load(*stored);
        auto& rich = ControlOf<TZxRichText>(*loaded);
        page.resize(200, 100);
        page.show();
        QScrollBar* bar = rich.horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        // the caret at the start, the thumb at the left and the line's start
        // at the left edge
        EXPECT_EQ(rich.textCursor().position(), 0);
        EXPECT_EQ(bar->value(), bar->minimum());
        const int start = rich.cursorRect(QTextCursor(rich.document())).left();
        EXPECT_GE(start, 0);
        EXPECT_LT(start, 10);
        shot(rich, QStringLiteral("rich_text"));
        // scrolled to the right, the line's end shows at the right edge
        bar->setValue(bar->maximum());
        QTextCursor end(rich.document());
        end.movePosition(QTextCursor::End);
        EXPECT_LE(rich.cursorRect(end).right(), rich.viewport()->width());
        EXPECT_GT(rich.cursorRect(end).right(), rich.viewport()->width() - 10);
        delete loaded->ObjectControl.data();
    }
}

TEST_F(ClosedLooks, TrackBarTicksAreAsDarkOnTheDesignSurfaceAsInThePlayer) {
    // the designer's page form is never the active window; a player's page
    // may be inactive too: the ticks do not fade with it
    const auto darkestTick = [&](bool designLook) {
        QWidget window;
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(200, 60);
        auto stored = Object<TZxTrackBarBlock>(QStringLiteral("T"), {0, 0, 150, 45}, alNone);
        const QByteArray bytes = Written([&](TStream& s) { return WriteZxObject(s, *stored, false); });
        TMemoryStream in(bytes);
        auto object = NewZxObject();
        TWidgetObjectHost host(&window, TControlContext{designLook});
        EXPECT_TRUE(ReadZxObject(in, *object, &window, &host, false));
        window.show();
        EXPECT_FALSE(window.isActiveWindow());
        const QImage img = shot(window, designLook ? QStringLiteral("track_bar_surface") : QStringLiteral("track_bar_player"));
        // the ticks lie below the groove, in the lower third
        int darkest = 255;
        for (int y = 30; y < 45; ++y)
            for (int x = 0; x < 150; ++x) darkest = std::min(darkest, qGray(img.pixel(x, y)));
        return darkest;
    };
    for (bool designLook : {true, false}) EXPECT_LT(darkestTick(designLook), 120) << designLook;
}
