// The grid, the navigator and the data-aware controls on a page window that
// the player loads from its stored page: the page binds them to its table
// after loading, and their methods run through call-object-method actions.

#include "controls/data_aware_controls.h"
#include "controls/grid_control.h"
#include "controls/navigator_control.h"
#include "model/db_connection.h"
#include "model/general_form.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/database.h"
#include "model/kinds/grid_navigator.h"
#include "model/object_records.h"
#include "player/interpreter.h"
#include "player/page_window.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"
#include "tests/support/sqlite_connection.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {
// Adds an object of the given type and bounds to the page's panel and returns its kind block cast
// to Block. The static_cast is not checked, so Block must be the block type that CreateKindBlock
// makes for type, such as TZxDBTableBlock for otDBTable.
template <typename Block> Block& AddObject(TPageFormBase& page, const QString& name, TObjectType type, QRect at) {
    auto o = NewZxObject();
    o->ObjectName = name;
    o->ObjectType = type;
    o->Left = at.left();
    o->Top = at.top();
    o->Width = at.width();
    o->Height = at.height();
    o->Properties = CreateKindBlock(type);
    page.PanelObject->Objects.push_back(std::move(o));
    return static_cast<Block&>(*page.PanelObject->Objects.back()->Properties);
}

// Each test gets a fresh SQLite file with three customers and an open connection "Db". It also
// gets the page window `form`, loaded from the stored "Data" page, whose grid, navigator, edit and
// combo are bound to Table1. TearDown undoes this in reverse.
class DataControlsPage : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Gives the test its own TGeneralForm and keeps the previous one, which TearDown puts
        // back.
        savedForm_ = std::exchange(GeneralForm, std::make_unique<TGeneralForm>());
        ASSERT_TRUE(dir_.isValid());
        const QString file = dir_.filePath(QStringLiteral("shop.db"));
        // Ids 1 to 3 are named Ada, Bob and Cy, so the grid expects three rows and the edit starts
        // on "Ada". The cities LON and PAR are the combo's two stored items.
        MakeSqliteFile(file, {"CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT, city TEXT, score INTEGER)",
                              "INSERT INTO customers VALUES (1, 'Ada', 'LON', 5), (2, 'Bob', 'PAR', 6), (3, 'Cy', 'LON', 7)"});
        connection_ = &AddSqliteConnection(QStringLiteral("Db"), file);
        // The connection must be open before DoDBObjects opens the page's data sets for storing.
        ASSERT_TRUE(connection_->DoOpen(0));

        TPageFormBase page;
        page.InitForm(QStringLiteral("Data"));
        // Indexing on id keeps record numbers equal to ids: record 1 is Ada and record 3 is Cy.
        auto& t = AddObject<TZxDBTableBlock>(page, "Table1", otDBTable, {0, 0, 24, 24});
        t.DatabaseName = QStringLiteral("Db");
        t.Table.TableName = QStringLiteral("customers");
        t.Table.IndexFieldNames = QStringLiteral("id");
        t.Active = true;
        // The grid, navigator, edit and combo all name Table1 as their data set. These are the
        // controls the page binds after it loads.
        AddObject<TZxDBGridBlock>(page, "DBGrid1", otDBGrid, {0, 30, 300, 120}).DataSetName = QStringLiteral("Table1");
        AddObject<TZxDBNavigatorBlock>(page, "DBNavigator1", otDBNavigator, {0, 160, 289, 25}).DataSetName =
            QStringLiteral("Table1");
        auto& edit = AddObject<TZxDBEditBlock>(page, "DBEdit1", otDBEdit, {0, 190, 100, 21});
        edit.DataSetName = QStringLiteral("Table1");
        edit.DataField = QStringLiteral("name");
        auto& combo = AddObject<TZxDBComboBoxBlock>(page, "DBComboBox1", otDBComboBox, {110, 190, 100, 21});
        combo.DataSetName = QStringLiteral("Table1");
        combo.DataField = QStringLiteral("city");
        combo.Items = {QStringLiteral("LON"), QStringLiteral("PAR")};
        // "Orphan" names a data set that is not on the page. The first test expects its DataSource
        // to stay null.
        AddObject<TZxDBGridBlock>(page, "Orphan", otDBGrid, {0, 220, 100, 50}).DataSetName = QStringLiteral("Nothing");
        // Opens the page's data sets, so the stored page carries Table1 as open.
        page.DoDBObjects();
        // Page 0 is "Data", which `form` loads. Page 1 is the empty "Other", used by GoToPage(1)
        // and by the main page window.
        AddProjectPage(QStringLiteral("Data"), PageBlob(page));
        TPageFormBase other;
        other.InitForm(QStringLiteral("Other"));
        AddProjectPage(QStringLiteral("Other"), PageBlob(other));
        // Dialogs may appear without being expected. errorBoxes counts the ones captioned "Error".
        TestDialogs().AllowAny();
        ASSERT_TRUE(form.LoadPage(0));
    }
    void TearDown() override {
        // Data sets are closed first, while the project's forms and the test's GeneralForm are
        // still in place.
        form.CloseDataSets();
        Project.Forms.clear();
        GeneralForm = std::move(savedForm_);
        ModelTest::TearDown();
    }
    template <typename Control> Control& ControlNamed(const char* name) {
        // Looks the object up by name and casts its control to Control. A control of another type
        // leaves c null and records a failure.
        auto* c = dynamic_cast<Control*>(form.GetZxObjectFromName(QString::fromLatin1(name))->ObjectControl.data());
        EXPECT_NE(c, nullptr);
        return *c;
    }
    // Runs the list as if an event had fired on `form`, with the list's own variables as its
    // locals.
    void Run(TZxActions list) { RunActionsFromEvent(&list, &form, &list.Variables); }
    // Types text into the grid's cell editor of column in the current record, leaving it open.
    void typeIntoCell(int column, const QString& text) {
        auto& grid = ControlNamed<TZxDBGrid>("DBGrid1");
        auto& table = static_cast<TZxDBTableBlock&>(*form.GetZxObjectFromName(QStringLiteral("Table1"))->Properties).Table;
        // RecNo counts from 1 and model rows from 0, so record 3 is grid row 2.
        const QModelIndex cell = grid.GridModel().index(table.RecNo() - 1, column);
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        // The open editor comes from the grid's TDBGridDelegate. The ASSERT fails if the delegate
        // is of another type or no line edit is open.
        auto* delegate = dynamic_cast<TDBGridDelegate*>(grid.itemDelegate());
        auto* editor = delegate ? qobject_cast<QLineEdit*>(delegate->OpenEditor()) : nullptr;
        ASSERT_NE(editor, nullptr);
        // Selecting everything first makes keyClicks replace the cell's text instead of adding to
        // it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
    }
    // Reads straight from the file through the connection, not through Table1. It therefore shows
    // only what has been posted, in id order.
    QStringList names() {
        QStringList all;
        QSqlQuery q(connection_->Database());
        q.exec(QStringLiteral("SELECT name FROM customers ORDER BY id"));
        while (q.next()) all << q.value(0).toString();
        return all;
    }
    int errorBoxes() const {
        int n = 0;
        // Counts every shown box whose caption is exactly "Error".
        for (const auto& box : TestDialogs().Shown()) n += box.Caption == QLatin1String("Error");
        return n;
    }

    QTemporaryDir dir_;
    TZxDBConnection* connection_ = nullptr;
    TZentrixForm form;

