// The pages of the fading kinds (label, text, fade button, shape, balloon,
// note, slide show) with their text-effect and fade groups: rows in order,
// what new objects show, and what typing, choosing and the dialogs do to the
// block and the live control.

#include "controls/fading_controls.h"
#include "controls/slide_show_control.h"
#include "model/kinds/fading.h"
#include "tests/property_grid/kind_page_fixture.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>

namespace {
// The choice lists that the Alignment and Layout pick rows must offer. Label, text, shape, balloon
// and note share them, so a change to either list here changes every case that uses it.
const QStringList kAlignment = {"Left", "Right", "Center"};
const QStringList kLayout = {"Top", "Bottom", "Center"};

// The text-effect group: 17 rows that start at inspector->FontEffectRow. GradientColor is its
// ninth row and ShadowColor its thirteenth, so the swatch checks below reach them as FontEffectRow
// + 8 and FontEffectRow + 12.
const std::vector<TExpectedRow> kEffectRows = {
    {"TextAngle", "number"},
    {"Spray (%)", "number"},
    {"Blur (%)", "number"},
    {"Noise (%)", "number"},
    {"HorzMirror", "pick", kBool},
    {"VertMirror", "pick", kBool},
    {"Outline", "pick", kBool},
    {"GradientStyle", "pick",
     {"None", "LeftToRight", "RightToLeft", "TopToBottom", "BottomToTop", "CenterToLeftRight", "CenterToTopBottom"}},
    {"GradientColor", "button"},
    {"TextureImage", "button"},
    {"TextureStyle", "pick", {"Tile", "Stretch", "Center", "Normal"}},
    {"Shadow", "pick", kBool},
    {"ShadowColor", "button"},
    {"ShadowAlpha (%)", "number"},
    {"ShadowBlur (%)", "number"},
    {"ShadowXOff", "number"},
    {"ShadowYOff", "number"},
};

// The fade group: seven rows that start at inspector->AlphaRow. Every kind below ends its own rows
// with this group. Label and text put the effect group in front of it.
const std::vector<TExpectedRow> kFadeRows = {
    {"Alpha (%)", "number"},      {"Fade", "pick", kBool},     {"FadeInStep (%)", "number"},
    {"FadeOutStep (%)", "number"}, {"MouseAlphaEnabled", "pick", kBool}, {"MouseOverAlpha", "number"},
    {"MouseDownAlpha", "number"},
};
} // namespace

class FadingPages : public KindPageTest {};

