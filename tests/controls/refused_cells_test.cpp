// A value its field refuses, typed into a grid cell or a data-bound edit,
// with real keys and clicks: the field's error box once, the text kept where
// it was typed, the grid's cell, selection and the record where they were,
// and nothing posted without the value.

#include "controls/data_aware_controls.h"
#include "controls/grid_control.h"
#include "controls/navigator_control.h"
#include "tests/controls/data_controls_fixture.h"

#include "platform/qt_dialogs.h"
#include "tests/support/pg_server.h"

#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtTest/QTest>

namespace {
// The program's own boxes: each a real modal window that takes the focus
// from the page while it is up. A timer answers each once it has become the
// active window (or after two seconds, counted as never active); the window
// it came from is made active again afterwards, as a window manager does.
class RealBoxes {
public:
    RealBoxes() : previous_(SetDialogService(std::make_unique<QtDialogService>())) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            const bool active = QApplication::activeWindow() == box;
            if (!active && ++waited_ < 400) return;
            waited_ = 0;
            ++Answered;
            if (!active) ++NeverActive;
            QPointer<QWidget> parent = box->parentWidget();
            box->buttons().front()->click();
            QTimer::singleShot(0, [parent] {
                if (parent) parent->activateWindow();
            });
        });
        timer_.start(5);
    }
    ~RealBoxes() { SetDialogService(std::move(previous_)); }
    int Answered = 0;
    int NeverActive = 0;

private:
    std::unique_ptr<IDialogService> previous_;
    QTimer timer_;
    int waited_ = 0;
};

class RefusedCells : public DataControlTest {
protected:
    void SetUp() override {
        DataControlTest::SetUp();
        page.resize(1040, 480);
    }

