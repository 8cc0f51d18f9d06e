// The parameter panel: which rows each command shows, what they write into
// the selected action, the defaults of a chosen command and the dialogs the
// panel opens.

#include "catalogue/method_kinds.h"
#include "editors/script/command_table.h"
#include "model/db_connection.h"
#include "model/general_form.h"
#include "model/globals.h"
#include "model/kind_block.h"
#include "model/kinds/database.h"
#include "tests/editors/action_editor_fixture.h"
#include "tests/support/page_objects.h"
#include "tests/support/sqlite_connection.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>

using ActionPanel = ActionEditorTest;

namespace {
// What a row shows: its label, or "-" when the row is not in use (disabled);
// "*" marks an overlay box in place of the input, "~" an input with text entry.
QString RowState(QLabel* label, QComboBox* box, QStackedWidget* row) {
    // A disabled label wins over every other check, so a row out of use reads "-" whatever its box
    // or stack holds; ctClosePage, for example, gives "- | - | - | -".
    if (!label->isEnabled()) return "-";
    QString s = label->text();
    // Page 1 of the row's stack holds the overlay box in place of the input, so such a row reads
    // as its label plus "*" and the box state is not looked at; the null check lets a caller pass
    // no stack.
    if (row && row->currentIndex() == 1) return s + "*";
    // "~" needs the box both enabled and editable, so an editable box that is disabled still reads
    // as a plain label.
    if (box->isEnabled() && box->isEditable()) s += "~";
    return s;
}
// Yields four fields in panel order joined with " | ": rows 2 to 4, then the check box's caption
// when it is enabled or "-" when it is not, which is the format of every expected state string
// below.
QString PanelState(TActionsForm& f) {
    return QStringList({RowState(f.Label2, f.ComboBox2, f.Row2), RowState(f.Label3, f.ComboBox3, f.Row3),
                        RowState(f.Label4, f.ComboBox4, f.Row4),
                        f.CheckBox1->isEnabled() ? f.CheckBox1->text() : QString("-")})
        .join(" | ");
}
}  // namespace