TEST_F(FadingPages, EachKindShowsItsRowsAndGroupsInOrder) {
    // One kind's expected leading rows, with the 1-based rows where its two groups begin.
    // effectRow is kNoAnchor for kinds that have no text-effect group.
    struct Case {
        TObjectType kind;
        std::vector<TExpectedRow> rows;
        int effectRow, alphaRow;
    };
    // Each anchor is one past the rows before its group. The label has 8 own rows, so its effect
    // group starts at 9 and its fade group at 9 + 17 = 26. The slide show has 5 own rows, so its
    // fade group starts at 6.
    const Case cases[] = {
        {otLabel,
         joined({{"Name", "typed"}, {"Caption", "typed"}, {"Font", "button"}, {"FontColor", "button"},
                 {"Alignment", "pick", kAlignment}, {"Layout", "pick", kLayout}, {"Margin", "number"},
                 {"WindowTitleBar", "pick", kBool}},
                {&kEffectRows, &kFadeRows}),
         9, 26},
        {otText,
         joined({{"Name", "typed"}, {"Text", "button"}, {"Font", "button"}, {"FontColor", "button"},
                 {"Alignment", "pick", kAlignment}, {"RowPitch", "number"}, {"Margin", "number"}},
                {&kEffectRows, &kFadeRows}),
         8, 25},
        {otFadeButton,
         joined({{"Name", "typed"}, {"Caption", "typed"}, {"Font", "button"}, {"FontColor", "button"},
                 {"Image", "button"}, {"ImageLayout", "pick", {"Left", "Top", "Right", "Bottom", "Center"}},
                 {"Spacing", "number"}, {"Margin", "number"}, {"BackColor", "button"}, {"BorderColor", "button"}},
                {&kFadeRows}),
         kNoAnchor, 11},
        {otShape,
         joined({{"Name", "typed"}, {"Text", "button"}, {"Font", "button"}, {"FontColor", "button"},
                 {"Alignment", "pick", kAlignment}, {"Layout", "pick", kLayout}, {"Margin", "number"},
                 {"Shape", "pick", {"None", "Rectangle", "RoundRect", "Ellipse", "Diamond", "HorizontalLine", "VerticalLine"}},
                 {"PenColor", "button"}, {"PenWidth", "number"}, {"BrushColor", "button"},
                 {"BrushStyle", "pick",
                  {"Solid", "Clear", "GradientTopBottom", "GradientBottomTop", "GradientLeftRight", "GradientRightLeft",
                   "GradientMiddleTopBottom", "GradientTopBottomMiddle", "GradientMiddleLeftRight",
                   "GradientLeftRightMiddle"}},
                 {"GradientColor", "button"}, {"Round", "number"}, {"Image", "button"}, {"WindowTitleBar", "pick", kBool}},
                {&kFadeRows}),
         kNoAnchor, 17},
        {otBalloon,
         joined({{"Name", "typed"}, {"Text", "button"}, {"Font", "button"}, {"FontColor", "button"},
                 {"Alignment", "pick", kAlignment}, {"Layout", "pick", kLayout}, {"Margin", "number"},
                 {"Arrow", "pick",
                  {"None", "LeftDown", "LeftUp", "TopLeft", "TopRight", "RightUp", "RightDown", "BottomRight", "BottomLeft"}},
                 {"BackColor", "button"}, {"BorderColor", "button"}},
                {&kFadeRows}),
         kNoAnchor, 11},
        {otNote,
         joined({{"Name", "typed"}, {"Text", "button"}, {"Font", "button"}, {"FontColor", "button"},
                 {"Alignment", "pick", kAlignment}, {"Margin", "number"},
                 {"Graphic", "pick",
                  {"None", "Bind", "Pad", "ArrowLeftBottomCorner", "ArrowLeftBottom", "ArrowLeftTop",
                   "ArrowLeftTopCorner", "ArrowTopLeft", "ArrowTopRight", "ArrowTopRightCorner", "ArrowRightTop",
                   "ArrowRightBottom", "ArrowRightBottmCorner", "ArrowBottomRight", "ArrowBottomLeft"}},
                 {"Flat", "pick", kBool}, {"Shadow", "pick", kBool}, {"Round", "number"}, {"BackColor", "button"}},
                {&kFadeRows}),
         kNoAnchor, 12},
        {otSlideShow,
         joined({{"Name", "typed"}, {"Folder", "typed+button"}, {"Interval (ms)", "number"}, {"Play", "pick", kBool},
                 {"Loop", "pick", kBool}},
                {&kFadeRows}),
         kNoAnchor, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind));
        Place(c.kind);
        // The frame's own groups come after the kind's rows, so the page must have strictly more
        // rows than the case lists.
        ASSERT_GT(Rows().RowCount(), int(c.rows.size()));
        ExpectLeadingRows(c.rows);
        EXPECT_EQ(inspector->FontEffectRow, c.effectRow);
        EXPECT_EQ(inspector->AlphaRow, c.alphaRow);
        // Icon 4 marks the first row of the fade group, and icon 26 marks the first row of the
        // effect group. Only the row where a group starts carries the icon.
        EXPECT_EQ(Rows().Row(c.alphaRow).Icon, 4);
        if (c.effectRow != kNoAnchor) { EXPECT_EQ(Rows().Row(c.effectRow).Icon, 26); }
        // the frame's groups follow: Align, Cursor, Location, Action
        EXPECT_EQ(Rows().Row(int(c.rows.size()) + 1).Key, QStringLiteral("Align"));
        EXPECT_EQ(Keys().mid(int(c.rows.size()) + 4, 1), QStringList{"Cursor"});
    }
    // the shape's "Shape" row carries the shape group's icon; the slide show's
    // custom event follows its groups
    Place(otShape);
    // Shape is the eighth of the shape's own rows, and ShapeRow points at it.
    EXPECT_EQ(inspector->ShapeRow, 8);
    EXPECT_EQ(Rows().Row(8).Icon, 22);
    Place(otSlideShow);
    // OnChange is the slide show's own event, and it must be the very last key on its page.
    EXPECT_EQ(Keys().last(), QStringLiteral("OnChange"));
}

