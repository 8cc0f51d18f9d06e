// A page's rows: their table in desktop and web projects, values applied to
// the page form and the surface, bounds, pick cycling and the commit that a
// designer command asks for.

#include "tests/property_grid/property_pane_fixture.h"

namespace {
// Expected desktop page captions in grid order. Each group row index in the test below is a key's
// index plus one.
const QStringList kDesktopPage = {
    "FormName", "Caption", "FormIcon", "BorderIcons", "BorderStyle", "WindowState", "PositionBy", "PositionMargin",
    "Position", "StayOnTop", "Transparent", "TransparentColor", "Variables", "CustomMethods", "Font", "FontColor",
    "BackColor", "GradientStyle", "GradientColor", "BackImage", "BackImageStyle", "Alpha (%)", "Fade",
    "FadeInStep (%)", "FadeOutStep (%)", "MenuBarItems", "StatusBarPanels", "StatusBarFont", "StatusBarFontColor",
    "StatusBarHeight"};
// A web page shows only these five page rows before the shared groups.
const QStringList kWebPage = {"FormName", "Caption", "BackColor", "Variables", "CustomMethods"};
// The cursor, location and event rows that follow the page rows in both project types.
const QStringList kPageGroups = {"Cursor", "Hint", "PopupMenu", "Left", "Top", "Width", "Height",
                                 "OnShow", "OnClose", "OnClick", "OnDoubleClick", "OnCloseQuery"};
} // namespace

class PagePage : public InspectorTest {};

TEST_F(PagePage, DesktopAndWebPagesShowTheirRowsAndWebGreysAllButNameCaptionColourListsAndLocation) {
    NewKind(false, apstNone);
    SelectPage();
    EXPECT_EQ(Keys(), kDesktopPage + kPageGroups);
    // Each group row is the key's index plus one. For example, "Variables" is index 12 and row 13,
    // "Cursor" is index 30 and row 31, and "OnCloseQuery" is index 41 and row 42.
    EXPECT_EQ(inspector->VariableRow, 13);
    EXPECT_EQ(inspector->FormPanelRow, 15);
    EXPECT_EQ(inspector->AlphaRow, 22);
    EXPECT_EQ(inspector->FormMenuBarRow, 26);
    EXPECT_EQ(inspector->CursorRow, 31);
    EXPECT_EQ(inspector->LocationRow, 34);
    EXPECT_EQ(inspector->ActionRow, 38);
    EXPECT_EQ(inspector->CustomEventRow, 42);
    EXPECT_EQ(Greyed(), QList<int>{});
    // A desktop page offers 22 cursors, while the web page below offers 8.
    EXPECT_EQ(Rows().Row(RowOf("Cursor")).PickList.size(), 22);

    NewKind(true, apstScript);
    SelectPage();
    EXPECT_EQ(Keys(), kWebPage + kPageGroups);
    // On the web page, rows 6 to 8 are Cursor, Hint and PopupMenu, and rows 13 to 17 are the five
    // page events. Name, caption, colour, the lists and location stay open.
    EXPECT_EQ(Greyed(), (QList<int>{6, 7, 8, 13, 14, 15, 16, 17}));
    EXPECT_EQ(Rows().Row(RowOf("Cursor")).PickList.size(), 8);
    // Row 6, the web page's Cursor, is greyed and offers no pick list.
    EXPECT_FALSE(Rows().Row(6).HasList());
    // a greyed row takes no typing
    Rows().Type(7, QStringLiteral("changed"));
    // Row 7 is the greyed Hint, so the page's panel object keeps an empty hint.
    EXPECT_EQ(main->ZentrixForm().PanelObject->Hint, QString());
    // "Width" of a web page takes numbers only
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("\"True\" is not a valid value."));
    // Width stays editable on the web page but is still checked as a number.
    EXPECT_FALSE(Enter("Width", "True"));
}