TEST_F(ActionPanel, EachCommandShowsItsRows) {
    // The expected layouts below are written for this script type.
    Project.AppScriptType = apstNone;
    struct Case {
        TCommandType command;
        const char* state;
    };
    // Each state is in PanelState's format; row i of the list holds the action of cases[i].
    const std::vector<Case> cases = {
        {ctClosePage, "- | - | - | -"},
        {ctShowPage, "Form Name: | Close after (ms): | - | Press any key or click to close form"},
        {ctShowPageModal, "Form Name: | Close after (ms): | Result Actions:* | -"},
        {ctShowFullScreenBackground, "Form Name: | Close after (ms): | - | -"},
        {ctGoToPage, "Form Name: | - | - | -"},
        {ctSetWindowState, "Window State: | - | - | -"},
        {ctMessage, "Message:~ | Caption:~ | Icon and Buttons: | -"},
        {ctOpenDatabase, "Database: | - | - | -"},
        {ctDataSetPost, "DataSet: | - | - | -"},
        {ctPrintReport, "Report: | Output: | - | -"},
        {ctPrintChart, "DBChart: | - | - | -"},
        {ctExecuteSQL, "DBQuery: | - | - | -"},
        {ctShellExecute, "File Name:~ | Parameter:~ | Default Directory:~ | -"},
        {ctDBGridNextPage, "DBGrid: | - | - | -"},
        {ctIfThenElse, "If:* | Then Actions:* | Else Actions: | Old Version"},
        {ctSetObjectVisible, "Value: | Object: | - | -"},
        {ctSetObjectFont, "Font:* | Object: | - | -"},
        {ctSetObjectColor, "BackColor:* | Object: | - | -"},
        {ctSetObjectText, "Text:~ | Text Object: | - | -"},
        {ctSetObjectImage, "Image:* | Image Object: | - | -"},
        {ctSetObjectSelected, "Object: | - | - | -"},
        {ctSetDataSetFieldValue, "DataSet: | Field Name:~ | Value(Object): | -"},
        {ctSetModalResult, "Modal Result: | - | - | -"},
        {ctDataSetLocate, "DataSet: | Key Field:~ | Key Value: | Partial Key"},
        {ctCallObjectMethod, "Object: | Method: | Arguments:* | -"},
        {ctCallMethod, "Categories: | Method: | Arguments:* | -"},
        {ctWhileDo, "While: | True/False: | Do Actions:* | -"},
        {ctCallCustomMethod, "Method Name: | - | - | -"},
        {ctLoop, "Loop Count: | True to Break: | Loop Actions:* | -"},
        {ctAdd, "Arguments:* | - | - | -"},
        {ctArrayGetElement, "Arguments:* | - | - | -"},
    };
    TZxActions list;
    for (const Case& c : cases) list.Actions.push_back(Act(c.command));
    // Only rows are selected and nothing is edited, so even after OK the editor returns false,
    // while InputsWriteTheirFields edits fields and gets true.
    EXPECT_FALSE(Edit(list, [&cases](TActionsForm& f) {
        f.ShowAction(nullptr);
        // With no action shown, the command chooser itself is disabled.
        EXPECT_FALSE(f.ComboBox1->isEnabled()) << "no row selected: the panel is empty and disabled";
        for (size_t i = 0; i < cases.size(); ++i) {
            // Showing the OpenDatabase row with no database connections asks whether to add one;
            // the scripted No must be queued before the selection that raises the box.
            if (cases[i].command == ctOpenDatabase)
                TestDialogs().Expect("Information", "There is no database connections. Add one?", mrNo);
            f.SelectRow(static_cast<int>(i));
            EXPECT_EQ(PanelState(f), cases[i].state) << GetCommandName(cases[i].command).toStdString();
            // For every command but these three, the chooser text is the command's own name; for
            // those three it differs.
            EXPECT_EQ(f.ComboBox1->currentText() == GetCommandName(cases[i].command),
                      cases[i].command != ctWhileDo && cases[i].command != ctArrayGetElement &&
                          cases[i].command != ctDBGridNextPage)
                << GetCommandName(cases[i].command).toStdString() << ": the chooser shows a command it offers";
        }
        // Pressing OK closes the window, which ends the scripted step and returns from Edit.
        PressOk(f);
    }));
}

TEST_F(ActionPanel, WebPagesShowNeitherDesktopRowsNorTheCheckBox) {
    Project.ApplicationType = atWebStandAlone;
    TZxActions list;
    list.Actions = {Act(ctMessage, "Hi", "Cap", {}, 1), Act(ctShowPageModal, {}, {}, {}, 1)};
    EXPECT_FALSE(Edit(list, [](TActionsForm& f) {
        f.SelectRow(0);
        // Against the desktop layout "Message:~ | Caption:~ | Icon and Buttons: | -", a web page
        // keeps only the message row.
        EXPECT_EQ(PanelState(f), "Message:~ | - | - | -");
        // isVisibleTo checks visibility relative to the form, so it holds even though no real
        // modal loop shows the window.
        EXPECT_FALSE(f.Button9->isVisibleTo(&f));
        f.SelectRow(1);
        // ShowPageModal loses its Close after row on the web but keeps the Result Actions overlay.
        EXPECT_EQ(PanelState(f), "Form Name: | - | Result Actions:* | -");
        PressOk(f);
    }));
}

