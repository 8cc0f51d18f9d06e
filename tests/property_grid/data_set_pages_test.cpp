// The pages of the table and query objects, the navigator and the grid: their
// rows, what the rows do to the live data set on a SQLite file (opening,
// closing, fields, the state the cells show afterwards), the lists that ask
// for a connection, and the navigator's and grid's values.

#include "tests/support/test_paths.h"
#include "controls/grid_control.h"
#include "controls/navigator_control.h"
#include "model/globals.h"
#include "tests/property_grid/data_pages_fixture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtSql/QSqlQuery>

namespace {
// The five LockType words in the order the pick list offers them; a new table shows "Optimistic".
const QStringList kLockTypes = {"Unspecified", "ReadOnly", "Pessimistic", "Optimistic", "BatchOptimistic"};
// The five custom events that follow Left, Top, Width and Height on both data set kinds.
const QStringList kEvents = {"AfterScroll", "AfterInsert", "AfterPost", "AfterDelete", "OnCalcFields"};

// How a row's cell is edited: "typed", "number" (typed, applied when left),
// "pick", "button", "list" (typed, with a list filled when the page is built
// or when the list is opened).
QString styleOf(const TPropertyRow& row) {
    // The order of these tests matters: a plain row with Validate and no Change is checked first,
    // so it reads "number" (as RowLimit does) rather than "typed".
    if (row.Validate && !row.Change && row.EditStyle == TEditStyle::Plain) return QStringLiteral("number");
    // Read-only ellipsis rows are buttons and read-only pick lists are fixed picks; an editable
    // pick list or an on-demand list both count as "list".
    if (row.EditStyle == TEditStyle::Ellipsis && row.ReadOnly) return QStringLiteral("button");
    if (row.EditStyle == TEditStyle::PickList && row.ReadOnly) return QStringLiteral("pick");
    if (row.EditStyle == TEditStyle::PickList || row.OnDemandList) return QStringLiteral("list");
    return QStringLiteral("typed");
}

const TDBGridColumn& someColumn() {
    // Built once on first use; only FieldName is set, and the returned reference stays valid for
    // the rest of the run.
    static const TDBGridColumn column = [] {
        TDBGridColumn c;
        c.FieldName = QStringLiteral("Name");
        return c;
    }();
    return column;
}
} // namespace

