/*
 * Holds one process-wide modal runner and sends every RunModal call through it. The runner is
 * created on first use, the automatic one when automatic dialogs are requested and the Qt one
 * otherwise, and it can be replaced at any time. The Qt runner first centres an ownerless dialog
 * over the active window.
 */
#include "designer/modal_runner.h"

#include "platform/dialogs.h"

#include <QtWidgets/QApplication>

#include <cstdio>

namespace {
std::unique_ptr<IModalRunner> defaultRunner() {
    if (AutoDialogsRequested()) return std::make_unique<AutoModalRunner>();
    return std::make_unique<QtModalRunner>();
}

std::unique_ptr<IModalRunner>& installed() {
    // A function-local static, so the default is chosen on the first call rather than at program
    // start.
    static std::unique_ptr<IModalRunner> runner = defaultRunner();
    return runner;
}
} // namespace

int QtModalRunner::Run(QDialog& dialog) {
    // a dialog without an owner opens over the window the user works in,
    // the same place each time, rather than wherever the window manager puts it
    if (!dialog.parentWidget() && !dialog.isVisible())
        if (const QWidget* active = QApplication::activeWindow(); active && active != &dialog) {
            // The size hint covers a dialog that is not laid out yet and still has its initial
            // size.
            const QSize size = dialog.size().expandedTo(dialog.sizeHint());
            dialog.move(active->frameGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
        }
    return dialog.exec();
}

int AutoModalRunner::Run(QDialog& dialog) {
    std::fprintf(stderr, "[%s] (window)\n", dialog.windowTitle().toLocal8Bit().constData());
    std::fflush(stderr);
    dialog.reject();
    return QDialog::Rejected;
}

IModalRunner& ModalRunner() { return *installed(); }

std::unique_ptr<IModalRunner> SetModalRunner(std::unique_ptr<IModalRunner> runner) {
    auto previous = std::move(installed());
    // A null argument installs a fresh default, so ModalRunner always has a runner to return.
    installed() = runner ? std::move(runner) : defaultRunner();
    return previous;
}

int RunModal(QDialog& dialog) { return ModalRunner().Run(dialog); }
