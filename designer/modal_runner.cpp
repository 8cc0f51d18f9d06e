#include "designer/modal_runner.h"

#include "platform/dialogs.h"

#include <cstdio>

namespace {
std::unique_ptr<IModalRunner> defaultRunner() {
    if (AutoDialogsRequested()) return std::make_unique<AutoModalRunner>();
    return std::make_unique<QtModalRunner>();
}

std::unique_ptr<IModalRunner>& installed() {
    static std::unique_ptr<IModalRunner> runner = defaultRunner();
    return runner;
}
} // namespace

int QtModalRunner::Run(QDialog& dialog) { return dialog.exec(); }

int AutoModalRunner::Run(QDialog& dialog) {
    std::fprintf(stderr, "[%s] (window)\n", dialog.windowTitle().toLocal8Bit().constData());
    std::fflush(stderr);
    dialog.reject();
    return QDialog::Rejected;
}

IModalRunner& ModalRunner() { return *installed(); }

std::unique_ptr<IModalRunner> SetModalRunner(std::unique_ptr<IModalRunner> runner) {
    auto previous = std::move(installed());
    installed() = runner ? std::move(runner) : defaultRunner();
    return previous;
}

int RunModal(QDialog& dialog) { return ModalRunner().Run(dialog); }