class DataSetPages : public DataPagesTest {
protected:
    // Checks the page's own rows against the expected rows; fixed lists are compared,
    // on-demand lists only by being there.
    void ExpectRows(const std::vector<TExpectedRow>& expected) {
        // Asserted first so that Row(n) is never asked for past the end; the rows after the
        // expected ones are checked by each caller.
        ASSERT_GE(Rows().RowCount(), int(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            // Rows are numbered from 1, so expected[0] is row 1.
            const int n = int(i) + 1;
            SCOPED_TRACE(testing::Message() << "row " << n << " " << expected[i].key.toStdString());
            const TPropertyRow& row = Rows().Row(n);
            EXPECT_EQ(row.Key, expected[i].key);
            // a greyed row offers nothing; a list of names is compared where it is tested
            if (n > 1 && row.Enabled) {
                EXPECT_EQ(styleOf(row), expected[i].style);
            }
            // Only fixed picks compare their words, because "list" rows fill their words on
            // demand.
            if (row.Enabled && expected[i].style == QStringLiteral("pick")) {
                EXPECT_EQ(row.PickList, expected[i].words);
            }
        }
    }
    // A table object on the page, open on the connection's table Items.
    TZxObject& AddOpenItemsTable() {
        // Opening needs the "Shop" connection already open; both callers open it with DoOpen(0)
        // first.
        TZxObject& table = AddObject(otDBTable, 200, 16);
        BlockOf<TZxDBTableBlock>(table).DatabaseName = QStringLiteral("Shop");
        BlockOf<TZxDBTableBlock>(table).Table.TableName = QStringLiteral("Items");
        BlockOf<TZxDBTableBlock>(table).DoActive(true, 2);
        return table;
    }
    // A grid on the page bound to the data set object named name.
    TZxObject& AddBoundGrid(const QString& name) {
        TZxObject& grid = AddObject(otDBGrid, 100, 100);
        BlockOf<TZxDBGridBlock>(grid).DataSetName = name;
        // The control takes the block's values before the page binds its data source by
        // DataSetName.
        ObjectControlOf(grid)->ApplyProperties();
        main->ZentrixForm().BindObjectDataSources(grid);
        return grid;
    }
    static int GridRows(TZxObject& grid) {
        // The cast relies on a grid object's control being a TZxDBGrid. A missing or inactive data
        // set counts as 0 rows, so a closed step can expect 0.
        auto& model = static_cast<TZxDBGrid*>(grid.ObjectControl.data())->GridModel();
        return model.DataSet() && model.DataSet()->Active() ? model.rowCount() : 0;
    }
};

TEST_F(DataSetPages, EachDataKindShowsItsRowsInOrderWithItsGroups) {
    // the data sets: Location and the five custom events, nothing greyed on the web
    const std::vector<TExpectedRow> query = {
        {"Name", "typed"}, {"Database", "list"}, {"SQL", "button"}, {"SQLParameters", "button"},
        {"LookupFields", "button"}, {"CalculatedFields", "button"}, {"Active", "pick", kBool},
        {"LockType", "pick", kLockTypes}, {"FieldFormats", "button"}};
    const std::vector<TExpectedRow> table = {
        {"Name", "typed"}, {"Database", "list"}, {"TableName", "list"}, {"LookupFields", "button"},
        {"CalculatedFields", "button"}, {"Active", "pick", kBool}, {"Filter", "typed"},
        {"MasterDataSet", "list"}, {"MasterFields", "list"}, {"IndexFields", "list"},
        {"LockType", "pick", kLockTypes}, {"FieldFormats", "button"}};
    // Each Place rebuilds the page for the kind, so both kinds are checked on both targets.
    for (bool web : {false, true}) {
        SCOPED_TRACE(web ? "web" : "desktop");
        for (const auto& [kind, rows] : {std::pair{otDBQuery, query}, std::pair{otDBTable, table}}) {
            Place(kind, web);
            ExpectRows(rows);
            // After each kind's own rows come exactly the four position rows and then the five
            // events.
            EXPECT_EQ(Keys().mid(int(rows.size())),
                      (QStringList{"Left", "Top", "Width", "Height"} + kEvents));
            EXPECT_EQ(Greyed(), QList<int>{});
            EXPECT_EQ(Cell("Active"), QStringLiteral("False"));
            EXPECT_EQ(Cell("FieldFormats"), QStringLiteral("[None]"));
        }
    }
    // the table's master list holds the page's data sets when the page is built
    NewKind(false, apstScript);
    SelectPage();
    TZxObject& query1 = AddObject(otDBQuery);
    TZxObject& table1 = AddObject(otDBTable, 60, 16);
    Select(table1);
    EXPECT_EQ(Rows().Row(RowOf("MasterDataSet")).PickList, (QStringList{query1.ObjectName, table1.ObjectName}));
    EXPECT_EQ(Cell("LockType"), QStringLiteral("Optimistic"));

    const QStringList buttons = {"FirstButton", "PriorButton", "NextButton", "LastButton", "InsertButton",
                                 "DeleteButton", "EditButton", "PostButton", "CancelButton", "RefreshButton"};
    // Ten button rows in the same order as the bits that NavigatorButtonRowsEachChangeOneFlag
    // checks.
    std::vector<TExpectedRow> navigator = {{"Name", "typed"}, {"DataSet", "list"}};
    for (const QString& b : buttons) navigator.push_back({b, "pick", kBool});
    navigator.push_back({"ButtonHints", "button"});
    navigator.push_back({"ConfirmDelete", "pick", kBool});
    navigator.push_back({"TabStop", "pick", kBool});
    const std::vector<TExpectedRow> grid = {
        {"Name", "typed"}, {"DataSet", "list"}, {"Columns", "button"}, {"TitleFont", "button"},
        {"TitleFontColor", "button"}, {"Font", "button"}, {"FontColor", "button"}, {"Options", "button"},
        {"ReadOnly", "pick", kBool}, {"TabStop", "pick", kBool}, {"FixedColor", "button"},
        {"BackColor", "button"}, {"Border", "pick", kBool}};
    std::vector<TExpectedRow> webGrid = grid;
    // The web grid adds nine rows to the thirteen desktop rows: RowLimit (the only "number" row),
    // three colours and five flags.
    webGrid.push_back({"RowLimit", "number"});
    for (const char* key : {"RowCurrentColor", "RowAlternateColor", "RollOverColor"}) webGrid.push_back({key, "button"});
    for (const char* key : {"RowClick", "FromStart", "UseFrame", "UseSize", "GridLines"}) webGrid.push_back({key, "pick", kBool});

    // desktop: the grid ends at "Border", nothing greyed, no web rows
    Place(otDBNavigator);
    ExpectRows(navigator);
    // The navigator's own rows are followed by Align, Enabled, Visible, Locked and Cursor, and the
    // page ends at Height.
    EXPECT_EQ(Keys().mid(int(navigator.size()), 5), (QStringList{"Align", "Enabled", "Visible", "Locked", "Cursor"}));
    EXPECT_EQ(Keys().last(), QStringLiteral("Height"));
    EXPECT_EQ(Greyed(), QList<int>{});
    Place(otDBGrid);
    ExpectRows(grid);
    EXPECT_EQ(Rows().Row(int(grid.size()) + 1).Key, QStringLiteral("Align"));
    // kNoAnchor marks a page without web rows.
    EXPECT_EQ(inspector->WebRow, kNoAnchor);
    EXPECT_EQ(Greyed(), QList<int>{});

    // web: the greyed rows and "PopupMenu"; the grid's web rows from WebRow
    Place(otDBNavigator, true);
    // Rows 1 and 2 are Name and DataSet, and rows 3 to 12 are the ten buttons, so 13, 14 and 15
    // are ButtonHints, ConfirmDelete and TabStop.
    EXPECT_EQ(Greyed(), (QList<int>{13, 14, 15, RowOf("PopupMenu")}));
    Place(otDBGrid, true);
    ExpectRows(webGrid);
    // The grid has thirteen rows, so the web rows start at row 14 with RowLimit; 14 + 8 = 22 is
    // GridLines, the ninth and last web row.
    EXPECT_EQ(inspector->WebRow, 14);
    EXPECT_EQ(Rows().Row(inspector->WebRow + 8).Key, QStringLiteral("GridLines"));
    // Counted in the grid list, these are TitleFont, TitleFontColor, Options, ReadOnly, TabStop
    // and Border.
    EXPECT_EQ(Greyed(), (QList<int>{4, 5, 8, 9, 10, 13, RowOf("PopupMenu")}));
    // the web colours' default is no colour
    EXPECT_EQ(Cell("RowCurrentColor"), QStringLiteral("None"));
    // A new web grid shows RowLimit 10, and "[Default]" while it has no columns of its own.
    EXPECT_EQ(Cell("RowLimit"), QStringLiteral("10"));
    EXPECT_EQ(Cell("Columns"), QStringLiteral("[Default]"));
}

TEST_F(DataSetPages, TableRowsOpenAndCloseTheLiveTableAndTheCellsShowItsState) {
    NewKind(false, apstScript);
    // The connection is added after NewKind, because a new project lets go of every connection; it
    // starts closed.
    AddShop();
    SelectPage();
    TZxObject& table = AddObject(otDBTable);
    TZxObject& kinds = AddObject(otDBTable, 60, 16);
    // The grid is bound before the table opens, so GridRows follows every open and close below.
    TZxObject& grid = AddBoundGrid(table.ObjectName);
    auto& block = BlockOf<TZxDBTableBlock>(table);
    const QString notConnected = QStringLiteral("The database connection \"Shop\" is not connected. Open it?");
    // the lookup table, open on Kinds
    BlockOf<TZxDBTableBlock>(kinds).DatabaseName = QStringLiteral("Shop");
    BlockOf<TZxDBTableBlock>(kinds).Table.TableName = QStringLiteral("Kinds");
    Select(table);

    // Each step is followed by the same checks: every expected dialog shown, the table's state,
    // the grid's row count, the Active cell and the page marked changed.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool open;
        int gridRows;
    };
    const Step steps[] = {
        {"Active True without a database: the message, still closed",
         [&] {
             TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("Database property is missing."));
             // Database is still empty, so the message shows and the table stays closed.
             Pick("Active", "True");
         },
         false, 0},
        {"a closed connection refused",
         [&] {
             Type("Database", QStringLiteral("Shop"));
             Type("TableName", QStringLiteral("Items"));
             // No refuses the question, so both the connection and the table stay closed.
             TestDialogs().Expect(QStringLiteral("Information"), notConnected, mrNo);
             Pick("Active", "True");
         },
         false, 0},
        {"the connection opened on Yes, the table with it",
         [&] {
             // Yes opens the connection and then the table; the grid shows the three rows of
             // Items.
             TestDialogs().Expect(QStringLiteral("Information"), notConnected, mrYes);
             Pick("Active", "True");
         },
         true, 3},
        {"TableName on an open table closes it", [&] { Type("TableName", QStringLiteral("Kinds")); }, false, 0},
        {"Active True opens the new table", [&] { Pick("Active", "True"); }, true, 2},
        {"a missing table: the error box, closed",
         [&] {
             // A table the file lacks fails on open; the Error box is expected by its title only.
             Type("TableName", QStringLiteral("Nope"));
             TestDialogs().Expect(QStringLiteral("Error"));
             Pick("Active", "True");
         },
         false, 0},
        {"a lookup field added to an open table keeps it open",
         [&] {
             Type("TableName", QStringLiteral("Items"));
             Pick("Active", "True");
             // Kinds must be open for the lookup to resolve: the first row (1, 'Pen', 1) has
             // KindId 1, which matches Kinds row (1, 'Tool'), so Kind reads "Tool".
             BlockOf<TZxDBTableBlock>(kinds).DoActive(true, 2);
             // The lambda captures kinds by reference; the recording dialog runs it on the object
             // and then reports a change.
             data->lookupFields = [&](TZxObject& o) {
                 TTableField f;
                 f.FieldName = QStringLiteral("Kind");
                 f.FieldType = ftString;
                 f.FieldSize = 20;
                 f.KeyFields = QStringLiteral("KindId");
                 f.LookupDataSet = kinds.ObjectName;
                 f.LookupKeyFields = QStringLiteral("Id");
                 f.LookupResultField = QStringLiteral("Title");
                 DataSetOf(o).Fields.push_back(f);
             };
             EXPECT_TRUE(Press("LookupFields"));
             // The lookup field comes after the three table columns.
             EXPECT_EQ(block.Table.FieldNames(), (QStringList{"Id", "Name", "KindId", "Kind"}));
             EXPECT_EQ(block.Table.FieldByName(QStringLiteral("Kind"))->AsString(), QStringLiteral("Tool"));
         },
         true, 3},
        {"a calculated field added to a closed table keeps it closed, with the field",
         [&] {
             // Closed first, so the following two steps add fields to a closed table.
             Pick("Active", "False");
             data->calFields = [](TZxObject& o) {
                 TTableCalField f;
                 f.FieldName = QStringLiteral("Twice");
                 f.FieldType = ftFloat;
                 DataSetOf(o).CalFields.push_back(f);
             };
             EXPECT_TRUE(Press("CalculatedFields"));
             // A closed table still lists the newly added field.
             EXPECT_TRUE(block.Table.FieldNames().contains(QStringLiteral("Twice")));
         },
         false, 0},
        {"a lookup field added to a closed table keeps it closed, with the field",
         [&] {
             data->lookupFields = [](TZxObject& o) {
                 // Copies the Kind field added two steps before, so these steps must keep their
                 // order; KindAgain has the same lookup.
                 TTableField f = DataSetOf(o).Fields.front();
                 f.FieldName = QStringLiteral("KindAgain");
                 DataSetOf(o).Fields.push_back(f);
             };
             EXPECT_TRUE(Press("LookupFields"));
             EXPECT_TRUE(block.Table.FieldNames().contains(QStringLiteral("KindAgain")));
         },
         false, 0},
        {"Active True again shows the lookup fields rebuilt",
         [&] {
             Pick("Active", "True");
             // After reopening, the table columns come first, then the lookup fields, then the
             // calculated field.
             EXPECT_EQ(block.Table.FieldNames(), (QStringList{"Id", "Name", "KindId", "Kind", "KindAgain", "Twice"}));
             EXPECT_EQ(block.Table.FieldByName(QStringLiteral("KindAgain"))->AsString(), QStringLiteral("Tool"));
         },
         true, 3},
        {"the index, master and lock rows leave an open table open",
         [&] {
             // With Kinds as master on Id and Kinds at its first row (Id 1), only Pen and Pad
             // (KindId 1) remain, hence 2 grid rows.
             Type("IndexFields", QStringLiteral("KindId"));
             Type("MasterDataSet", kinds.ObjectName);
             Type("MasterFields", QStringLiteral("Id"));  // the items of the first kind
             Pick("LockType", "ReadOnly");
             // A read-only lock makes the open table refuse changes.
             EXPECT_EQ(block.Table.LockType, ltReadOnly);
             EXPECT_FALSE(block.Table.CanModify());
         },
         true, 2},
        {"and so does clearing them",
         [&] {
             // Clearing the master and index rows brings back all 3 rows, and the Optimistic lock
             // allows changes again.
             Type("MasterFields", QString());
             Type("MasterDataSet", QString());
             Type("IndexFields", QString());
             Pick("LockType", "Optimistic");
             EXPECT_TRUE(block.Table.CanModify());
         },
         true, 3},
        {"an open that fails half way leaves the table closed with its fields as before",
         [&] {
             Pick("Active", "False");
             const QStringList before = block.Table.FieldNames();
             // The rename goes through the connection's own database handle, so the next open
             // fails on a table that has gone; it is renamed back for the steps after.
             QSqlQuery rename(GeneralForm->DBConnections[0]->Database());
             ASSERT_TRUE(rename.exec(QStringLiteral("ALTER TABLE Items RENAME TO Gone")));
             TestDialogs().Expect(QStringLiteral("Error"));
             Pick("Active", "True");
             // The failed open leaves the field list exactly as it was before.
             EXPECT_EQ(block.Table.FieldNames(), before);
             ASSERT_TRUE(rename.exec(QStringLiteral("ALTER TABLE Gone RENAME TO Items")));
         },
         false, 0},
        {"Filter closes the table and switches filtering by the text",
         [&] {
             // Typing a filter closes the table; with "Id > 1" it reopens showing rows 2 and 3,
             // and clearing the filter closes it again, which the step expects.
             Type("Filter", QStringLiteral("Id > 1"));
             EXPECT_TRUE(block.Table.Filtered());
             Pick("Active", "True");
             EXPECT_EQ(GridRows(grid), 2);
             Type("Filter", QString());
             EXPECT_FALSE(block.Table.Filtered());
         },
         false, 0},
    };
    // The steps share one table, so each builds on the state the previous one left.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Reset before each step, so the changed check belongs to that step alone.
        ClearChanged();
        step.act();
        EXPECT_TRUE(TestDialogs().AllExpectedShown());
        EXPECT_EQ(block.Table.Active(), step.open);
        EXPECT_EQ(GridRows(grid), step.gridRows);
        EXPECT_EQ(Cell("Active"), step.open ? QStringLiteral("True") : QStringLiteral("False"));
        EXPECT_TRUE(Changed());
    }
    EXPECT_EQ(Cell("LookupFields"), QStringLiteral("[Fields]"));
    // Only the three field dialogs were opened, in step order; no connections dialog was opened.
    EXPECT_EQ(data->opened, (QStringList{"lookup fields", "calculated fields", "lookup fields"}));
    // a stored lock type outside the five words shows an empty cell and is not rewritten
    block.Table.LockType = static_cast<TLockType>(7);
    // The first reselect shows the empty cell; the second shows that rebuilding the page did not
    // write the stored value back.
    Reselect(table);
    EXPECT_EQ(Cell("LockType"), QString());
    Reselect(table);
    EXPECT_EQ(block.Table.LockType, static_cast<TLockType>(7));
    // a cancelled dialog changes nothing
    data->formats = nullptr;
    ClearChanged();
    EXPECT_FALSE(Press("FieldFormats"));
    EXPECT_EQ(Cell("FieldFormats"), QStringLiteral("[None]"));
    EXPECT_FALSE(Changed());
}

