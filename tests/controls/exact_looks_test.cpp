// Looks drawn otherwise than stored: a fading label or text turned by its
// angle, the track bar's tick at Max, an AutoSize text box given a new font
// at run time and a plain-text file loaded into the data-bound rich text.

#include "controls/control_properties.h"
#include "controls/data_aware_controls.h"
#include "controls/fading_controls.h"
#include "controls/range_controls.h"
#include "model/aa_text.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/fading.h"
#include "model/kinds/range.h"
#include "model/kinds/text_entry.h"
#include "tests/controls/data_controls_fixture.h"
#include "tests/support/test_paths.h"

#include <QtCore/QDir>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtWidgets/QScrollBar>
#include <functional>

namespace {
TAAEffect plainEffect(int32_t angle) {
    TAAEffect e;
    e.Shadow.Enabled = false;
    e.Texture.Enabled = false;
    e.Angle = angle;
    return e;
}

// The box around the pixels with some ink.
QRect inkBox(const QImage& img) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0) box |= QRect(x, y, 1, 1);
    return box;
}

// The middle columns of the runs of columns that hold a pixel of colour in
// the bottom rows of img.
QList<int> columnsWith(const QImage& img, QRgb colour, int rows) {
    QList<int> middles;
    int start = -1;
    for (int x = 0; x <= img.width(); ++x) {
        bool has = false;
        for (int y = img.height() - rows; x < img.width() && y < img.height() && !has; ++y) has = img.pixel(x, y) == colour;
        if (has && start < 0) start = x;
        if (!has && start >= 0) {
            middles << (start + x - 1) / 2;
            start = -1;
        }
    }
    return middles;
}
} // namespace

class ExactLooks : public DataControlTest {
protected:
    void SetUp() override {
        DataControlTest::SetUp();
        QDir().mkpath(QuellScreenshotDir());
    }
    QSize Shown(TZxObject& object) {
        page.resize(400, 400);
        page.show();
        return qobject_cast<QWidget*>(object.ObjectControl.data())->size();
    }
};

// A label turned a quarter lays its caption out along its height, where
// the caption fits; unturned in the same box it would be cut at the width.
TEST_F(ExactLooks, ATurnedLabelOrTextRunsAlongTheTurnedBox) {
    const QString caption = QStringLiteral("Rotated label");
    for (const int angle : {-90, 90, 270}) {
        SCOPED_TRACE(angle);
        TZxLabelBlock b;
        b.Caption = caption;
        b.Alignment = taLeftJustify;
        b.Effect = plainEffect(angle);
        auto object = Load(otLabel, b, {10, 10, 60, 200});
        auto& label = ControlOf<TZxLabel>(*object);
        const QImage shown = label.TextImage().convertToFormat(QImage::Format_ARGB32);
        Shown(*object);
        label.grab().save(QuellScreenshotDir() + QStringLiteral("/exact_turned_label_%1.png").arg(angle));
        const QSize whole = MeasureAAText(1 << 20, {caption}, b.Font, {});
        ASSERT_GT(whole.width(), 60);
        const QRect ink = inkBox(shown);
        EXPECT_GE(ink.height(), whole.width() - 4) << "the whole caption, not the part the width holds";
        EXPECT_LE(ink.width(), whole.height() + 2);
        // left aligned: it begins at the end the turn brings the left side to
        if (angle != 90) EXPECT_LT(ink.top(), 4);
        else EXPECT_GT(ink.bottom(), 200 - 5);
        delete object->ObjectControl.data();
    }

    // AutoSize takes the turned size: the label both sides, the text the
    // width its rows wrapped at the stored height need
    TZxLabelBlock label;
    label.Caption = caption;
    label.AutoSize = true;
    label.Effect = plainEffect(-90);
    auto object = Load(otLabel, label, {10, 10, 20, 20});
    EXPECT_EQ(Shown(*object), MeasureAAText(1 << 20, {caption}, label.Font, {}).transposed());
    delete object->ObjectControl.data();

    TZxTextBlock text;
    text.Lines = {QStringLiteral("A text turned upright wraps its rows at the height"), QStringLiteral("second")};
    text.AutoSize = true;
    text.Effect = plainEffect(90);
    object = Load(otText, text, {10, 10, 200, 150});
    TAATextLayout wrapped;
    wrapped.WordWrap = true;
    const int across = MeasureAAText(150, text.Lines, text.Font, wrapped).height();
    EXPECT_EQ(Shown(*object), QSize(across, 150));
    const QImage shown = ControlOf<TZxText>(*object).TextImage().convertToFormat(QImage::Format_ARGB32);
    ControlOf<TZxText>(*object).grab().save(QuellScreenshotDir() + QStringLiteral("/exact_turned_text.png"));
    EXPECT_GE(inkBox(shown).height(), 150 - 40);
    delete object->ObjectControl.data();
}

