// The default editor service opens this library's dialogs; the If-condition
// editor lists the objects of the page the designer edits.

#include "designer/designer_globals.h"
#include "editors/custom_methods_form.h"
#include "editors/if_form.h"
#include "editors/method_arguments_form.h"
#include "editors/select_value_form.h"
#include "editors/variables_form.h"
#include "tests/editors/editor_fixture.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

using DefaultEditorService = EditorTest;

// Each dialog is cancelled by its step, so every call returns false. The custom methods form is
// closed with Close on an empty group, which also counts as no change.
TEST_F(DefaultEditorService, OpensEachDialog) {
    TDefaultEditorService service;
    TPageFormBase page;
    AddObject(*page.PanelObject, "Query1", otDBQuery);
    TZxAction action;
    action.Command = ctAssign;

    const auto cancel = [](QDialog& d) { d.reject(); };
    Modal().ThenOn<TVariablesForm>([&](TVariablesForm& f) { cancel(f); });
    EXPECT_FALSE(service.EditVariables(&page, nullptr));
    Modal().ThenOn<TMethodArgumentsForm>([&](TMethodArgumentsForm& f) { cancel(f); });
    EXPECT_FALSE(service.EditMethodVariables("Assign", &page, action, false, nullptr));
    Modal().ThenOn<TSelectValueForm>([&](TSelectValueForm& f) { cancel(f); });
    QString es = "1";
    EXPECT_FALSE(service.SelectValue(es));
    Modal().ThenOn<TCustomMethodsForm>([&](TCustomMethodsForm& f) { f.CloseButton->click(); });
    TZxActionsGroup methods;
    EXPECT_FALSE(service.EditCustomMethods(true, methods));

    // the edited page's objects for a page's list, none for a project's
    TZxAction condition;
    condition.Command = ctIfThenElse;
    condition.OptionInt = 3;
    // Kind 3 in a page's list takes its objects from the page in ZentrixForm, here the local one,
    // so only Query1 is listed. Kind 6 as a project action finds no connections in the fresh
    // GeneralForm, so the offer box appears (answered No) and the list stays empty.
    ZentrixForm = &page;
    Modal().ThenOn<TIfForm>([](TIfForm& f) {
        EXPECT_EQ(f.ComboBox2->count(), 1);
        EXPECT_EQ(f.ComboBox2->itemText(0), "Query1");
        f.CancelButton->click();
    });
    EXPECT_FALSE(service.EditIfCondition(condition, false, false));
    condition.OptionInt = 6;
    TestDialogs().Expect("Information", "There is no database connections. Add one?", mrNo);
    Modal().ThenOn<TIfForm>([](TIfForm& f) {
        EXPECT_EQ(f.ComboBox2->count(), 0);
        f.CancelButton->click();
    });
    EXPECT_FALSE(service.EditIfCondition(condition, true, false));
    // Reset so the global does not point at the local page once it is destroyed.
    ZentrixForm = nullptr;
}
