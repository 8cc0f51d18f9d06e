#pragma once
// Every modal window of the designer is run through one injectable runner,
// like the message boxes: the application runs the window's own modal loop;
// tests install a runner that drives the window's widgets and returns, so no
// test ever waits in a modal loop.

#include <QtWidgets/QDialog>
#include <memory>

class IModalRunner {
public:
    virtual ~IModalRunner() = default;
    // Shows the dialog modally and returns its result code once it is closed.
    virtual int Run(QDialog& dialog) = 0;
};

// The application's runner: QDialog::exec.
class QtModalRunner final : public IModalRunner {
public:
    int Run(QDialog& dialog) override;
};

// The runner of process tests (QUELLARIUM_AUTO_DIALOGS, as for the message
// boxes): prints "[caption] (window)" on stderr and closes the window at
// once as cancelled.
class AutoModalRunner final : public IModalRunner {
public:
    int Run(QDialog& dialog) override;
};

// The runner in use. Until another is installed: the automatic one when
// automatic dialogs are requested, else the Qt one.
IModalRunner& ModalRunner();
// Installs a runner (null restores the default one) and returns the one it replaces.
std::unique_ptr<IModalRunner> SetModalRunner(std::unique_ptr<IModalRunner> runner);
// ModalRunner().Run(dialog).
int RunModal(QDialog& dialog);
