// The kinds' own pages: each kind's rows in order with their styles and
// offered words, what they show for controls in given states, and what
// choosing, typing and the dialogs do to the kind block and its control.

#include "controls/container_controls.h"
#include "controls/panel_control.h"
#include "model/kinds/containers.h"
#include "model/kinds/image.h"
#include "controls/media_controls.h"
#include "model/kinds/media.h"
#include "model/kinds/choice.h"
#include "model/kinds/range.h"
#include "model/kinds/timer_image_list.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include "tests/property_grid/kind_page_fixture.h"

#include <QtCore/QCoreApplication>

// Each test starts its kinds with Place, which calls NewKind and builds a new project, so rows and
// block values from an earlier kind or case never carry into the next one.
class KindPages : public KindPageTest {};

// Each kind's own rows are checked in order against the table: key, edit style and offered words.
// The row right after them must be the first row of the shared groups. The memo's event row and a
// tab sheet's short page are then checked separately.
TEST_F(KindPages, EachKindShowsItsOwnRowsInOrderBeforeTheGroups) {
    // ExpectLeadingRows compares each PickList with EXPECT_EQ, so these shared word lists must
    // match the order the grid offers, not just its contents.
    const QStringList gradients = {"None", "TopBottom", "BottomTop", "LeftRight", "RightLeft", "MiddleTopBottom",
                                   "TopBottomMiddle", "MiddleLeftRight", "LeftRightMiddle"};
    const QStringList alignment = {"Left", "Right", "Center"};
    const QStringList layout = {"Top", "Bottom", "Center"};
    const QStringList scrollBars = {"None", "Horizontal", "Vertical", "Both"};
    // One kind's expectations: rows are its own leading rows, and firstGroupKey is the key that
    // must come right after them.
    struct Case {
        TObjectType kind;
        std::vector<TExpectedRow> rows;
        // Most kinds' groups open with "Align". The image list opens with "Cursor", and the timer
        // and variable list open straight at "Left", so these three show fewer group rows.
        QString firstGroupKey;
    };
    // A style here is what editStyleOf makes of a row. "number" is a plain cell that validates
    // when it is left, "button" is a read-only ellipsis cell, "typed+button" is an editable
    // ellipsis cell and "pick" is a read-only pick list.
    const Case cases[] = {
        {otPanel,
         {{"Name", "typed"}, {"Caption", "typed"}, {"Font", "button"}, {"FontColor", "button"},
          {"Alignment", "pick", alignment}, {"Layout", "pick", layout}, {"BackColor", "button"},
          {"GradientStyle", "pick", gradients}, {"GradientColor", "button"}, {"BackImage", "button"},
          {"BackImageStyle", "pick", {"Normal", "Center", "Stretch", "Tile"}},
          {"Border", "pick", {"None", "Standard", "Box", "Frame", "LeftLine", "TopLine", "RightLine", "BottomLine"}},
          {"BorderStyle", "pick", {"Flat", "Lowered", "Raised"}}, {"BorderColor", "button"}, {"ShadowColor", "button"}},
         "Align"},
        {otTabNotebook,
         {{"Name", "typed"}, {"AddTabSheet", "button"}, {"Font", "button"}, {"FontColor", "button"},
          {"IconWidth", "number"}, {"IconHeight", "number"}, {"DefaultTabSheet", "typed"},
          {"TabStop", "pick", kBool}, {"BackColor", "button"}},
         "Align"},
        {otGroupBox,
         {{"Name", "typed"}, {"Caption", "typed"}, {"Font", "button"}, {"FontColor", "button"}, {"BackColor", "button"}},
         "Align"},
        {otScrollBox,
         {{"Name", "typed"}, {"Font", "button"}, {"FontColor", "button"}, {"BackColor", "button"},
          {"Border", "pick", kBool}},
         "Align"},
        {otSplitter,
         {{"Name", "typed"}, {"ResizeStyle", "pick", {"Line", "Pattern", "Update"}}, {"Beveled", "pick", kBool},
          {"Color", "button"}},
         "Align"},
        {otStandardButton,
         {{"Name", "typed"}, {"Caption", "typed"}, {"Font", "button"}, {"FontColor", "button"},
          {"Default", "pick", kBool}, {"Cancel", "pick", kBool}, {"TabStop", "pick", kBool}, {"WordWrap", "pick", kBool}},
         "Align"},
        {otImageButton,
         {{"Name", "typed"}, {"Caption", "typed"}, {"Font", "button"}, {"FontColor", "button"},
          {"Image", "typed+button"}, {"MouseOverFont", "button"}, {"MouseOverFontColor", "button"},
          {"MouseOverImage", "typed+button"},
          {"ButtonStyle", "pick", {"Normal", "NormalFlat", "Themes", "ThemesFlat", "Transparent"}},
          {"Margin", "number"}, {"Spacing", "number"},
          {"ImageLayout", "pick", {"Left", "Top", "Right", "Bottom", "Center", "Stretch"}},
          {"DownSlide", "pick", kBool}},
         "Align"},
        {otImage,
         {{"Name", "typed"}, {"Image", "button"},
          {"ImageStyle", "pick", {"Normal", "Center", "Stretch", "Proportional", "AutoSize"}},
          {"Transparent", "pick", kBool}, {"WindowTitleBar", "pick", kBool}},
         "Align"},
        {otSimpleText,
         {{"Name", "typed"}, {"Caption", "typed"}, {"Font", "button"}, {"FontColor", "button"},
          {"Alignment", "pick", alignment}, {"Layout", "pick", layout}, {"BackColor", "button"},
          {"Transparent", "pick", kBool}, {"WindowTitleBar", "pick", kBool}},
         "Align"},
        {otMemo,
         {{"Name", "typed"}, {"Text", "button"}, {"Font", "button"}, {"FontColor", "button"},
          {"Alignment", "pick", alignment}, {"WordWrap", "pick", kBool}, {"ReadOnly", "pick", kBool},
          {"TabStop", "pick", kBool}, {"ScrollBars", "pick", scrollBars}, {"BackColor", "button"},
          {"Border", "pick", kBool}},
         "Align"},
        {otRichText,
         {{"Name", "typed"}, {"RichText", "button"}, {"WordWrap", "pick", kBool},
          {"ScrollBars", "pick", scrollBars}, {"BackColor", "button"}, {"Border", "pick", kBool}},
         "Align"},
        {otBevel,
         {{"Name", "typed"},
          {"Shape", "pick", {"Box", "Frame", "LeftLine", "TopLine", "RightLine", "BottomLine", "Spacer"}},
          {"Style", "pick", {"Lowered", "Raised"}}},
         "Align"},
        {otEdit,
         {{"Name", "typed"}, {"Text", "typed"}, {"Font", "button"}, {"FontColor", "button"},
          {"AutoHeight", "pick", kBool}, {"CharCase", "pick", {"Normal", "UpperCase", "LowerCase"}},
          {"Password", "pick", kBool}, {"MaxLength", "number"}, {"TabStop", "pick", kBool},
          {"BackColor", "button"}, {"Border", "pick", kBool}},
         "Align"},
        {otCheckBox,
         {{"Name", "typed"}, {"Caption", "typed"}, {"Font", "button"}, {"FontColor", "button"},
          {"Alignment", "pick", {"Left", "Right"}}, {"Checked", "pick", kBool}, {"WordWrap", "pick", kBool},
          {"TabStop", "pick", kBool}, {"BackColor", "button"}, {"ValueChecked", "typed"}, {"ValueUnchecked", "typed"}},
         "Align"},
        {otRadioButton,
         {{"Name", "typed"}, {"Caption", "typed"}, {"Font", "button"}, {"FontColor", "button"},
          {"Alignment", "pick", {"Left", "Right"}}, {"Checked", "pick", kBool}, {"WordWrap", "pick", kBool},
          {"TabStop", "pick", kBool}, {"BackColor", "button"}, {"ValueChecked", "typed"}, {"ValueUnchecked", "typed"}},
         "Align"},
        {otListBox,
         {{"Name", "typed"}, {"Items", "button"}, {"Values", "button"}, {"Font", "button"}, {"FontColor", "button"},
          {"SelectedIndex", "number"}, {"TabStop", "pick", kBool}, {"BackColor", "button"}, {"Border", "pick", kBool}},
         "Align"},
        {otComboBox,
         {{"Name", "typed"}, {"Items", "button"}, {"Values", "button"}, {"Font", "button"}, {"FontColor", "button"},
          {"SelectedIndex", "number"}, {"DropDownCount", "number"}, {"TabStop", "pick", kBool}, {"BackColor", "button"}},
         "Align"},
        {otMaskEdit,
         {{"Name", "typed"}, {"Text", "typed"}, {"EditMask", "typed+button"}, {"Font", "button"},
          {"FontColor", "button"}, {"AutoHeight", "pick", kBool}, {"MaxLength", "number"}, {"TabStop", "pick", kBool},
          {"BackColor", "button"}, {"Border", "pick", kBool}},
         "Align"},
        {otSpinEdit,
         {{"Name", "typed"}, {"Value", "number"}, {"Font", "button"}, {"FontColor", "button"},
          {"AutoHeight", "pick", kBool}, {"MaxLength", "number"}, {"TabStop", "pick", kBool}, {"BackColor", "button"},
          {"Border", "pick", kBool}},
         "Align"},
        {otTrackBar,
         {{"Name", "typed"}, {"Kind", "pick", {"Horizontal", "Vertical"}}, {"Max", "number"}, {"Min", "number"},
          {"Position", "number"}, {"PageSize", "number"}, {"LineSize", "number"}, {"Frequency", "number"},
          {"ThumbLength", "number"}, {"TickMarks", "pick", {"BottomRight", "TopLeft", "Both"}},
          {"TabStop", "pick", kBool}},
         "Align"},
        {otProgressBar,
         {{"Name", "typed"}, {"Kind", "pick", {"Horizontal", "Vertical"}}, {"Max", "number"}, {"Min", "number"},
          {"Position", "number"}, {"TabStop", "pick", kBool}},
         "Align"},
        {otScrollBar,
         {{"Name", "typed"}, {"Kind", "pick", {"Horizontal", "Vertical"}}, {"Max", "number"}, {"Min", "number"},
          {"LargeChange", "number"}, {"SmallChange", "number"}, {"Position", "number"}, {"TabStop", "pick", kBool}},
         "Align"},
        {otImageList,
         {{"Name", "typed"}, {"TransparentColor", "button"}, {"ImageWidth", "number"}, {"ImageHeight", "number"},
          {"Images", "button"}, {"SystemTrayIcon", "pick", kBool}, {"TrayIconIndex", "number"},
          {"TrayIconBalloonTitle", "typed"}, {"TrayIconBalloonHint", "typed"}, {"TrayIconAnimate", "pick", kBool},
          {"TrayIconAnimateInterval(ms)", "number"}},
         "Cursor"},
        {otTimer, {{"Name", "typed"}, {"Enabled", "pick", kBool}, {"Interval", "number"}}, "Left"},
        {otDateTimePicker,
         {{"Name", "typed"}, {"Kind", "pick", {"Date", "Time"}}, {"DateMode", "pick", {"ComboBox", "UpDown"}},
          {"DateFormat", "pick", {"Short", "Long"}}, {"Font", "button"}, {"FontColor", "button"},
          {"TabStop", "pick", kBool}, {"BackColor", "button"}, {"SetValueNow", "pick", kBool},
          {"DateTime", "button"}, {"ValueFormat", "typed"}},
         "Align"},
        {otMonthCalendar, {{"Name", "typed"}, {"Date", "button"}, {"TabStop", "pick", kBool}}, "Align"},
        // the variable list shows its name and the Location rows only
        {otVariableList, {{"Name", "typed"}}, "Left"},
        {otColorBox,
         {{"Name", "typed"}, {"Font", "button"}, {"FontColor", "button"}, {"ItemHeight", "number"},
          {"DropDownCount", "number"}, {"TabStop", "pick", kBool}},
         "Align"},
    };
    // Every case places a new object and looks only at the rows of that object's page.
    for (const Case& c : cases) {
        // The kind is printed as its integer, so a failing case can be told from the others in the
        // output.
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind));
        Place(c.kind);
        // The count must exceed the listed rows so that the firstGroupKey row exists. ASSERT ends
        // the test instead of reading a row past the end.
        ASSERT_GT(Rows().RowCount(), int(c.rows.size()));
        // the notebook's sheet list is a drop-down of names, empty without sheets
        ExpectLeadingRows(c.rows, QStringLiteral("DefaultTabSheet"));
        // Rows are numbered from 1, so size()+1 is the first row after the kind's own. Example:
        // the timer lists 3 rows, so row 4 must be "Left".
        EXPECT_EQ(Rows().Row(int(c.rows.size()) + 1).Key, c.firstGroupKey);
    }
    // the memo's custom event follows its groups
    Place(otMemo);
    // The memo's custom event is the page's final key, after all the shared groups.
    EXPECT_EQ(Keys().last(), QStringLiteral("OnChange"));
    // a tab sheet has only the Cursor and Action groups
    TZxObject& notebook = Place(otTabNotebook);
    // The press adds a sheet, but the sheet is selected only after the handler returns.
    // sendPostedEvents delivers that selection before Keys() is read; without it the notebook's
    // page would still be shown.
    Rows().Press(RowOf("AddTabSheet"));
    QCoreApplication::sendPostedEvents();
    // The page is now the new sheet's: Name, Caption, Icon, and then the Cursor group at once.
    EXPECT_EQ(Keys().mid(0, 4), (QStringList{"Name", "Caption", "Icon", "Cursor"}));
    // Row 3 is Icon, a read-only ellipsis cell, so editStyleOf calls it "button".
    EXPECT_EQ(editStyleOf(Rows().Row(3)), QStringLiteral("button"));
    // A single press adds exactly one child object to the notebook.
    EXPECT_EQ(notebook.Objects.size(), 1u);
}