// The ink of a drawing: its alpha summed.
int64_t inkOf(const QImage& img) {
    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    int64_t sum = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) sum += qAlpha(argb.pixel(x, y));
    return sum;
}

using TurnedText = ExactLooks;

// A label or text turned aslant or upright with AutoSize shows its whole
// caption in every alignment: the ink of the turned drawing is the ink of
// the caption drawn unturned, and it stays inside the control. In a control
// larger than the text, the alignment and layout place the text turned
// aslant.
TEST_F(TurnedText, AnAslantLabelOrTextShowsItsWholeCaptionInEveryAlignment) {
    const QString caption = QStringLiteral("Turned caption");
    const QStringList lines = {QStringLiteral("A turned text of"), QStringLiteral("two wrapped lines here")};
    TZxTextBlock fontOf;
    const TFont font = fontOf.Font;
    const int64_t captionInk = inkOf(RenderAAText(QSize(600, 60), {caption}, font, plainEffect(0), {}));
    const int64_t linesInk = inkOf(RenderAAText(QSize(600, 80), {lines.join(u' ')}, font, plainEffect(0), {}));
    ASSERT_GT(captionInk, 0);
    const auto whole = [](int64_t ink, int64_t expected) { return ink > expected * 9 / 10 && ink < expected * 11 / 10; };
    for (const int angle : {45, -30, 135, 30, -60, 120, 200, -100, 90, -90, 270}) {
        for (const TAlignment alignment : {taLeftJustify, taCenter, taRightJustify}) {
            for (const TTextLayout layout : {tlTop, tlCenter, tlBottom}) {
                SCOPED_TRACE(testing::Message() << "angle " << angle << " alignment " << int(alignment) << " layout " << int(layout));
                TZxLabelBlock label;
                label.Caption = caption;
                label.AutoSize = true;
                label.Alignment = alignment;
                label.Layout = layout;
                label.Effect = plainEffect(angle);
                auto object = Load(otLabel, label, {10, 10, 40, 20});
                auto& shown = ControlOf<TZxLabel>(*object);
                Shown(*object);
                const QImage drawn = shown.TextImage();
                EXPECT_EQ(drawn.size(), shown.size());
                EXPECT_PRED2(whole, inkOf(drawn), captionInk) << inkOf(drawn) << " of " << captionInk;
                if (angle == -30 && alignment == taLeftJustify && layout == tlCenter)
                    shown.grab().save(QuellScreenshotDir() + QStringLiteral("/turned_label_-30.png"));
                delete object->ObjectControl.data();

                // a larger control: whole, and placed by alignment and layout
                object = Load(otLabel, [&] { auto b = label; b.AutoSize = false; return b; }(), {10, 10, 300, 300});
                const QRect ink = inkBox(ControlOf<TZxLabel>(*object).TextImage().convertToFormat(QImage::Format_ARGB32));
                EXPECT_PRED2(whole, inkOf(ControlOf<TZxLabel>(*object).TextImage()), captionInk);
                const int across = alignment == taLeftJustify ? ink.left() : alignment == taRightJustify ? 299 - ink.right()
                                                                                                         : std::abs(ink.center().x() - 150);
                const int upDown = layout == tlTop ? ink.top() : layout == tlBottom ? 299 - ink.bottom()
                                                                                   : std::abs(ink.center().y() - 150);
                // (at the right angles the rows lie in the control's own box)
                if (angle % 90 != 0) {
                    EXPECT_LT(across, 12);
                    EXPECT_LT(upDown, 12);
                }
                delete object->ObjectControl.data();

                TZxTextBlock text;
                text.Lines = lines;
                text.AutoSize = true;
                text.Alignment = alignment;
                text.Effect = plainEffect(angle);
                page.hide();
                object = Load(otText, text, {10, 10, 150, 100});
                auto& shownText = ControlOf<TZxText>(*object);
                // as loaded, before the page shows, and shown
                for (int shownYet = 0; shownYet < 2; ++shownYet) {
                    if (shownYet) Shown(*object);
                    const int64_t ink = inkOf(shownText.TextImage());
                    EXPECT_PRED2(whole, ink, linesInk)
                        << (shownYet ? "shown " : "loaded ") << shownText.width() << "x" << shownText.height();
                }
                if ((angle == 45 || angle == 90) && alignment == taLeftJustify && layout == tlTop)
                    shownText.grab().save(QuellScreenshotDir() + QStringLiteral("/turned_text_%1.png").arg(angle));
                delete object->ObjectControl.data();
            }
        }
    }
}

