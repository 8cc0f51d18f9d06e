// The rows every object shares: the name, the Align, Cursor, Location and
// Action groups and the custom events, applied to the record and its control.

#include "tests/property_grid/property_pane_fixture.h"

// Drives the property pane through its fixture to check the rows shared by every placed object.
// Each test builds a project with NewKind, selects the page, places an object with AddObject and
// selects it so that its rows load. Edits go in through Enter, Type, Choose, DoubleClick and Press
// on the row grid, and each test then reads back both the object's record and the widget returned
// by ObjectControlOf. Dialogs a step should raise are registered with TestDialogs before that step
// runs. The recorder sets what the opened editors return and logs which editor was opened.
class ObjectGroups : public InspectorTest {};

TEST_F(ObjectGroups, KindsShowTheirGroupsAndWebProjectsGreyTheirEventRows) {
    // One table row per object kind and project type: keys is the full ordered list of row
    // captions, and greyed holds the grid row numbers that should be disabled.
    struct Case {
        TObjectType kind;
        bool web;
        QStringList keys;
        QList<int> greyed;
    };
    const QStringList align = {"Align", "Enabled", "Visible", "Locked"};
    const QStringList cursor = {"Cursor", "Hint", "PopupMenu"};
    const QStringList location = {"Left", "Top", "Width", "Height"};
    const QStringList actions = {"OnClick", "OnDoubleClick", "OnMouseEnter", "OnMouseLeave", "OnMouseDown", "OnMouseUp"};
    const QStringList name = {"Name"};
    const QStringList button = {"Name", "Caption", "Font", "FontColor", "Default", "Cancel", "TabStop", "WordWrap"};
    const QStringList edit = {"Name", "Text", "Font", "FontColor", "AutoHeight", "CharCase", "Password",
                              "MaxLength", "TabStop", "BackColor", "Border"};
    const QStringList panel = {"Name", "Caption", "Font", "FontColor", "Alignment", "Layout", "BackColor",
                               "GradientStyle", "GradientColor", "BackImage", "BackImageStyle", "Border",
                               "BorderStyle", "BorderColor", "ShadowColor"};
    // Greyed rows are numbered one past a key's index in keys. For the web button, rows 5 to 8 are
    // indices 4 to 7 (Default to WordWrap), and rows 21 to 25 are indices 20 to 24. For the web
    // edit, rows 23 to 29 are indices 22 to 28: all six action events and OnChange. The web panel
    // greys rows 28 to 32 but keeps OnClick at row 27.
    const Case cases[] = {
        {otStandardButton, false, button + align + cursor + location + actions, {}},
        // the button's rows 5 to 8, PopupMenu and the five events after OnClick
        {otStandardButton, true, button + align + cursor + location + actions, {5, 6, 7, 8, 15, 21, 22, 23, 24, 25}},
        {otEdit, true, edit + align + cursor + location + actions + QStringList{"OnChange"},
         {5, 6, 9, 11, 18, 23, 24, 25, 26, 27, 28, 29}},
        {otPanel, true, panel + align + cursor + location + actions, {28, 29, 30, 31, 32}},
    };
    for (const Case& c : cases) {
        // Labels each failure with the case's kind and web flag, so a failing loop pass can be
        // told apart from the others.
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " web " << c.web);
        NewKind(c.web, apstScript);
        SelectPage();
        TZxObject& object = AddObject(c.kind);
        Select(object);
        EXPECT_EQ(Keys(), c.keys);
        EXPECT_EQ(Greyed(), c.greyed);
        // The Name cell must show the record's own ObjectName, not a caption taken from the kind.
        EXPECT_EQ(Cell("Name"), object.ObjectName);
    }
}

TEST_F(ObjectGroups, LocationMovesTheControlAndTheRecordWithItsBounds) {
    NewKind(false, apstScript);
    SelectPage();
    TZxObject& button = AddObject(otStandardButton, 40, 40);
    Select(button);
    QWidget* control = ObjectControlOf(button)->Widget();
    EXPECT_TRUE(Enter("Left", "0"));
    EXPECT_TRUE(Enter("Top", "77"));
    // A width of 1 is accepted but raised to 2, and the record, the control and the cell all carry
    // the raised value.
    EXPECT_TRUE(Enter("Width", "1"));
    EXPECT_EQ(control->geometry().topLeft(), QPoint(0, 77));
    EXPECT_EQ(control->width(), 2);
    EXPECT_EQ(button.Left, 0);
    EXPECT_EQ(button.Top, 77);
    EXPECT_EQ(button.Width, 2);
    EXPECT_EQ(Cell("Width"), QStringLiteral("2"));
    // Each accepted edit marks the page's form as changed.
    EXPECT_TRUE(main->ZentrixForm().DataChanged);

    // The dialog is registered before the refused edit. Enter then returns false, and both the
    // cell and the control keep the earlier Top of 77.
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("\"abc\" is not a valid value."));
    EXPECT_FALSE(Enter("Top", "abc"));
    EXPECT_EQ(Cell("Top"), QStringLiteral("77"));
    EXPECT_EQ(control->y(), 77);
}