// On a web project some of each basic kind's own rows are greyed, and so are some group rows. The
// image's style list also drops "Proportional".
TEST_F(KindPages, WebProjectsGreyTheBasicKindsRowsAndOfferNoProportionalImage) {
    // each kind's own greyed rows; after them "PopupMenu", "OnClick" when
    // onClick, the five mouse events and the first custom event when named
    struct Case {
        TObjectType kind;
        // Row numbers, counted from 1, of the kind's own rows that are greyed, in the order
        // Greyed() returns them.
        QList<int> greyedOwn;
        // Whether "OnClick" is among the greyed group rows for this kind.
        bool onClick;
        // The kind's first custom event if it is greyed too; empty when the kind has none.
        QString customEvent;
    };
    // The numbers index the leading-row table above. For otImage, rows 4 and 5 are Transparent and
    // WindowTitleBar. For otStandardButton, rows 5 to 8 are Default, Cancel, TabStop and WordWrap.
    const Case cases[] = {
        {otStandardButton, {5, 6, 7, 8}, false, {}},
        {otImage, {4, 5}, false, {}},
        {otSimpleText, {6, 9}, true, {}},
        {otMemo, {5, 6, 7, 8}, true, "OnChange"},
        {otBevel, {2, 3}, true, {}},
        {otCheckBox, {5, 7, 8, 9}, false, {}},
        {otRadioButton, {5, 7, 8, 9}, false, {}},
        {otListBox, {7, 9}, false, {}},
        {otComboBox, {7, 8}, false, "OnChange"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind));
        // The second argument makes the new project a web project.
        Place(c.kind, true);
        QList<int> own;
        QStringList groupKeys;
        // Greyed rows are split at the Align row: numbers before it are the kind's own, and keys
        // from it on belong to the groups. All nine kinds here have Align as their first group key
        // in the table above.
        for (int n : Greyed()) {
            if (n < RowOf("Align")) own << n;
            else groupKeys << Rows().Row(n).Key;
        }
        // Exactly these own rows are greyed, with no extra and none missing.
        EXPECT_EQ(own, c.greyedOwn);
        for (int n : own) {
            // A greyed row becomes a plain cell with no list, so it can no longer offer a pick or
            // a dialog.
            EXPECT_EQ(Rows().Row(n).EditStyle, TEditStyle::Plain);
            EXPECT_FALSE(Rows().Row(n).HasList());
        }
        // The group keys greyed on every kind, in page order, with the optional OnClick and custom
        // event placed where each kind has them.
        QStringList expected = {"PopupMenu"};
        if (c.onClick) expected << "OnClick";
        expected << QStringList{"OnDoubleClick", "OnMouseEnter", "OnMouseLeave", "OnMouseDown", "OnMouseUp"};
        if (!c.customEvent.isEmpty()) expected << c.customEvent;
        EXPECT_EQ(groupKeys, expected);
    }
    // On a web image the ImageStyle row, row 3, offers four words, without "Proportional".
    TZxObject& image = Place(otImage, true);
    EXPECT_EQ(Rows().Row(3).PickList, (QStringList{"Normal", "Center", "Stretch", "AutoSize"}));
    // Setting the flag directly in the block and reselecting rebuilds the page from the block. The
    // cell then shows "Proportional" even though the list no longer offers it.
    BlockOf<TZxImageBlock>(image).Proportional = true;
    Select(*main->ZentrixForm().PanelObject);
    Select(image);
    EXPECT_EQ(Cell("ImageStyle"), QStringLiteral("Proportional"));
}

