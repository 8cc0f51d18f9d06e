// The pages of the data-aware controls: each kind's rows in order with their
// styles and words, greyed rows in web projects, the data set and field
// lists with their messages, the value rules, and controls bound through the
// page to a table of a SQLite file the test makes.

#include "controls/data_aware_controls.h"
#include "controls/db_image_control.h"
#include "model/db_connection.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/database.h"
#include "tests/property_grid/kind_page_fixture.h"

#include <QtCore/QDir>
#include <QtSql/QSqlDatabase>

namespace {
// How a row's cell is edited: "typed", "list-or-typed", "number" (typed,
// applied when left), "pick", "button".
QString styleOf(const TPropertyRow& row) {
    // The checks run in order: a validated plain row is reported as "number" before the general
    // plain check can call it "typed", and any other combination yields "?", which matches no
    // expectation.
    if (row.Validate && row.EditStyle == TEditStyle::Plain) return QStringLiteral("number");
    if (row.EditStyle == TEditStyle::Ellipsis && row.ReadOnly) return QStringLiteral("button");
    if (row.EditStyle == TEditStyle::PickList) return row.ReadOnly ? QStringLiteral("pick") : QStringLiteral("list-or-typed");
    return row.EditStyle == TEditStyle::Plain ? QStringLiteral("typed") : QStringLiteral("?");
}
} // namespace

class DataControlPages : public KindPageTest {
protected:
    // Only objects directly under the panel root are visited; the dynamic_cast skips those whose
    // properties are not a data set block, and a missing root skips the loop.
    void TearDown() override {
        // the page's data sets let go of their connections before these close
        if (TZxObject* root = main->ZentrixForm().PanelObject.get())
            for (const auto& o : root->Objects)
                if (auto* b = dynamic_cast<TZxDataSetBlock*>(o->Properties.get())) {
                    b->DataSet().Close();
                    b->DataSet().SetConnection(QSqlDatabase());
                }
        // Connections are closed only after every data set has let go of them, then the list is
        // emptied so the next test starts with none.
        for (auto& c : GeneralForm->DBConnections) c->DoClose();
        GeneralForm->DBConnections.clear();
        KindPageTest::TearDown();
    }
    // Returns null when the object's control is not of type C, so a wrong kind shows up as a null
    // dereference in the test.
    template <typename C> static C* ControlOf(TZxObject& object) { return dynamic_cast<C*>(ObjectControlOf(object)); }

    // The project's connection "Shop" to a SQLite file with a table "items" (id, name),
    // open when connected is set.
    void AddShop(bool connected) {
        // Besides id and name, items has a city column, and cities maps each code to a title;
        // later tests rely on Ada/LON as the first record, Bob/PAR as the second, and on London
        // and Paris.
        TZxDBConnection& c = AddShopFile(
            QStringLiteral("shop.db"),
            {"CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(20), city VARCHAR(5))",
             "INSERT INTO items VALUES (1, 'Ada', 'LON'), (2, 'Bob', 'PAR')",
             "CREATE TABLE cities (code VARCHAR(5) PRIMARY KEY, title VARCHAR(20))",
             "INSERT INTO cities VALUES ('LON', 'London'), ('PAR', 'Paris')"});
        // Without this the connection stays closed, which is what the field-list test needs to
        // reach its open-it question.
        if (connected) c.DoOpen(0);
    }
    // A table object of the page over table, opened when open is set.
    TZxObject& AddTable(const QString& table, bool open) {
        // The block names the connection by its name "Shop" and copies the object's name into its
        // own ObjectName.
        TZxObject& object = AddObject(otDBTable);
        auto& b = BlockOf<TZxDBTableBlock>(object);
        b.DatabaseName = QStringLiteral("Shop");
        b.Table.TableName = table;
        b.ObjectName = object.ObjectName;
        if (open) b.DoActive(true, 0);
        return object;
    }
};

