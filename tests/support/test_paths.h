// Paths a test program is given by the build: the built executable (for the
// tests that copy or start it), the folder of the modules and the manual
// built beside it, and the folder where screenshots are kept for a person to
// look at. The build writes them into one small file per program, relative
// to the program's own folder, so that no source changes from one build
// folder to another and a second checkout compiles them from the compiler
// cache.
#pragma once

#include <QtCore/QString>

QString QuellExePath();
QString QuellScreenshotDir();
QString QuellModuleDir();

// The path, relative to the folder of the running test program, made absolute.
QString QuellBesideTestProgram(const QString& relative);