TEST_F(DataSetPages, QueryRowsKeepTheQueryClosedAfterNewSQLAndOpenAfterItsOtherDialogs) {
    NewKind(false, apstScript);
    // The connection is opened directly, so no question is asked.
    AddShop().DoOpen(0);
    SelectPage();
    TZxObject& query = AddObject(otDBQuery);
    TZxObject& grid = AddBoundGrid(query.ObjectName);
    auto& block = BlockOf<TZxDBQueryBlock>(query);
    Select(query);
    Type("Database", QStringLiteral("Shop"));
    EXPECT_EQ(Cell("SQL"), QStringLiteral("[None]"));

    // recorder->text is the text the SQL dialog hands back; new SQL leaves the query closed until
    // Active is picked.
    recorder->text = QStringLiteral("SELECT * FROM Items");
    EXPECT_TRUE(Press("SQL"));
    EXPECT_EQ(Cell("SQL"), QStringLiteral("[SQL]"));
    EXPECT_FALSE(block.Query.Active());
    Pick("Active", "True");
    EXPECT_TRUE(block.Query.Active());
    EXPECT_EQ(GridRows(grid), 3);

    // parameters and formats open it again
    data->params = [](TZxObject& o) { BlockOf<TZxDBQueryBlock>(o).Params.push_back({"P1", "Edit1", ""}); };
    EXPECT_TRUE(Press("SQLParameters"));
    EXPECT_EQ(Cell("SQLParameters"), QStringLiteral("[Parameters]"));
    EXPECT_TRUE(block.Query.Active());
    // "<~>" wraps the value, so the first Name, "Pen", displays as "<Pen>".
    data->formats = [](TZxObject& o) { DataSetOf(o).FieldFormats.push_back({"Name", "<~>"}); };
    EXPECT_TRUE(Press("FieldFormats"));
    EXPECT_EQ(Cell("FieldFormats"), QStringLiteral("[Formats]"));
    ASSERT_TRUE(block.Query.Active());
    EXPECT_EQ(block.Query.FieldByName(QStringLiteral("Name"))->DisplayText(), QStringLiteral("<Pen>"));
    EXPECT_EQ(GridRows(grid), 3);

    // new SQL closes an open query, and faulty SQL does not open
    recorder->text = QStringLiteral("SELECT Nothing FROM Nowhere");
    EXPECT_TRUE(Press("SQL"));
    EXPECT_FALSE(block.Query.Active());
    EXPECT_EQ(block.Query.FieldCount(), 0);
    EXPECT_EQ(Cell("Active"), QStringLiteral("False"));
    TestDialogs().Expect(QStringLiteral("Error"));
    Pick("Active", "True");
    EXPECT_FALSE(block.Query.Active());
    EXPECT_EQ(Cell("Active"), QStringLiteral("False"));
    EXPECT_EQ(GridRows(grid), 0);
}

