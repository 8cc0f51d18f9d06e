/*
 * A gtest fixture that swaps out global editor state, plus a scripted editor service that records
 * every editor or picker opened and answers it. EditorTest::SetUp saves IsDesigner, the script
 * syntax, the application type, the project variables and custom methods, and GeneralForm. It
 * installs empty or fresh ones with script syntax and a normal application, then installs a
 * ScriptedEditorService, keeping a raw pointer for Editors(). TearDown removes the service first
 * and restores the rest in reverse order. The service answers from test-set callbacks or
 * front-popped queues, so answers must be queued in the order the code asks. The Bytes overloads
 * serialize variables, an action or a group for byte-for-byte before and after checks.
 */
#pragma once
// Running the variable, argument, condition and custom methods editors in
// tests: every modal window takes a scripted step, every box a scripted
// answer, and every editor or picker that one editor opens goes to a
// scripted editor service that records the opening and answers it. The
// project's variables, custom methods, syntax and connections are the
// test's own and restored afterwards.

#include "editors/editor_service.h"
#include "model/action_records.h"
#include "model/general_form.h"
#include "model/globals.h"
#include "model/kinds/choice.h"
#include "model/object_records.h"
#include "player/page_form_base.h"
#include "tests/designer/modal_script.h"
#include "tests/support/page_objects.h"

#include <deque>
#include <functional>
#include <optional>

class ScriptedEditorService final : public IEditorService {
public:
    // One line per opening, e.g. "EditActions Method1 project=1".
    QStringList Openings;
    // What the action list editor does with the list it is opened on.
    std::function<bool(TZxActions&)> OnEditActions = [](TZxActions&) { return false; };
    // Answer of the variables editor, which is passed the page and the local list; by default it
    // reports no change.
    std::function<bool(TPageFormBase*, TVariable*)> OnEditVariables = [](TPageFormBase*, TVariable*) { return false; };
    // Answers of the colour and value pickers (none: cancelled) and of the list picker.
    std::deque<std::optional<TColor>> Colors;
    // A nullopt entry means the picker was cancelled; an empty queue reads the same way through
    // next.
    std::deque<std::optional<QString>> Values;
    // Indices handed back by SelectObject in order; an empty queue gives -1.
    std::deque<int> Objects;
    // What the pickers started on.
    std::vector<TColor> ColorsShown;
    std::vector<QString> ValuesShown;
    std::vector<std::pair<QStringList, int>> ObjectListsShown;