TEST_F(KindPages, ContainersShowTheirStateAndApplyToBlockAndControl) {
    TZxObject& panel = Place(otPanel);
    auto& p = BlockOf<TZxPanelBlock>(panel);
    // Both border fields are set directly, and the page is rebuilt by reselecting it. The pair
    // bsSingle with pbbFrame reads back as "Standard".
    p.BorderStyle = bsSingle;
    p.Back.Border = pbbFrame;
    Select(*main->ZentrixForm().PanelObject);
    Select(panel);
    EXPECT_EQ(Cell("Border"), QStringLiteral("Standard"));
    // One word drives two fields: "Box" clears BorderStyle to bsNone and sets the back border to
    // pbbBox.
    Pick("Border", "Box");
    EXPECT_EQ(p.BorderStyle, bsNone);
    EXPECT_EQ(p.Back.Border, pbbBox);
    // The pick reaches the live panel control as well as the block.
    EXPECT_EQ(dynamic_cast<TZxPanel*>(ObjectControlOf(panel))->BorderStyle(), bsNone);
    EXPECT_EQ(dynamic_cast<TZxPanel*>(ObjectControlOf(panel))->PanelBack().Border(), pbbBox);
    // A pick marks the edited page as changed.
    EXPECT_TRUE(Changed());
    Pick("GradientStyle", "TopBottomMiddle");
    EXPECT_EQ(dynamic_cast<TZxPanel*>(ObjectControlOf(panel))->PanelBack().GradientStyle(), gsTopBottomMiddle);
    // Typing into the Caption cell updates the control's back caption.
    Rows().Type(RowOf("Caption"), QStringLiteral("Hello"));
    EXPECT_EQ(dynamic_cast<TZxPanel*>(ObjectControlOf(panel))->PanelBack().Caption(), QStringLiteral("Hello"));

    TZxObject& splitter = Place(otSplitter);
    // rsNone is set directly in the block; after the page is rebuilt the cell shows "None".
    BlockOf<TZxSplitterBlock>(splitter).ResizeStyle = rsNone;
    Select(*main->ZentrixForm().PanelObject);
    Select(splitter);
    EXPECT_EQ(Cell("ResizeStyle"), QStringLiteral("None"));
    // The splitter's Color row is drawn without a colour swatch.
    EXPECT_FALSE(Rows().Row(RowOf("Color")).SwatchColor);
    Pick("ResizeStyle", "Pattern");
    EXPECT_EQ(BlockOf<TZxSplitterBlock>(splitter).ResizeStyle, rsPattern);
    // Once another word has been picked, "None" is not offered again; the list matches the table's
    // Line, Pattern and Update.
    EXPECT_FALSE(Rows().PickListOf(RowOf("ResizeStyle")).contains("None"));

    TZxObject& box = Place(otScrollBox);
    // The scroll box's Border is a True/False list, and "False" stores bsNone.
    Pick("Border", "False");
    EXPECT_EQ(BlockOf<TZxScrollBoxBlock>(box).BorderStyle, bsNone);
}