TEST_F(DataSetPages, AFilterThatDoesNotReadIsRefusedWhenTheCellIsLeft) {
    auto& table = BlockOf<TZxDBTableBlock>(Place(otDBTable)).Table;
    // Enter types and leaves the cell, returning whether the value was taken.
    EXPECT_TRUE(Enter("Filter", QStringLiteral("Id > 1")));
    // typing on: the filter keeps its last text that reads until the cell is left
    Type("Filter", QStringLiteral("Id > 1 and"));
    EXPECT_EQ(table.Filter(), QStringLiteral("Id > 1"));
    TestDialogs().Expect(QStringLiteral("Error"));
    // Leaving the cell shows the Error and fails, and the cell reverts to the last filter text
    // that read; filtering stays on.
    EXPECT_FALSE(Rows().Leave(RowOf("Filter")));
    EXPECT_EQ(Cell("Filter"), QStringLiteral("Id > 1"));
    EXPECT_TRUE(table.Filtered());
}

TEST_F(DataSetPages, ListsAskForAConnectionAndForTheDataSetTheyNeed) {
    TZxObject& table = Place(otDBTable);
    // no connection at all: the offer to add one opens the connections dialog
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("There is no database connections. Add one?"),
                         mrYes);
    // Yes opens the connections dialog, which here reports no change, so the list stays empty.
    EXPECT_EQ(ListOf("Database"), QStringList{});
    EXPECT_EQ(data->opened, QStringList{"connections"});
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("There is no database connections. Add one?"),
                         mrNo);
    // No does not open the dialog, so opened still holds the single entry.
    EXPECT_EQ(ListOf("Database"), QStringList{});
    EXPECT_EQ(data->opened, QStringList{"connections"});

    TZxDBConnection& shop = AddShop();
    EXPECT_EQ(ListOf("Database"), QStringList{"Shop"});
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The Database property is missing."));
    // Table names need the Database row; the index fields use a different message that names the
    // data set's Database property.
    EXPECT_EQ(ListOf("TableName"), QStringList{});
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The Database property of DataSet is missing."));
    EXPECT_EQ(ListOf("IndexFields"), QStringList{});
    // A lowercase name does not match "Shop", so the connection is not found.
    Type("Database", QStringLiteral("shop"));
    TestDialogs().Expect(QStringLiteral("Information"),
                         QStringLiteral("The database connection \"shop\" (Database property of the DataSet) can not be found."));
    EXPECT_EQ(ListOf("IndexFields"), QStringList{});
    Type("Database", QStringLiteral("Shop"));
    Type("TableName", QStringLiteral("Items"));
    // a closed connection: No leaves the list empty, Yes opens it and lists
    const QString fieldQuestion =
        QStringLiteral("The database connection \"Shop\" (Database property of the DataSet) is not connected. Open it?");
    TestDialogs().Expect(QStringLiteral("Information"), fieldQuestion, mrNo);
    EXPECT_EQ(ListOf("IndexFields"), QStringList{});
    EXPECT_FALSE(shop.Connected());
    TestDialogs().Expect(QStringLiteral("Information"), fieldQuestion, mrYes);
    // Yes opens the connection; the fields of Items are listed in column order, and TableName then
    // lists both tables with no question, since the connection is open.
    EXPECT_EQ(ListOf("IndexFields"), (QStringList{"Id", "Name", "KindId"}));
    EXPECT_EQ(ListOf("TableName"), (QStringList{"Items", "Kinds"}));

    // the master's fields need the master named and on the page
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The MasterDataSet propery is missing."));
    EXPECT_EQ(ListOf("MasterFields"), QStringList{});
    Type("MasterDataSet", QStringLiteral("Table9"));
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The MasterDataSet \"Table9\" can not be found."));
    EXPECT_EQ(ListOf("MasterFields"), QStringList{});
    // a query lists the columns of its statement without being opened
    TZxObject& query = AddObject(otDBQuery, 60, 16);
    BlockOf<TZxDBQueryBlock>(query).DatabaseName = QStringLiteral("Shop");
    BlockOf<TZxDBQueryBlock>(query).SQL = QStringLiteral("SELECT Title, Id FROM Kinds");
    // Returns the pane to the table after the query was added.
    Select(table);
    Type("MasterDataSet", query.ObjectName);
    // The query's columns follow the order in its statement, and the query itself stays closed.
    EXPECT_EQ(ListOf("MasterFields"), (QStringList{"Title", "Id"}));
    EXPECT_FALSE(BlockOf<TZxDBQueryBlock>(query).Query.Active());
}