TEST_F(DataControlPages, EachKindShowsItsRowsInOrderBeforeTheGroups) {
    const QStringList alignment = {"Left", "Right", "Center"};
    // Rows shared by several kinds are named once; kBool is the word list of the true/false pick
    // rows.
    const TExpectedRow name{"Name", "typed"}, dataSet{"DataSet", "list-or-typed"}, dataField{"DataField", "list-or-typed"},
        font{"Font", "button"}, fontColor{"FontColor", "button"}, backColor{"BackColor", "button"},
        readOnly{"ReadOnly", "pick", kBool}, tabStop{"TabStop", "pick", kBool}, border{"Border", "pick", kBool},
        wordWrap{"WordWrap", "pick", kBool}, autoDisplay{"AutoDisplay", "pick", kBool}, items{"Items", "button"},
        caption{"Caption", "typed"}, listDataSet{"ListDataSet", "list-or-typed"},
        keyField{"KeyField", "list-or-typed"}, listField{"ListField", "list-or-typed"},
        listFieldIndex{"ListFieldIndex", "number"};
    struct Case {
        TObjectType kind;
        std::vector<TExpectedRow> rows;
        QStringList after;  // the rows that follow the page's own
    };
    // Twelve keys ending in OnClick; noAction keeps the first eleven, dropping OnClick for the
    // kinds without that row.
    const QStringList action = {"Align", "Enabled", "Visible", "Locked", "Cursor", "Hint", "PopupMenu",
                                "Left", "Top", "Width", "Height", "OnClick"};
    const QStringList noAction = action.mid(0, 11);
    const Case cases[] = {
        {otDBText,
         {name, dataSet, dataField, font, fontColor, {"Alignment", "pick", alignment}, wordWrap, backColor,
          {"Transparent", "pick", kBool}},
         action},
        {otDBEdit,
         {name, dataSet, dataField, font, fontColor, {"AutoHeight", "pick", kBool},
          {"CharCase", "pick", {"Normal", "UpperCase", "LowerCase"}}, readOnly, tabStop, backColor, border},
         action},
        {otDBMemo,
         {name, dataSet, dataField, font, fontColor, {"Alignment", "pick", alignment}, autoDisplay, readOnly, tabStop,
          backColor, border},
         action},
        {otDBCheckBox,
         {name, dataSet, dataField, caption, font, fontColor, {"Alignment", "pick", {"Left", "Right"}}, readOnly,
          wordWrap, tabStop, backColor, {"ValueChecked", "typed"}, {"ValueUnchecked", "typed"}},
         noAction},
        {otDBListBox, {name, dataSet, dataField, items, font, fontColor, readOnly, tabStop, backColor, border}, action},
        {otDBComboBox,
         {name, dataSet, dataField, items, {"Style", "pick", {"DropDown", "DropDownList"}}, font, fontColor,
          {"DropDownCount", "number"}, readOnly, tabStop, backColor},
         action},
        {otDBRadioGroup,
         {name, dataSet, dataField, caption, items, {"Values", "button"}, font, fontColor, readOnly, tabStop, backColor},
         action},
        {otDBLookupListBox,
         {name, dataSet, dataField, listDataSet, keyField, listField, listFieldIndex, font, fontColor, readOnly, tabStop,
          backColor, border},
         noAction},
        {otDBLookupComboBox,
         {name, dataSet, dataField, listDataSet, keyField, listField, listFieldIndex, font, fontColor,
          {"DropDownRows", "number"}, {"DropDownWidth", "number"}, readOnly, tabStop, backColor},
         noAction},
        {otDBRichText,
         {name, dataSet, dataField, autoDisplay, readOnly, wordWrap,
          {"ScrollBars", "pick", {"None", "Horizontal", "Vertical", "Both"}}, tabStop, backColor, border},
         action},
        {otDBImage,
         {name, dataSet, dataField, {"ImageStyle", "pick", {"Normal", "Center", "Stretch"}}, autoDisplay, font,
          fontColor, readOnly, tabStop, backColor, border},
         action},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind));
        Place(c.kind);
        const QStringList keys = Keys();
        // Stops this kind before Row(i + 1) is read past the page's last row.
        ASSERT_GE(keys.size(), int(c.rows.size()));
        for (size_t i = 0; i < c.rows.size(); ++i) {
            // Row numbers are one-based: row i + 1 holds the key at Keys()[i].
            const TPropertyRow& row = Rows().Row(int(i) + 1);
            EXPECT_EQ(row.Key, c.rows[i].key) << "row " << i + 1;
            // the name is checked when its cell is left
            if (i > 0) { EXPECT_EQ(styleOf(row), c.rows[i].style) << c.rows[i].key.toStdString(); }
            // Word lists are compared only for read-only pick rows; list-or-typed rows fill their
            // lists from the data sets.
            if (c.rows[i].style == u"pick") { EXPECT_EQ(row.PickList, c.rows[i].words) << c.rows[i].key.toStdString(); }
        }
        // the groups follow; only the kinds with "OnChange" have a custom-event row
        EXPECT_EQ(keys.mid(int(c.rows.size()), c.after.size()), c.after);
        const bool onChange = c.kind == otDBEdit || c.kind == otDBMemo || c.kind == otDBComboBox;
        EXPECT_EQ(keys.last() == u"OnChange", onChange);
        // Own rows plus the group rows, five more when the OnClick group is present, and one for
        // OnChange; for a DB edit that is 11 + 12 + 5 + 1 = 29.
        EXPECT_EQ(keys.size(), int(c.rows.size() + c.after.size()) + (c.after == action ? 5 : 0) + (onChange ? 1 : 0));
    }
}

