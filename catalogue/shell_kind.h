#pragma once
// The built-in kind "Shell" (-13): hands files, folders, e-mail addresses and
// commands to the desktop and finds windows, for desktop projects. No
// receiver; a web project gets no methods and no rows. Everything goes
// through the installed launcher (catalogue/launcher.h); nothing passes
// through a shell interpreter. docs/platform.md lists how each operation
// ("open", "print", "explore") is carried out here.

#include "catalogue/catalogue.h"

#include <QtCore/QString>
#include <cstdint>

void ShellGetMethodNames(QStringList& list, bool isWeb);
void ShellGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void ShellExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

// The program that opens file (a relative name is taken inside directory
// when directory is not empty); '' when there is none.
QString FindExecutablePath(const QString& file, const QString& directory);

// Results of ShellRunOperation: above 32 on success, as the Result slot of
// "ShellExecute" reports them.
enum : int32_t {
    kShellFileNotFound = 2,     // the file or folder does not exist (or the path is empty)
    kShellAccessDenied = 5,     // the program could not be started
    kShellNoAssociation = 31,   // no program for this operation on this file, or an unknown operation
    kShellSucceeded = 42,
};

// Runs operation ("open", "print", "explore", or '' for "open"; letters in any
// case) on file, which is a path for the disk or an address with a scheme.
// "open" finds a program named without a folder part, and not present in
// the current folder, on the search path (PATH).
// parameters (split into arguments the way a command line is, never
// interpreted) go to a program that "open" starts; directory is its working
// folder. showCmd is accepted and not applied: the window managers here
// place and size other programs' windows themselves.
int32_t ShellRunOperation(const QString& operation, const QString& file, const QString& parameters,
                          const QString& directory, int32_t showCmd);
