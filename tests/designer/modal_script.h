#pragma once
// Drives the designer's modal windows in tests: each run of a modal window
// takes the next scripted step, which works the window's widgets (pressing
// OK closes it as a user would) and returns; no modal loop ever waits.

#include "designer/modal_runner.h"
#include "tests/support/scripted_dialogs.h"

#include <deque>
#include <functional>

class ScriptedModalRunner final : public IModalRunner {
public:
    using Step = std::function<void(QDialog&)>;

    int Run(QDialog& dialog) override;
    // The next modal window gets this step.
    void Then(Step step) { steps_.push_back(std::move(step)); }
    // The same with the window taken as its own class (the test fails on another).
    template <typename Form> void ThenOn(std::function<void(Form&)> step) {
        Then([step](QDialog& dialog) {
            auto* form = dynamic_cast<Form*>(&dialog);
            ASSERT_NE(form, nullptr) << "another window ran: " << dialog.windowTitle().toStdString();
            step(*form);
        });
    }
    int Runs() const { return runs_; }
    bool AllStepsRun() const { return steps_.empty(); }
    void Reset() {
        steps_.clear();
        runs_ = 0;
    }

private:
    std::deque<Step> steps_;
    int runs_ = 0;
};

// The scripted runner, installed for each test and checked at its end.
class ModalTest : public DialogTest {
protected:
    void SetUp() override;
    void TearDown() override;
    ScriptedModalRunner& Modal() { return *runner_; }

private:
    ScriptedModalRunner* runner_ = nullptr;
    std::unique_ptr<IModalRunner> previous_;
};
