#include "designer/modal_runner.h"

namespace {
std::unique_ptr<IModalRunner>& installed() {
    static std::unique_ptr<IModalRunner> runner = std::make_unique<QtModalRunner>();
    return runner;
}
} // namespace

int QtModalRunner::Run(QDialog& dialog) { return dialog.exec(); }

IModalRunner& ModalRunner() { return *installed(); }

std::unique_ptr<IModalRunner> SetModalRunner(std::unique_ptr<IModalRunner> runner) {
    auto previous = std::move(installed());
    installed() = runner ? std::move(runner) : std::make_unique<QtModalRunner>();
    return previous;
}

int RunModal(QDialog& dialog) { return ModalRunner().Run(dialog); }
