#pragma once
// The designer role's program: settings files, splash, main window, the
// project named on the command line (or a new one), and the message loop.

#include <QtCore/QStringList>
#include <functional>

class TMainForm;

// Runs the designer with the program's arguments (its own path first, then
// an optional project file) and returns the exit code. The hidden shared
// form exists; the caller clears the project afterwards.
//
// With QUELLARIUM_CLOSE_AFTER_START=1 (for tests that start the executable)
// the main window prints "Designer: <pages> pages, project "<file>"" on
// stderr once its start-up is done, then closes.
//
// install, when given, runs once the main window exists: the executable
// plugs in what the designer library does not link (the property grid).
int RunDesigner(const QStringList& arguments, const std::function<void(TMainForm&)>& install = {});