private:
    std::unique_ptr<TGeneralForm> savedForm_;
};
} // namespace

TEST_F(DataControlsPage, TheLoadedPageBindsItsControlsToTheTable) {
    auto& grid = ControlNamed<TZxDBGrid>("DBGrid1");
    auto& nav = ControlNamed<TZxDBNavigator>("DBNavigator1");
    auto& edit = ControlNamed<TZxDBEdit>("DBEdit1");
    // A non-null DataSource shows that loading the page bound the grid to Table1.
    ASSERT_NE(grid.DataSource(), nullptr);
    EXPECT_EQ(grid.GridModel().rowCount(), 3);
    EXPECT_EQ(grid.GridModel().index(2, 1).data().toString(), QStringLiteral("Cy"));
    EXPECT_EQ(edit.text(), QStringLiteral("Ada"));
    // On the first record Prior is disabled and Last enabled. After the Last command below, Last
    // is disabled and First enabled.
    EXPECT_FALSE(nav.Button(nbPrior)->isEnabled());
    EXPECT_TRUE(nav.Button(nbLast)->isEnabled());
    EXPECT_EQ(ControlNamed<TZxDBGrid>("Orphan").DataSource(), nullptr);

    // a data-set command of an action list moves every bound control
    Run(List({Command(ctDataSetLast, "Table1")}));
    EXPECT_EQ(edit.text(), QStringLiteral("Cy"));
    // The grid's current row follows the table: the third record is row 2.
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_FALSE(nav.Button(nbLast)->isEnabled());
    EXPECT_TRUE(nav.Button(nbFirst)->isEnabled());
}

