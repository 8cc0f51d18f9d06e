// The lists of the data rows: a connection's table names, asking to open a
// closed connection, and the data set a row names.

#include "property_grid/data_pick_lists.h"
#include "model/db_connection.h"
#include "tests/property_grid/property_pane_fixture.h"
#include "tests/support/sqlite_connection.h"


class DataPickLists : public InspectorTest {
protected:
    void TearDown() override {
        GeneralForm->DBConnections.clear();
        InspectorTest::TearDown();
    }
    // A closed connection "Sales" to a database file holding the table "Orders".
    void AddSales() {
        const QString file = Path("sales.db");
        MakeSqliteFile(file, {"CREATE TABLE Orders (Id INTEGER)"});
        AddSqliteConnection(QStringLiteral("Sales"), file);
    }
};

// A connection name is looked up only among the project's connections: an empty name and a name
// that differs only by case ("sales" against "Sales") each show their message and leave the list
// empty, with no question about opening anything.
TEST_F(DataPickLists, TableNamesComeFromTheNamedConnectionOpenedOnlyWhenTheUserAgrees) {
    AddSales();
    // The list starts with a stale entry, so the check below shows that a failed lookup empties
    // the list instead of leaving its old contents.
    QStringList list{QStringLiteral("stale")};
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The Database property is missing."));
    TryGetTableNames({}, list);
    EXPECT_TRUE(list.isEmpty());
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The database connection \"sales\" can not be found."));
    TryGetTableNames(QStringLiteral("sales"), list);

    const QString question = QStringLiteral("The database connection \"Sales\" is not connected. Open it?");
    // Answering No leaves the connection closed and the list empty; only Yes opens it and fills
    // the list with the file's table names.
    TestDialogs().Expect(QStringLiteral("Information"), question, mrNo);
    TryGetTableNames(QStringLiteral("Sales"), list);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(GeneralForm->DBConnections[0]->Connected());
    TestDialogs().Expect(QStringLiteral("Information"), question, mrYes);
    TryGetTableNames(QStringLiteral("Sales"), list);
    EXPECT_EQ(list, QStringList{QStringLiteral("Orders")});
    // connected now: no question
    TryGetTableNames(QStringLiteral("Sales"), list);
    EXPECT_EQ(list, QStringList{QStringLiteral("Orders")});
    // Closed here so that the connection is not still open when TearDown drops it from the
    // project.
    GeneralForm->DBConnections[0]->DoClose();
}

// FindNamedDataSet looks a name up among the page's objects; its third argument is the property
// name that the messages quote.
TEST_F(DataPickLists, ADataRowsDataSetMustBeNamedAndOnThePage) {
    NewKind(false, apstScript);
    SelectPage();
    TZxObject& button = AddObject(otStandardButton);
    const TPageFormBase& page = main->ZentrixForm();
    // An empty name shows the missing-property message and returns nullptr.
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The DataSet propery is missing."));
    EXPECT_EQ(FindNamedDataSet(page, {}, QStringLiteral("DataSet")), nullptr);
    TestDialogs().Expect(QStringLiteral("Information"), QStringLiteral("The ListDataSet \"Table9\" can not be found."));
    EXPECT_EQ(FindNamedDataSet(page, QStringLiteral("Table9"), QStringLiteral("ListDataSet")), nullptr);
    // A named object is returned whatever its kind, so even a button passes the lookup.
    EXPECT_EQ(FindNamedDataSet(page, button.ObjectName, QStringLiteral("DataSet")), &button);
}
