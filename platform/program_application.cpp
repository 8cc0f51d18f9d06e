#include "platform/program_application.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QVariant>
#include <QtWidgets/QApplication>

#include <utility>
#include <vector>

namespace {
// The one program application while it exists; set and cleared by it.
TProgramApplication* g_program = nullptr;
} // namespace

TProgramApplication::TProgramApplication(int& argc, char** argv, bool gui) : argc_(argc), argv_(argv) {
    if (gui) app_ = std::make_unique<QApplication>(argc_, argv_);
    else app_ = std::make_unique<QCoreApplication>(argc_, argv_);
    g_program = this;
}

TProgramApplication::~TProgramApplication() {
    app_.reset();
    g_program = nullptr;
}

void TProgramApplication::MakeGui() {
    if (qobject_cast<QApplication*>(app_.get())) return;
    // what the program set on the core application goes over to the new one
    std::vector<std::pair<QByteArray, QVariant>> properties;
    for (const QByteArray& name : app_->dynamicPropertyNames()) properties.emplace_back(name, app_->property(name));
    app_.reset();
    app_ = std::make_unique<QApplication>(argc_, argv_);
    for (const auto& [name, value] : properties) app_->setProperty(name.constData(), value);
}

void EnsureGuiApplication() {
    if (g_program) g_program->MakeGui();
}