TEST_F(ActionPanel, InputsWriteTheirFields) {
    Project.AppScriptType = apstNone;
    TZxActions list;
    list.Actions = {Act(ctMessage, "Hi"),     Act(ctShellExecute),      Act(ctPrintReport, {}, {}, {}, 1),
                    Act(ctSetObjectVisible),  Act(ctShowPage, {}, {}, {}, 1), Act(ctDataSetLocate),
                    Act(ctSetModalResult, {}, {}, {}, 0)};
    EXPECT_TRUE(Edit(list, [](TActionsForm& f) {
        f.SelectRow(0);
        f.ComboBox2->setEditText("Hello");
        f.ComboBox3->setEditText("Note");
        // Icon and Buttons index 3 is stored as OptionInt 3, as checked below.
        f.ComboBox4->setCurrentIndex(3);
        // Each edit updates the row's second column at once: the caption in brackets, then the
        // message.
        EXPECT_EQ(f.Row(0)->text(1), "[Note] Hello");
        f.SelectRow(1);
        f.ComboBox2->setEditText("app.sh");
        f.ComboBox3->setEditText("-v");
        f.ComboBox4->setEditText("/tmp");
        f.SelectRow(2);
        // A PrintReport action stored with OptionInt 1 shows "Printer"; the next test traces that
        // index to stored value mapping.
        EXPECT_EQ(f.ComboBox3->currentText(), "Printer");
        f.SelectRow(3);
        // Value index 1 of SetObjectVisible is stored as OptionBool true.
        f.ComboBox2->setCurrentIndex(1);
        f.ComboBox3->setCurrentText("Button1");
        f.SelectRow(4);
        // Typed text is stored as a number: "1500" becomes OptionInt 1500, even though it is not
        // one of the offered choices.
        f.ComboBox3->setCurrentText("1500");
        f.CheckBox1->click();
        f.SelectRow(5);
        // DataSetLocate enables the check box, here its Partial Key option, which is written to
        // OptionBool.
        EXPECT_TRUE(f.CheckBox1->isEnabled());
        f.CheckBox1->click();
        f.SelectRow(6);
        f.ComboBox2->setCurrentIndex(2);
        PressOk(f);
    }));
    // Edit returned true after OK, so the edits are now in the list itself; a[2] was only viewed.
    const auto& a = list.Actions;
    EXPECT_EQ(a[0].Param1, "Hello");
    EXPECT_EQ(a[0].Param2, "Note");
    EXPECT_EQ(a[0].OptionInt, 3);
    EXPECT_EQ(QStringList({a[1].Param1, a[1].Param2, a[1].Param3}), QStringList({"app.sh", "-v", "/tmp"}));
    EXPECT_TRUE(a[3].OptionBool);
    EXPECT_EQ(a[3].Param2, "Button1");
    EXPECT_EQ(a[4].OptionInt, 1500);
    EXPECT_TRUE(a[4].OptionBool);
    EXPECT_TRUE(a[5].OptionBool);
    EXPECT_EQ(a[6].OptionInt, 2);
}

TEST_F(ActionPanel, PrintReportOutputsAreStoredInTheirOrder) {
    TZxActions list;
    list.Actions = {Act(ctPrintReport, {}, {}, {}, 1)};
    std::vector<int32_t> stored;
    Edit(list, [&stored](TActionsForm& f) {
        f.SelectRow(0);
        // The stored value for an output index is not the index itself: index 0 stores 1, index 1
        // stores 0, and indices 2 to 4 store themselves.
        for (int i = 0; i < 5; ++i) {
            f.ComboBox3->setCurrentIndex(i);
            stored.push_back(f.Row(0)->Action.OptionInt);
        }
        // The values were read from the row while the window was open, so cancelling does not
        // affect what was collected.
        f.ButtonCancel->click();
    });
    EXPECT_EQ(stored, std::vector<int32_t>({1, 0, 2, 3, 4}));
}