// Place's second argument builds the page for a web project. Three sample kinds are checked.
TEST_F(FadingPages, WebProjectsGreyOnlyTheFiveEventRows) {
    for (TObjectType kind : {otLabel, otShape, otSlideShow}) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind));
        Place(kind, true);
        const int onClick = RowOf("OnClick");
        QList<int> expected;
        // Exactly the five rows after OnClick are greyed. If OnClick were row 40, Greyed() must
        // equal 41 to 45.
        for (int n = onClick + 1; n <= onClick + 5; ++n) expected << n;
        EXPECT_EQ(Greyed(), expected);
        for (int n : expected) {
            // A greyed row must lose its dialog button and its drop-down, not just change colour.
            EXPECT_FALSE(Rows().Row(n).HasButton());
            EXPECT_FALSE(Rows().Row(n).HasList());
        }
    }
}

TEST_F(FadingPages, NewObjectsShowTheirDefaultsAndUnknownCodesShowNothing) {
    struct Case {
        TObjectType kind;
        std::vector<std::pair<QString, QString>> cells;
    };
    // The cells a freshly placed object shows. The fade button's values differ from the other
    // kinds' fade defaults.
    const Case cases[] = {
        {otShape, {{"Shape", "Rectangle"}, {"PenWidth", "4"}, {"Round", "30"}, {"BrushStyle", "Solid"}, {"Text", "[Text]"}}},
        {otBalloon, {{"Arrow", "BottomRight"}, {"Text", "[Text]"}}},
        {otNote, {{"Graphic", "Bind"}}},
        {otFadeButton,
         {{"ImageLayout", "Left"}, {"Spacing", "5"}, {"Margin", "5"}, {"Alpha (%)", "10"}, {"MouseAlphaEnabled", "True"},
          {"MouseOverAlpha", "50"}, {"MouseDownAlpha", "30"}, {"Image", "[None]"}}},
        {otText, {{"Text", "[Text]"}, {"TextureImage", "[None]"}, {"GradientStyle", "None"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind));
        Place(c.kind);
        for (const auto& [key, value] : c.cells) EXPECT_EQ(Cell(key), value) << key.toStdString();
    }
    TZxObject& shape = Place(otShape);
    // The block gets a shape code that no Shape choice maps to, written past the page.
    // ApplyProperties then brings the control in line, as loading such a page would.
    BlockOf<TZxShapeBlock>(shape).Look.Shape = 7;
    ObjectControlOf(shape)->ApplyProperties();  // as a page read with that code
    TZxObject& button = AddObject(otFadeButton, 200, 16);
    // This layout value is not among the five ImageLayout choices, yet the page must still show
    // it, as Stretch.
    BlockOf<TZxFadeButtonBlock>(button).Layout = ilCenterStretch;
    ObjectControlOf(button)->ApplyProperties();
    TFormData before;
    // The stored page is snapshotted before either object is shown, so the byte comparison further
    // down proves that showing wrote nothing.
    ASSERT_TRUE(main->ZentrixForm().StoreFormData(&before));
    Reselect(shape);
    // An unknown code shows as an empty cell rather than a guessed choice.
    EXPECT_EQ(Cell("Shape"), QString());
    // showing never writes: the unknown code stays as stored
    EXPECT_EQ(BlockOf<TZxShapeBlock>(shape).Look.Shape, 7);
    Select(button);
    EXPECT_EQ(Cell("ImageLayout"), QStringLiteral("Stretch"));
    // and the page saved after showing them is the page saved before
    TFormData after;
    ASSERT_TRUE(main->ZentrixForm().StoreFormData(&after));
    EXPECT_EQ(after.FormInfoData, before.FormInfoData);
    TPageFormBase back;
    // The saved bytes are read back into a fresh page, so both odd values must survive a full save
    // and load, not just stay in memory.
    TMemoryStream in(after.FormInfoData.value_or(QByteArray()));
    ASSERT_TRUE(back.LoadFromStream(in, false));
    EXPECT_EQ(BlockOf<TZxShapeBlock>(*back.GetZxObjectFromName(shape.ObjectName)).Look.Shape, 7);
    EXPECT_EQ(BlockOf<TZxFadeButtonBlock>(*back.GetZxObjectFromName(button.ObjectName)).Layout, ilCenterStretch);
}

TEST_F(FadingPages, TextEffectRowsClampAndStoreAsTheEffectHoldsThem) {
    TZxObject& text = Place(otText);
    const TAAEffect& e = BlockOf<TZxTextBlock>(text).Effect;
    // every percentage comes back as typed; the byte is what is stored
    for (int percent = 0; percent <= 100; ++percent) {
        ASSERT_TRUE(Enter("Noise (%)", QString::number(percent)));
        ASSERT_EQ(Cell("Noise (%)"), QString::number(percent));
    }
    // 50 stores 128 and 1 stores 3, which fits percent × 255 / 100 rounded to the nearest (127.5
    // becomes 128, 2.55 becomes 3).
    EXPECT_TRUE(Enter("Noise (%)", "50"));
    EXPECT_EQ(e.Noise, 128);
    EXPECT_TRUE(Enter("Noise (%)", "1"));
    EXPECT_EQ(e.Noise, 3);
    // The angle is clamped to the range −360…360, and the cell shows the clamped value.
    EXPECT_TRUE(Enter("TextAngle", "400"));
    EXPECT_EQ(e.Angle, 360);
    EXPECT_TRUE(Enter("TextAngle", "-400"));
    EXPECT_EQ(e.Angle, -360);
    EXPECT_EQ(Cell("TextAngle"), QStringLiteral("-360"));
    EXPECT_TRUE(Enter("ShadowXOff", "-30"));
    EXPECT_EQ(e.Shadow.OffsetX, -30);
    // The dialog is scripted before the entry. The value is larger than a 32-bit int can hold, so
    // it is refused rather than clamped: Enter returns false and the cell keeps its earlier 0.
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("\"9999999999\" is not a valid value."));
    EXPECT_FALSE(Enter("Blur (%)", "9999999999"));
    EXPECT_EQ(Cell("Blur (%)"), QStringLiteral("0"));

    // "None" switches the gradient off and keeps its style
    Pick("GradientStyle", "TopToBottom");
    EXPECT_TRUE(e.Gradual.Enabled);
    EXPECT_EQ(e.Gradual.Style, gsTopToBottom);
    // Choosing None only clears Enabled. The last real style stays in the block.
    Pick("GradientStyle", "None");
    EXPECT_FALSE(e.Gradual.Enabled);
    EXPECT_EQ(e.Gradual.Style, gsTopToBottom);
    Pick("TextureStyle", "Center");
    EXPECT_EQ(e.Texture.Mode, tmCenter);
    Pick("Shadow", "False");
    EXPECT_FALSE(e.Shadow.Enabled);
    // what the control draws follows the block
    EXPECT_FALSE(dynamic_cast<TZxText*>(ObjectControlOf(text))->FontEffect().Shadow.Enabled);

    // recorder supplies the answer that the next dialog returns. A picture from the picture dialog
    // makes the cell read [Bitmap].
    recorder->picture = somePicture();
    EXPECT_TRUE(Rows().Press(RowOf("TextureImage")));
    EXPECT_EQ(Cell("TextureImage"), QStringLiteral("[Bitmap]"));
    EXPECT_TRUE(e.Texture.Picture.HasGraphic());

    // the two colour rows' swatches show the effect's colours
    recorder->color = 0x00FF00;
    EXPECT_TRUE(Rows().Press(RowOf("GradientColor")));
    EXPECT_EQ(e.Gradual.EndColor, 0x00FF00);
    // The inspector keeps its own copy of the gradient's end colour next to the block's.
    EXPECT_EQ(inspector->FontEffectGradientColor, 0x00FF00);
    EXPECT_EQ(Rows().Row(inspector->FontEffectRow + 8).SwatchColor(), 0x00FF00);
    recorder->color = 0x0000FF;
    EXPECT_TRUE(Rows().Press(RowOf("ShadowColor")));
    EXPECT_EQ(Rows().Row(inspector->FontEffectRow + 12).SwatchColor(), 0x0000FF);
    EXPECT_EQ(Cell("ShadowColor"), QStringLiteral("Red"));
    EXPECT_EQ(e.Shadow.Color, 0x0000FF);
}