TEST_F(KindPages, NotebookSizesItsIconsAndAddsSheets) {
    TZxObject& notebook = Place(otTabNotebook);
    auto& b = BlockOf<TZxTabNotebookBlock>(notebook);
    // With no sheets the button cell reads "[None]".
    EXPECT_EQ(Cell("AddTabSheet"), QStringLiteral("[None]"));
    // 0 is accepted, so Enter returns true, but it is stored as 1. The cell shows the stored
    // value, not the typed one.
    EXPECT_TRUE(Enter("IconWidth", "0"));
    EXPECT_EQ(b.ImageWidth, 1);
    EXPECT_EQ(Cell("IconWidth"), QStringLiteral("1"));
    // The expected message is queued before the call that shows it. Non-numeric text is refused:
    // Enter returns false and the cell keeps its 16.
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("\"abc\" is not a valid value."));
    EXPECT_FALSE(Enter("IconHeight", "abc"));
    EXPECT_EQ(Cell("IconHeight"), QStringLiteral("16"));

    // the new sheet is selected once the button's handler has returned
    EXPECT_TRUE(Rows().Press(RowOf("AddTabSheet")));
    // The cell reads "[Items]" as soon as the press returns, before the posted selection runs.
    EXPECT_EQ(Cell("AddTabSheet"), QStringLiteral("[Items]"));
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(notebook.Objects.size(), 1u);
    TZxObject& sheet = *notebook.Objects.front();
    // After the posted events are delivered, the inspector shows the sheet, and its Name cell is
    // the sheet's name.
    EXPECT_EQ(inspector->ShownObject(), &sheet);
    EXPECT_EQ(Cell("Name"), sheet.ObjectName);
    // The notebook control keeps one tab image for each sheet.
    EXPECT_EQ(dynamic_cast<TZxTabNotebook*>(ObjectControlOf(notebook))->TabImages().size(), 1);

    // a new icon redraws the notebook's tab icons
    recorder->picture = somePicture();
    EXPECT_TRUE(Rows().Press(RowOf("Icon")));
    EXPECT_EQ(Cell("Icon"), QStringLiteral("[Bitmap]"));
    // A red pixel at the corner of the first tab image shows that the sheet's new icon was drawn
    // into the notebook.
    const QImage icon = dynamic_cast<TZxTabNotebook*>(ObjectControlOf(notebook))->TabImages().front();
    EXPECT_EQ(icon.pixelColor(0, 0), QColor(Qt::red));

    // a default index beyond the sheets shows nothing; a choice stores the index
    b.DefaultActivePageIndex = 5;
    Select(notebook);
    EXPECT_EQ(Cell("DefaultTabSheet"), QString());
    Pick("DefaultTabSheet", sheet.ObjectName);
    // Picking the sheet by its name stores the sheet's index, 0, in the block.
    EXPECT_EQ(b.DefaultActivePageIndex, 0);
}

TEST_F(KindPages, ImageStyleSetsItsFourSwitches) {
    struct Case {
        QString word;
        bool autoSize, stretch, proportional, center;
    };
    // Each word sets all four switches together. "Proportional" sets Stretch, Proportional and
    // Center; "AutoSize" sets AutoSize alone; "Normal" clears all four.
    const Case cases[] = {
        {"Proportional", false, true, true, true}, {"Stretch", false, true, false, false},
        {"Center", false, false, false, true},     {"Normal", false, false, false, false},
        {"AutoSize", true, false, false, false},
    };
    TZxObject& image = Place(otImage);
    auto& b = BlockOf<TZxImageBlock>(image);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        // After each pick the block is read, and then the page is rebuilt. The cell must give back
        // the same word, so every switch combination maps back to one word.
        Pick("ImageStyle", c.word);
        EXPECT_EQ(b.AutoSize, c.autoSize);
        EXPECT_EQ(b.Stretch, c.stretch);
        EXPECT_EQ(b.Proportional, c.proportional);
        EXPECT_EQ(b.Center, c.center);
        Select(*main->ZentrixForm().PanelObject);
        Select(image);
        EXPECT_EQ(Cell("ImageStyle"), c.word);
    }
    // AutoSize gives the control the picture's size at once
    Pick("ImageStyle", "Normal");
    recorder->picture = somePicture();  // 8 by 6
    EXPECT_TRUE(Press("Image"));
    QWidget* control = ObjectControlOf(image)->Widget();
    // Under Normal the control keeps its own size after a new picture, not the picture's 8 by 6.
    EXPECT_NE(control->size(), QSize(8, 6));
    Pick("ImageStyle", "AutoSize");
    EXPECT_EQ(control->size(), QSize(8, 6));
    // the title-bar row writes the record only
    Pick("WindowTitleBar", "True");
    // The pick sets the object's MoveHandle.
    EXPECT_TRUE(image.MoveHandle);
}