// Ticks every Frequency from Min and one at Max, whether or not the
// frequency reaches it.
TEST_F(ExactLooks, ATrackBarHasATickAtMax) {
    page.resize(400, 400);
    page.show();
    const struct {
        int32_t min, max, frequency;
        int ticks;
    } cases[] = {{0, 10, 3, 5}, {0, 10, 5, 3}, {0, 9, 3, 4}, {-4, 4, 3, 4}, {0, 10, 20, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frequency);
        SCOPED_TRACE(c.max);
        TZxTrackBarBlock b;
        b.Min = c.min;
        b.Max = c.max;
        b.Frequency = c.frequency;
        b.Position = c.min;
        b.SliderVisible = false;
        auto object = Load(otTrackBar, b, {0, 0, 250, 40});
        auto& bar = ControlOf<TZxTrackBar>(*object);
        const QImage shown = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (c.frequency == 3 && c.max == 10) shown.save(QuellScreenshotDir() + QStringLiteral("/exact_track_ticks.png"));
        // the ticks below the groove, in the text colour
        const QList<int> ticks = columnsWith(shown, bar.palette().color(QPalette::WindowText).rgb(), 6);
        QStringList at;
        for (int x : ticks) at << QString::number(x);
        ASSERT_EQ(ticks.size(), c.ticks) << "ticks at " << at.join(QLatin1Char(' ')).toStdString();
        // the first and last stand where the ends of the range are, the same
        // distance from the edges
        EXPECT_NEAR(ticks.first(), 250 - 1 - ticks.last(), 2);
        delete object->ObjectControl.data();
    }
}

// A font a command gives an AutoSize box at run time sizes it as the same
// font read with the page does.
TEST_F(ExactLooks, AnAutoSizeTextBoxTakesTheHeightOfAFontSetAtRunTime) {
    TFont small, large;
    small.Size = 9;
    large.Size = 24;
    const auto textBox = [](auto block) {
        return [block](const TFont& font) mutable -> std::unique_ptr<TKindBlock> {
            block.Font = font;
            block.AutoSize = true;
            return block.Clone();
        };
    };
    const struct {
        const char* name;
        std::function<std::unique_ptr<TKindBlock>(const TFont&)> block;
    } cases[] = {{"edit", textBox(TZxEditBlock{})},
                 {"mask edit", textBox(TZxMaskEditBlock{})},
                 {"spin edit", textBox(TZxSpinEditBlock{})},
                 {"DB edit", textBox(TZxDBEditBlock{})}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto loadedWith = c.block(large);
        auto reference = Load(loadedWith->ObjectType(), *loadedWith, {10, 20, 120, 12});
        const int tall = Shown(*reference).height();
        delete reference->ObjectControl.data();

        const auto stored = c.block(small);
        auto object = Load(stored->ObjectType(), *stored, {10, 20, 120, 12});
        const int before = Shown(*object).height();
        ASSERT_LT(before, tall);
        auto& control = dynamic_cast<TObjectControl&>(*object->ObjectControl.data());
        SetControlFont(control, large);
        EXPECT_EQ(control.Widget()->height(), tall);
        // and back
        SetControlFont(control, small);
        EXPECT_EQ(control.Widget()->height(), before);
        delete object->ObjectControl.data();
    }
}

// A plain-text file loaded into the data-bound rich text takes the stored
// Alignment and is seen from its start, as a plain-text field is.
TEST_F(ExactLooks, APlainTextFileLoadedIntoRichTextTakesTheAlignment) {
    const QString file = dir_.filePath(QStringLiteral("lines.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 40; ++i) f.write(QByteArray("line ") + QByteArray::number(i) + "\r\n");
    }
    TZxDBRichTextBlock r;
    r.DataSetName = QStringLiteral("Items");
    r.DataField = QStringLiteral("name");
    r.Alignment = taCenter;
    auto object = Load(otDBRichText, r, {0, 0, 120, 60});
    auto& rich = ControlOf<TZxDBRichText>(*object);
    Shown(*object);
    Bind(&rich);
    TestDialogs().ExpectOpenFile(file);
    rich.LoadFromFile();
    ASSERT_TRUE(rich.toPlainText().startsWith(QStringLiteral("line 0\nline 1")));
    for (QTextBlock b = rich.document()->begin(); b.isValid(); b = b.next())
        EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << b.blockNumber();
    EXPECT_EQ(rich.textCursor().position(), 0);
    EXPECT_EQ(rich.verticalScrollBar()->value(), 0);
}