    TZxDBGrid& LoadGrid(const QString& dataSetName = QStringLiteral("Items")) {
        TZxDBGridBlock b;
        b.DataSetName = dataSetName;
        gridObject_ = Load(otDBGrid, b, {0, 0, 1000, 200});  // every column in sight
        return ControlOf<TZxDBGrid>(*gridObject_);
    }
    // A data-bound edit of a field of "Items" below the grid, and a navigator.
    TZxDBEdit& LoadEdit(const QString& field) {
        TZxDBEditBlock b;
        b.DataSetName = QStringLiteral("Items");
        b.DataField = field;
        editObject_ = Load(otDBEdit, b, {0, 300, 120, 24});
        auto& edit = ControlOf<TZxDBEdit>(*editObject_);
        Bind(&edit);
        return edit;
    }
    TZxDBNavigator& LoadNavigator(const QString& dataSetName = QStringLiteral("Items")) {
        TZxDBNavigatorBlock n;
        n.DataSetName = dataSetName;
        navObject_ = Load(otDBNavigator, n, {0, 210, 289, 25});
        auto& nav = ControlOf<TZxDBNavigator>(*navObject_);
        BindStockToo(nav);
        return nav;
    }
    // Binds as Bind does, "Stock" naming the stock table.
    void BindStockToo(IDataAwareControl& control) {
        control.BindDataSources([this](const QString& name) -> TDataSource* {
            if (name == u"Stock") return &StockSource;
            return name == u"Items" ? &ItemsSource : nullptr;
        });
    }
    void ShowPage() {
        page.show();
        page.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    }
    // Moves the grid to a cell and types text there, the first key into the
    // grid (which opens the cell editor) and the rest into the editor.
    QLineEdit* TypeIntoCell(TZxDBGrid& grid, int row, int column, const QString& text) {
        grid.setFocus();
        grid.setCurrentIndex(grid.GridModel().index(row, column));
        QTest::keyClicks(&grid, text.left(1));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (editor) QTest::keyClicks(editor, text.mid(1));
        return editor;
    }
    TZxDBGrid& ShowStockGrid() {
        auto& grid = LoadGrid(QStringLiteral("Stock"));
        BindStockToo(grid);
        ShowPage();
        return grid;
    }
    // Inserts a record with the Insert key and types its name; the editor.
    QLineEdit* InsertRowNamed(TZxDBGrid& grid, const QString& name) {
        grid.setFocus();
        grid.setCurrentIndex(grid.GridModel().index(0, 0));
        QTest::keyClick(&grid, Qt::Key_Insert);
        EXPECT_EQ(Stock->State(), dsInsert);
        return TypeIntoCell(grid, Stock->RecNo() - 1, 0, name);
    }
    // The grid's open cell editor; null when none is shown.
    QWidget* OpenEditor(TZxDBGrid& grid) {
        QWidget* editor = dynamic_cast<TDBGridDelegate*>(grid.itemDelegate())->OpenEditor();
        return editor && editor->isVisible() ? editor : nullptr;
    }
    // After a real box: the page is active again.
    void BackOnPage() { EXPECT_TRUE(QTest::qWaitForWindowActive(&page)); }
    // A click on a cell; on column -1 a click on the row's indicator.
    void Click(TZxDBGrid& grid, int row, int column) {
        if (column < 0) {
            QHeaderView* indicator = grid.verticalHeader();
            QTest::mouseClick(indicator->viewport(), Qt::LeftButton, {},
                              QPoint(indicator->width() / 2, indicator->sectionViewportPosition(row) + 4));
            return;
        }
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(grid.GridModel().index(row, column)).center());
    }
    // The grid's current cell and every selected cell are on row.
    static void ExpectGridOn(TZxDBGrid& grid, int row, int column) {
        EXPECT_EQ(grid.currentIndex(), grid.GridModel().index(row, column));
        const QModelIndexList selected = grid.selectionModel()->selectedIndexes();
        EXPECT_EQ(selected, QModelIndexList{grid.GridModel().index(row, column)});
    }
    // A "stock" table of a text and an integer column, on its own source.
    void OpenStock() {
        Exec("CREATE TABLE stock (name VARCHAR(20), qty INTEGER)");
        Exec("INSERT INTO stock VALUES ('Ann', 1), ('Bo', 2)");
        Stock = Table("stock", "name");
        StockSource.SetDataSet(Stock.get());
    }
    // The same table on the shared PostgreSQL server, with an exact decimal
    // column between the two.
    void OpenPgStock() {
        TPgServer& server = SharedPgServer();
        ASSERT_TRUE(server.Error().isEmpty()) << server.Error().toStdString();
        pg_ = server.AddDatabase(QStringLiteral("refused-cells"));
        ASSERT_TRUE(pg_.open()) << pg_.lastError().text().toStdString();
        for (const char* sql : {"DROP TABLE IF EXISTS stock",
                                "CREATE TABLE stock (name VARCHAR(20) PRIMARY KEY, price NUMERIC(10,2), qty INTEGER)",
                                "INSERT INTO stock VALUES ('Ann', 1.5, 1), ('Bo', 2, 2)"}) {
            QSqlQuery q(pg_);
            ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << q.lastError().text().toStdString();
        }
        Stock = std::make_unique<TADOTable>();
        Stock->SetConnection(pg_);
        Stock->TableName = QStringLiteral("stock");
        Stock->IndexFieldNames = QStringLiteral("name");
        Stock->Open();
        StockSource.SetDataSet(Stock.get());
    }
    QVariant PgScalar(const QString& sql) {
        QSqlQuery q(pg_);
        if (!q.exec(sql) || !q.next()) return {};
        return q.value(0);
    }
    void TearDown() override {
        navObject_.reset();
        editObject_.reset();
        gridObject_.reset();
        Stock.reset();
        if (pg_.isValid()) {
            pg_ = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("refused-cells"));
        }
        DataControlTest::TearDown();
    }

    std::unique_ptr<TADOTable> Stock;
    TDataSource StockSource;
    QSqlDatabase pg_;

private:
    std::unique_ptr<TZxObject> gridObject_, editObject_, navObject_;
};
} // namespace

TEST_F(RefusedCells, TabKeepsTheEditorOpenOnItsCellWithTheRefusedText) {
    auto& grid = LoadGrid();
    Bind(&grid);
    ShowPage();
    for (const char* typed : {"1,5", "abc"}) {
        SCOPED_TRACE(typed);
        TestDialogs().Reset();
        QLineEdit* editor = TypeIntoCell(grid, 1, 3, QString::fromLatin1(typed));
        ASSERT_TRUE(editor);
        TestDialogs().Expect(QStringLiteral("Error"));
        QTest::keyClick(editor, Qt::Key_Tab);
        EXPECT_TRUE(TestDialogs().AllExpectedShown());
        EXPECT_EQ(TestDialogs().Shown().size(), 1u);
        // the editor stays on the price cell with the text, and has the focus
        ASSERT_EQ(OpenEditor(grid), editor);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->text(), QString::fromLatin1(typed));
        EXPECT_EQ(QApplication::focusWidget(), editor);
        ExpectGridOn(grid, 1, 3);
        EXPECT_EQ(Items->RecNo(), 2);
        EXPECT_DOUBLE_EQ(Items->FieldByName("price")->AsFloat(), 2);

        // a key that moves the grid is refused the same way
        TestDialogs().Expect(QStringLiteral("Error"));
        QTest::keyClick(editor, Qt::Key_Down);
        EXPECT_EQ(TestDialogs().Shown().size(), 2u);
        ExpectGridOn(grid, 1, 3);
        ASSERT_EQ(OpenEditor(grid), editor);
        EXPECT_EQ(Items->RecNo(), 2);

        // put right, Tab writes it and goes on to the next cell
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("4.5"));
        QTest::keyClick(editor, Qt::Key_Tab);
        EXPECT_EQ(grid.currentIndex(), grid.GridModel().index(1, 4));
        EXPECT_DOUBLE_EQ(Items->FieldByName("price")->AsFloat(), 4.5);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        Items->Cancel();
    }
    EXPECT_DOUBLE_EQ(Scalar("SELECT price FROM items WHERE id = 2").toDouble(), 2);
}