TEST_F(KindPages, ImageButtonNumbersAndFontsAndTheOtherButtonsFonts) {
    TZxObject& button = Place(otImageButton);
    auto& b = BlockOf<TZxImageButtonBlock>(button);
    // Margin clamps -3 to 0, but Spacing keeps -3, so only Margin refuses negative values.
    EXPECT_TRUE(Enter("Margin", "-3"));
    EXPECT_EQ(b.Margin, 0);
    EXPECT_EQ(Cell("Margin"), QStringLiteral("0"));
    EXPECT_TRUE(Enter("Spacing", "-3"));
    EXPECT_EQ(b.Space, -3);
    Pick("ImageLayout", "Stretch");
    // The word "Stretch" is stored as ilCenterStretch.
    EXPECT_EQ(b.Layout, ilCenterStretch);

    TFont font;
    font.Name = QStringLiteral("Serif");
    font.Color = 0x0000FF;
    // recorder->font is what the font dialog returns, its colour included.
    recorder->font = font;
    // One font press updates two cells: Font shows the chosen name and FontColor shows the
    // dialog's colour.
    EXPECT_TRUE(Rows().Press(RowOf("Font")));
    EXPECT_EQ(Cell("Font"), QStringLiteral("Serif"));
    EXPECT_EQ(Cell("FontColor"), QStringLiteral("Red"));
    // MouseOverFont updates MouseOverFontColor in the same way.
    EXPECT_TRUE(Rows().Press(RowOf("MouseOverFont")));
    EXPECT_EQ(Cell("MouseOverFontColor"), QStringLiteral("Red"));
    // a cancelled dialog changes nothing
    recorder->picture.reset();
    const QString picture = Cell("Image");
    EXPECT_FALSE(Rows().Press(RowOf("Image")));
    EXPECT_EQ(Cell("Image"), picture);

    Place(otStandardButton);
    const QString before = Cell("FontColor");
    // On a standard button the same press succeeds but leaves the FontColor cell as it was.
    EXPECT_TRUE(Rows().Press(RowOf("Font")));
    EXPECT_EQ(Cell("FontColor"), before);
}

TEST_F(KindPages, MemoTextAndBevelShape) {
    TZxObject& memo = Place(otMemo);
    // The dialog's text is stored as given, with its line breaks. The cell shows the placeholder
    // "[Text]", not the text itself.
    recorder->text = QStringLiteral("one\r\ntwo");
    EXPECT_TRUE(Rows().Press(RowOf("Text")));
    EXPECT_EQ(Cell("Text"), QStringLiteral("[Text]"));
    EXPECT_EQ(BlockOf<TZxMemoBlock>(memo).Lines, QStringLiteral("one\r\ntwo"));
    recorder->text = QString();
    // An empty text shows "[None]".
    EXPECT_TRUE(Rows().Press(RowOf("Text")));
    EXPECT_EQ(Cell("Text"), QStringLiteral("[None]"));
    Pick("ScrollBars", "Both");
    EXPECT_EQ(BlockOf<TZxMemoBlock>(memo).ScrollBars, ssBoth);

    TZxObject& bevel = Place(otBevel);
    // Each of these words stores its own shape value.
    const std::pair<QString, TBevelShape> shapes[] = {{"LeftLine", bsLeftLine}, {"TopLine", bsTopLine},
                                                      {"RightLine", bsRightLine}, {"BottomLine", bsBottomLine},
                                                      {"Spacer", bsSpacer}};
    for (const auto& [word, shape] : shapes) {
        Pick("Shape", word);
        EXPECT_EQ(BlockOf<TZxBevelBlock>(bevel).Shape, shape) << word.toStdString();
    }
    // A shape value that has no word in the row's list shows as an empty cell when the page is
    // rebuilt.
    BlockOf<TZxBevelBlock>(bevel).Shape = static_cast<TBevelShape>(7);
    Select(*main->ZentrixForm().PanelObject);
    Select(bevel);
    EXPECT_EQ(Cell("Shape"), QString());

    Place(otRichText);
    // The rich text editor is opened, as the recorder logs, but the press reports no change and
    // the cell stays "[None]".
    EXPECT_FALSE(Rows().Press(RowOf("RichText")));
    EXPECT_TRUE(recorder->opened.contains(QStringLiteral("rich text")));
    EXPECT_EQ(Cell("RichText"), QStringLiteral("[None]"));
}