TEST_F(DataControlPages, WebProjectsGreyTheRowsAWebPageCannotUse) {
    struct Case {
        TObjectType kind;
        QStringList greyed;  // by key, in row order
    };
    // The six mouse and click event rows that a web page greys on kinds that have them.
    const QStringList events = {"OnClick", "OnDoubleClick", "OnMouseEnter", "OnMouseLeave", "OnMouseDown", "OnMouseUp"};
    const Case cases[] = {
        {otDBText, QStringList{"PopupMenu"} + events},
        {otDBEdit, QStringList{"AutoHeight", "CharCase", "TabStop", "Border", "PopupMenu"} + events + QStringList{"OnChange"}},
        {otDBMemo, QStringList{"Alignment", "AutoDisplay", "ReadOnly", "TabStop", "PopupMenu"} + events + QStringList{"OnChange"}},
        {otDBCheckBox, {"Alignment", "ReadOnly", "WordWrap", "TabStop", "BackColor", "PopupMenu"}},
        {otDBListBox, QStringList{"ReadOnly", "TabStop", "Border", "PopupMenu"} + events},
        {otDBComboBox, QStringList{"Style", "DropDownCount", "ReadOnly", "TabStop", "PopupMenu"} + events + QStringList{"OnChange"}},
        {otDBRadioGroup, QStringList{"Caption", "ReadOnly", "TabStop", "BackColor", "PopupMenu"} + events},
        {otDBLookupListBox, {"ListFieldIndex", "ReadOnly", "TabStop", "Border", "PopupMenu"}},
        {otDBLookupComboBox, {"ListFieldIndex", "DropDownRows", "DropDownWidth", "ReadOnly", "TabStop", "PopupMenu"}},
        {otDBImage, QStringList{"ImageStyle", "AutoDisplay", "Font", "FontColor", "ReadOnly", "TabStop", "BackColor",
                                "PopupMenu"} + events},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind));
        // true places the kind in a web project.
        Place(c.kind, true);
        QStringList greyed;
        for (int n : Greyed()) {
            greyed << Rows().Row(n).Key;
            // A greyed row becomes plain, with no list and no typing, so its cell cannot be edited
            // in any way.
            EXPECT_EQ(Rows().Row(n).EditStyle, TEditStyle::Plain);
            EXPECT_FALSE(Rows().Row(n).HasList());
            EXPECT_FALSE(Rows().Row(n).Typable());
        }
        // Compared as a list, so both the set of greyed rows and their order must match.
        EXPECT_EQ(greyed, c.greyed);
    }
    // the same DB edit in a desktop project greys nothing; in a web one its font stays editable
    Place(otDBEdit);
    EXPECT_TRUE(Greyed().isEmpty());
    Place(otDBEdit, true);
    // Font is greyed for the DB image in a web project but not for the DB edit, whose font row
    // keeps its button.
    EXPECT_TRUE(Rows().Row(RowOf("Font")).HasButton());
    // drawn: the greyed cells on their light grey, the font row in its font
    TPropertyGrid& grid = inspector->Grid();
    // Gives the grid a fixed size before grab, so the picture and the rects read below come from
    // the same layout.
    grid.resize(260, 700);
    const QImage shot = grid.grab().toImage();
    // The picture is written to the working directory for a person to look at; the test does not
    // read the file back.
    shot.save(QDir::current().filePath(QStringLiteral("property_grid_web_db_edit_page.png")));
    auto cell = [&](const QString& key) {
        // visualRect is in viewport coordinates; moving it by the viewport's position gives
        // coordinates in the grabbed grid image, and column 1 is the value cell.
        return grid.visualRect(Rows().index(RowOf(key) - 1, 1)).translated(grid.viewport()->pos());
    };
    const QRect greyed = cell("CharCase"), plain = cell("ReadOnly");
    // Samples three pixels inside the cell's right edge at its vertical middle and needs the exact
    // light grey; the ReadOnly cell in the same page must differ.
    EXPECT_EQ(shot.pixelColor(greyed.right() - 3, greyed.center().y()), QColor(0xF5, 0xF5, 0xF5));
    EXPECT_NE(shot.pixelColor(plain.right() - 3, plain.center().y()), QColor(0xF5, 0xF5, 0xF5));
}