TEST_F(DataSetPages, AMasterThatIsTheTableItselfOrLeadsBackToItLinksNothingButKeepsItsName) {
    NewKind(false, apstScript);
    SelectPage();
    TZxObject& a = AddObject(otDBTable);
    TZxObject& b = AddObject(otDBTable, 60, 16);
    auto& blockA = BlockOf<TZxDBTableBlock>(a);
    auto& blockB = BlockOf<TZxDBTableBlock>(b);
    TPageFormBase& form = main->ZentrixForm();
    Select(a);
    // A table naming itself keeps the name but gets no master.
    Type("MasterDataSet", a.ObjectName);
    EXPECT_EQ(blockA.MasterSource, a.ObjectName);
    EXPECT_EQ(blockA.Table.MasterSource(), nullptr);
    Type("MasterDataSet", b.ObjectName);
    EXPECT_EQ(blockA.Table.MasterSource(), &blockB.DataSource());
    Select(b);
    // B naming A while A already follows B would close a loop, so B keeps the name and stays
    // unlinked.
    Type("MasterDataSet", a.ObjectName);
    EXPECT_EQ(blockB.MasterSource, a.ObjectName);
    EXPECT_EQ(blockB.Table.MasterSource(), nullptr);
    // a name of no data set unlinks as well
    Select(a);
    // A name that no data set has clears the link as well.
    Type("MasterDataSet", QStringLiteral("Nothing"));
    EXPECT_EQ(blockA.Table.MasterSource(), nullptr);
    // the stored masters read by the page's wiring: the cycle links once at most
    blockA.MasterSource = b.ObjectName;
    blockB.MasterSource = a.ObjectName;
    form.DoDBObjects();
    EXPECT_EQ(blockA.Table.MasterSource(), &blockB.DataSource());
    EXPECT_EQ(blockB.Table.MasterSource(), nullptr);
    EXPECT_EQ(blockA.MasterSource, b.ObjectName);
    EXPECT_EQ(blockB.MasterSource, a.ObjectName);
}

