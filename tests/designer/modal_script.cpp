/*
 * Runs each modal window through the next queued test step instead of a real modal loop, and gives
 * every test a fresh scripted runner, putting the runner it replaced back at teardown.
 */
#include "tests/designer/modal_script.h"

int ScriptedModalRunner::Run(QDialog& dialog) {
    ++runs_;
    if (steps_.empty()) {
        ADD_FAILURE() << "a modal window ran without a scripted step: " << dialog.windowTitle().toStdString();
        return QDialog::Rejected;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    // Starting from Rejected means a step that never accepts the window returns Rejected, as a
    // cancel would.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    step(dialog);
    const int result = dialog.result();
    dialog.hide();
    return result;
}

void ModalTest::SetUp() {
    DialogTest::SetUp();
    auto runner = std::make_unique<ScriptedModalRunner>();
    runner_ = runner.get();
    previous_ = SetModalRunner(std::move(runner));
}

void ModalTest::TearDown() {
    EXPECT_TRUE(runner_->AllStepsRun()) << "a scripted modal window was not shown";
    SetModalRunner(std::move(previous_));
    DialogTest::TearDown();
}