TEST_F(DataControlPages, NumbersAreClampedToTheirLowerBoundsAndRefusedTextRestoresTheValue) {
    TZxObject& combo = Place(otDBComboBox);
    // 0 is below the row's bound of 1, so it is accepted and stored as 1, and the combo's visible
    // item count follows the block.
    EXPECT_TRUE(Enter("DropDownCount", "0"));
    EXPECT_EQ(BlockOf<TZxDBComboBoxBlock>(combo).DropDownCount, 1);
    EXPECT_EQ(Cell("DropDownCount"), QStringLiteral("1"));
    EXPECT_EQ(ControlOf<TZxDBComboBox>(combo)->maxVisibleItems(), 1);
    EXPECT_TRUE(Changed());

    // The expected box is registered before the text is entered that makes it appear.
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("\"12a\" is not a valid value."));
    // Text that is not a number is refused: Enter returns false, and both the cell and the block
    // keep 1.
    EXPECT_FALSE(Enter("DropDownCount", "12a"));
    EXPECT_EQ(Cell("DropDownCount"), QStringLiteral("1"));
    EXPECT_EQ(BlockOf<TZxDBComboBoxBlock>(combo).DropDownCount, 1);

    TZxObject& list = Place(otDBLookupListBox);
    // Starting from 2 makes the clamp visible: -1 is stored as 0, this row's lower bound.
    BlockOf<TZxDBLookupListBoxBlock>(list).ListFieldIndex = 2;
    Reselect(list);
    EXPECT_TRUE(Enter("ListFieldIndex", "-1"));
    EXPECT_EQ(BlockOf<TZxDBLookupListBoxBlock>(list).ListFieldIndex, 0);
    EXPECT_EQ(Cell("ListFieldIndex"), QStringLiteral("0"));

    TZxObject& lookup = Place(otDBLookupComboBox);
    BlockOf<TZxDBLookupComboBoxBlock>(lookup).DropDownWidth = 120;
    Reselect(lookup);
    // Bounds differ by row: DropDownWidth and ListFieldIndex stop at 0, DropDownCount and
    // DropDownRows at 1.
    EXPECT_TRUE(Enter("DropDownWidth", "-20"));
    EXPECT_EQ(BlockOf<TZxDBLookupComboBoxBlock>(lookup).DropDownWidth, 0);
    EXPECT_EQ(Cell("DropDownWidth"), QStringLiteral("0"));
    EXPECT_TRUE(Enter("DropDownRows", "0"));
    EXPECT_EQ(BlockOf<TZxDBLookupComboBoxBlock>(lookup).DropDownRows, 1);
}