    // Records the caption, the project flag, whether a variable list was passed (1 or 0) and
    // modalResult; the two unnamed ints are ignored. The result comes from OnEditActions, which
    // may change the list in place.
    bool EditActions(TZxActions& list, TVariable* vars, bool projectAction, int, int, const QString& caption,
                     bool modalResult) override {
        Openings << QStringLiteral("EditActions %1 project=%2 vars=%3 modal=%4")
                        .arg(caption)
                        .arg(projectAction)
                        .arg(vars != nullptr)
                        .arg(modalResult);
        return OnEditActions(list);
    }
    // Only records the caption and reports no change.
    bool EditMethodVariables(const QString& cap, TPageFormBase*, TZxAction&, bool, TVariable*) override {
        Openings << QStringLiteral("EditMethodVariables ") + cap;
        return false;
    }
    bool EditIfCondition(TZxAction&, bool, bool) override {
        Openings << QStringLiteral("EditIfCondition");
        return false;
    }
    bool EditVariables(TPageFormBase* form, TVariable* locals) override {
        Openings << QStringLiteral("EditVariables page=%1 locals=%2").arg(form != nullptr).arg(locals != nullptr);
        return OnEditVariables(form, locals);
    }
    bool EditCustomMethods(bool isProject, TZxActionsGroup&) override {
        Openings << QStringLiteral("EditCustomMethods project=%1").arg(isProject);
        return false;
    }
    // Records the starting text, then takes the next answer. es is overwritten only when an answer
    // is present, so a cancel leaves the caller's text as it was.
    bool SelectValue(QString& es) override {
        Openings << QStringLiteral("SelectValue");
        ValuesShown.push_back(es);
        const auto answer = next(Values);
        if (answer) es = *answer;
        return answer.has_value();
    }
    // Records the list and the preselected index; -1 on an empty queue is what the If editor tests
    // use as a cancel.
    int SelectObject(const QStringList& strings, int index) override {
        Openings << QStringLiteral("SelectObject");
        ObjectListsShown.emplace_back(strings, index);
        if (Objects.empty()) return -1;
        const int answer = Objects.front();
        Objects.pop_front();
        return answer;
    }
    bool SelectColor(TColor& color) override {
        Openings << QStringLiteral("SelectColor");
        ColorsShown.push_back(color);
        const auto answer = next(Colors);
        if (answer) color = *answer;
        return answer.has_value();
    }
    // The text, picture and font editors are not recorded and always report no change.
    bool EditText(QString&) override { return false; }
    bool EditImage(TPicture&, bool) override { return false; }
    bool GetFont(TFont&) override { return false; }

private:
    // Pops the front answer; an empty deque yields nullopt, the same as a queued cancel.
    template <typename T> static std::optional<T> next(std::deque<std::optional<T>>& answers) {
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class EditorTest : public ModalTest {
protected:
    void SetUp() override {
        // The base SetUp runs first so the modal harness is ready; std::exchange moves the
        // project's lists out and leaves them empty.
        ModalTest::SetUp();
        savedDesigner_ = IsDesigner;
        savedSyntax_ = Project.AppScriptType;
        savedType_ = Project.ApplicationType;
        savedVariables_ = std::exchange(Project.Variables, {});
        savedMethods_ = std::exchange(Project.CustomMethods, {});
        // A fresh TGeneralForm keeps connections that a test adds, such as DBConnections, from
        // reaching other tests.
        savedGeneral_ = std::exchange(GeneralForm, std::make_unique<TGeneralForm>());
        IsDesigner = true;
        Project.AppScriptType = apstScript;
        Project.ApplicationType = atNormal;
        auto service = std::make_unique<ScriptedEditorService>();
        // The pointer is taken before ownership moves into SetEditorService; it stays valid until
        // TearDown installs nullptr.
        editors_ = service.get();
        SetEditorService(std::move(service));
    }
    void TearDown() override {
        // The service goes first so nothing reaches editors_ while state is restored; the base
        // TearDown runs last, mirroring SetUp.
        SetEditorService(nullptr);
        GeneralForm = std::move(savedGeneral_);
        Project.CustomMethods = std::move(savedMethods_);
        Project.Variables = std::move(savedVariables_);
        Project.ApplicationType = savedType_;
        Project.AppScriptType = savedSyntax_;
        IsDesigner = savedDesigner_;
        ModalTest::TearDown();
    }

    ScriptedEditorService& Editors() { return *editors_; }

    static PVariable Var(const QString& name, TVariableType type, int32_t i = 0, double f = 0,
                         const QString& s = {}) {
        // All three values are set whatever the type; only the one that matches the type is meant
        // to matter.
        auto v = NewVariable(name, type);
        v->IntValue = i;
        v->FloatValue = f;
        v->StringValue = s;
        return v;
    }
    // A list box or combo box object with items.
    template <typename Block>
    static TZxObject& AddItemList(TZxObject& parent, const QString& name, TObjectType type, const QStringList& items) {
        // The block carries the items and is handed to AddObject with the new object.
        auto block = std::make_unique<Block>();
        block->Items = items;
        return AddObject(parent, name, type, std::move(block));
    }

    static QByteArray Bytes(const std::vector<PVariable>& list) {
        TMemoryStream s;
        // A failed write is flagged, but the loop goes on, so the bytes may still be compared.
        for (const PVariable& v : list) EXPECT_TRUE(WriteVariable(s, *v));
        return s.Bytes();
    }
    static QByteArray Bytes(const TZxAction& action) {
        TMemoryStream s;
        EXPECT_TRUE(WriteAction(s, action));
        return s.Bytes();
    }
    static QByteArray Bytes(const TZxActionsGroup& group) {
        TMemoryStream s;
        EXPECT_TRUE(WriteActionsGroup(s, group));
        return s.Bytes();
    }

private:
    // Non-owning; the service itself belongs to whatever SetEditorService stores it in.
    ScriptedEditorService* editors_ = nullptr;
    bool savedDesigner_ = false;
    TAppScriptType savedSyntax_ = apstNone;
    TApplicationType savedType_ = atNormal;
    std::vector<PVariable> savedVariables_;
    TZxActionsGroup savedMethods_;
    std::unique_ptr<TGeneralForm> savedGeneral_;
};