TEST_F(ObjectGroups, AlignAndTheBooleanRowsReachTheRecordAndTheControl) {
    NewKind(false, apstScript);
    SelectPage();
    TZxObject& panel = AddObject(otPanel, 30, 30);
    Select(panel);
    QWidget* control = ObjectControlOf(panel)->Widget();
    // Client alignment makes the control fill its parent's contents rectangle.
    Rows().Choose(RowOf("Align"), QStringLiteral("Client"));
    EXPECT_EQ(panel.Align, alClient);
    EXPECT_EQ(control->geometry(), control->parentWidget()->contentsRect());
    Rows().Choose(RowOf("Align"), QStringLiteral("None"));
    EXPECT_EQ(panel.Align, alNone);
    // the control stays where the alignment put it
    EXPECT_EQ(control->geometry(), control->parentWidget()->contentsRect());

    // A double-click flips the boolean in the record to false, but the control on the design
    // surface stays visible.
    Rows().DoubleClick(RowOf("Visible"));
    EXPECT_FALSE(panel.Visible);
    EXPECT_TRUE(control->isVisible());
    Rows().Choose(RowOf("Locked"), QStringLiteral("True"));
    EXPECT_TRUE(panel.Locked);
    Rows().Type(RowOf("Hint"), QStringLiteral("Orders"));
    EXPECT_EQ(panel.Hint, QStringLiteral("Orders"));
    // A lower-case cursor name typed into the row leaves the record's Cursor at 0.
    Rows().Type(RowOf("Cursor"), QStringLiteral("crhandpoint"));
    EXPECT_EQ(panel.Cursor, 0);
}

TEST_F(ObjectGroups, ASplittersCursorFollowsItsAlignment) {
    NewKind(false, apstScript);
    SelectPage();
    TZxObject& splitter = AddObject(otSplitter);
    EXPECT_EQ(splitter.Cursor, -14);  // HSplit: a new splitter is left-aligned
    Select(splitter);
    QWidget* control = ObjectControlOf(splitter)->Widget();
    // Changing Align rewrites the cursor in both the record and the control. Top gives the
    // vertical split cursor, and Left or Right give the horizontal one.
    Rows().Choose(RowOf("Align"), QStringLiteral("Top"));
    EXPECT_EQ(splitter.Cursor, -15);  // VSplit
    EXPECT_EQ(control->cursor().shape(), Qt::SplitVCursor);
    Rows().Choose(RowOf("Align"), QStringLiteral("Right"));
    EXPECT_EQ(splitter.Cursor, -14);
    EXPECT_EQ(control->cursor().shape(), Qt::SplitHCursor);
}

TEST_F(ObjectGroups, EventAndCustomEventRowsOpenTheActionEditorInPageMode) {
    NewKind(false, apstScript);
    SelectPage();
    TZxObject& edit = AddObject(otEdit);
    Select(edit);
    // With addAction set, the action editor appends one action, so OnMouseUp ends with exactly
    // one.
    recorder->addAction = true;
    EXPECT_TRUE(Rows().Press(RowOf("OnMouseUp")));
    EXPECT_TRUE(Rows().Press(RowOf("OnChange")));
    // Each editor title names the event and the page mode it opened in.
    EXPECT_EQ(recorder->opened, (QStringList{"Actions (OnMouseUp) page", "Actions (OnChange) page"}));
    EXPECT_EQ(edit.OnMouseUpActions->Actions.size(), 1u);
    // The OnChange cell reads "[Actions]" once that event holds actions.
    EXPECT_EQ(Cell("OnChange"), QStringLiteral("[Actions]"));
    // the popup row lends the object an empty menu for the editor and takes
    // it back when the editor leaves it without items
    EXPECT_FALSE(Rows().Press(RowOf("PopupMenu")));
    EXPECT_EQ(edit.PopupMenu, nullptr);
    // With menuItems at 2, the menu editor returns two items, so the popup menu is kept and the
    // row reports "[Items]".
    recorder->menuItems = 2;
    EXPECT_TRUE(Rows().Press(RowOf("PopupMenu")));
    ASSERT_NE(edit.PopupMenu, nullptr);
    EXPECT_EQ(edit.PopupMenu->Count(), 2);
    EXPECT_EQ(Cell("PopupMenu"), QStringLiteral("[Items]"));
    // With clearMenu set, the editor empties the menu, so the object drops its popup and the cell
    // falls back to "[None]".
    recorder->clearMenu = true;
    EXPECT_TRUE(Rows().Press(RowOf("PopupMenu")));
    EXPECT_EQ(edit.PopupMenu, nullptr);
    EXPECT_EQ(Cell("PopupMenu"), QStringLiteral("[None]"));
}

TEST_F(ObjectGroups, ObjectNamesFollowTheRuleOfTheSyntax) {
    NewKind(false, apstScript);
    SelectPage();
    TZxObject& first = AddObject(otStandardButton);
    TZxObject& second = AddObject(otStandardButton, 16, 80);
    Select(second);
    const QString secondName = second.ObjectName;
    // Names are compared without regard to case: the upper-case form of the first button's name is
    // refused with this dialog. Enter still returns true, and the second button keeps its name.
    TestDialogs().Expect(QStringLiteral("Object Name"),
                         QStringLiteral("An object named \"%1\" already exists.").arg(first.ObjectName.toUpper()));
    EXPECT_TRUE(Enter("Name", first.ObjectName.toUpper()));
    EXPECT_EQ(second.ObjectName, secondName);
    // Renaming an object to a case variant of its own name is accepted.
    EXPECT_TRUE(Enter("Name", secondName.toLower()));
    EXPECT_EQ(second.ObjectName, secondName.toLower());
    // TreeNode is held as a const void pointer. It is cast back to the tree item to check that the
    // tree shows the new name.
    EXPECT_EQ(static_cast<QTreeWidgetItem*>(const_cast<void*>(second.TreeNode))->text(0), secondName.toLower());
}