TEST_F(PagePage, CaptionSizeAndBorderReachThePageFormAndTheSurface) {
    NewKind(false, apstScript);
    SelectPage();
    TZentrixForm& form = main->ZentrixForm();
    Rows().Type(RowOf("Caption"), QStringLiteral("Orders"));
    EXPECT_EQ(form.Caption, QStringLiteral("Orders"));
    // The caption reaches both the page form's field and its window title.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Orders"));
    EXPECT_TRUE(form.DataChanged);

    EXPECT_TRUE(Enter("Width", "500"));
    // A height of 1 is raised to 2, the same minimum the object Width keeps.
    EXPECT_TRUE(Enter("Height", "1"));
    EXPECT_EQ(form.Width, 500);
    EXPECT_EQ(form.Height, 2);
    // The editing surface follows the page form's width.
    EXPECT_EQ(main->EditForm().width(), form.width());
    EXPECT_EQ(form.width(), 500);

    Rows().Choose(RowOf("BorderStyle"), QStringLiteral("ToolWindow"));
    EXPECT_EQ(form.BorderStyle, bsToolWindow);
    Rows().Choose(RowOf("BorderIcons"), QStringLiteral("All"));
    // "All" sets all three border icon flags, and "None" clears them to 0.
    EXPECT_EQ(form.BorderIcons, biSystemMenu | biMinimize | biMaximize);
    Rows().Choose(RowOf("BorderIcons"), QStringLiteral("None"));
    EXPECT_EQ(form.BorderIcons, 0);
    Rows().Choose(RowOf("GradientStyle"), QStringLiteral("TopBottomMiddle"));
    // The gradient is stored on the panel block of the page's panel object. The reference
    // dynamic_cast throws if the properties are of another type.
    EXPECT_EQ(dynamic_cast<TZxPanelBlock&>(*form.PanelObject->Properties).Back.GradientStyle, gsTopBottomMiddle);
}

TEST_F(PagePage, NumbersAreClampedSilently) {
    NewKind(false, apstScript);
    SelectPage();
    TZentrixForm& form = main->ZentrixForm();
    // Out-of-range numbers are clamped without a dialog, and Enter returns true. Alpha 250 becomes
    // 100.
    EXPECT_TRUE(Enter("Alpha (%)", "250"));
    EXPECT_EQ(form.FormAlpha, 100);
    EXPECT_TRUE(Enter("FadeInStep (%)", "-5"));
    // A fade step of -5 is raised to 1, and the cell shows the clamped value.
    EXPECT_EQ(form.FormFadeInStep, 1);
    EXPECT_EQ(Cell("FadeInStep (%)"), QStringLiteral("1"));
    EXPECT_TRUE(Enter("PositionMargin", "-20"));
    // PositionMargin takes negative values unchanged.
    EXPECT_EQ(form.FormPositionMargin, -20);
    EXPECT_TRUE(Enter("StatusBarHeight", "0"));
    // A status bar height of 0 is raised to 1.
    EXPECT_EQ(form.StatusBarHeight, 1);
    // a page without panels keeps its status bar hidden
    EXPECT_TRUE(form.statusBar()->isHidden());
}

TEST_F(PagePage, DoubleClickStepsThroughAListAndPressesAButton) {
    NewKind(false, apstScript);
    SelectPage();
    TZentrixForm& form = main->ZentrixForm();
    const int state = RowOf("WindowState");
    // Each double-click steps WindowState to its next entry. Normal goes to Minimized, and two
    // more steps return to Normal, so the list wraps after its last entry.
    Rows().DoubleClick(state);
    EXPECT_EQ(form.FormWindowState, wsMinimized);
    Rows().DoubleClick(state);
    Rows().DoubleClick(state);
    EXPECT_EQ(Cell("WindowState"), QStringLiteral("Normal"));
    EXPECT_EQ(form.FormWindowState, wsNormal);

    // The colour dialog opened by the double-click returns clRed, which the page stores and the
    // cell names.
    recorder->color = clRed;
    Rows().DoubleClick(RowOf("TransparentColor"));
    EXPECT_EQ(form.TransparentColorValue, clRed);
    EXPECT_EQ(Cell("TransparentColor"), QStringLiteral("Red"));
    // the same colour again is no change
    EXPECT_FALSE(Rows().Press(RowOf("TransparentColor")));
}