TEST_F(ActionPanel, ACloseAfterTimeOutsideTheChoicesSelectsNothing) {
    TZxActions list;
    // Neither 2500 nor 10 is offered as a close-after choice in the way the checks below show.
    list.Actions = {Act(ctShowPageModal, {}, {}, {}, 2500), Act(ctShowPage, {}, {}, {}, 10)};
    EXPECT_FALSE(Edit(list, [](TActionsForm& f) {
        f.SelectRow(0);
        // Nothing is selected, yet the stored 2500 is kept as it was.
        EXPECT_EQ(f.ComboBox3->currentIndex(), -1);
        EXPECT_EQ(f.Row(0)->Action.OptionInt, 2500);
        EXPECT_FALSE(f.CheckBox1->isChecked());
        f.SelectRow(1);
        // The row stored with 10 shows "Never", but after switching to "500" and back, "Never" is
        // written as 1, so the value shown and the value written differ.
        EXPECT_EQ(f.ComboBox3->currentText(), "Never");
        f.ComboBox3->setCurrentText("500");
        f.ComboBox3->setCurrentText("Never");
        EXPECT_EQ(f.Row(1)->Action.OptionInt, 1);
        f.ButtonCancel->click();
    }));
}

TEST_F(ActionPanel, ChoosingACommandResetsTheActionWithItsDefaults) {
    struct Case {
        const char* name;
        int32_t optionInt;
        bool optionBool;
        const char* param3;
    };
    // Each case is a chooser name and the OptionInt, OptionBool and Param3 that choosing it must
    // leave behind.
    const std::vector<Case> cases = {
        {"IfThenElse", -1, false, ""},     {"StrToInt", 1, false, "~"}, {"CallObjectMethod", -10000, false, ""},
        {"= (Assign)", 1, false, ""},      {"Loop", 1, false, ""},
    };
    TZxActions list;
    // Every parameter and both nested lists are filled, so each reset below can be seen clearing
    // them.
    TZxAction rich = Act(ctWhileDo, "done", "x", "y", 7, true);
    rich.Actions1.Edit().Actions = {Act(ctAssign, "count", "1")};
    rich.Actions2.Edit().Actions = {Act(ctAssign, "count", "2")};
    list.Actions = {rich};
    EXPECT_TRUE(Edit(list, [&cases](TActionsForm& f) {
        f.SelectRow(0);
        for (const Case& c : cases) {
            // Each choice resets the action again, starting from the one the previous case left.
            f.ComboBox1->setCurrentText(c.name);
            const TZxAction& a = f.Row(0)->Action;
            EXPECT_EQ(a.Command, GetCommandType(c.name));
            EXPECT_EQ(a.OptionInt, c.optionInt) << c.name;
            EXPECT_EQ(a.OptionBool, c.optionBool) << c.name;
            EXPECT_EQ(a.Param3, c.param3) << c.name;
            // Param1 and Param2 are always cleared; only Param3 may carry a default, such as "~"
            // for StrToInt.
            EXPECT_TRUE(a.Param1.isEmpty() && a.Param2.isEmpty());
            EXPECT_TRUE(a.Actions1->Actions.empty() && a.Actions2->Actions.empty()) << "nested lists are emptied";
        }
        PressOk(f);
    }));
}

TEST_F(ActionPanel, ObjectCallsResolveTheReceiverAndFillTheMethods) {
    TZxActions list;
    // The second action's OptionInt -2 is the value that choosing "Form" writes in the first row,
    // so that row opens on "Form".
    list.Actions = {Act(ctCallObjectMethod, "Button1", "Click", "Button1\n", otStandardButton),
                    Act(ctCallMethod, {}, "Nosuch", {}, -2)};
    EXPECT_TRUE(Edit(list, [](TActionsForm& f) {
        f.SelectRow(0);
        EXPECT_EQ(f.ComboBox2->currentText(), "Button1");
        EXPECT_EQ(f.ComboBox3->currentText(), "Click");
        // Changing the receiver writes Param1 and OptionInt -2, clears the method and refills the
        // method list for the new receiver.
        f.ComboBox2->setCurrentText("Form");
        const TZxAction& a = f.Row(0)->Action;
        EXPECT_EQ(a.Param1, "Form");
        EXPECT_EQ(a.OptionInt, -2);
        EXPECT_TRUE(a.Param2.isEmpty());
        EXPECT_GT(f.ComboBox3->findText("SetCaption"), -1);
        f.ComboBox3->setCurrentText("SetCaption");
        EXPECT_EQ(a.Param2, "SetCaption");

        f.SelectRow(1);
        EXPECT_EQ(f.ComboBox2->currentText(), "Form");
        // "Nosuch" is not among the kind's methods, so the method box stays at -1.
        EXPECT_EQ(f.ComboBox3->currentIndex(), -1) << "a method the kind lacks selects nothing";
        f.ComboBox2->setCurrentText("Dialogs");
        // Choosing a category writes that category's method kind into OptionInt.
        EXPECT_EQ(f.Row(1)->Action.OptionInt, GetMethodKindFromName("Dialogs"));
        EXPECT_GT(f.ComboBox3->findText("MessageDialog"), -1);
        PressOk(f);
    }));
}