TEST_F(RefusedCells, ANewRowIsNotPostedWithoutAValueItsIntegerColumnRefused) {
    OpenStock();
    auto& grid = ShowStockGrid();
    QLineEdit* name = InsertRowNamed(grid, QStringLiteral("Eve"));
    ASSERT_TRUE(name);
    QTest::keyClick(name, Qt::Key_Tab);
    auto* qty = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(qty);
    ASSERT_EQ(grid.currentIndex().column(), 1);
    QTest::keyClicks(qty, QStringLiteral("abc"));

    // Tab from the last column would go on to the next row, posting the new one
    TestDialogs().Expect(QStringLiteral("Error"));
    QTest::keyClick(qty, Qt::Key_Tab);
    EXPECT_EQ(TestDialogs().Shown().size(), 1u);
    EXPECT_EQ(Stock->State(), dsInsert);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM stock").toInt(), 2);
    ASSERT_EQ(OpenEditor(grid), qty);
    EXPECT_EQ(qty->text(), QStringLiteral("abc"));
    const int row = Stock->RecNo() - 1;
    ExpectGridOn(grid, row, 1);

    // nor does a navigator's post
    auto& nav = LoadNavigator(QStringLiteral("Stock"));
    nav.show();
    TestDialogs().Expect(QStringLiteral("Error"));
    nav.Button(nbPost)->click();
    EXPECT_EQ(TestDialogs().Shown().size(), 2u);
    EXPECT_EQ(Stock->State(), dsInsert);
    EXPECT_EQ(qty->text(), QStringLiteral("abc"));

    qty->selectAll();
    QTest::keyClicks(qty, QStringLiteral("7"));
    QTest::keyClick(qty, Qt::Key_Tab);
    EXPECT_EQ(Stock->State(), dsBrowse);
    EXPECT_EQ(Scalar("SELECT qty FROM stock WHERE name = 'Eve'").toInt(), 7);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM stock WHERE qty IS NULL").toInt(), 0);
}

// PostgreSQL reads typed text into an exact decimal its own way; a value it
// refuses there, or in the integer column, keeps the new row unposted too.
TEST_F(RefusedCells, APostgreSqlRowIsNotPostedWithoutTheValuesItsColumnsRefused) {
    OpenPgStock();
    auto& grid = ShowStockGrid();
    QLineEdit* editor = InsertRowNamed(grid, QStringLiteral("Eve"));
    ASSERT_TRUE(editor);
    const struct {
        const char* typed;
        const char* putRight;
    } columns[] = {{"1,5", "2.5"}, {"abc", "7"}};
    for (const auto& c : columns) {
        SCOPED_TRACE(c.typed);
        QTest::keyClick(editor, Qt::Key_Tab);
        editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        const int column = grid.currentIndex().column();
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        TestDialogs().Reset();
        TestDialogs().Expect(QStringLiteral("Error"));
        QTest::keyClick(editor, Qt::Key_Tab);
        EXPECT_EQ(TestDialogs().Shown().size(), 1u);
        ASSERT_EQ(OpenEditor(grid), editor);
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.typed));
        ExpectGridOn(grid, Stock->RecNo() - 1, column);
        EXPECT_EQ(Stock->State(), dsInsert);
        EXPECT_EQ(PgScalar(QStringLiteral("SELECT COUNT(*) FROM stock")).toInt(), 2);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(c.putRight));
    }
    QTest::keyClick(editor, Qt::Key_Tab);  // from the last column: the row is posted
    EXPECT_EQ(Stock->State(), dsBrowse);
    EXPECT_EQ(PgScalar(QStringLiteral("SELECT price || ' ' || qty FROM stock WHERE name = 'Eve'")).toString(),
              QStringLiteral("2.50 7"));
}