TEST_F(PagePage, AFontRowTakesTheChosenFontAndTheStatusBarFontBecomesThePagesFont) {
    NewKind(false, apstScript);
    SelectPage();
    TZentrixForm& form = main->ZentrixForm();
    TFont chosen;
    chosen.Name = QStringLiteral("Courier");
    chosen.Size = 12;
    // The font dialog returns this font for both presses below.
    recorder->font = chosen;
    EXPECT_TRUE(Rows().Press(RowOf("StatusBarFont")));
    EXPECT_EQ(form.StatusBarFont, chosen);
    // The status bar font also becomes the page form's widget font.
    EXPECT_EQ(form.font().family(), chosen.ToQFont().family());
    EXPECT_EQ(Cell("StatusBarFont"), QStringLiteral("Courier"));
    EXPECT_TRUE(Rows().Press(RowOf("Font")));
    // The Font row writes the chosen font to the page's panel block.
    EXPECT_EQ(dynamic_cast<TZxPanelBlock&>(*form.PanelObject->Properties).Font, chosen);
}

TEST_F(PagePage, PageNamesFollowTheRuleOfTheSyntax) {
    NewKind(false, apstScript);
    main->AddPage1Click();
    SelectPage();
    // After AddPage1Click adds a second page, renaming the first to "form2" raises this dialog.
    // Enter returns true, but the name stays "Form1" in the record and the cell.
    TestDialogs().Expect(QStringLiteral("Form Name"), QStringLiteral("The project already contains a form named \"form2\"."));
    EXPECT_TRUE(Enter("FormName", "form2"));
    EXPECT_EQ(Project.Forms[0]->FormName, QStringLiteral("Form1"));
    EXPECT_EQ(Cell("FormName"), QStringLiteral("Form1"));
    // A name starting with a digit is refused with its own dialog.
    TestDialogs().Expect(QStringLiteral("Form Name"), QStringLiteral("Invalid form name \"1st\"."));
    EXPECT_TRUE(Enter("FormName", "1st"));
    EXPECT_TRUE(Enter("FormName", "Start"));
    EXPECT_EQ(Project.Forms[0]->FormName, QStringLiteral("Start"));
    // An accepted name also relabels the page's tree node, which keeps its "[Main]" suffix.
    EXPECT_EQ(main->PageNode(0)->text(0), QStringLiteral("Start [Main]"));
    EXPECT_TRUE(ProjectChanged);

    // list syntax: any text at once, a duplicate too
    NewKind(false, apstNone);
    main->AddPage1Click();
    SelectPage();
    // Under apstNone, the name is taken as typed at once, even when another page already has it.
    Rows().Type(RowOf("FormName"), QStringLiteral("Form2"));
    EXPECT_EQ(Project.Forms[0]->FormName, QStringLiteral("Form2"));
}

TEST_F(PagePage, ARefusedNumberCancelsTheCommandThatAskedAndKeepsTheTreeSelection) {
    NewKind(false, apstScript);
    SelectPage();
    // Type leaves the refused text in the row's editor. It is only checked when AddPage1Click asks
    // for the pending value to be committed.
    Rows().Type(RowOf("Alpha (%)"), QStringLiteral("lots"));
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("\"lots\" is not a valid value."));
    main->AddPage1Click();
    EXPECT_EQ(Project.Forms.size(), 1u);
    // The refused commit cancels the command, so no page is added, the flag is left false and the
    // cell reverts to 100.
    EXPECT_FALSE(main->UpDateValueEditOk);
    EXPECT_EQ(Cell("Alpha (%)"), QStringLiteral("100"));
    // the refused text is gone: the next command runs
    EXPECT_TRUE(main->UpdateValueEdit());
    main->AddPage1Click();
    EXPECT_EQ(Project.Forms.size(), 2u);
}