TEST_F(KindPages, InputKindsApplyWithoutEchoAndKeepTheControlsIndex) {
    TZxObject& edit = Place(otEdit);
    // The text is typed first. Picking UpperCase then rewrites the stored text, and both the cell
    // and the line edit show it upper-cased.
    Rows().Type(RowOf("Text"), QStringLiteral("Hello"));
    Pick("CharCase", "UpperCase");
    EXPECT_EQ(Cell("Text"), QStringLiteral("HELLO"));
    EXPECT_EQ(dynamic_cast<QLineEdit*>(ObjectControlOf(edit)->Widget())->text(), QStringLiteral("HELLO"));
    Pick("Password", "True");
    // "True" stores '*' as the password character.
    EXPECT_EQ(BlockOf<TZxEditBlock>(edit).PasswordChar, u'*');
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("\"12a\" is not a valid value."));
    // "12a" is refused with the queued message, and MaxLength keeps 0.
    EXPECT_FALSE(Enter("MaxLength", "12a"));
    EXPECT_EQ(Cell("MaxLength"), QStringLiteral("0"));

    TZxObject& check = Place(otCheckBox);
    auto* box = dynamic_cast<QAbstractButton*>(ObjectControlOf(check)->Widget());
    int clicks = 0;
    // Counting clicked signals shows that setting Checked from the page changes the box without
    // emitting a click.
    QObject::connect(box, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    Pick("Checked", "True");
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(BlockOf<TZxCheckBoxBlock>(check).State, cbChecked);

    TZxObject& list = Place(otListBox);
    auto* widget = dynamic_cast<QListWidget*>(ObjectControlOf(list)->Widget());
    // Items come from the text dialog as lines separated by CRLF.
    recorder->text = QStringLiteral("a\r\nb\r\nc");
    EXPECT_TRUE(Rows().Press(RowOf("Items")));
    EXPECT_EQ(Cell("Items"), QStringLiteral("[Items]"));
    // Index 1 is set while there are three items. After the items are replaced by two, the control
    // still has row 1 current, because 1 is still in range.
    EXPECT_TRUE(Enter("SelectedIndex", "1"));
    recorder->text = QStringLiteral("x\r\ny");
    EXPECT_TRUE(Rows().Press(RowOf("Items")));
    EXPECT_EQ(widget->count(), 2);
    EXPECT_EQ(widget->currentRow(), 1);
    // Values below -1 are stored as -1. An index of 7 with two items also shows "-1".
    EXPECT_TRUE(Enter("SelectedIndex", "-5"));
    EXPECT_EQ(BlockOf<TZxListBoxBlock>(list).ItemIndex, -1);
    EXPECT_TRUE(Enter("SelectedIndex", "7"));
    EXPECT_EQ(Cell("SelectedIndex"), QStringLiteral("-1"));

    TZxObject& mask = Place(otMaskEdit);
    // Typing a mask empties the text typed before it: "123" is gone once the mask "000" is set.
    Rows().Type(RowOf("Text"), QStringLiteral("123"));
    Rows().Type(RowOf("EditMask"), QStringLiteral("000"));
    EXPECT_EQ(BlockOf<TZxMaskEditBlock>(mask).EditMask, QStringLiteral("000"));
    EXPECT_EQ(BlockOf<TZxMaskEditBlock>(mask).Text, QString());
    EXPECT_FALSE(Rows().Press(RowOf("EditMask")));  // cancelled
    EXPECT_EQ(BlockOf<TZxMaskEditBlock>(mask).EditMask, QStringLiteral("000"));
    // a mask chosen in the editor is applied and empties the text
    Rows().Type(RowOf("Text"), QStringLiteral("456"));
    // recorder->mask is what the mask editor returns; choosing it empties the text "456" as well.
    recorder->mask = QStringLiteral("!99/99/00;1;_");
    EXPECT_TRUE(Rows().Press(RowOf("EditMask")));
    EXPECT_EQ(Cell("EditMask"), QStringLiteral("!99/99/00;1;_"));
    EXPECT_EQ(BlockOf<TZxMaskEditBlock>(mask).EditMask, QStringLiteral("!99/99/00;1;_"));
    EXPECT_EQ(BlockOf<TZxMaskEditBlock>(mask).Text, QString());
}

TEST_F(KindPages, RangeKindsKeepTheirRulesAndTurn) {
    TZxObject& track = Place(otTrackBar);
    auto& t = BlockOf<TZxTrackBarBlock>(track);
    // a maximum below the minimum is ignored; the cell shows the kept value
    EXPECT_TRUE(Enter("Max", "-4"));
    // -4 is below the minimum, so Max stays at 10 and Enter still returns true.
    EXPECT_EQ(t.Max, 10);
    EXPECT_EQ(Cell("Max"), QStringLiteral("10"));
    // A position above Max is stored as Max: 99 becomes 10.
    EXPECT_TRUE(Enter("Position", "99"));
    EXPECT_EQ(t.Position, 10);
    const QSize before = ObjectControlOf(track)->Widget()->size();
    // "Vertical" swaps the control's width and height, and the object's Width takes the old
    // height.
    Pick("Kind", "Vertical");
    EXPECT_EQ(ObjectControlOf(track)->Widget()->size(), before.transposed());
    EXPECT_EQ(track.Width, before.height());

    TZxObject& progress = Place(otProgressBar);
    // Min 200 lies above the progress bar's maximum. An error dialog is shown, Enter still returns
    // true and Min stays 0.
    TestDialogs().Expect(QStringLiteral("Error"), QStringLiteral("Progress bar property out of range"));
    EXPECT_TRUE(Enter("Min", "200"));
    EXPECT_EQ(BlockOf<TZxProgressBarBlock>(progress).Min, 0);
    EXPECT_EQ(Cell("Min"), QStringLiteral("0"));
    const QSize bar = ObjectControlOf(progress)->Widget()->size();
    Pick("Kind", "Vertical");
    // Unlike the track bar and scroll bar, the progress bar keeps its size when turned.
    EXPECT_EQ(ObjectControlOf(progress)->Widget()->size(), bar);

    TZxObject& scroll = Place(otScrollBar);
    auto& s = BlockOf<TZxScrollBarBlock>(scroll);
    TestDialogs().Expect(QStringLiteral("Error"), QStringLiteral("Scrollbar property out of range"));
    // Max -1 is below Min 0 and Min 101 is above Max 100. Each raises the queued error and keeps
    // the old value.
    EXPECT_TRUE(Enter("Max", "-1"));
    EXPECT_EQ(s.Max, 100);
    TestDialogs().Expect(QStringLiteral("Error"), QStringLiteral("Scrollbar property out of range"));
    EXPECT_TRUE(Enter("Min", "101"));
    EXPECT_EQ(s.Min, 0);
    // The expected 9029 is 74565 minus 65536, and the cell shows the stored number, not the typed
    // one.
    EXPECT_TRUE(Enter("LargeChange", "74565"));
    EXPECT_EQ(Cell("LargeChange"), QStringLiteral("9029"));
    EXPECT_EQ(s.LargeChange, 9029);
    const QSize sides = ObjectControlOf(scroll)->Widget()->size();
    // The scroll bar turns like the track bar, with its sides swapped, and stores sbVertical.
    Pick("Kind", "Vertical");
    EXPECT_EQ(ObjectControlOf(scroll)->Widget()->size(), sides.transposed());
    EXPECT_EQ(s.Kind, sbVertical);
}