TEST_F(ActionPanel, ArgumentEditorsGetTheirCaptions) {
    TZxActions list;
    list.Actions = {Act(ctCallObjectMethod, "Button1", "Click", "Button1\n", otStandardButton),
                    Act(ctCallMethod, {}, "MessageDialog", {}, GetMethodKindFromName("Dialogs")),
                    Act(ctAdd, "count", "count", "1")};
    // The three answers are queued in the order the rows open their editors.
    for (int i = 0; i < 3; ++i) Editors().Expect("EditMethodVariables", [] { return true; });
    TActionsForm* form = nullptr;
    EXPECT_TRUE(Edit(list, [&form](TActionsForm& f) {
        form = &f;
        f.SelectRow(0);
        f.Button7->click();
        f.SelectRow(1);
        f.Label8->setEnabled(true);
        f.Button7->click();
        f.SelectRow(2);
        // On the Add row, Button6 opens the argument editor.
        f.Button6->click();
        EXPECT_TRUE(f.Changed);
        PressOk(f);
    }));
    // Openings are recorded in order; the captions join command, receiver or category, and method
    // with " - ", while Add gets its chooser name alone.
    const auto& o = Editors().Openings();
    ASSERT_EQ(o.size(), 3u);
    EXPECT_EQ(o[0].Caption, "CallObjectMethod - Button1 - Click");
    EXPECT_EQ(o[1].Caption, "CallMethod - Dialogs - MessageDialog");
    EXPECT_EQ(o[2].Caption, "+ (Addition)");
}

TEST_F(ActionPanel, ALongTextIsKeptWholeThroughTheTextEditor) {
    // The text is 12000 characters long.
    const QString longText(12000, u'x');
    TZxActions list;
    list.Actions = {Act(ctSetObjectText, longText, "Edit1")};
    // The first editor sees the whole text and appends "y", giving 12001 characters.
    Editors().Expect("EditText", [this, &longText] {
        EXPECT_EQ(*Editors().LastText, longText);
        *Editors().LastText = longText + "y";
        return true;
    });
    Editors().Expect("EditText", [this] {
        *Editors().LastText = "short";
        return true;
    });
    EXPECT_TRUE(Edit(list, [&longText](TActionsForm& f) {
        f.SelectRow(0);
        // The box stays empty for this long text, yet Param1 keeps it whole.
        EXPECT_TRUE(f.ComboBox2->currentText().isEmpty());
        EXPECT_EQ(f.Row(0)->Action.Param1, longText) << "showing the panel leaves the text alone";
        f.Button6->click();
        EXPECT_EQ(f.Row(0)->Action.Param1.size(), 12001);
        f.Button6->click();
        // A short text from the editor is shown in the box as well as stored.
        EXPECT_EQ(f.ComboBox2->currentText(), "short");
        EXPECT_EQ(f.Row(0)->Action.Param1, "short");
        PressOk(f);
    }));
    EXPECT_EQ(list.Actions[0].Param1, "short");
}