TEST_F(PagePage, MenuBarAndStatusBarRowsOpenTheirEditors) {
    NewKind(false, apstNone);
    SelectPage();
    TZentrixForm& form = main->ZentrixForm();
    EXPECT_EQ(Cell("MenuBarItems"), QStringLiteral("[None]"));
    // Pressing the menu row with no items from the editor returns false and keeps "[None]".
    EXPECT_FALSE(Rows().Press(RowOf("MenuBarItems")));
    recorder->menuItems = 1;
    EXPECT_TRUE(Rows().Press(RowOf("MenuBarItems")));
    EXPECT_EQ(form.MainMenu->Count(), 1);
    EXPECT_EQ(Cell("MenuBarItems"), QStringLiteral("[Items]"));

    // The status bar editor likewise reports no change while it returns no panels.
    EXPECT_FALSE(Rows().Press(RowOf("StatusBarPanels")));
    recorder->statusPanels = std::vector<TStatusPanel>{{taRightJustify, QStringLiteral("Ready"), 80}};
    EXPECT_TRUE(Rows().Press(RowOf("StatusBarPanels")));
    EXPECT_EQ(Cell("StatusBarPanels"), QStringLiteral("[Panels]"));
    // One panel shows the status bar, and an empty list hides it again.
    EXPECT_FALSE(form.statusBar()->isHidden());
    recorder->statusPanels = std::vector<TStatusPanel>{};
    EXPECT_TRUE(Rows().Press(RowOf("StatusBarPanels")));
    EXPECT_EQ(Cell("StatusBarPanels"), QStringLiteral("[None]"));
    EXPECT_TRUE(form.statusBar()->isHidden());
    // Every press opens its editor, including the ones that returned false: two menu runs and
    // three status bar runs.
    EXPECT_EQ(recorder->opened, (QStringList{"menu", "menu", "status bar", "status bar", "status bar"}));
}

TEST_F(PagePage, ClicksOnTheSurfacesBarsEditThePageAndShowItsRowsAgain) {
    NewKind(false, apstNone);
    SelectPage();
    TZentrixForm& form = main->ZentrixForm();
    TEditForm& surface = main->EditForm();
    recorder->menuItems = 1;
    EXPECT_TRUE(Rows().Press(RowOf("MenuBarItems")));
    recorder->statusPanels = std::vector<TStatusPanel>{{taLeftJustify, QStringLiteral("Ready"), 80}};
    EXPECT_TRUE(Rows().Press(RowOf("StatusBarPanels")));
    // The changed flag is cleared, so the surface clicks below must set it again.
    main->SetEditChanged(false);

    // the menu bar: a second item, the page marked changed, the row rebuilt
    QTest::mouseClick(&surface, Qt::LeftButton, {}, form.menuWidget()->geometry().center());
    EXPECT_EQ(form.MainMenu->Count(), 2);
    EXPECT_TRUE(form.DataChanged);
    EXPECT_EQ(Cell("MenuBarItems"), QStringLiteral("[Items]"));

    // the status bar: its last panel deleted hides it, and the row says so
    recorder->statusPanels = std::vector<TStatusPanel>{};
    // Clicking the status bar opens its editor, which now returns no panels, so the panel list
    // empties and the bar hides.
    QTest::mouseClick(&surface, Qt::LeftButton, {}, form.statusBar()->geometry().center());
    EXPECT_TRUE(form.StatusPanels.empty());
    EXPECT_TRUE(form.statusBar()->isHidden());
    EXPECT_EQ(Cell("StatusBarPanels"), QStringLiteral("[None]"));
    // Once the status bar hides, the surface size again matches the page form.
    EXPECT_EQ(surface.size(), form.size());
    // The log shows the two row presses first, then the two editors opened from the surface.
    EXPECT_EQ(recorder->opened, (QStringList{"menu", "status bar", "menu", "status bar"}));
}
