/*
 * Renders bevels, labels, standard buttons, memos and rich-text controls that the fixture's Load
 * makes from kind blocks, then checks their pixels, palettes, key handling and what Saved reads
 * back from them. Painted draws a control over the marker colour kUntouched, so any pixel still
 * holding that colour was not painted. Letters, CountOf, ExpectDottedFrame and InkBounds then read
 * such an image. Each test builds a block and loads it with a geometry, or on the design surface
 * when passed true. It then takes the widget with ControlOf and paints it, sends it keys, edits it
 * or saves it again.
 */
#include "controls/text_button_controls.h"
#include "model/kinds/text_button.h"
#include "platform/rtf.h"
#include "tests/controls/control_fixture.h"

#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <vector>

namespace {
// A colour no control paints: what stays of it was left untouched.
const QColor kUntouched(1, 2, 3);

// The control's own painting (no window background) over kUntouched.
QImage Painted(QWidget& w) {
    // Filling with kUntouched before rendering is what lets every helper below tell painted pixels
    // from untouched ones; ARGB32 keeps the marker's exact channel values for pixelColor to
    // compare.
    QImage image(w.size(), QImage::Format_ARGB32);
    image.fill(kUntouched);
    // Passing DrawChildren without DrawWindowBackground leaves out the widget's background fill,
    // so only what the control paints itself covers the marker.
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The picture as rows of letters, one per pixel: H and S for the two colours
// given, '.' for untouched, '?' for anything else.
QStringList Letters(const QImage& image, const QColor& h, const QColor& s) {
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Colours are compared whole, so an anti-aliased or blended pixel becomes '?' rather
            // than being counted as either colour.
            row += c == h ? u'H' : c == s ? u'S' : c == kUntouched ? u'.' : u'?';
        }
        rows << row;
    }
    return rows;
}

// Counts pixels exactly equal to color; comparing the count with width times height checks that a
// whole image is that one colour.
int CountOf(const QImage& image, const QColor& color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == color;
    return n;
}

// A dotted frame in color: dots on each of the four sides, but not every pixel
// of them, and nothing else painted at all.
void ExpectDottedFrame(const QImage& image, const QColor& color) {
    const int w = image.width(), h = image.height();
    int top = 0, bottom = 0, left = 0, right = 0;
    for (int x = 0; x < w; ++x) {
        top += image.pixelColor(x, 0) == color;
        bottom += image.pixelColor(x, h - 1) == color;
    }
    for (int y = 0; y < h; ++y) {
        left += image.pixelColor(0, y) == color;
        right += image.pixelColor(w - 1, y) == color;
    }
    // More than one dot per side but fewer than the full row or column is what makes the frame
    // dotted rather than absent or solid; a 20-pixel top row, for example, must hold between 2 and
    // 19 grey pixels.
    EXPECT_GT(top, 1);
    EXPECT_GT(bottom, 1);
    EXPECT_GT(left, 1);
    EXPECT_GT(right, 1);
    EXPECT_LT(top, w);
    EXPECT_LT(left, h);
    EXPECT_EQ(CountOf(image.copy(1, 1, w - 2, h - 2), color), 0);  // only on the border
    // Frame pixels plus untouched ones must add up to the whole image, so a fill, text or any
    // other colour would leave the sum short of w * h.
    EXPECT_EQ(CountOf(image, color) + CountOf(image, kUntouched), w * h);
}

// The bounds of the pixels that are neither untouched nor the background.
QRect InkBounds(const QImage& image, const QColor& background) {
    // Grows by QRect union one pixel at a time, so an image with no ink gives an empty rectangle,
    // which callers assert against before reading its edges.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c != background && c != kUntouched) ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

// The colour the design-surface outline is expected to be dotted in.
const QColor kGrey(0x80, 0x80, 0x80);
} // namespace

// Adds nothing to ControlTest; the page, Load, ControlOf and Saved all come from the fixture.
class TextButtonControls : public ControlTest {};