TEST_F(DataSetPages, NavigatorButtonRowsEachChangeOneFlag) {
    TZxObject& object = Place(otDBNavigator);
    auto& block = BlockOf<TZxDBNavigatorBlock>(object);
    auto* navigator = static_cast<TZxDBNavigator*>(object.ObjectControl.data());
    const QStringList keys = {"FirstButton", "PriorButton", "NextButton", "LastButton", "InsertButton",
                              "DeleteButton", "EditButton", "PostButton", "CancelButton", "RefreshButton"};
    // Bit i of VisibleButtons belongs to keys[i]; for example, NextButton False clears bit 2
    // (value 4) from kAllNavigateButtons, and True sets it again.
    for (int bit = 0; bit < keys.size(); ++bit) {
        SCOPED_TRACE(keys[bit].toStdString());
        Pick(keys[bit], "False");
        EXPECT_EQ(block.VisibleButtons, uint16_t(kAllNavigateButtons & ~(1u << bit)));
        EXPECT_TRUE(navigator->Button(TNavigateBtn(bit))->isHidden());
        Pick(keys[bit], "True");
        EXPECT_EQ(block.VisibleButtons, kAllNavigateButtons);
    }
    // the hints as one text
    recorder->text = QStringLiteral("One\r\nTwo");
    EXPECT_TRUE(Press("ButtonHints"));
    EXPECT_EQ(block.Hints, (QStringList{"One", "Two"}));
    EXPECT_EQ(Cell("ButtonHints"), QStringLiteral("[Text]"));
    recorder->text = QString();
    EXPECT_TRUE(Press("ButtonHints"));
    EXPECT_EQ(Cell("ButtonHints"), QStringLiteral("[None]"));
}