TEST_F(FadingPages, TheFontColourStartsTheGradient) {
    TZxObject& label = Place(otLabel);
    const auto& b = BlockOf<TZxLabelBlock>(label);
    // The font colour does two jobs: it sets the font, and it becomes the gradient's start colour.
    // A colour inside the Font dialog's answer does the same.
    recorder->color = 0x0000FF;  // red
    EXPECT_TRUE(Rows().Press(RowOf("FontColor")));
    EXPECT_EQ(b.Font.Color, 0x0000FF);
    EXPECT_EQ(b.Effect.Gradual.StartColor, 0x0000FF);
    TFont font;
    font.Name = QStringLiteral("Serif");
    font.Color = 0x00FF00;
    recorder->font = font;
    EXPECT_TRUE(Rows().Press(RowOf("Font")));
    EXPECT_EQ(b.Font.Name, QStringLiteral("Serif"));
    EXPECT_EQ(b.Effect.Gradual.StartColor, 0x00FF00);
    // a cancelled dialog changes nothing
    recorder->color.reset();
    EXPECT_FALSE(Rows().Press(RowOf("FontColor")));
    EXPECT_EQ(b.Effect.Gradual.StartColor, 0x00FF00);

    TZxObject& text = Place(otText);
    recorder->color = 0xFF0000;
    EXPECT_TRUE(Rows().Press(RowOf("FontColor")));
    EXPECT_EQ(BlockOf<TZxTextBlock>(text).Effect.Gradual.StartColor, 0xFF0000);
    // CR-LF input is split into separate entries of Lines.
    recorder->text = QStringLiteral("one\r\ntwo");
    EXPECT_TRUE(Rows().Press(RowOf("Text")));
    EXPECT_EQ(BlockOf<TZxTextBlock>(text).Lines, (QStringList{"one", "two"}));
    // the lines reach the editor as they were typed, without a line break after the last
    recorder->text = QString();
    EXPECT_TRUE(Rows().Press(RowOf("Text")));
    EXPECT_EQ(recorder->textGiven, QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(Cell("Text"), QStringLiteral("[None]"));
    // The empty middle line must be kept. The cancelled press that follows shows it was handed
    // back unchanged.
    recorder->text = QStringLiteral("one\r\n\r\nthree");
    EXPECT_TRUE(Rows().Press(RowOf("Text")));
    recorder->text.reset();
    EXPECT_FALSE(Rows().Press(RowOf("Text")));
    EXPECT_EQ(recorder->textGiven, QStringLiteral("one\r\n\r\nthree"));
    // RowPitch accepts negative values. Margin is clamped at 0 and is stored in the block's Border
    // field.
    EXPECT_TRUE(Enter("RowPitch", "-7"));
    EXPECT_EQ(BlockOf<TZxTextBlock>(text).RowPitch, -7);
    EXPECT_TRUE(Enter("Margin", "-3"));
    EXPECT_EQ(BlockOf<TZxTextBlock>(text).Border, 0);
}

TEST_F(FadingPages, FadeRowsClampAndAnAlphaAtRestIsShownWithoutMarkingThePage) {
    TZxObject& label = Place(otLabel);
    auto& fade = BlockOf<TZxLabelBlock>(label).FadeParam;
    auto* control = dynamic_cast<TZxLabel*>(ObjectControlOf(label));
    // Each fade entry reaches both the block and the live control's copy of the fade settings.
    Pick("Fade", "False");
    EXPECT_FALSE(fade.Fade);
    EXPECT_FALSE(control->FadeParam.Fade);
    // FadeInStep has a floor of 1 and MouseDownAlpha a floor of 0. Alpha is capped at 100, and the
    // cell shows the capped value.
    EXPECT_TRUE(Enter("FadeInStep (%)", "0"));
    EXPECT_EQ(fade.FadeInStep, 1);
    EXPECT_EQ(control->FadeParam.FadeInStep, 1);
    EXPECT_TRUE(Enter("MouseDownAlpha", "-1"));
    EXPECT_EQ(fade.MouseDownAlpha, 0);
    EXPECT_TRUE(Enter("Alpha (%)", "150"));
    EXPECT_EQ(Cell("Alpha (%)"), QStringLiteral("100"));
    EXPECT_EQ(fade.NormalAlpha, 100);

    // a new rest alpha is drawn and marks the page
    ClearChanged();
    EXPECT_TRUE(Enter("Alpha (%)", "40"));
    EXPECT_EQ(fade.NormalAlpha, 40);
    EXPECT_EQ(control->FadeParam.NormalAlpha, 40);
    EXPECT_EQ(control->FontEffect().Alpha, 40);
    EXPECT_TRUE(Changed());
    // the alpha at rest again is drawn, but nothing changed
    control->SetAlpha(80);
    EXPECT_EQ(control->FontEffect().Alpha, 80);
    ClearChanged();
    // Typing the unchanged rest alpha redraws the control at 40. The block already holds 40, so
    // the page is not marked changed.
    EXPECT_TRUE(Enter("Alpha (%)", "40"));
    EXPECT_EQ(control->FontEffect().Alpha, 40);
    EXPECT_FALSE(Changed());

    TZxObject& button = Place(otFadeButton);
    auto* image = dynamic_cast<TZxFadeButton*>(ObjectControlOf(button));
    // The fade button draws through AlphaBlend. Its new objects rest at 10, so entering 10 again
    // only redraws.
    image->SetAlphaBlend(70);
    ClearChanged();
    EXPECT_TRUE(Enter("Alpha (%)", "10"));
    EXPECT_EQ(image->AlphaBlend(), 10);
    EXPECT_FALSE(Changed());
    EXPECT_TRUE(Enter("Alpha (%)", "60"));
    EXPECT_EQ(image->AlphaBlend(), 60);
    EXPECT_EQ(BlockOf<TZxFadeButtonBlock>(button).FadeParam.NormalAlpha, 60);
    EXPECT_TRUE(Changed());
}

TEST_F(FadingPages, DrawnKindsApplyToTheirPictures) {
    TZxObject& button = Place(otFadeButton);
    auto& f = BlockOf<TZxFadeButtonBlock>(button);
    // Spacing may be negative. Margin is clamped at 0.
    EXPECT_TRUE(Enter("Spacing", "-3"));
    EXPECT_EQ(f.Space, -3);
    EXPECT_TRUE(Enter("Margin", "-3"));
    EXPECT_EQ(f.Margin, 0);
    EXPECT_EQ(Cell("Margin"), QStringLiteral("0"));
    Pick("ImageLayout", "Bottom");
    EXPECT_EQ(f.Layout, ilBottom);

    TZxObject& shape = Place(otShape);
    auto& s = BlockOf<TZxShapeBlock>(shape).Look;
    auto* control = dynamic_cast<TZxShape*>(ObjectControlOf(shape));
    // The stored brush codes are not the list positions. Clear is second in the list but is stored
    // as 1001. GradientLeftRightMiddle is tenth and is stored as 8.
    Pick("BrushStyle", "Clear");
    EXPECT_EQ(s.Gradient, 1001);
    Pick("BrushStyle", "GradientLeftRightMiddle");
    EXPECT_EQ(s.Gradient, 8);
    // Shape codes are not positional either: VerticalLine is stored as 35 and None as −1. The
    // control's look follows the block.
    Pick("Shape", "VerticalLine");
    EXPECT_EQ(s.Shape, 35);
    EXPECT_EQ(control->Look().Shape, 35);
    Pick("Shape", "None");
    EXPECT_EQ(s.Shape, -1);
    // PenWidth is clamped at 0 and is stored as BorderWidth.
    EXPECT_TRUE(Enter("PenWidth", "-2"));
    EXPECT_EQ(s.BorderWidth, 0);
    // the caption through the text editor renders the picture again
    const int builds = control->BuildCount();
    recorder->text = QStringLiteral("Hi");
    EXPECT_TRUE(Rows().Press(RowOf("Text")));
    EXPECT_EQ(Cell("Text"), QStringLiteral("[Text]"));
    EXPECT_EQ(control->Caption(), QStringLiteral("Hi"));
    EXPECT_GT(control->BuildCount(), builds);
    recorder->color = 0x123456;
    EXPECT_TRUE(Rows().Press(RowOf("BrushColor")));
    EXPECT_EQ(control->Look().Color, 0x123456);
    // WindowTitleBar is stored on the object itself, as MoveHandle, not in the shape block.
    Pick("WindowTitleBar", "True");
    EXPECT_TRUE(shape.MoveHandle);

    TZxObject& balloon = Place(otBalloon);
    Pick("Arrow", "LeftDown");
    EXPECT_EQ(BlockOf<TZxBalloonBlock>(balloon).Arrow, 1);

    TZxObject& note = Place(otNote);
    struct Graphic {
        QString word;
        int32_t code;
    };
    // The twelve Arrow choices are numbered 0 to 11 in list order, so ArrowLeftBottomCorner (first
    // arrow) is 0 and ArrowBottomLeft (twelfth) is 11. None is 12 and Pad is 14.
    for (const Graphic& g : {Graphic{"None", 12}, Graphic{"Pad", 14}, Graphic{"ArrowLeftBottomCorner", 0},
                             Graphic{"ArrowBottomLeft", 11}}) {
        Pick("Graphic", g.word);
        EXPECT_EQ(BlockOf<TZxNoteBlock>(note).Graphic, g.code) << g.word.toStdString();
    }
    Pick("Flat", "True");
    EXPECT_TRUE(BlockOf<TZxNoteBlock>(note).Flat);
}

TEST_F(FadingPages, SlideShowRowsOnlyStoreTheirValues) {
    // The folder holds a real picture, so an empty FileList shows that the designer does not list,
    // not that there was nothing to list.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("a.png"))));

    TZxObject& show = Place(otSlideShow);
    auto& b = BlockOf<TZxSlideShowBlock>(show);
    auto* control = dynamic_cast<TZxSlideShow*>(ObjectControlOf(show));
    Rows().Type(RowOf("Folder"), dir.path());
    EXPECT_EQ(b.Folder, dir.path());
    EXPECT_EQ(control->Folder, dir.path());
    // the designer lists nothing
    EXPECT_TRUE(control->FileList.isEmpty());
    EXPECT_TRUE(Changed());

    // A cancelled folder dialog returns false and leaves Folder as typed.
    TestDialogs().ExpectFolderCancel();
    EXPECT_FALSE(Rows().Press(RowOf("Folder")));
    EXPECT_EQ(b.Folder, dir.path());
    // The chosen folder is stored without any check that it exists. The dialog opens at the
    // current folder.
    TestDialogs().ExpectFolder(QStringLiteral("/no/such/folder"));
    EXPECT_TRUE(Rows().Press(RowOf("Folder")));
    EXPECT_EQ(TestDialogs().FolderDialogsShown().back().StartDir, dir.path());
    EXPECT_EQ(Cell("Folder"), QStringLiteral("/no/such/folder"));
    EXPECT_EQ(b.Folder, QStringLiteral("/no/such/folder"));

    // Interval is clamped at 0. Turning Play off leaves the control's slide timer stopped.
    EXPECT_TRUE(Enter("Interval (ms)", "-5"));
    EXPECT_EQ(b.Interval, 0);
    Pick("Play", "False");
    Pick("Loop", "False");
    EXPECT_FALSE(b.Play);
    EXPECT_FALSE(control->Loop);
    EXPECT_FALSE(control->SlideTimer.isActive());
}

TEST_F(FadingPages, LabelPageShowsTheEffectSwatches) {
    TZxObject& label = Place(otLabel);
    auto& e = BlockOf<TZxLabelBlock>(label).Effect;
    // The colours are written straight into the block. Reselect then rebuilds the page from it, so
    // the swatches must come from the block.
    e.Gradual.EndColor = 0x00FF00;  // lime
    e.Shadow.Color = 0xFF0000;      // blue
    Reselect(label);
    TPropertyGrid& grid = inspector->Grid();
    grid.resize(260, 900);
    const QImage shot = grid.grab().toImage();
    // The grab is saved into the working directory for inspection. The checks use the image in
    // memory.
    shot.save(QDir::current().filePath(QStringLiteral("property_grid_label_grid.png")));
    // Row n counts from 1, so its model index is n − 1 in column 1, the value column. Translating
    // by the viewport's position maps the cell into the grab of the whole grid. The pixel 8 px in
    // from the cell's left edge lies on the swatch.
    auto swatch = [&](int n) {
        const QRect r = grid.visualRect(Rows().index(n - 1, 1)).translated(grid.viewport()->pos());
        return shot.pixelColor(r.left() + 8, r.center().y());
    };
    EXPECT_EQ(swatch(inspector->FontEffectRow + 8), QColor(0, 255, 0));
    EXPECT_EQ(swatch(inspector->FontEffectRow + 12), QColor(0, 0, 255));

    // the shape's and the image list's pages carry their group's icon in the
    // key cell of the group's first row
    auto keyIcon = [&](const QImage& page, int n) {
        const QRect r = grid.visualRect(Rows().index(n - 1, 0)).translated(grid.viewport()->pos());
        return page.copy(r.left(), r.top() + 1, 16, 16).convertToFormat(QImage::Format_ARGB32);
    };
    // The icon is painted alone onto the grid's base colour, so it can be compared pixel for pixel
    // with the grabbed key cell.
    auto iconAlone = [&](int image) {
        QImage alone(16, 16, QImage::Format_ARGB32);
        alone.fill(grid.palette().base().color());
        QPainter p(&alone);
        grid.IconOf(image).paint(&p, QRect(0, 0, 16, 16));
        return alone;
    };
    Place(otShape);
    grid.resize(260, 700);
    const QImage shape = grid.grab().toImage();
    shape.save(QDir::current().filePath(QStringLiteral("property_grid_shape_grid.png")));
    EXPECT_EQ(keyIcon(shape, inspector->ShapeRow), iconAlone(22));
    Place(otImageList);
    grid.resize(260, 500);
    const QImage list = grid.grab().toImage();
    list.save(QDir::current().filePath(QStringLiteral("property_grid_image_list_grid.png")));
    EXPECT_EQ(keyIcon(list, inspector->TrayIconRow), iconAlone(101));
    // The two icons must differ, or both comparisons above could pass on the same image.
    EXPECT_NE(iconAlone(101), iconAlone(22));
}
