#pragma once
// The action list editor under test: the script fixture's page and project,
// the scripted modal runner (each run of the window takes the next step,
// which works its widgets and closes it) and a scripted editor service that
// records every nested editor or picker opened and fails on unexpected ones.

#include "designer/modal_runner.h"
#include "editors/actions_form.h"
#include "editors/editor_service.h"
#include "tests/designer/modal_script.h"
#include "tests/editors/script_fixture.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>
#include <Qsci/qsciscintilla.h>
#include <deque>
#include <functional>

// One opening of a nested editor or picker.
struct TOpening {
    QString Editor;   // "EditActions", "EditMethodVariables", ...
    QString Caption;  // the caption it was given, where it has one
    TVariable* Vars = nullptr;
    bool ProjectAction = false;
    bool ModalResult = false;
};

class ScriptedEditors final : public IEditorService {
public:
    using Answer = std::function<bool()>;
    // The next opening must be of editor; answer runs in its place.
    void Expect(const QString& editor, Answer answer) { expected_.push_back({editor, std::move(answer)}); }
    // The next list picker answers index.
    void ExpectSelect(int index) {
        Expect("SelectObject", [this, index] {
            selectAnswer_ = index;
            return true;
        });
    }
    const std::vector<TOpening>& Openings() const { return openings_; }
    bool AllExpectedOpened() const { return expected_.empty(); }
    // What the last opening was given.
    TZxActions* LastList = nullptr;
    TZxAction* LastAction = nullptr;
    QString* LastText = nullptr;
    TColor* LastColor = nullptr;

    bool EditActions(TZxActions& list, TVariable* vars, bool projectAction, int, int, const QString& caption,
                     bool modalResult) override {
        LastList = &list;
        return open({"EditActions", caption, vars, projectAction, modalResult});
    }
    bool EditMethodVariables(const QString& cap, TPageFormBase*, TZxAction& action, bool,
                             TVariable* localVars) override {
        LastAction = &action;
        return open({"EditMethodVariables", cap, localVars});
    }
    bool EditIfCondition(TZxAction& action, bool projectAction, bool isModalResult) override {
        LastAction = &action;
        return open({"EditIfCondition", {}, nullptr, projectAction, isModalResult});
    }
    bool EditVariables(TPageFormBase*, TVariable* localVariables) override {
        return open({"EditVariables", {}, localVariables});
    }
    bool EditCustomMethods(bool, TZxActionsGroup&) override { return open({"EditCustomMethods", {}, nullptr}); }
    bool SelectValue(QString&) override { return open({"SelectValue", {}, nullptr}); }
    int SelectObject(const QStringList&, int) override {
        selectAnswer_ = -1;
        open({"SelectObject", {}, nullptr});
        return selectAnswer_;
    }
    bool SelectColor(TColor& color) override {
        LastColor = &color;
        return open({"SelectColor", {}, nullptr});
    }
    bool EditText(QString& text) override {
        LastText = &text;
        return open({"EditText", {}, nullptr});
    }
    bool EditImage(TPicture&, bool) override { return open({"EditImage", {}, nullptr}); }
    bool GetFont(TFont&) override { return open({"GetFont", {}, nullptr}); }

private:
    bool open(const TOpening& opening) {
        openings_.push_back(opening);
        if (expected_.empty() || expected_.front().first != opening.Editor) {
            ADD_FAILURE() << "unexpected opening of " << opening.Editor.toStdString() << " "
                          << opening.Caption.toStdString();
            return false;
        }
        Answer answer = std::move(expected_.front().second);
        expected_.pop_front();
        return answer();
    }
    std::deque<std::pair<QString, Answer>> expected_;
    std::vector<TOpening> openings_;
    int selectAnswer_ = -1;
};

class ActionEditorTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        auto runner = std::make_unique<ScriptedModalRunner>();
        runner_ = runner.get();
        previousRunner_ = SetModalRunner(std::move(runner));
        auto editors = std::make_unique<ScriptedEditors>();
        editors_ = editors.get();
        SetEditorService(std::move(editors));
        ActionsClipboardFormat = QStringLiteral("application/x-BrevantoVantermillActions");
    }
    void TearDown() override {
        EXPECT_TRUE(runner_->AllStepsRun()) << "a scripted window was not shown";
        EXPECT_TRUE(editors_->AllExpectedOpened()) << "an expected editor was not opened";
        SetEditorService(nullptr);
        SetModalRunner(std::move(previousRunner_));
        Project.ApplicationTypeDetail = 0;
        ScriptTest::TearDown();
    }

    ScriptedModalRunner& Modal() { return *runner_; }
    ScriptedEditors& Editors() { return *editors_; }

    // Runs the editor on list with step working the window; the result of EditActions.
    bool Edit(TZxActions& list, std::function<void(TActionsForm&)> step, bool projectAction = false,
              TVariable* vars = nullptr, const QString& caption = QStringLiteral("Actions (OnClick)")) {
        Modal().ThenOn<TActionsForm>(std::move(step));
        TActionsForm form(&page);
        return form.DoEditActions(list, vars, projectAction, 0, 0, caption, false);
    }
    static void PressOk(TActionsForm& f) { f.ButtonOk->click(); }

private:
    ScriptedModalRunner* runner_ = nullptr;
    std::unique_ptr<IModalRunner> previousRunner_;
    ScriptedEditors* editors_ = nullptr;
};