// A name typed into the navigator's DataSet row that no data set of the page
// has is kept without a word and binds nothing; the page binds it by name
// when it is loaded again (the manual says so).
TEST_F(DataSetPages, TheNavigatorKeepsADataSetNameOfNothingAndBindsNothing) {
    TZxObject& object = Place(otDBNavigator);
    // Opened after the navigator is placed, because AddOpenItemsTable needs an open connection.
    AddShop().DoOpen(0);
    auto* navigator = static_cast<TZxDBNavigator*>(object.ObjectControl.data());
    TZxObject& table = AddOpenItemsTable();
    Select(object);
    Type("DataSet", table.ObjectName);
    EXPECT_EQ(navigator->DataSource(), &BlockOf<TZxDBTableBlock>(table).DataSource());
    // A name no object on the page has: the navigator is unbound but the name is kept and shown,
    // with no dialog.
    Type("DataSet", QStringLiteral("DBTable19007199254740993"));
    EXPECT_EQ(navigator->DataSource(), nullptr);
    EXPECT_EQ(BlockOf<TZxDBNavigatorBlock>(object).DataSetName, QStringLiteral("DBTable19007199254740993"));
    EXPECT_EQ(Cell("DataSet"), QStringLiteral("DBTable19007199254740993"));
    EXPECT_TRUE(TestDialogs().Shown().empty());
}

