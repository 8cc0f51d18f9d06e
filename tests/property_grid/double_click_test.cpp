// A real double click on a value cell whose change shows a box: the box is a
// real modal window that takes the focus (and so closes the cell's editor)
// and is answered No. One double click asks once, and the designer goes on.

#include "tests/property_grid/data_pages_fixture.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>

namespace {
// Each box is a real message box, shown modally over the active window and
// answered No once it has taken the focus; other dialogs are cancelled.
class TModalBoxes final : public IDialogService {
public:
    TModalResult MessageBox(const TMessageBoxRequest& request) override {
        shown.push_back(request.Text);
        QMessageBox box(QMessageBox::Information, request.Caption, request.Text, QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        QTimer::singleShot(0, &box, [&box] {
            QTest::qWaitFor([&box] { return box.isActiveWindow(); }, 2000);
            // what the focus change closed goes as it would in the box's loop
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            box.done(QMessageBox::No);
        });
        box.exec();
        return mrNo;
    }
    bool OpenFileName(const TOpenDialogRequest&, QString&) override { return false; }
    bool SaveFileName(const TOpenDialogRequest&, QString&) override { return false; }
    bool ChooseColor(TColor&) override { return false; }
    bool ChooseFont(TFont&) override { return false; }
    bool SelectFolder(const TFolderDialogRequest&, QString&) override { return false; }

    QStringList shown;
};

// The line edit of a cell's editor: a list's, a button editor's, a plain one.
QLineEdit* lineOf(QWidget* editor) {
    if (!editor) return nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) return combo->lineEdit();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) return line;
    return editor->findChild<QLineEdit*>();
}
} // namespace

class GridDoubleClick : public DataPagesTest {
protected:
    void SetUp() override {
        DataPagesTest::SetUp();
        auto service = std::make_unique<TModalBoxes>();
        boxes = service.get();
        previous = SetDialogService(std::move(service));
    }
    void TearDown() override {
        SetDialogService(std::move(previous));
        DataPagesTest::TearDown();
    }
    // The grid in the active window with the focus, as a user has it.
    TPropertyGrid& FocusedGrid() {
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        TPropertyGrid& grid = inspector->Grid();
        grid.setFocus();
        return grid;
    }
    // Clicks row n's value, then double-clicks it; the boxes the double
    // click showed.
    QStringList DoubleClick(int n) {
        TPropertyGrid& grid = FocusedGrid();
        const QModelIndex cell = Rows().index(n - 1, 1);
        grid.setCurrentIndex(cell);
        QTest::qWait(0);
        // a cell whose editor a box closed opens it again on a click
        if (!grid.indexWidget(cell)) {
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
            (void)QTest::qWaitFor([&] { return grid.indexWidget(cell) != nullptr; }, 3000);
        }
        const QPointer<QLineEdit> line = lineOf(grid.indexWidget(cell));
        if (!line) return {QStringLiteral("no editor")};
        const qsizetype before = boxes->shown.size();
        QTest::mouseDClick(line, Qt::LeftButton);
        QTest::qWait(0);
        return boxes->shown.mid(before);
    }
    // Double-clicks each list and button row of the selected object's page
    // in turn; each shows one box at most.
    void DoubleClickEveryRow(const QString& what) {
        for (int n = 1; n <= Rows().RowCount(); ++n) {
            const TPropertyRow& row = Rows().Row(n);
            if (!row.HasList() && !row.HasButton()) continue;
            const QString key = row.Key;
            const QStringList shown = DoubleClick(n);
            EXPECT_LE(shown.size(), 1) << what.toStdString() << " " << key.toStdString() << ": "
                                       << shown.join(QStringLiteral(" | ")).toStdString();
            if (HasFailure()) return;
        }
    }

    TModalBoxes* boxes = nullptr;
    std::unique_ptr<IDialogService> previous;
};

// The table and the query without a database and on a closed connection: a
// double click on "Active" asks once, No leaves it closed and the designer
// goes on.
TEST_F(GridDoubleClick, ActiveAsksOnceAndNoLeavesTheDataSetClosed) {
    NewKind(false, apstScript);
    AddShop();
    SelectPage();
    const QString missing = QStringLiteral("Database property is missing.");
    const QString closed = QStringLiteral("The database connection \"Shop\" is not connected. Open it?");
    for (const TObjectType kind : {otDBQuery, otDBTable}) {
        TZxObject& bare = AddObject(kind);
        TZxObject& onShop = AddObject(kind, 60, 16);
        DataSetOf(onShop).DatabaseName = QStringLiteral("Shop");
        if (kind == otDBQuery) BlockOf<TZxDBQueryBlock>(onShop).SQL = QStringLiteral("SELECT * FROM Items");
        else BlockOf<TZxDBTableBlock>(onShop).Table.TableName = QStringLiteral("Items");
        for (const auto& [object, box] : {std::pair{&bare, missing}, std::pair{&onShop, closed}}) {
            SCOPED_TRACE(object->ObjectName.toStdString());
            Select(*object);
            for (int twice = 0; twice < 2; ++twice) {
                EXPECT_EQ(DoubleClick(RowOf("Active")), QStringList{box});
                EXPECT_FALSE(DataSetOf(*object).DataSet().Active());
                EXPECT_EQ(Cell("Active"), QStringLiteral("False"));
            }
        }
    }
    EXPECT_TRUE(main->isVisible());
}

// Every list and button row of the data kinds' pages, whose lists and steps
// ask for what is missing: a double click on each asks once at most.
TEST_F(GridDoubleClick, EveryDataRowAsksOnceAtMost) {
    NewKind(false, apstScript);
    SelectPage();
    std::vector<TZxObject*> objects;
    for (const TObjectType kind :
         {otDBQuery, otDBTable, otDBNavigator, otDBGrid, otDBText, otDBEdit, otDBMemo, otDBCheckBox, otDBListBox,
          otDBComboBox, otDBRadioGroup, otDBLookupListBox, otDBLookupComboBox, otDBRichText, otDBImage, otDBChart,
          otReport, otImageList})
        objects.push_back(&AddObject(kind));
    // a report's elements that show a field
    TZentrixForm& form = main->ZentrixForm();
    TZxObject* band = AddNewZxObject(objects[16], otRepBand, 0, 0, form);
    for (const TObjectType kind : {otRepDBText, otRepDBRichText, otRepDBImage, otRepExpr})
        objects.push_back(AddNewZxObject(band, kind, 4, 4, form));
    main->ShowZxObjectSubTreeNode(main->PageNode(0), *form.PanelObject);
    // first without any connection, then with the closed connection named
    for (const bool shop : {false, true}) {
        if (shop) {
            AddShop();
            for (TZxObject* object : objects)
                if (object->ObjectType == otDBQuery || object->ObjectType == otDBTable)
                    DataSetOf(*object).DatabaseName = QStringLiteral("Shop");
        }
        for (TZxObject* object : objects) {
            Select(*object);
            DoubleClickEveryRow(object->ObjectName + (shop ? QStringLiteral(" on Shop") : QString()));
            if (HasFailure()) return;
        }
    }
    EXPECT_TRUE(main->isVisible());
}