TEST_F(TextButtonControls, RaisedBevelBoxHasHighlightTopLeftAndShadowBottomRight) {
    TZxBevelBlock block;
    block.Style = bsRaised;
    block.Shape = bsBox;
    block.HighlightColor = clRed;
    block.ShadowColor = clBlue;
    // A 10 by 10 geometry at the origin gives a 10-pixel-square image, so each expected row below
    // has ten letters.
    auto object = Load(otBevel, block, {0, 0, 10, 10});
    const QStringList rows = Letters(Painted(ControlOf<TZxBevel>(*object)), Qt::red, Qt::blue);
    // each polyline leaves out its last point: the top-right corner is the
    // shadow's, the bottom-left the highlight's
    const QStringList expected = {
        "HHHHHHHHHS", "H........S", "H........S", "H........S", "H........S",
        "H........S", "H........S", "H........S", "H........S", "HSSSSSSSSS",
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(TextButtonControls, BevelShapesOfALoweredBevel) {
    // lowered: the first colour of each shape is the shadow (S), the second the highlight (H)
    const struct {
        TBevelShape shape;
        QStringList rows;
    } cases[] = {
        {bsBox, {"SSSSH", "S...H", "S...H", "SHHHH"}},
        {bsFrame, {"SSSS.", "SHHSH", "SSSSH", ".HHHH"}},
        {bsTopLine, {"SSSSS", "HHHHH", ".....", "....."}},
        {bsBottomLine, {".....", ".....", "SSSSS", "HHHHH"}},
        {bsLeftLine, {"SH...", "SH...", "SH...", "SH..."}},
        {bsRightLine, {"...SH", "...SH", "...SH", "...SH"}},
        {bsSpacer, {".....", ".....", ".....", "....."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.shape));
        TZxBevelBlock block;
        block.Shape = c.shape;
        block.HighlightColor = clRed;
        block.ShadowColor = clBlue;
        // Every case is 5 by 4 pixels, so each shape's lines fall on fixed rows and columns;
        // bsSpacer is expected to paint nothing here, off the design surface.
        auto object = Load(otBevel, block, {0, 0, 5, 4});
        EXPECT_EQ(Letters(Painted(ControlOf<TZxBevel>(*object)), Qt::red, Qt::blue), c.rows);
    }
}

TEST_F(TextButtonControls, SpacerIsFramedOnlyOnTheDesignSurface) {
    TZxBevelBlock block;
    block.Shape = bsSpacer;
    auto player = Load(otBevel, block, {0, 0, 20, 12});
    const QImage shown = Painted(ControlOf<TZxBevel>(*player));
    // Every pixel still the marker: outside the designer a spacer draws nothing.
    EXPECT_EQ(CountOf(shown, kUntouched), 20 * 12);

    // The trailing true loads the same block on the design surface, where the spacer is expected
    // to get a grey dotted outline.
    auto design = Load(otBevel, block, {0, 0, 20, 12}, true);
    const QImage framed = Painted(ControlOf<TZxBevel>(*design));
    ExpectDottedFrame(framed, kGrey);
}

TEST_F(TextButtonControls, SimpleTextBackgroundFrameAndAmpersand) {
    TZxSimpleTextBlock block;
    block.Transparent = true;
    auto invisible = Load(otSimpleText, block, {0, 0, 40, 17});
    // A transparent label with an empty caption leaves all 40 × 17 pixels untouched.
    EXPECT_EQ(CountOf(Painted(ControlOf<TZxSimpleText>(*invisible)), kUntouched), 40 * 17);

    // On the design surface the same invisible label gets the dotted outline so it can be seen.
    auto framed = Load(otSimpleText, block, {0, 0, 40, 17}, true);
    const QImage design = Painted(ControlOf<TZxSimpleText>(*framed));
    ExpectDottedFrame(design, kGrey);

    block.Transparent = false;
    block.Color = clYellow;
    auto filled = Load(otSimpleText, block, {0, 0, 40, 17});
    // Opaque, the whole area is yellow, so the control fills its background itself; Painted leaves
    // out the window background.
    EXPECT_EQ(CountOf(Painted(ControlOf<TZxSimpleText>(*filled)), Qt::yellow), 40 * 17);

    // a lone "&" is a character to show, not the mark of an accelerator
    block.Caption = QStringLiteral("&");
    block.Font.Size = 14;
    auto ampersand = Load(otSimpleText, block, {0, 0, 40, 30});
    const QImage text = Painted(ControlOf<TZxSimpleText>(*ampersand));
    // Some pixel other than yellow shows the '&' was drawn, not swallowed.
    EXPECT_LT(CountOf(text, Qt::yellow), 40 * 30);
    // Showing the '&' as text must not alter the stored caption.
    EXPECT_EQ(Saved<TZxSimpleTextBlock>(*ampersand).Caption, QStringLiteral("&"));
}

TEST_F(TextButtonControls, SimpleTextPlacesItsCaptionByAlignmentAndLayout) {
    const struct {
        TAlignment alignment;
        TTextLayout layout;
        bool left, right, top, bottom;  // the half of the label the text lies in
    } cases[] = {
        {taLeftJustify, tlTop, true, false, true, false},
        {taRightJustify, tlBottom, false, true, false, true},
        {taCenter, tlCenter, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.alignment) << " " << int(c.layout));
        TZxSimpleTextBlock block;
        block.Caption = QStringLiteral("Ab");
        block.Alignment = c.alignment;
        block.Layout = c.layout;
        block.Transparent = false;
        block.Color = clWhite;
        // On a 160 × 60 label the midlines are x = 80 and y = 30; each flag says whether the ink
        // reaches that half, so centred text must straddle both midlines while left-top text ends
        // before them.
        auto object = Load(otSimpleText, block, {0, 0, 160, 60});
        const QRect ink = InkBounds(Painted(ControlOf<TZxSimpleText>(*object)), Qt::white);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_EQ(ink.left() < 80, c.left);
        EXPECT_EQ(ink.right() >= 80, c.right);
        EXPECT_EQ(ink.top() < 30, c.top);
        EXPECT_EQ(ink.bottom() >= 30, c.bottom);
    }
}

namespace {
// Pixels of a strong red, whatever the anti-aliasing did to the rest.
int RedPixels(const QImage& image) {
    // Thresholds rather than exact equality, because glyph edges are blended with the background
    // and only the cores stay strongly red.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 160 && c.green() < 90 && c.blue() < 90;
        }
    return n;
}
} // namespace