TEST_F(ActionPanel, PicksAndPickersApplyTheirChoice) {
    TZxActions list;
    // -10000 is the OptionInt that choosing CallObjectMethod gives in
    // ChoosingACommandResetsTheActionWithItsDefaults.
    list.Actions = {Act(ctSetObjectColor, {}, "Button1", {}, 0xFFFFFF), Act(ctCallObjectMethod, {}, {}, {}, -10000)};
    Editors().Expect("SelectColor", [this] {
        *Editors().LastColor = 0x0000FF;
        return true;
    });
    // Both pickers answer in order: first item 2, then -1, which SelectObject returns as a cancel.
    Editors().ExpectSelect(2);
    Editors().ExpectSelect(-1);
    EXPECT_TRUE(Edit(list, [](TActionsForm& f) {
        f.SelectRow(0);
        f.Button6->click();
        // The picked colour 0x0000FF is written to OptionInt.
        EXPECT_EQ(f.Row(0)->Action.OptionInt, 0x0000FF);
        f.SelectRow(1);
        f.Button6->click();
        // Picking index 2 writes item 2 of the receiver box into Param1.
        EXPECT_EQ(f.Row(1)->Action.Param1, f.ComboBox2->itemText(2));
        f.Button6->click();  // cancelled: nothing changes
        EXPECT_EQ(f.Row(1)->Action.Param1, f.ComboBox2->itemText(2));
        PressOk(f);
    }));
}

TEST_F(ActionPanel, FieldNamesNeedADataSet) {
    TZxActions list;
    list.Actions = {Act(ctSetDataSetFieldValue), Act(ctDataSetLocate, "Nosuch")};
    // The boxes are queued in row order: first a missing DataSet, then one that cannot be found.
    TestDialogs().Expect("Information", "DataSet property is missing.");
    TestDialogs().Expect("Information", "DataSet \"Nosuch\" can not be found.");
    EXPECT_FALSE(Edit(list, [](TActionsForm& f) {
        f.SelectRow(0);
        f.FillFieldNames();
        EXPECT_EQ(f.ComboBox3->count(), 0);
        f.SelectRow(1);
        f.FillFieldNames();
        f.ButtonCancel->click();
    }));
}

