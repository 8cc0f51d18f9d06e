// main() of every test program: a QApplication on the offscreen platform
// (so no display is needed) and a scripted dialog service that fails the test
// on any box it was not told to expect. The program's modules are found in
// the folder the build wrote them to.

#include "platform/module_loader.h"
#include "tests/support/scripted_dialogs.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

// the folder the build wrote the modules to (the program's generated paths file)
QString QuellModuleDir();

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    AddModuleFolder(QuellModuleDir());
    ::testing::AddGlobalTestEnvironment(new ScriptedDialogsEnvironment);
    return RUN_ALL_TESTS();
}