TEST_F(DataControlPages, PickRowsShowAndApplyTheirWords) {
    TZxObject& image = Place(otDBImage);
    auto& img = BlockOf<TZxDBImageBlock>(image);
    struct Shown {
        bool stretch, center;
        QString word;
    };
    // Stretch wins when both flags are set; only Center alone shows Center, and neither shows
    // Normal.
    for (const Shown& s : {Shown{true, true, "Stretch"}, Shown{true, false, "Stretch"}, Shown{false, true, "Center"},
                           Shown{false, false, "Normal"}}) {
        img.Stretch = s.stretch;
        img.Center = s.center;
        // Applies the flags to the control before Reselect reads the cell back.
        ObjectControlOf(image)->ApplyProperties();
        Reselect(image);
        EXPECT_EQ(Cell("ImageStyle"), s.word);
    }
    img.Stretch = true;
    // Each word sets at most one of the two flags and clears the other; Normal clears both.
    Pick("ImageStyle", "Center");
    EXPECT_FALSE(img.Stretch);
    EXPECT_TRUE(img.Center);
    Pick("ImageStyle", "Stretch");
    EXPECT_TRUE(img.Stretch);
    EXPECT_FALSE(img.Center);
    Pick("ImageStyle", "Normal");
    EXPECT_FALSE(img.Stretch || img.Center);

    // a combo style with no word shows an empty cell; the check box's caption side
    TZxObject& combo = Place(otDBComboBox);
    // dcsSimple has no word on the Style list, so the cell is empty; picking DropDown stores
    // dcsDropDown and makes the combo editable.
    BlockOf<TZxDBComboBoxBlock>(combo).Style = dcsSimple;
    Reselect(combo);
    EXPECT_EQ(Cell("Style"), QString());
    Pick("Style", "DropDown");
    EXPECT_EQ(BlockOf<TZxDBComboBoxBlock>(combo).Style, dcsDropDown);
    EXPECT_TRUE(ControlOf<TZxDBComboBox>(combo)->isEditable());

    TZxObject& check = Place(otDBCheckBox);
    // Left stores dcaLeftJustify, and the control then draws its caption on the left.
    Pick("Alignment", "Left");
    EXPECT_EQ(BlockOf<TZxDBCheckBoxBlock>(check).Alignment, dcaLeftJustify);
    EXPECT_TRUE(ControlOf<TZxDBCheckBox>(check)->Look().CaptionLeft);
    // Typed text is stored as written, semicolon included.
    Rows().Type(RowOf("ValueChecked"), QStringLiteral("Y;Yes"));
    EXPECT_EQ(BlockOf<TZxDBCheckBoxBlock>(check).ValueChecked, QStringLiteral("Y;Yes"));

    TZxObject& edit = Place(otDBEdit);
    // bsNone shows False, and picking True stores bsSingle.
    BlockOf<TZxDBEditBlock>(edit).BorderStyle = bsNone;
    Reselect(edit);
    EXPECT_EQ(Cell("Border"), QStringLiteral("False"));
    Pick("Border", "True");
    EXPECT_EQ(BlockOf<TZxDBEditBlock>(edit).BorderStyle, bsSingle);
    Pick("CharCase", "UpperCase");
    EXPECT_EQ(BlockOf<TZxDBEditBlock>(edit).CharCase, ecUpperCase);
}

TEST_F(DataControlPages, ItemsAndValuesEditTheListAsOneText) {
    TZxObject& combo = Place(otDBComboBox);
    EXPECT_EQ(Cell("Items"), QStringLiteral("[None]"));
    // The recorder's text stands for what the list editor returns; "Red\r\nGreen" is split at the
    // line break into two items, shown in the block, the combo and the [Items] cell.
    recorder->text = QStringLiteral("Red\r\nGreen");
    EXPECT_TRUE(Rows().Press(RowOf("Items")));
    EXPECT_EQ(Cell("Items"), QStringLiteral("[Items]"));
    EXPECT_EQ(BlockOf<TZxDBComboBoxBlock>(combo).Items, (QStringList{"Red", "Green"}));
    EXPECT_EQ(ControlOf<TZxDBComboBox>(combo)->count(), 2);
    // An empty text empties the list, and since that is a change the press still returns true and
    // the cell goes back to [None].
    recorder->text = QString();
    EXPECT_TRUE(Rows().Press(RowOf("Items")));
    EXPECT_EQ(Cell("Items"), QStringLiteral("[None]"));
    EXPECT_TRUE(BlockOf<TZxDBComboBoxBlock>(combo).Items.isEmpty());

    // a cancelled or unchanged edit leaves everything as it was
    TZxObject& radio = Place(otDBRadioGroup);
    main->ZentrixForm().DataChanged = false;
    // reset() means the editor was cancelled and an empty text over an empty list changes nothing;
    // both presses return false and leave the project unmarked.
    recorder->text.reset();
    EXPECT_FALSE(Rows().Press(RowOf("Values")));
    recorder->text = QString();
    EXPECT_FALSE(Rows().Press(RowOf("Values")));
    EXPECT_FALSE(Changed());
    recorder->text = QStringLiteral("1\r\n2");
    EXPECT_TRUE(Rows().Press(RowOf("Values")));
    // The Values row uses the same [Items] word as the Items row once it holds entries.
    EXPECT_EQ(Cell("Values"), QStringLiteral("[Items]"));
    EXPECT_EQ(BlockOf<TZxDBRadioGroupBlock>(radio).Values, (QStringList{"1", "2"}));
    EXPECT_TRUE(Changed());
}

