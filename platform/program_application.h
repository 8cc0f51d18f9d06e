#pragma once
// The program's application object. A player starts on a core application
// (no window system, no platform plug-in, no fonts) and takes the GUI
// application the first time it needs one, so that a project whose start
// actions end the program without a window, box or picture never pays for
// setting the window system up. The designer and every other program make
// the GUI application at once.

#include <QtCore/QCoreApplication>
#include <memory>

class TProgramApplication {
public:
    // argc and argv must outlive the object, as for QApplication.
    TProgramApplication(int& argc, char** argv, bool gui);
    ~TProgramApplication();
    TProgramApplication(const TProgramApplication&) = delete;
    TProgramApplication& operator=(const TProgramApplication&) = delete;

    // Puts the GUI application in place of the core one, keeping the core
    // one's dynamic properties. Nothing happens when the application is a GUI
    // one already.
    void MakeGui();

private:
    int& argc_;
    char** argv_;
    std::unique_ptr<QCoreApplication> app_;
};

// Makes sure a GUI application exists before a window, box or picture is
// made: the program's own application turns into one if it is a core one.
// An application made by someone else (a test's, a tool's) is left as it is.
void EnsureGuiApplication();