TEST_F(TextButtonControls, DisabledObjectsShowTheirTextInTheStylesDisabledColour) {
    TFont red;
    red.Color = clRed;
    red.Size = 14;
    TZxSimpleTextBlock label;
    label.Caption = QStringLiteral("WWWW");
    label.Font = red;
    TZxStandardButtonBlock button;
    button.Caption = QStringLiteral("WWWW");
    button.Font = red;
    TZxMemoBlock memo;
    memo.Lines = QStringLiteral("WWWW");
    memo.Font = red;
    const struct {
        TObjectType kind;
        const TKindBlock& block;
        QPalette::ColorRole role;
    } cases[] = {{otSimpleText, label, QPalette::WindowText},
                 {otStandardButton, button, QPalette::ButtonText},
                 {otMemo, memo, QPalette::Text}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        auto object = Load(c.kind, c.block, {0, 0, 120, 40});
        QWidget& w = *qobject_cast<QWidget*>(object->ObjectControl.data());
        // The stored font colour must be set for both the active and inactive groups of the role
        // each widget draws its text with, so the text stays red whether or not the window is
        // active.
        EXPECT_EQ(w.palette().color(QPalette::Active, c.role), QColor(Qt::red));
        EXPECT_EQ(w.palette().color(QPalette::Inactive, c.role), QColor(Qt::red));
        EXPECT_GT(RedPixels(Painted(w)), 0);
        w.setEnabled(false);
        // Disabled, the text must take the style's disabled colour: the disabled group may not
        // hold red and no strong red pixel may remain.
        EXPECT_NE(w.palette().color(QPalette::Disabled, c.role), QColor(Qt::red));
        EXPECT_EQ(RedPixels(Painted(w)), 0);
    }
}

