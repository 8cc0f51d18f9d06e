#pragma once
// Start-up, role selection and shut-down of the one executable: the designer
// when its file name and its version block's OriginalFilename are both
// "Quellarium.exe", otherwise the player of the project appended to its own
// file.

#include <QtCore/QString>
#include <QtCore/QStringList>

// True when both names equal "Quellarium.exe", compared after turning ASCII
// letters to upper case.
bool IsDesignerRole(const QString& exeFileName, const QString& originalFileName);

// Runs the program with its command-line arguments (the program's own path
// first) and returns the process exit code. The caller has created the
// QApplication.
int RunQuellarium(const QStringList& arguments);