TEST_F(DataControlsPage, MethodsThroughCallObjectMethodActions) {
    // Builds one call-object-method action. Its last argument is the receiver's name, followed by
    // the method's arguments after a newline when there are any.
    const auto call = [&](const char* receiver, const char* method, const QString& arguments = {}) {
        const QString r = QString::fromLatin1(receiver);
        Run(List({Action(ctCallObjectMethod, r, QString::fromLatin1(method),
                         arguments.isEmpty() ? r : r + QStringLiteral("\n") + arguments)}));
    };
    auto& combo = ControlNamed<TZxDBComboBox>("DBComboBox1");
    // AddItem extends the combo's list: the two stored items plus "ROM" make a count of 3, with
    // "ROM" at index 2.
    call("DBComboBox1", "AddItem", QStringLiteral("ROM"));
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(2), QStringLiteral("ROM"));
    auto& table = static_cast<TZxDBTableBlock&>(*form.GetZxObjectFromName(QStringLiteral("Table1"))->Properties).Table;
    EXPECT_EQ(table.State(), dsBrowse);  // the list grew, not the table
    EXPECT_EQ(table.RecordCount(), 3);
    call("DBComboBox1", "ClearItems");
    EXPECT_EQ(combo.count(), 0);
    call("DBGrid1", "SetFocus");  // a hidden page: nothing happens, nothing fails
    // On a page that is not shown, the grid's NextPage leaves the table on its first record.
    call("DBGrid1", "NextPage");
    EXPECT_EQ(table.RecNo(), 1);
}

// What is being typed when the page goes is posted first, as the navigator's Post does.
TEST_F(DataControlsPage, ClosingThePagePostsTheRecordBeingTyped) {
    // The page is shown so that the cell editor can open and closing runs as for a visible window.
    form.show();
    // The navigator's Insert button puts Table1 into insert mode. Column 1 of the grid is name
    // (id, name, city, score).
    ControlNamed<TZxDBNavigator>("DBNavigator1").Button(nbInsert)->click();
    typeIntoCell(1, QStringLiteral("Dee"));
    form.close();
    // "Dee" read back from the file as a fourth row shows the close posted the insert, and no
    // Error box appeared.
    EXPECT_EQ(names(), (QStringList{"Ada", "Bob", "Cy", "Dee"}));
    EXPECT_EQ(errorBoxes(), 0);
}

TEST_F(DataControlsPage, ShowingAnotherPagePostsTheDataAwareControlBeingTyped) {
    form.show();
    auto& edit = ControlNamed<TZxDBEdit>("DBEdit1");
    edit.setFocus();
    edit.selectAll();
    // Typing changes only the control: "Ann" replaces the current record's "Ada" text but is not
    // yet posted.
    QTest::keyClicks(&edit, QStringLiteral("Ann"));
    form.GoToPage(1);
    // FormIndex changes after GoToPage returns, so the test waits up to 60 seconds for the switch
    // to page 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.FormIndex == 1; }, 60000));
    EXPECT_EQ(names(), (QStringList{"Ann", "Bob", "Cy"}));
}

// a value the field refuses: its error once, then the page closes and nothing of the record is written
TEST_F(DataControlsPage, ARefusedValueShowsItsErrorOnceAndThePageClosesWithoutPosting) {
    form.show();
    ControlNamed<TZxDBNavigator>("DBNavigator1").Button(nbInsert)->click();
    typeIntoCell(1, QStringLiteral("Eve"));
    // Column 3 is score, an INTEGER field, so "abc" is the value the field refuses.
    typeIntoCell(3, QStringLiteral("abc"));  // score
    form.close();
    EXPECT_FALSE(form.isVisible());
    // Exactly one Error box appeared, the window is hidden, and neither "Eve" nor any other part
    // of the row reached the file.
    EXPECT_EQ(errorBoxes(), 1);
    EXPECT_EQ(names(), (QStringList{"Ada", "Bob", "Cy"}));
}

// the program ends with its main page: a record being typed in another page window is posted too
TEST_F(DataControlsPage, EndingTheProgramPostsTheOtherPageWindows) {
    // A second page window loads page 1 ("Other") and is marked as the main page.
    TZentrixForm main;
    main.IsMainPage = true;
    ASSERT_TRUE(main.LoadPage(1));
    // MainPageForm points at the local window while it is in use and is restored right after it
    // closes.
    const auto savedMain = std::exchange(MainPageForm, &main);
    main.show();
    form.show();
    auto& edit = ControlNamed<TZxDBEdit>("DBEdit1");
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("Ann"));
    // Closing the main page ends the program. That posts the "Ann" typed into DBEdit1 on the other
    // window `form`.
    main.close();
    MainPageForm = savedMain;
    EXPECT_EQ(names(), (QStringList{"Ann", "Bob", "Cy"}));
}