TEST_F(KindPages, ImageListAsksBeforeEmptyingAndTimerKeepsItsInterval) {
    TZxObject& list = Place(otImageList);
    auto& b = BlockOf<TZxImageListBlock>(list);
    EXPECT_EQ(inspector->TrayIconRow, RowOf("SystemTrayIcon"));
    // The page records which row is the tray icon row, and that row has its own icon.
    EXPECT_EQ(Rows().Row(RowOf("SystemTrayIcon")).Icon, 101);
    // an empty list asks nothing
    EXPECT_TRUE(Enter("ImageWidth", "24"));
    EXPECT_EQ(b.Images.Width, 24);
    QImage picture(24, 16, QImage::Format_ARGB32);
    // One image is added directly, so that the next size change has something to delete and asks
    // first.
    b.Images.Images.push_back(picture);
    const QString question = QStringLiteral("Delete all the images from the image list?");
    // The dialog's title is the row's key. "No" keeps the height at 16 and the image, although
    // Enter returns true.
    TestDialogs().Expect(QStringLiteral("ImageHeight"), question, mrNo);
    EXPECT_TRUE(Enter("ImageHeight", "20"));
    EXPECT_EQ(Cell("ImageHeight"), QStringLiteral("16"));
    EXPECT_EQ(b.Images.Count(), 1);
    // "Yes" applies the new height and empties the list.
    TestDialogs().Expect(QStringLiteral("ImageHeight"), question, mrYes);
    EXPECT_TRUE(Enter("ImageHeight", "20"));
    EXPECT_EQ(b.Images.Height, 20);
    EXPECT_EQ(b.Images.Count(), 0);
    b.Images.Images.push_back(picture);
    recorder->color = 0x00FF00;
    // A new transparent colour asks the same question. "No" makes Press return false, and both the
    // colour and the image are kept.
    TestDialogs().Expect(QStringLiteral("TransparentColor"), question, mrNo);
    EXPECT_FALSE(Rows().Press(RowOf("TransparentColor")));
    EXPECT_EQ(b.TransparentColor, 0xFFFFFF);
    EXPECT_EQ(b.Images.Count(), 1);
    // A negative tray icon index is stored as 0, and an animate interval of 0 as 1.
    EXPECT_TRUE(Enter("TrayIconIndex", "-3"));
    EXPECT_EQ(b.Tray_IconIndex, 0);
    EXPECT_TRUE(Enter("TrayIconAnimateInterval(ms)", "0"));
    EXPECT_EQ(b.Tray_AnimateInterval, 1);
    Pick("SystemTrayIcon", "True");
    EXPECT_TRUE(b.Tray_Visible);

    TZxObject& timer = Place(otTimer);
    // The timer's page ends with its OnTimer event.
    EXPECT_EQ(Keys().last(), QStringLiteral("OnTimer"));
    // An interval of 0 is stored as 1.
    EXPECT_TRUE(Enter("Interval", "0"));
    EXPECT_EQ(BlockOf<TZxTimerBlock>(timer).Interval, 1);
}

TEST_F(KindPages, ThePickersTabStopIsGreyedForItIsNotStored) {
    Place(otDateTimePicker);
    // The picker's TabStop row is disabled and offers no list.
    const TPropertyRow& row = Rows().Row(RowOf("TabStop"));
    EXPECT_FALSE(row.Enabled);
    EXPECT_FALSE(row.HasList());
}

TEST_F(KindPages, DatesShowInTheFixedFormatsWithAndWithoutValueFormat) {
    TZxObject& picker = Place(otDateTimePicker);
    auto& b = BlockOf<TZxDateTimePickerBlock>(picker);
    // SetValueNow is switched off before DateTime is set directly.
    Pick("SetValueNow", "False");
    b.DateTime = 45000.75;  // 15 March 2023, 18:00
    // With no ValueFormat the cell uses the fixed short date form.
    b.ValueFormat.clear();
    // ApplyProperties pushes the block to the control before the page is rebuilt.
    ObjectControlOf(picker)->ApplyProperties();
    Select(*main->ZentrixForm().PanelObject);
    Select(picker);
    EXPECT_EQ(Cell("DateTime"), QStringLiteral("3/15/2023"));
    // the cell follows the format when the page is built, not when the row changes
    Rows().Type(RowOf("ValueFormat"), QStringLiteral("yyyy-mm-dd hh:nn"));
    EXPECT_EQ(Cell("DateTime"), QStringLiteral("3/15/2023"));
    // Rebuilding the page is what applies the new format to the cell.
    Select(*main->ZentrixForm().PanelObject);
    Select(picker);
    EXPECT_EQ(Cell("DateTime"), QStringLiteral("2023-03-15 18:00"));
    // With Kind set to Time, the picker opened is logged as "date-time time".
    Pick("Kind", "Time");
    // recorder->dateTime is the value the picker returns.
    recorder->dateTime = 45001.5;
    EXPECT_TRUE(Rows().Press(RowOf("DateTime")));
    EXPECT_EQ(recorder->opened.last(), QStringLiteral("date-time time"));
    EXPECT_EQ(b.DateTime, 45001.5);
    EXPECT_EQ(Cell("DateTime"), QStringLiteral("2023-03-16 12:00"));
    // a cancelled picker changes nothing
    recorder->dateTime.reset();
    EXPECT_FALSE(Rows().Press(RowOf("DateTime")));
    EXPECT_EQ(b.DateTime, 45001.5);

    TZxObject& calendar = Place(otMonthCalendar);
    recorder->dateTime = 45000.0;
    // The calendar stores the returned value and shows it in the short date form.
    EXPECT_TRUE(Rows().Press(RowOf("Date")));
    EXPECT_EQ(Cell("Date"), QStringLiteral("3/15/2023"));
    EXPECT_EQ(BlockOf<TZxMonthCalendarBlock>(calendar).Date, 45000.0);
}

TEST_F(KindPages, MediaKindsShowAFileRowAndTheirSwitchesThenTheirGroups) {
    // Web browser, flash and PDF pages go from the Align group straight to the Location rows and
    // end at Height. They have no Cursor, Hint or event rows.
    const QStringList alignThenLocation = {"Align", "Enabled", "Visible", "Locked", "Left", "Top", "Width", "Height"};
    struct Case {
        TObjectType kind;
        std::vector<TExpectedRow> rows;
        // The keys expected right after the kind's own rows, in order.
        QStringList groupsStart;
        // The page's final key.
        QString lastKey;
    };
    const Case cases[] = {
        {otWebBrowser, {{"Name", "typed"}, {"URL, Folder or File", "typed+button"}}, alignThenLocation, "Height"},
        {otMediaPlayer,
         {{"Name", "typed"}, {"FileName", "typed+button"}, {"Play", "pick", kBool}, {"Loop", "pick", kBool},
          {"ControlBar", "pick", kBool}, {"Border", "pick", kBool}},
         {"Align", "Enabled", "Visible", "Locked", "Cursor", "Hint", "PopupMenu", "Left"},
         "OnMouseUp"},
        {otFlashPlayer,
         {{"Name", "typed"}, {"FileName", "typed+button"}, {"Loop", "pick", kBool}, {"ContextMenu", "pick", kBool},
          {"Border", "pick", kBool}},
         alignThenLocation, "Height"},
        {otPDFReader, {{"Name", "typed"}, {"FileName", "typed+button"}, {"Border", "pick", kBool}}, alignThenLocation,
         "Height"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind));
        Place(c.kind);
        ExpectLeadingRows(c.rows);
        // Keys() is counted from 0, so mid(size) starts at the first key after the kind's own
        // rows.
        EXPECT_EQ(Keys().mid(int(c.rows.size()), c.groupsStart.size()), c.groupsStart);
        // none of these kinds has a custom event
        EXPECT_EQ(Keys().last(), c.lastKey);
    }
    // a web page keeps the media player's rows; only its five later event rows are greyed
    Place(otMediaPlayer, true);
    const int onClick = RowOf("OnClick");
    EXPECT_EQ(Greyed(), (QList<int>{onClick + 1, onClick + 2, onClick + 3, onClick + 4, onClick + 5}));
}