TEST_F(RefusedCells, AClickElsewhereInTheGridLeavesTheRefusedCellWhereItIs) {
    auto& grid = LoadGrid();
    Bind(&grid);
    ShowPage();
    QLineEdit* editor = TypeIntoCell(grid, 1, 3, QStringLiteral("abc"));
    ASSERT_TRUE(editor);
    // another row, another cell of the same row, another row's indicator
    for (const auto& [row, column] : {std::pair{2, 1}, std::pair{1, 1}, std::pair{2, -1}}) {
        TestDialogs().Reset();
        TestDialogs().Expect(QStringLiteral("Error"));
        Click(grid, row, column);
        EXPECT_EQ(TestDialogs().Shown().size(), 1u);
        ASSERT_EQ(OpenEditor(grid), editor);
        EXPECT_EQ(editor->text(), QStringLiteral("abc"));
        EXPECT_EQ(QApplication::focusWidget(), editor);
        ExpectGridOn(grid, 1, 3);
        EXPECT_EQ(Items->RecNo(), 2);
    }

    // Esc drops the text; the grid then moves where it is clicked
    TestDialogs().Reset();
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(OpenEditor(grid), nullptr);
    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_EQ(Items->State(), dsBrowse);
    Click(grid, 2, 1);
    ExpectGridOn(grid, 2, 1);
    EXPECT_EQ(Items->RecNo(), 3);
    Click(grid, 0, -1);  // the first row's indicator
    ExpectGridOn(grid, 0, 1);
    EXPECT_EQ(Items->RecNo(), 1);
    EXPECT_DOUBLE_EQ(Scalar("SELECT price FROM items WHERE id = 2").toDouble(), 2);
}

TEST_F(RefusedCells, AnEditsRefusedValueShowsOneBoxAndTheGridStaysWithTheRecord) {
    auto& grid = LoadGrid();
    Bind(&grid);
    auto& edit = LoadEdit(QStringLiteral("price"));
    auto& nav = LoadNavigator();
    ShowPage();

    // an edited record, and a new one nothing else was typed into
    for (bool inserted : {false, true}) {
        SCOPED_TRACE(inserted ? "new record" : "edited record");
        TestDialogs().Reset();
        Items->First();
        edit.setFocus();
        if (inserted) nav.Button(nbInsert)->click();
        const int recNo = Items->RecNo();
        const TDataSetState state = inserted ? dsInsert : dsEdit;
        edit.selectAll();
        QTest::keyClicks(&edit, QStringLiteral("abc"));
        TestDialogs().Expect(QStringLiteral("Error"));
        Click(grid, 2, 1);
        EXPECT_EQ(TestDialogs().Shown().size(), 1u);
        ExpectGridOn(grid, recNo - 1, grid.currentIndex().column());
        TestDialogs().Expect(QStringLiteral("Error"));
        Click(grid, 2, -1);  // the indicator of another row
        EXPECT_EQ(TestDialogs().Shown().size(), 2u);
        EXPECT_EQ(Items->RecNo(), recNo);
        EXPECT_EQ(Items->State(), state);
        ExpectGridOn(grid, recNo - 1, grid.currentIndex().column());
        // the value is put right in the edit
        EXPECT_EQ(QApplication::focusWidget(), &edit);
        EXPECT_EQ(edit.text(), QStringLiteral("abc"));

        edit.selectAll();
        QTest::keyClicks(&edit, QStringLiteral("5"));
        Click(grid, 2, 1);
        EXPECT_EQ(TestDialogs().Shown().size(), 2u);
        EXPECT_EQ(Items->State(), dsBrowse);
        ExpectGridOn(grid, Items->RecNo() - 1, 1);
    }
    EXPECT_DOUBLE_EQ(Scalar("SELECT price FROM items WHERE id = 1").toDouble(), 5);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM items WHERE price = 5").toInt(), 2);
}

