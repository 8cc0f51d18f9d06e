// The If-condition editor: the kinds offered by the list's flags, the
// operand lists of each kind, and what OK writes.

#include "editors/if_form.h"
#include "model/db_connection.h"
#include "tests/editors/editor_fixture.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {
using Step = std::function<void(TIfForm&)>;

// An If-then-else action with the condition's kind in OptionInt and its operands in Param1 to
// Param3.
TZxAction Condition(int32_t kind, const QString& p1 = {}, const QString& p2 = {}, const QString& p3 = {}) {
    TZxAction a;
    a.Command = ctIfThenElse;
    a.OptionInt = kind;
    a.Param1 = p1;
    a.Param2 = p2;
    a.Param3 = p3;
    return a;
}

QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

// findText gives -1 for a missing text, which clears the selection instead of picking an item.
void Pick(QComboBox* box, const QString& text) { box->setCurrentIndex(box->findText(text)); }

class IfFormTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // With apstNone, CheckBox1 nested in Panel1 is listed by its path, "Panel1 - CheckBox1".
        // The page also has two item lists, a query and a "File" menu item, and GeneralForm has
        // one connection, "Sales".
        Project.AppScriptType = apstNone;  // objects and menu items by their paths
        TZxObject& panel = AddObject(*page.PanelObject, "Panel1", otPanel);
        AddObject(panel, "CheckBox1", otCheckBox);
        AddItemList<TZxListBoxBlock>(*page.PanelObject, "ListBox1", otListBox, {"a", "b"});
        AddItemList<TZxComboBoxBlock>(*page.PanelObject, "ComboBox1", otComboBox, {"x", "y", "z"});
        AddObject(*page.PanelObject, "Query1", otDBQuery);
        TMenuItem& file = page.MainMenu->Add();
        file.Caption = "File";
        file.Hint = QStringLiteral("File") + QChar(1);
        auto connection = std::make_unique<TZxDBConnection>();
        connection->DBConnectionName = "Sales";
        GeneralForm->DBConnections.push_back(std::move(connection));
    }
    bool Edit(TZxAction& action, Step step, bool projectAction = false, bool modalResult = false) {
        Modal().ThenOn<TIfForm>(std::move(step));
        // A project action gets no page, so no page objects can be offered.
        return EditIfCondition(&action, projectAction ? nullptr : &page, projectAction, modalResult);
    }
    TPageFormBase page;
};
} // namespace

// Modal-result kinds appear only with modalResult, and page kinds only without projectAction;
// DatabaseActive appears in every case. Kind 4 is absent from project lists, so SelectedKind is
// -1. OK without edits returns false and leaves the bytes unchanged.
TEST_F(IfFormTest, KindsOfferedByTheListsFlags) {
    struct Case {
        bool projectAction, modalResult;
        QStringList kinds;
    };
    const Case cases[] = {
        {true, true, {"ModalResultNone", "ModalResultOK", "ModalResultCancel", "DatabaseActive"}},
        {true, false, {"DatabaseActive"}},
        {false, true,
         {"ModalResultNone", "ModalResultOK", "ModalResultCancel", "ObjectSelected", "DataSetRecordExists",
          "DataSetActive", "DatabaseActive"}},
        {false, false, {"ObjectSelected", "DataSetRecordExists", "DataSetActive", "DatabaseActive"}},
    };
    for (const Case& c : cases) {
        TZxAction action = Condition(4, "CheckBox1");
        const QByteArray before = Bytes(action);
        // a kind the list does not offer opens with nothing selected; OK changes nothing
        EXPECT_FALSE(Edit(action, [&](TIfForm& f) {
            EXPECT_EQ(f.windowTitle(), "If");
            EXPECT_EQ(Items(f.ComboBox1), c.kinds);
            EXPECT_EQ(f.SelectedKind(), c.projectAction ? -1 : 4);
            f.OkButton->click();
        }, c.projectAction, c.modalResult));
        EXPECT_EQ(Bytes(action), before);
    }
    // A null action returns false; no step is queued for it.
    EXPECT_FALSE(EditIfCondition(nullptr, &page, false, false));
}

TEST_F(IfFormTest, OperandsOfEachKind) {
    struct Case {
        int32_t kind;
        const char* label;
        QStringList first;
        bool select;
    };
    // Kinds 3 and 5 list the query and select the stored "Query1". Kind 4 lists objects and the
    // menu item but not the query. Kind 6 lists connections with no Select button. Kinds 1 and 9
    // offer no operand.
    const Case cases[] = {
        {1, "", {}, false},
        {3, "DataSet:", {"Query1"}, true},
        {4, "Object:", {"Panel1 - CheckBox1", "ListBox1", "ComboBox1", "File"}, true},
        {5, "DataSet:", {"Query1"}, true},
        {6, "Database:", {"Sales"}, false},
        {9, "", {}, false},  // no kind of that number: "Unknown", nothing selected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TZxAction action = Condition(c.kind, "Query1", {}, "carried");
        const QByteArray before = Bytes(action);
        EXPECT_FALSE(Edit(action, [&](TIfForm& f) {
            EXPECT_EQ(f.Label2->text(), c.label);
            EXPECT_EQ(Items(f.ComboBox2), c.first);
            EXPECT_EQ(f.ComboBox2->isEnabled(), !c.first.isEmpty());
            EXPECT_EQ(f.SelectButton->isEnabled(), c.select);
            EXPECT_FALSE(f.ComboBox3->isEnabled());
            if (c.kind == 3 || c.kind == 5) { EXPECT_EQ(f.ComboBox2->currentText(), "Query1"); }
            f.OkButton->click();
        }, false, true));
        // OK with nothing changed writes nothing, so Param3 "carried" survives for every kind.
        EXPECT_EQ(Bytes(action), before);
    }
}