TEST_F(DataControlPages, FieldListsNameTheirDataSetOrSayWhatIsMissing) {
    TZxObject& lookup = Place(otDBLookupComboBox);
    AddShop(false);
    const int dataField = RowOf("DataField");
    // every time the list is asked for while "DataSet" is empty
    for (int i = 0; i < 2; ++i) {
        TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The DataSet propery is missing."));
        EXPECT_TRUE(Rows().PickListOf(dataField).isEmpty());
    }
    // A data set name that finds no object makes the message quote that name.
    Rows().Type(RowOf("ListDataSet"), QStringLiteral("Cities"));
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The ListDataSet \"Cities\" can not be found."));
    EXPECT_TRUE(Rows().PickListOf(RowOf("KeyField")).isEmpty());

    // a name that finds an object of another kind gives no fields
    TZxObject& button = AddObject(otStandardButton);
    Reselect(lookup);
    // No message is expected here; the name finds a button, and the field list comes back empty.
    Rows().Type(RowOf("DataSet"), button.ObjectName);
    EXPECT_TRUE(Rows().PickListOf(RowOf("DataField")).isEmpty());

    TZxObject& table = AddTable(QStringLiteral("items"), false);
    Reselect(lookup);
    // Both data set lists offer the table and leave out the button.
    EXPECT_EQ(Rows().Row(RowOf("DataSet")).PickList, QStringList{table.ObjectName});
    EXPECT_EQ(Rows().Row(RowOf("ListDataSet")).PickList, QStringList{table.ObjectName});
    Rows().Type(RowOf("DataSet"), table.ObjectName);
    // AddShop(false) left the connection closed, so asking for fields raises this question.
    const QString question =
        QStringLiteral("The database connection \"Shop\" (Database property of the DataSet) is not connected. Open it?");
    // Answering no leaves the list empty; answering yes opens the connection and lists the table's
    // three columns.
    TestDialogs().Expect(QStringLiteral("Information"), question, mrNo);
    EXPECT_TRUE(Rows().PickListOf(RowOf("DataField")).isEmpty());
    TestDialogs().Expect(QStringLiteral("Information"), question, mrYes);
    EXPECT_EQ(Rows().PickListOf(RowOf("DataField")), (QStringList{"id", "name", "city"}));
    EXPECT_TRUE(GeneralForm->DBConnections[0]->Connected());

    // a query lists its statement's columns while closed, its fields while open
    TZxObject& query = AddObject(otDBQuery);
    auto& q = BlockOf<TZxDBQueryBlock>(query);
    q.DatabaseName = QStringLiteral("Shop");
    // The closed query lists the columns its statement selects; opening it still gives title, now
    // from its fields.
    q.SQL = QStringLiteral("SELECT title FROM cities");
    Reselect(lookup);
    Rows().Type(RowOf("DataSet"), query.ObjectName);
    EXPECT_EQ(Rows().PickListOf(RowOf("DataField")), QStringList{"title"});
    EXPECT_FALSE(q.DataSet().Active());
    q.DoActive(nullptr, true, 0);
    EXPECT_EQ(Rows().PickListOf(RowOf("DataField")), QStringList{"title"});
    // Points the row back at the table for the missing-database checks below.
    Rows().Type(RowOf("DataSet"), table.ObjectName);

    auto& t = BlockOf<TZxDBTableBlock>(table);
    // With no connection named the message says so; an unknown name, Depot here, gets the
    // can-not-be-found message instead.
    t.DatabaseName.clear();
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The Database property of DataSet is missing."));
    EXPECT_TRUE(Rows().PickListOf(RowOf("DataField")).isEmpty());
    t.DatabaseName = QStringLiteral("Depot");
    TestDialogs().Expect(QStringLiteral("Information"),
                         QStringLiteral("The database connection \"Depot\" (Database property of the DataSet) can not be found."));
    EXPECT_TRUE(Rows().PickListOf(RowOf("DataField")).isEmpty());
}