// A post the database refuses leaves the grid on the record it could not
// leave, cell and selection alike.
TEST_F(RefusedCells, ARowTheDatabaseRefusesKeepsTheGridOnIt) {
    Exec("CREATE TABLE stock (name VARCHAR(20), qty INTEGER CHECK (qty >= 0))");
    Exec("INSERT INTO stock VALUES ('Ann', 1), ('Bo', 2), ('Cy', 3)");
    Stock = Table("stock", "name");
    StockSource.SetDataSet(Stock.get());
    auto& grid = LoadGrid(QStringLiteral("Stock"));
    BindStockToo(grid);
    ShowPage();
    QLineEdit* editor = TypeIntoCell(grid, 0, 1, QStringLiteral("-4"));
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Stock->State(), dsEdit);
    TestDialogs().AllowAny();
    for (int column : {0, -1}) {  // a cell of another row, its indicator
        Click(grid, 2, column);
        EXPECT_EQ(TestDialogs().Shown().size(), column < 0 ? 2u : 1u);
        EXPECT_EQ(Stock->RecNo(), 1);
        ExpectGridOn(grid, 0, 1);
    }
    EXPECT_EQ(Scalar("SELECT qty FROM stock WHERE name = 'Ann'").toInt(), 1);
    Stock->Cancel();
}

// With real boxes the focus leaves the page while a box is up and comes
// back: that is no leaving of the cell or the edit, so it shows no second
// box, closes no editor and drops no new record.
TEST_F(RefusedCells, RealBoxesShowOnceAndTheFocusComesBackToTheRefusedValue) {
    auto& grid = LoadGrid();
    Bind(&grid);
    auto& edit = LoadEdit(QStringLiteral("price"));
    auto& nav = LoadNavigator();
    ShowPage();
    RealBoxes boxes;

    // a grid cell: Tab, a click on another row, the navigator's post
    QLineEdit* editor = TypeIntoCell(grid, 1, 3, QStringLiteral("abc"));
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Tab);
    BackOnPage();
    EXPECT_EQ(boxes.Answered, 1);
    Click(grid, 2, 1);
    BackOnPage();
    EXPECT_EQ(boxes.Answered, 2);
    nav.Button(nbPost)->click();
    BackOnPage();
    EXPECT_EQ(boxes.Answered, 3);
    ASSERT_EQ(OpenEditor(grid), editor);
    EXPECT_EQ(editor->text(), QStringLiteral("abc"));
    EXPECT_EQ(QApplication::focusWidget(), editor);
    ExpectGridOn(grid, 1, 3);
    EXPECT_EQ(Items->RecNo(), 2);
    QTest::keyClick(editor, Qt::Key_Escape);
    QTest::keyClick(&grid, Qt::Key_Escape);
    ASSERT_EQ(Items->State(), dsBrowse);

    // an edit on a new record: a click into the grid, the navigator's post
    edit.setFocus();
    nav.Button(nbInsert)->click();
    const int recNo = Items->RecNo();
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    Click(grid, 2, 1);
    BackOnPage();
    EXPECT_EQ(boxes.Answered, 4);
    nav.Button(nbPost)->click();
    BackOnPage();
    EXPECT_EQ(boxes.Answered, 5);
    EXPECT_EQ(Items->State(), dsInsert);
    EXPECT_EQ(Items->RecNo(), recNo);
    ExpectGridOn(grid, recNo - 1, grid.currentIndex().column());
    EXPECT_EQ(QApplication::focusWidget(), &edit);
    EXPECT_EQ(edit.text(), QStringLiteral("abc"));
    EXPECT_EQ(boxes.NeverActive, 0);
    Items->Cancel();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM items").toInt(), 3);
}

// Focus that only passes through the grid on its way back to a refused
// value is no leaving of it; leaving it for another control still drops a
// new record nothing was typed into.
TEST_F(RefusedCells, LeavingTheGridStillDropsAnUntouchedNewRecord) {
    auto& grid = LoadGrid();
    Bind(&grid);
    auto& edit = LoadEdit(QStringLiteral("name"));
    ShowPage();
    Click(grid, 1, 1);
    QTest::keyClick(&grid, Qt::Key_Insert);
    ASSERT_EQ(Items->State(), dsInsert);
    QTest::mouseClick(&edit, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), &edit);
    EXPECT_EQ(Items->State(), dsBrowse);
    EXPECT_EQ(grid.GridModel().rowCount(), 3);
}