TEST_F(TextButtonControls, EnterAndEscPressTheDefaultAndCancelButtons) {
    // A plain edit on the page, to check that Enter and Esc reach the buttons from a widget that
    // is not one of the loaded controls.
    QLineEdit* edit = new QLineEdit(&page);
    TZxMemoBlock memoBlock;
    auto memoObject = Load(otMemo, memoBlock, {0, 100, 100, 60});
    TZxStandardButtonBlock ok;
    ok.Caption = QStringLiteral("OK");
    ok.Default = true;
    auto okObject = Load(otStandardButton, ok, {0, 0, 80, 25});
    TZxStandardButtonBlock cancel;
    cancel.Caption = QStringLiteral("Cancel");
    cancel.Cancel = true;
    auto cancelObject = Load(otStandardButton, cancel, {0, 30, 80, 25});
    // The page is shown and exposed before any key is sent; the cases then run in order against
    // the same three buttons.
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    QSignalSpy okClicks(&ControlOf<TZxStandardButton>(*okObject), &QPushButton::clicked);
    QSignalSpy cancelClicks(&ControlOf<TZxStandardButton>(*cancelObject), &QPushButton::clicked);
    const struct {
        const char* name;
        QWidget* target;
        Qt::Key key;
        int ok, cancel;  // clicks expected
    } cases[] = {
        {"Enter on the window", &page, Qt::Key_Return, 1, 0},
        {"keypad Enter in an edit", edit, Qt::Key_Enter, 1, 0},
        {"Esc in an edit", edit, Qt::Key_Escape, 0, 1},
        {"Enter taken by the memo", &ControlOf<TZxMemo>(*memoObject), Qt::Key_Return, 0, 0},
        {"another key", &page, Qt::Key_A, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing both spies makes each count belong to its own case only.
        okClicks.clear();
        cancelClicks.clear();
        QTest::keyClick(c.target, c.key);
        EXPECT_EQ(okClicks.size(), c.ok);
        EXPECT_EQ(cancelClicks.size(), c.cancel);
    }
    // The memo kept the Return as a line break instead of passing it on to the default button.
    EXPECT_EQ(ControlOf<TZxMemo>(*memoObject).toPlainText(), QStringLiteral("\n"));

    // After the keys, saving still reads Default and Cancel back as they were set.
    const auto saved = Saved<TZxStandardButtonBlock>(*okObject);
    EXPECT_TRUE(saved.Default);
    EXPECT_FALSE(saved.Cancel);
    EXPECT_TRUE(Saved<TZxStandardButtonBlock>(*cancelObject).Cancel);
}

TEST_F(TextButtonControls, AButtonStoresDefaultAsSetWhateverHadTheFocus) {
    auto* other = new QLineEdit(&page);
    TZxStandardButtonBlock block;
    block.Default = false;
    auto plainObject = Load(otStandardButton, block, {0, 0, 80, 25});
    block.Default = true;
    auto defaultObject = Load(otStandardButton, block, {0, 30, 80, 25});
    page.show();
    // hasFocus only reports true in the active window, so the page is activated before the focus
    // asserts below.
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    auto& plain = ControlOf<TZxStandardButton>(*plainObject);
    auto& byDefault = ControlOf<TZxStandardButton>(*defaultObject);
    // the focus passes through both buttons and ends in the edit
    plain.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(plain.hasFocus());
    // Holding the focus must not make a button store Default as true.
    EXPECT_FALSE(Saved<TZxStandardButtonBlock>(*plainObject).Default);
    byDefault.setFocus(Qt::TabFocusReason);
    other->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(other->hasFocus());
    // Once the focus has moved on to the edit, the button set as Default still stores true and the
    // other false.
    EXPECT_TRUE(Saved<TZxStandardButtonBlock>(*defaultObject).Default);
    EXPECT_FALSE(Saved<TZxStandardButtonBlock>(*plainObject).Default);
}

TEST_F(TextButtonControls, ButtonsPaintAsPushButtonsOfTheirOwnPalette) {
    // buttons of the same colours share the face the style painted for the
    // first: each must look as a push button of its own palette does
    TZxStandardButtonBlock block;
    std::vector<std::unique_ptr<TZxObject>> objects;
    const auto add = [&](const QString& caption, TColor color, bool isDefault, int width) {
        block.Caption = caption;
        block.Font.Color = color;
        block.Default = isDefault;
        // Each button is placed 30 pixels below the previous one, so the six never overlap on the
        // page.
        objects.push_back(Load(otStandardButton, block, {0, 30 * int(objects.size()), width, 25}));
    };
    add(QStringLiteral("One"), clWindowText, false, 80);
    add(QStringLiteral("Two"), clWindowText, false, 80);   // the face of the first
    add(QStringLiteral("Three"), clRed, false, 80);        // other text colour
    add(QStringLiteral("Four"), clWindowText, true, 80);   // default button face
    add(QStringLiteral("Five"), clWindowText, false, 64);  // other size
    add(QStringLiteral("Six"), clRed, false, 80);
    page.resize(120, 200);
    page.show();
    for (const auto& object : objects) {
        auto& button = ControlOf<TZxStandardButton>(*object);
        SCOPED_TRACE(button.text().toStdString());
        // A QPushButton given the same text, palette, font, default flags and geometry is painted
        // as the reference, and the two images must match pixel for pixel.
        QPushButton plain(button.text(), &page);
        plain.setPalette(button.palette());
        plain.setFont(button.font());
        plain.setAutoDefault(button.autoDefault());
        plain.setDefault(button.isDefault());
        plain.setGeometry(button.geometry());
        plain.show();
        EXPECT_EQ(Painted(button), Painted(plain));
    }
}

TEST_F(TextButtonControls, ButtonWordWrapBreaksTheShownCaptionOnly) {
    TZxStandardButtonBlock block;
    block.Caption = QStringLiteral("Save all the changes");
    auto single = Load(otStandardButton, block, {0, 0, 60, 40});
    // Without WordWrap the 60-pixel-wide button shows its caption on one line.
    EXPECT_FALSE(ControlOf<TZxStandardButton>(*single).text().contains(u'\n'));

    block.WordWrap = true;
    auto wrapped = Load(otStandardButton, block, {0, 0, 60, 40});
    auto& button = ControlOf<TZxStandardButton>(*wrapped);
    EXPECT_TRUE(button.text().contains(u'\n'));
    // Only spaces become line breaks: turning each break back into a space gives the stored
    // caption.
    EXPECT_EQ(QString(button.text()).replace(u'\n', u' '), block.Caption);
    page.show();
    // Widening to 400 pixels re-wraps the shown text, so the breaks follow the current width.
    button.resize(400, 40);
    EXPECT_EQ(button.text(), block.Caption);  // wide enough for one line
    // The breaks inserted for display do not reach the stored caption.
    EXPECT_EQ(Saved<TZxStandardButtonBlock>(*wrapped).Caption, block.Caption);
}

TEST_F(TextButtonControls, MemoShowsItsTextAndStoresWhatTheUserTyped) {
    TZxMemoBlock block;
    block.Lines = QStringLiteral("one\r\ntwo");
    block.Alignment = taCenter;
    block.WordWrap = false;
    block.ScrollBars = ssBoth;
    block.BorderStyle = bsNone;
    auto object = Load(otMemo, block);
    auto& memo = ControlOf<TZxMemo>(*object);
    // The stored CR LF pair is shown as a single line break.
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("one\ntwo"));
    // Only the horizontal part of the alignment is compared, since the text option may carry
    // vertical flags as well.
    EXPECT_EQ(memo.document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(memo.lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo.frameShape(), QFrame::NoFrame);
    EXPECT_FALSE(memo.isReadOnly());

    int changes = 0;
    memo.OnChange = [&](QWidget* sender) {
        EXPECT_EQ(sender, &memo);
        ++changes;
    };
    memo.moveCursor(QTextCursor::End);
    memo.setFocus();
    // Typing at the end after a Return adds a third line, and each edit fires OnChange with the
    // memo as sender.
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClicks(&memo, "3");
    EXPECT_GE(changes, 2);
    // Changed text is stored with CR LF between lines, the same form as the text that was loaded.
    EXPECT_EQ(Saved<TZxMemoBlock>(*object).Lines, QStringLiteral("one\r\ntwo\r\n3"));
}

TEST_F(TextButtonControls, MemoAlignsItsLines) {
    const struct {
        TAlignment alignment;
        int minLeft, maxRight;  // where the ink of a short line may lie
    } cases[] = {
        {taLeftJustify, 0, 60},
        {taCenter, 40, 120},
        {taRightJustify, 80, 160},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        TZxMemoBlock block;
        block.Lines = QStringLiteral("Ab");
        block.Alignment = c.alignment;
        block.Color = clWhite;
        block.ScrollBars = ssNone;
        block.BorderStyle = bsNone;
        // On a 160-pixel-wide memo the ranges cover the left, middle and right parts; centred
        // text, for example, must start at or after x = 40 and end by x = 120.
        auto object = Load(otMemo, block, {0, 0, 160, 40});
        const QRect ink = InkBounds(Painted(ControlOf<TZxMemo>(*object)), Qt::white);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), c.minLeft);
        EXPECT_LE(ink.right(), c.maxRight);
    }
}

