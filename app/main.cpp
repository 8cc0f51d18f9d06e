// Quellarium.exe: the one executable. It starts as the designer or as the
// player of the project appended to it; neither role is built yet, so for now
// it only sets up the application and its dialog service.

#include "platform/dialogs.h"
#include "platform/qt_dialogs.h"

#include <QtWidgets/QApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (!AutoDialogsRequested()) SetDialogService(std::make_unique<QtDialogService>());
    std::fputs("Quellarium: no role is available yet in this build.\n", stderr);
    return 0;
}
