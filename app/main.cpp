// Quellarium.exe: the one executable. It starts as the designer or as the
// player of the project appended to it (player/startup.h decides).

#include "designer/designer_program.h"
#include "platform/dialogs.h"
#include "platform/qt_dialogs.h"
#include "player/startup.h"

#include <QtWidgets/QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // boxes are real windows, unless a test asked for one stderr line each
    if (!AutoDialogsRequested()) SetDialogService(std::make_unique<QtDialogService>());
    return RunQuellarium(QCoreApplication::arguments(), &RunDesigner);
}