TEST_F(DataControlPages, BoundControlsShowTheFieldOfTheNamedDataSet) {
    TZxObject& edit = Place(otDBEdit);
    AddShop(true);
    TZxObject& items = AddTable(QStringLiteral("items"), true);
    TZxObject& cities = AddTable(QStringLiteral("cities"), true);
    Reselect(edit);
    auto* control = ControlOf<TZxDBEdit>(edit);
    Rows().Type(RowOf("DataSet"), items.ObjectName);
    Rows().Type(RowOf("DataField"), QStringLiteral("name"));
    // The open table stands on its first record, so the edit shows Ada; Next moves to Bob and the
    // edit follows.
    EXPECT_EQ(control->text(), QStringLiteral("Ada"));
    EXPECT_EQ(Rows().PickListOf(RowOf("DataField")), (QStringList{"id", "name", "city"}));
    BlockOf<TZxDBTableBlock>(items).Table.Next();
    EXPECT_EQ(control->text(), QStringLiteral("Bob"));

    // a name of nothing, or of another kind, detaches the control and is kept
    TZxObject& button = AddObject(otStandardButton);
    Reselect(edit);
    // Both names are kept in the block and in the cell after Reselect, while the control loses its
    // data source and shows nothing.
    for (const QString& name : {QStringLiteral("Nowhere"), button.ObjectName}) {
        Rows().Type(RowOf("DataSet"), name);
        EXPECT_EQ(BlockOf<TZxDBEditBlock>(edit).DataSetName, name);
        EXPECT_EQ(control->Link.DataSource(), nullptr);
        EXPECT_EQ(control->text(), QString());
        Reselect(edit);
        EXPECT_EQ(Cell("DataSet"), name);
    }
    // Retyping the table binds again, and the table is still on its second record, so the edit
    // shows Bob.
    Rows().Type(RowOf("DataSet"), items.ObjectName);
    EXPECT_EQ(control->text(), QStringLiteral("Bob"));

    // the lookup box lists the list data set's records and shows the field's key
    TZxObject& lookup = AddObject(otDBLookupComboBox, 16, 80);
    Select(lookup);
    Rows().Type(RowOf("DataSet"), items.ObjectName);
    // The items cursor is still on Bob, whose city is PAR; with cities as the list, code as key
    // and title as field, the box lists two titles and shows Paris.
    Rows().Type(RowOf("DataField"), QStringLiteral("city"));
    Rows().Type(RowOf("ListDataSet"), cities.ObjectName);
    EXPECT_EQ(Rows().PickListOf(RowOf("KeyField")), (QStringList{"code", "title"}));
    Rows().Type(RowOf("KeyField"), QStringLiteral("code"));
    Rows().Type(RowOf("ListField"), QStringLiteral("title"));
    auto* box = ControlOf<TZxDBLookupComboBox>(lookup);
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentText(), QStringLiteral("Paris"));
    EXPECT_TRUE(Changed());
}