// The field lists of rows 3 in both syntaxes: each refusal's box, the
// question for a closed connection (No lists nothing, Yes opens it), then
// the fields of a table and of a query, closed as they are in the designer.
TEST_F(ActionPanel, FieldNamesOfTablesAndQueries) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("shop.db"));
    MakeSqliteFile(file, {"CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT)"});
    // Swaps in a fresh global GeneralForm and keeps the old one to put back at the end.
    auto savedForm = std::exchange(GeneralForm, std::make_unique<TGeneralForm>());
    TZxDBConnection& shop = AddSqliteConnection(QStringLiteral("Shop"), file);
    const auto dataSet = [this](const char* name, TObjectType type, const char* database) -> TZxDataSetBlock& {
        TZxObject& o = AddKindObject(*page.PanelObject, QString::fromLatin1(name), type);
        auto& block = static_cast<TZxDataSetBlock&>(*o.Properties);
        block.DatabaseName = QString::fromLatin1(database);
        return block;
    };
    // Four datasets: one with no database, one with an unknown database, and a table and a query
    // on Shop.
    dataSet("NoBase", otDBTable, "");
    dataSet("Elsewhere", otDBQuery, "Nosuch");
    static_cast<TZxDBTableBlock&>(dataSet("Table1", otDBTable, "Shop")).Table.TableName = QStringLiteral("customers");
    static_cast<TZxDBQueryBlock&>(dataSet("Query1", otDBQuery, "Shop")).SQL =
        QStringLiteral("SELECT name AS who, id FROM customers");
    const QString question = QStringLiteral("The database connection \"Shop\" is not connected. Open it?");
    // The connection is closed before each pass so the open question comes up again in both
    // syntaxes.
    for (TAppScriptType syntax : {apstScript, apstNone}) {
        SCOPED_TRACE(syntax == apstScript ? "script syntax" : "list syntax");
        Project.AppScriptType = syntax;
        shop.DoClose();
        TZxActions list;
        list.Actions = {Act(ctSetDataSetFieldValue, "NoBase"), Act(ctDataSetLocate, "Elsewhere"),
                        Act(ctSetDataSetFieldValue, "Table1", "name"), Act(ctDataSetLocate, "Query1"),
                        Act(ctDataSetLocate, "Button1")};
        // Boxes are queued in the order of rows 0 and 1, then both questions for row 2: No, then
        // Yes.
        TestDialogs().Expect("Information", "Database property of the DataSet is missing.");
        TestDialogs().Expect("Information", "Database connection \"Nosuch\" can not be found.");
        TestDialogs().Expect("Information", question, mrNo);
        TestDialogs().Expect("Information", question, mrYes);
        EXPECT_FALSE(Edit(list, [](TActionsForm& f) {
            const auto items = [&f] {
                QStringList names;
                for (int i = 0; i < f.ComboBox3->count(); ++i) names << f.ComboBox3->itemText(i);
                return names;
            };
            for (int row : {0, 1}) {
                f.SelectRow(row);
                f.FillFieldNames();
                EXPECT_EQ(f.ComboBox3->count(), 0);
            }
            f.SelectRow(2);
            f.FillFieldNames();  // No: nothing listed
            EXPECT_EQ(f.ComboBox3->count(), 0);
            f.FillFieldNames();  // Yes: the connection opens
            // The table lists its columns in their order; the query below lists its result columns
            // in select order, under the alias "who".
            EXPECT_EQ(items(), (QStringList{"id", "name"}));
            // After the refill, the stored field "name" is selected again.
            EXPECT_EQ(f.ComboBox3->currentText(), "name");
            f.SelectRow(3);
            f.FillFieldNames();
            EXPECT_EQ(items(), (QStringList{"who", "id"}));
            f.SelectRow(4);  // no table or query: nothing, silently
            f.FillFieldNames();
            EXPECT_EQ(f.ComboBox3->count(), 0);
            f.ButtonCancel->click();
        }));
        // Answering Yes leaves the connection open after the window closes.
        EXPECT_TRUE(shop.Connected());
        EXPECT_TRUE(TestDialogs().AllExpectedShown());
    }
    shop.DoClose();
    GeneralForm = std::move(savedForm);
}

TEST_F(ActionPanel, IfConditionsInListSyntax) {
    Project.AppScriptType = apstNone;
    TZxActions list;
    // The condition is stored as OptionInt 4.
    list.Actions = {Act(ctIfThenElse, {}, {}, {}, 4)};
    Editors().Expect("EditIfCondition", [this] {
        Editors().LastAction->OptionInt = 6;
        return true;
    });
    EXPECT_TRUE(Edit(list, [](TActionsForm& f) {
        f.SelectRow(0);
        // In list syntax a condition with OptionInt 4 checks the box and shows the overlay, which
        // reads "ObjectSelected"; the editor's 6 then reads "DatabaseActive".
        EXPECT_TRUE(f.CheckBox1->isChecked());
        EXPECT_EQ(f.Row2->currentIndex(), 1);
        EXPECT_EQ(f.Label7->text(), "ObjectSelected");
        f.Button6->click();
        EXPECT_EQ(f.Label7->text(), "DatabaseActive");
        // Unchecking only changes the view: the overlay and Button6 go, but OptionInt stays 6.
        f.CheckBox1->click();  // only switches the view
        EXPECT_EQ(f.Row2->currentIndex(), 0);
        EXPECT_FALSE(f.Button6->isEnabled());
        EXPECT_EQ(f.Row(0)->Action.OptionInt, 6);
        PressOk(f);
    }));
}