TEST_F(IfFormTest, ChoosingObjectsAndItems) {
    // a check box has no items; a list box lists its items by index
    TZxAction action = Condition(4, "Panel1 - CheckBox1", {}, "p3");
    // The second operand box is enabled only for an object with items and lists "index - item".
    // Switching the first operand clears Param2. Picking the third item of ComboBox1 stores its
    // index, "2", not its text. Param3 is kept because the kind stayed 4.
    EXPECT_TRUE(Edit(action, [](TIfForm& f) {
        EXPECT_FALSE(f.ComboBox3->isEnabled());
        Pick(f.ComboBox2, "ListBox1");
        EXPECT_TRUE(f.ComboBox3->isEnabled());
        EXPECT_EQ(Items(f.ComboBox3), (QStringList{"0 - a", "1 - b"}));
        EXPECT_TRUE(f.Param2.isEmpty());
        Pick(f.ComboBox2, "ComboBox1");
        f.ComboBox3->setCurrentIndex(2);
        f.OkButton->click();
    }));
    EXPECT_EQ(action.OptionInt, 4);
    EXPECT_EQ(action.Param1, "ComboBox1");
    EXPECT_EQ(action.Param2, "2");
    EXPECT_EQ(action.Param3, "p3");  // carried while the kind stays

    // a stored index selects its item; a menu item has none
    action = Condition(4, "ListBox1", "1");
    // The stored Param2 "1" selects "1 - b". Moving to the menu item empties and disables the
    // second box, so OK writes an empty Param2.
    EXPECT_TRUE(Edit(action, [](TIfForm& f) {
        EXPECT_EQ(f.ComboBox3->currentText(), "1 - b");
        Pick(f.ComboBox2, "File");
        EXPECT_EQ(f.ComboBox3->count(), 0);
        EXPECT_FALSE(f.ComboBox3->isEnabled());
        f.OkButton->click();
    }));
    EXPECT_EQ(action.Param1, "File");
    EXPECT_EQ(action.Param2, "");
}

TEST_F(IfFormTest, ChangingTheKindAndBackClearsTheOperands) {
    TZxAction action = Condition(3, "Query1", "x", "y");
    // Leaving kind 3 and coming back clears all three operands and counts as a change, so Edit
    // returns true although OptionInt ends as 3.
    EXPECT_TRUE(Edit(action, [](TIfForm& f) {
        Pick(f.ComboBox1, "DataSetActive");
        Pick(f.ComboBox1, "DataSetRecordExists");
        EXPECT_EQ(f.ComboBox2->currentIndex(), -1);
        f.OkButton->click();
    }));
    EXPECT_EQ(action.OptionInt, 3);
    EXPECT_EQ(action.Param1, "");
    EXPECT_EQ(action.Param2, "");
    EXPECT_EQ(action.Param3, "");

    // Cancel after changes writes nothing
    action = Condition(3, "Query1");
    const QByteArray before = Bytes(action);
    EXPECT_FALSE(Edit(action, [](TIfForm& f) {
        Pick(f.ComboBox1, "DatabaseActive");
        Pick(f.ComboBox2, "Sales");
        f.CancelButton->click();
    }));
    EXPECT_EQ(Bytes(action), before);
}

TEST_F(IfFormTest, SelectPicksTheFirstOperandFromAList) {
    TZxAction action = Condition(4, "ListBox1", "0");
    // The first pick returns -1, a cancel, which leaves Changed false. The second returns 2, the
    // third entry, ComboBox1, whose items are then loaded. The list opens preselected at 1,
    // ListBox1's place.
    Editors().Objects = {-1, 2};
    EXPECT_TRUE(Edit(action, [](TIfForm& f) {
        f.SelectButton->click();  // cancelled
        EXPECT_FALSE(f.Changed);
        f.SelectButton->click();
        EXPECT_EQ(f.ComboBox2->currentText(), "ComboBox1");
        EXPECT_EQ(Items(f.ComboBox3), (QStringList{"0 - x", "1 - y", "2 - z"}));
        f.OkButton->click();
    }));
    ASSERT_EQ(Editors().ObjectListsShown.size(), 2u);
    EXPECT_EQ(Editors().ObjectListsShown[0].second, 1);  // the current entry preselected
    EXPECT_EQ(action.Param1, "ComboBox1");
    EXPECT_EQ(action.Param2, "");
}

TEST_F(IfFormTest, NoConnectionsOffersToAddOne) {
    GeneralForm->DBConnections.clear();
    TestDialogs().Expect("Information", "There is no database connections. Add one?", mrNo);
    TZxAction action = Condition(0);
    // With no connections, choosing DatabaseActive offers to add one. Answered No, the operand
    // stays empty and OK still writes kind 6 with an empty Param1.
    EXPECT_TRUE(Edit(action, [](TIfForm& f) {
        Pick(f.ComboBox1, "DatabaseActive");
        EXPECT_EQ(f.ComboBox2->count(), 0);  // confirmed with an empty operand
        f.OkButton->click();
    }, true, true));
    EXPECT_EQ(action.OptionInt, 6);
    EXPECT_EQ(action.Param1, "");
}