TEST_F(TextButtonControls, MemoKeepsStoredBreaksWhileTheTextIsUnchanged) {
    TZxMemoBlock block;
    // The stored text mixes LF, CR and CR LF and ends with a break; since nothing is typed, Saved
    // must give these exact bytes back rather than normalising them.
    block.Lines = QStringLiteral("a\nb\rc\r\n");
    block.ReadOnly = true;
    auto object = Load(otMemo, block);
    EXPECT_TRUE(ControlOf<TZxMemo>(*object).isReadOnly());
    EXPECT_EQ(Saved<TZxMemoBlock>(*object).Lines, block.Lines);
}

TEST_F(TextButtonControls, RichTextShowsItsContent) {
    const struct {
        const char* name;
        QByteArray content;
        bool plainText;
        QString shown;
    } cases[] = {
        {"nothing", QByteArray(), false, QString()},
        {"plain text stored with PlainText", QByteArray("Hello\r\nWorld"), true, QStringLiteral("Hello\nWorld")},
        {"RTF", QByteArray("{\\rtf1\\ansi Hello {\\b bold}\\par World}"), false, QStringLiteral("Hello bold\nWorld")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TZxRichTextBlock block;
        block.Content = c.content;
        block.PlainText = c.plainText;
        auto object = Load(otRichText, block);
        auto& rich = ControlOf<TZxRichText>(*object);
        EXPECT_EQ(rich.toPlainText(), c.shown);
        // Rich text stays read-only and takes the focus only by a click.
        EXPECT_TRUE(rich.isReadOnly());
        EXPECT_EQ(rich.focusPolicy(), Qt::ClickFocus);
    }
}

TEST_F(TextButtonControls, UnchangedRichTextWritesItsBytesBack) {
    // control words no reader here knows must survive a save untouched
    const QByteArray rtf("{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\fnil Calibri;}}"
                         "{\\*\\generator Writer 10}\\viewkind4\\uc1\\pard\\sa200\\sl276\\slmult1\\f0\\fs22 "
                         "Kept \\zzmadeup7 as is\\par}\r\n");
    // The RTF, plain text with PlainText on, and empty content must each come back byte for byte,
    // trailing CR LF included.
    for (const auto& [content, plainText] : {std::pair{rtf, false}, std::pair{QByteArray("just text\r\n"), true},
                                             std::pair{QByteArray(), false}}) {
        SCOPED_TRACE(content.toStdString());
        TZxRichTextBlock block;
        block.Content = content;
        block.PlainText = plainText;
        auto object = Load(otRichText, block);
        EXPECT_EQ(Saved<TZxRichTextBlock>(*object).Content, content);
    }
}

TEST_F(TextButtonControls, ChangedRichTextWritesItsNewText) {
    TZxRichTextBlock block;
    block.Content = QByteArray("{\\rtf1\\ansi\\zzmadeup Old text\\par}");
    auto object = Load(otRichText, block);
    auto& rich = ControlOf<TZxRichText>(*object);
    QTextCursor cursor(rich.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" and more \u20ac"));
    // The expected text is read from the control after the edit, so the comparison is with what
    // the control shows.
    const QString expected = rich.toPlainText();

    const QByteArray saved = Saved<TZxRichTextBlock>(*object).Content;
    EXPECT_TRUE(saved.startsWith("{\\rtf"));
    // Once edited, the content is rewritten from the document, so the unknown control word is
    // gone.
    EXPECT_FALSE(saved.contains("zzmadeup"));
    QTextDocument back;
    // Reading the saved RTF back must give the same plain text, euro sign included.
    ASSERT_TRUE(RtfToDocument(saved, back));
    EXPECT_EQ(back.toPlainText(), expected);

    // with PlainText on the new text is stored as plain text
    block.Content = QByteArray("first");
    block.PlainText = true;
    auto plain = Load(otRichText, block);
    auto& plainRich = ControlOf<TZxRichText>(*plain);
    QTextCursor end(plainRich.document());
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    end.insertText(QStringLiteral("second \u00e9"));
    // With é as the only character outside ASCII, it is stored as the single byte 0xE9, and the
    // new block is joined with CR LF.
    EXPECT_EQ(Saved<TZxRichTextBlock>(*plain).Content, QByteArray("first\r\nsecond \xe9"));
    end.insertText(QStringLiteral(" \u20ac"));
    // Adding the euro sign switches the whole stored text to UTF-8 behind a byte-order mark, so é
    // becomes two bytes.
    EXPECT_EQ(Saved<TZxRichTextBlock>(*plain).Content, QByteArray("\xEF\xBB\xBF" "first\r\nsecond \xC3\xA9 \xE2\x82\xAC"));
}

TEST_F(TextButtonControls, RichTextStoredAsRtfWithPlainTextOnIsShownAndStoredAsPlainText) {
    TZxRichTextBlock block;
    block.Content = QByteArray("{\\rtf1\\ansi {\\b Bold} words\\par}");
    block.PlainText = true;
    auto object = Load(otRichText, block);
    auto& rich = ControlOf<TZxRichText>(*object);
    EXPECT_EQ(rich.toPlainText(), QStringLiteral("Bold words"));
    // The bold group's formatting is dropped when shown: the first fragment's weight is at most
    // normal.
    EXPECT_LE(rich.document()->begin().begin().fragment().charFormat().fontWeight(), QFont::Normal);
    // Only the text is stored, not the RTF it came from, even though nothing was edited.
    EXPECT_EQ(Saved<TZxRichTextBlock>(*object).Content, QByteArray("Bold words"));
}
