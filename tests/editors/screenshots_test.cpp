// Pictures of the variable, argument, condition and custom methods editors
// as the offscreen platform draws them, saved for a person to look at.

#include "tests/support/test_paths.h"
#include "editors/custom_methods_form.h"
#include "editors/if_form.h"
#include "editors/method_arguments_form.h"
#include "editors/select_value_form.h"
#include "editors/variables_form.h"
#include "tests/editors/editor_fixture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

namespace {
// Lets pending events run so the window is laid out and painted before the grab. It makes the
// screenshot directory if needed, saves the picture there under name with ".png", and returns it
// so the caller can check it is not null.
QImage Shot(QWidget& window, const char* name) {
    QCoreApplication::processEvents();
    const QImage image = window.grab().toImage();
    QDir().mkpath(QuellScreenshotDir());
    image.save((QuellScreenshotDir() + QStringLiteral("/%1.png")).arg(QLatin1String(name)));
    return image;
}

using ValueEditorScreenshots = EditorTest;
} // namespace

// Each step is queued before the call that opens its editor. Every step saves one picture and then
// cancels or closes, so nothing is written.
TEST_F(ValueEditorScreenshots, EachEditor) {
    TPageFormBase page;
    // The page variables carry values of five types so the pictures show how each kind of value is
    // displayed.
    page.Variables = {Var("count", vtInteger, 42), Var("title", vtString, 0, 0, "Hello"),
                      Var("when", vtDateTime, 0, 45000.5), Var("shade", vtColor, 0x0000FF), Var("done", vtBoolean, -1)};
    Modal().ThenOn<TVariablesForm>([](TVariablesForm& f) {
        f.SelectRow(3);
        EXPECT_FALSE(Shot(f, "variables_form").isNull());
        f.CancelButton->click();
    });
    EditVariables(&page, nullptr);
    TVariable locals(QString(), vtArray);
    locals.ArrayValue = {Var("i", vtInteger), Var("name", vtString)};
    Modal().ThenOn<TVariablesForm>([](TVariablesForm& f) {
        EXPECT_FALSE(Shot(f, "variables_form_locals").isNull());
        f.CancelButton->click();
    });
    EditVariables(&page, &locals);

    TZxAction call;
    call.Command = ctCallObjectMethod;
    call.Param1 = "Button1";
    call.Param2 = "SetProperties";
    call.OptionInt = otStandardButton;
    call.Param3 = "r\r\nHello\r\n~\r\n255\r\n";
    Modal().ThenOn<TMethodArgumentsForm>([](TMethodArgumentsForm& f) {
        f.resize(620, 480);
        f.ValueListEditor1->setCurrentCell(3, 1);
        EXPECT_FALSE(Shot(f, "method_arguments_form").isNull());
        f.CancelButton->click();
    });
    // isWeb is true, so the picture shows the disabled Default row. No locals are passed.
    EditMethodVariables("CallObjectMethod - Button1 - SetProperties", &page, call, true, nullptr);

    Modal().ThenOn<TSelectValueForm>([](TSelectValueForm& f) {
        EXPECT_FALSE(Shot(f, "select_value_form").isNull());
        f.CancelButton->click();
    });
    QString es = "45000.5";
    SelectValue(es);

    // The condition names ListBox1, so the list box with its two items is added to the page before
    // the condition form opens.
    AddItemList<TZxListBoxBlock>(*page.PanelObject, "ListBox1", otListBox, {"red", "green"});
    TZxAction condition;
    condition.Command = ctIfThenElse;
    condition.OptionInt = 4;
    condition.Param1 = "ListBox1";
    condition.Param2 = "1";
    Modal().ThenOn<TIfForm>([](TIfForm& f) {
        EXPECT_FALSE(Shot(f, "if_form").isNull());
        f.CancelButton->click();
    });
    EditIfCondition(&condition, &page, false, false);

    TZxActionsGroup methods;
    // Two custom methods: "Refresh" with a single Exit action, and "Method2" with no actions.
    methods.ActionsGroup.emplace_back().StringParam = "Refresh";
    methods.ActionsGroup.back().Actions.emplace_back().Command = ctExit;
    methods.ActionsGroup.emplace_back().StringParam = "Method2";
    Modal().ThenOn<TCustomMethodsForm>([](TCustomMethodsForm& f) {
        f.SelectRow(0);
        EXPECT_FALSE(Shot(f, "custom_methods_form").isNull());
        f.CloseButton->click();
    });
    EditCustomMethods(false, methods);
}
