#pragma once
// Start-up, role selection and shut-down of the one executable: the designer
// when its file name and its version block's OriginalFilename are both
// "Quellarium.exe", otherwise the player of the project appended to its own
// file.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

// True when both names equal "Quellarium.exe", compared after turning ASCII
// letters to upper case.
bool IsDesignerRole(const QString& exeFileName, const QString& originalFileName);

// The designer role's program, given by the executable that links the
// designer: it runs once the role is decided and the hidden shared form
// exists, with the command-line arguments, and returns the exit code. The
// project is cleared and the shared form freed after it returns.
using TDesignerProgram = std::function<int(const QStringList& arguments)>;

// The web application's server, given by the executable that links the web
// runtime: it runs in the player of a web project once the start actions
// have run, serves until the program is told to end, and returns the exit code.
using TWebProgram = std::function<int()>;

// Runs the program with its command-line arguments (the program's own path
// first) and returns the process exit code. The caller has created the
// application: a core one in a TProgramApplication (platform/program_application.h),
// made a GUI one here as soon as the program needs it, or a GUI one. Both
// programs must be given.
int RunQuellarium(const QStringList& arguments, const TDesignerProgram& designer, const TWebProgram& web);