// A designed column with a pick list edits in a drop-down box; a value
// typed into it that the field refuses stays the same way.
TEST_F(RefusedCells, APickListCellKeepsARefusedValueToo) {
    TZxDBGridBlock b;
    b.DataSetName = QStringLiteral("Items");
    for (const char* name : {"name", "price"}) {
        TDBGridColumn c;
        c.FieldName = QString::fromLatin1(name);
        c.Width = 120;
        b.Columns.push_back(c);
    }
    b.Columns[1].PickList = {QStringLiteral("1.25"), QStringLiteral("2.5")};
    auto object = Load(otDBGrid, b, {0, 0, 400, 200});
    auto& grid = ControlOf<TZxDBGrid>(*object);
    Bind(&grid);
    ShowPage();
    grid.setFocus();
    grid.setCurrentIndex(grid.GridModel().index(1, 1));
    QTest::keyClick(&grid, Qt::Key_F2);
    auto* box = qobject_cast<QComboBox*>(OpenEditor(grid));
    ASSERT_TRUE(box);
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("abc"));
    ASSERT_EQ(box->currentText(), QStringLiteral("abc"));
    TestDialogs().Expect(QStringLiteral("Error"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(TestDialogs().Shown().size(), 1u);
    ASSERT_EQ(OpenEditor(grid), box);
    EXPECT_EQ(box->currentText(), QStringLiteral("abc"));
    ExpectGridOn(grid, 1, 1);
    box->setCurrentIndex(1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // the last column: on to the next row
    EXPECT_EQ(Items->RecNo(), 3);
    EXPECT_DOUBLE_EQ(Scalar("SELECT price FROM items WHERE id = 2").toDouble(), 2.5);
}

// A refused value stays where it was typed, selected, so that the next key
// replaces it: in a grid cell left with Tab or an arrow key, and in a
// data-bound edit left for the grid.
TEST_F(RefusedCells, ARefusedValueStaysSelectedSoTheNextKeyReplacesIt) {
    auto& grid = LoadGrid();
    Bind(&grid);
    auto& edit = LoadEdit(QStringLiteral("price"));
    ShowPage();
    for (const Qt::Key leave : {Qt::Key_Tab, Qt::Key_Down}) {
        SCOPED_TRACE(leave == Qt::Key_Tab ? "Tab" : "Down");
        TestDialogs().Reset();
        QLineEdit* editor = TypeIntoCell(grid, 1, 3, QStringLiteral("abc"));
        ASSERT_TRUE(editor);
        editor->setCursorPosition(1);
        TestDialogs().Expect(QStringLiteral("Error"));
        QTest::keyClick(editor, leave);
        ASSERT_EQ(OpenEditor(grid), editor);
        EXPECT_EQ(editor->selectedText(), QStringLiteral("abc"));
        QTest::keyClicks(editor, QStringLiteral("4.5"));
        EXPECT_EQ(editor->text(), QStringLiteral("4.5"));
        QTest::keyClick(editor, Qt::Key_Escape);
        Items->Cancel();
    }
    TestDialogs().Reset();
    Items->First();
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    edit.setCursorPosition(1);
    TestDialogs().Expect(QStringLiteral("Error"));
    Click(grid, 2, 1);
    EXPECT_EQ(QApplication::focusWidget(), &edit);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("abc"));
    QTest::keyClicks(&edit, QStringLiteral("5"));
    EXPECT_EQ(edit.text(), QStringLiteral("5"));
    Items->Cancel();
}

// A text field declared five characters long takes five from a grid cell
// and from a data-bound edit; a value stored longer (the database keeps more
// than it declares) is shown whole and takes any length.
TEST_F(RefusedCells, ACellAndAnEditTakeNoMoreThanTheFieldsLength) {
    Exec("UPDATE items SET flag = 'Nevermore' WHERE id = 3");
    Items->Refresh();
    auto& grid = LoadGrid();
    Bind(&grid);
    auto& edit = LoadEdit(QStringLiteral("flag"));
    ShowPage();
    const int flag = Items->FieldByName("flag")->Index();
    QLineEdit* editor = TypeIntoCell(grid, 0, flag, QStringLiteral("Februar"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("Febru"));
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(Items->FieldByName("flag")->AsString(), QStringLiteral("Febru"));
    Items->Post();
    EXPECT_EQ(Scalar("SELECT flag FROM items WHERE id = 1").toString(), QStringLiteral("Febru"));

    Items->Last();
    edit.setFocus();
    EXPECT_EQ(edit.text(), QStringLiteral("Nevermore"));
    Items->First();
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("Maerz!"));
    EXPECT_EQ(edit.text(), QStringLiteral("Maerz"));
    QTest::keyClick(&edit, Qt::Key_Escape);
    Items->Cancel();
    Items->Last();
    edit.end(false);
    QTest::keyClicks(&edit, QStringLiteral("s"));
    EXPECT_EQ(edit.text(), QStringLiteral("Nevermores"));
    Items->Cancel();
}