// A stored value the bound control cannot read fails in the data layer while
// the row binds it: the row's handler shows the error box, keeps the typed
// name and marks the page changed; the designer goes on.
TEST_F(DataControlPages, ABindingTheDataLayerRefusesShowsTheErrorBox) {
    TZxObject& edit = Place(otDBEdit);
    // The BOOLEAN column holds 'maybe', which the data layer cannot read as a boolean.
    AddShopFile(QStringLiteral("flags.db"), {"CREATE TABLE flags (id INTEGER PRIMARY KEY, paid BOOLEAN, note TEXT)",
                                             "INSERT INTO flags VALUES (1, 'maybe', 'first')"})
        .DoOpen(0);
    TZxObject& flags = AddTable(QStringLiteral("flags"), true);
    // Opening the table succeeds; the failure comes only when a control binds to paid.
    ASSERT_TRUE(BlockOf<TZxDBTableBlock>(flags).Table.Active());
    Reselect(edit);
    auto* control = ControlOf<TZxDBEdit>(edit);
    const QString refused = QStringLiteral("'maybe' is not a valid boolean value for field 'paid'");
    Rows().Type(RowOf("DataSet"), flags.ObjectName);
    // Resets the changed flag so the check below reflects only this row's handling.
    ClearChanged();
    // the field row
    TestDialogs().Expect(QStringLiteral("Error"), refused);
    Rows().Type(RowOf("DataField"), QStringLiteral("paid"));
    // Confirms that the error box registered above was actually shown.
    EXPECT_TRUE(TestDialogs().AllExpectedShown());
    EXPECT_EQ(BlockOf<TZxDBEditBlock>(edit).DataField, QStringLiteral("paid"));
    EXPECT_TRUE(Changed());
    // the data set row applies the control again before binding it, and
    // stops at the same failure
    for (const QString& name : {QStringLiteral("Nowhere"), flags.ObjectName}) {
        ClearChanged();
        TestDialogs().Expect(QStringLiteral("Error"), refused);
        Rows().Type(RowOf("DataSet"), name);
        EXPECT_TRUE(TestDialogs().AllExpectedShown());
        EXPECT_EQ(BlockOf<TZxDBEditBlock>(edit).DataSetName, name);
        EXPECT_TRUE(Changed());
    }
    // a readable field binds without a box
    Rows().Type(RowOf("DataField"), QStringLiteral("note"));
    EXPECT_EQ(control->text(), QStringLiteral("first"));
    EXPECT_TRUE(BlockOf<TZxDBTableBlock>(flags).Table.Active());
}

TEST_F(DataControlPages, FontAndColourDialogsApplyOnlyAChange) {
    TZxObject& text = Place(otDBText);
    auto& b = BlockOf<TZxDBTextBlock>(text);
    main->ZentrixForm().DataChanged = false;
    const QString before = Cell("BackColor");
    // With no colour or font set on the recorder, both dialogs act as cancelled: the presses
    // return false and nothing changes.
    EXPECT_FALSE(Rows().Press(RowOf("BackColor")));
    EXPECT_FALSE(Rows().Press(RowOf("Font")));
    EXPECT_EQ(Cell("BackColor"), before);
    EXPECT_FALSE(Changed());

    recorder->color = clRed;
    EXPECT_TRUE(Rows().Press(RowOf("BackColor")));
    EXPECT_EQ(b.Color, clRed);
    // The chosen colour is stored in the block and named in the cell.
    EXPECT_EQ(Cell("BackColor"), QStringLiteral("Red"));
    // Copies the current font so only its name changes; the family is compared through QFont, so a
    // substituted family still matches.
    TFont font = b.Font;
    font.Name = QStringLiteral("Courier");
    recorder->font = font;
    EXPECT_TRUE(Rows().Press(RowOf("Font")));
    EXPECT_EQ(Cell("Font"), QStringLiteral("Courier"));
    EXPECT_EQ(ControlOf<TZxDBText>(text)->font().family(), QFont(QStringLiteral("Courier")).family());
    // FontColor changes only the font's colour and keeps the Courier name set just before.
    recorder->color = clBlue;
    EXPECT_TRUE(Rows().Press(RowOf("FontColor")));
    EXPECT_EQ(b.Font.Color, clBlue);
    EXPECT_EQ(b.Font.Name, QStringLiteral("Courier"));
    EXPECT_TRUE(Changed());

    // typed text rows apply on every change
    TZxObject& radio = Place(otDBRadioGroup);
    // A typed caption is stored at once and shown as the radio group's title.
    Rows().Type(RowOf("Caption"), QStringLiteral("Size"));
    EXPECT_EQ(BlockOf<TZxDBRadioGroupBlock>(radio).Caption, QStringLiteral("Size"));
    EXPECT_EQ(ControlOf<TZxDBRadioGroup>(radio)->title(), QStringLiteral("Size"));
}
