// main() of every test program: a QApplication on the offscreen platform
// (so no display is needed) and a scripted dialog service that fails the test
// on any box it was not told to expect.

#include "tests/support/scripted_dialogs.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    ::testing::AddGlobalTestEnvironment(new ScriptedDialogsEnvironment);
    return RUN_ALL_TESTS();
}