TEST_F(KindPages, MediaFileRowsStoreWhatIsTypedOrChosenAndOpenNothing) {
    // every keystroke is stored; the last text remains
    TZxObject& flash = Place(otFlashPlayer);
    auto& f = BlockOf<TZxFlashPlayerBlock>(flash);
    // Each prefix is typed in turn, as keystrokes would be. The block holds the last text and the
    // page is marked changed.
    for (const char* text : {"m", "mo", "movie.swf"}) Rows().Type(RowOf("FileName"), QString::fromLatin1(text));
    EXPECT_EQ(f.MovieFile, QStringLiteral("movie.swf"));
    EXPECT_TRUE(Changed());
    // the chooser starts at the cell's text with the row's filter
    TestDialogs().ExpectOpenFile(QStringLiteral("/films/intro.swf"));
    EXPECT_TRUE(Rows().Press(RowOf("FileName")));
    EXPECT_EQ(TestDialogs().OpenDialogsShown().back().Filter, QStringLiteral("Flash files (*.swf)|*.swf"));
    // The chooser starts from the cell's typed text.
    EXPECT_EQ(TestDialogs().OpenDialogsShown().back().FileName, QStringLiteral("movie.swf"));
    EXPECT_EQ(f.MovieFile, QStringLiteral("/films/intro.swf"));
    EXPECT_EQ(Cell("FileName"), QStringLiteral("/films/intro.swf"));
    // a cancelled chooser changes neither the cell nor the block
    TestDialogs().ExpectOpenFileCancel();
    EXPECT_FALSE(Rows().Press(RowOf("FileName")));
    EXPECT_EQ(f.MovieFile, QStringLiteral("/films/intro.swf"));
    EXPECT_EQ(Cell("FileName"), QStringLiteral("/films/intro.swf"));
    Pick("Loop", "False");
    Pick("ContextMenu", "False");
    Pick("Border", "False");
    EXPECT_FALSE(f.Loop);
    EXPECT_FALSE(f.ContextMenu);
    // The flash player's Border word sets BorderStyle to bsNone, while the media player's Border
    // below is a plain flag.
    EXPECT_EQ(f.BorderStyle, bsNone);

    struct Chooser {
        TObjectType kind;
        QString key, filter;
        // Reads the block field that holds each kind's path: URL, MediaFile or FileName.
        std::function<QString(TZxObject&)> stored;
    };
    const Chooser choosers[] = {
        {otWebBrowser, "URL, Folder or File", "All files (*.*)|*.*",
         [](TZxObject& o) { return BlockOf<TZxWebBrowserBlock>(o).URL; }},
        {otMediaPlayer, "FileName", "All files (*.*)|*.*",
         [](TZxObject& o) { return BlockOf<TZxMediaPlayerBlock>(o).MediaFile; }},
        {otPDFReader, "FileName", "Adobe PDF files (*.pdf)|*.pdf",
         [](TZxObject& o) { return BlockOf<TZxPDFReaderBlock>(o).FileName; }},
    };
    for (const Chooser& c : choosers) {
        SCOPED_TRACE(c.key.toStdString());
        TZxObject& object = Place(c.kind);
        // A relative path to a file that does not exist is stored exactly as typed.
        Rows().Type(RowOf(c.key), QStringLiteral("docs/missing.file"));
        EXPECT_EQ(c.stored(object), QStringLiteral("docs/missing.file"));
        TestDialogs().ExpectOpenFile(QStringLiteral("/data/chosen.file"));
        EXPECT_TRUE(Rows().Press(RowOf(c.key)));
        EXPECT_EQ(TestDialogs().OpenDialogsShown().back().Filter, c.filter);
        // Each chooser starts at the typed path and uses its kind's own filter.
        EXPECT_EQ(TestDialogs().OpenDialogsShown().back().FileName, QStringLiteral("docs/missing.file"));
        EXPECT_EQ(c.stored(object), QStringLiteral("/data/chosen.file"));
        EXPECT_EQ(Cell(c.key), QStringLiteral("/data/chosen.file"));
    }

    // the media player's switches reach the control; its file is not opened
    TZxObject& media = Place(otMediaPlayer);
    auto& m = BlockOf<TZxMediaPlayerBlock>(media);
    auto* player = dynamic_cast<TZxMediaPlayer*>(ObjectControlOf(media));
    ASSERT_NE(player, nullptr);
    Rows().Type(RowOf("FileName"), QStringLiteral("song.mp3"));
    EXPECT_EQ(m.MediaFile, QStringLiteral("song.mp3"));
    // The typed file goes into the block but is not handed to the player, whose FileName stays
    // empty.
    EXPECT_TRUE(player->FileName.isEmpty());
    Pick("Play", "False");
    Pick("Loop", "False");
    // "Play" and "Loop" set the control's Active and IsRepeat.
    EXPECT_FALSE(player->Active);
    EXPECT_FALSE(player->IsRepeat);
    Pick("ControlBar", "False");
    // ControlBar reaches both the control and the block.
    EXPECT_FALSE(player->GetControlBar());
    EXPECT_FALSE(m.ControlBar);
    Pick("Border", "False");
    EXPECT_FALSE(m.Border);
    // the values survive the page being shown again
    Select(*main->ZentrixForm().PanelObject);
    Select(media);
    EXPECT_EQ(Cell("FileName"), QStringLiteral("song.mp3"));
    EXPECT_EQ(Cell("Play"), QStringLiteral("False"));
    EXPECT_EQ(Cell("ControlBar"), QStringLiteral("False"));
    EXPECT_EQ(Cell("Border"), QStringLiteral("False"));
}