TEST_F(DataSetPages, GridRowsBindTheGridAndShowItsColumnsOptionsAndWebValues) {
    TZxObject& object = Place(otDBGrid);
    AddShop().DoOpen(0);
    auto& block = BlockOf<TZxDBGridBlock>(object);
    auto* grid = static_cast<TZxDBGrid*>(object.ObjectControl.data());
    TZxObject& table = AddOpenItemsTable();
    Select(object);

    // DataSet: bound by name; a name of no data set detaches but is kept
    Type("DataSet", table.ObjectName);
    EXPECT_EQ(grid->DataSource(), &BlockOf<TZxDBTableBlock>(table).DataSource());
    Type("DataSet", QStringLiteral("Table9"));
    EXPECT_EQ(grid->DataSource(), nullptr);
    EXPECT_EQ(block.DataSetName, QStringLiteral("Table9"));
    Type("DataSet", table.ObjectName);

    // Columns shows the grid's state after the dialog
    EXPECT_FALSE(Press("Columns"));
    EXPECT_EQ(data->opened, QStringList{"grid columns"});
    data->columns = std::vector<TDBGridColumn>{someColumn()};
    EXPECT_TRUE(Press("Columns"));
    EXPECT_EQ(Cell("Columns"), QStringLiteral("[Columns]"));
    EXPECT_EQ(grid->GridModel().columnCount(), 1);
    // An empty column list returns the grid to its default columns, so the model shows the three
    // fields of Items.
    data->columns = std::vector<TDBGridColumn>{};
    EXPECT_TRUE(Press("Columns"));
    EXPECT_EQ(Cell("Columns"), QStringLiteral("[Default]"));
    EXPECT_EQ(grid->GridModel().columnCount(), 3);

    // Options: taken only when the result differs
    ClearChanged();
    // The same options as stored count as no change: Press returns false and nothing is marked
    // changed.
    data->options = block.Options;
    EXPECT_FALSE(Press("Options"));
    EXPECT_FALSE(Changed());
    // Clearing the titles flag is a real change, so it is stored and marked.
    data->options = uint16_t(block.Options & ~dgTitles);
    EXPECT_TRUE(Press("Options"));
    EXPECT_EQ(block.Options, *data->options);
    EXPECT_TRUE(Changed());
    Pick("Border", "False");
    EXPECT_EQ(block.BorderStyle, bsNone);

    // the web rows; a web grid's columns dialog shows the link fields
    TZxObject& webObject = Place(otDBGrid, true);
    auto& web = BlockOf<TZxDBGridBlock>(webObject);
    data->opened.clear();
    // Reset, so the web grid's dialog also reports no change; only the web variant is recorded.
    data->columns.reset();
    EXPECT_FALSE(Press("Columns"));
    EXPECT_EQ(data->opened, QStringList{"web grid columns"});
    struct Case {
        const char* text;
        bool accepted;
        int32_t stored;
    };
    // "25" is stored; "-3" is taken but stored as 0; "12a" is refused with a message and keeps the
    // 0 from before; "7" is stored.
    for (const Case& c : {Case{"25", true, 25}, Case{"-3", true, 0}, Case{"12a", false, 0}, Case{"7", true, 7}}) {
        SCOPED_TRACE(c.text);
        if (!c.accepted)
            TestDialogs().Expect(QStringLiteral("Information"),
                                 QStringLiteral("\"%1\" is not a valid value.").arg(QString::fromLatin1(c.text)));
        EXPECT_EQ(Enter("RowLimit", QString::fromLatin1(c.text)), c.accepted);
        EXPECT_EQ(web.WebRowLimit, c.stored);
        EXPECT_EQ(Cell("RowLimit"), QString::number(c.stored));
    }
    // recorder->color is the colour the colour dialog hands back; the other web colours stay
    // "None".
    recorder->color = clRed;
    EXPECT_TRUE(Press("RollOverColor"));
    EXPECT_EQ(web.WebRollOverColor, clRed);
    EXPECT_EQ(Cell("RollOverColor"), QStringLiteral("Red"));
    EXPECT_EQ(Cell("RowAlternateColor"), QStringLiteral("None"));
    Pick("GridLines", "False");
    EXPECT_FALSE(web.WebGridLines);
}

// A new web grid picks no row on a click and shows none as current: the two
// rows say what they do where the pointer rests on them.
TEST_F(DataSetPages, TheWebGridsRowClickAndCurrentColourRowsSayWhatTheyDo) {
    Place(otDBGrid, true);
    EXPECT_EQ(Cell("RowClick"), QStringLiteral("False"));
    EXPECT_EQ(Cell("RowCurrentColor"), QStringLiteral("None"));
    auto hint = [this](const char* key) {
        // Model rows start at 0 while RowOf counts from 1, hence the -1; the tooltip is read from
        // column 1 of that row.
        return Rows().data(Rows().index(RowOf(QLatin1String(key)) - 1, 1), Qt::ToolTipRole).toString();
    };
    EXPECT_TRUE(hint("RowClick").contains(QStringLiteral("makes it the current record"))) << hint("RowClick").toStdString();
    EXPECT_TRUE(hint("RowClick").contains(QStringLiteral("False: a click picks nothing")));
    EXPECT_TRUE(hint("RowCurrentColor").contains(QStringLiteral("no row shows as current")));
}

TEST_F(DataSetPages, TheWebGridPageAsTheUserSeesIt) {
    Place(otDBGrid, true);
    // Resized and given a pass of events, so the layout settles before the grab.
    main->resize(1000, 900);
    QCoreApplication::processEvents();
    const QImage shot = inspector->Grid().grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // Creates the screenshot folder if it is missing, so the save can succeed.
    QDir().mkpath(QuellScreenshotDir());
    EXPECT_TRUE(shot.save(QuellScreenshotDir() + QStringLiteral("/web_grid_page.png")));
}
