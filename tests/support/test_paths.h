// Paths a test program is given by the build: the built executable (for the
// tests that copy or start it) and the folder where screenshots are kept for
// a person to look at. They are compiled into one small file per program,
// relative to the program's own folder, so that no source changes from one
// build folder to another and a second checkout compiles them from the
// compiler cache.
#pragma once

#include <QtCore/QString>

QString QuellExePath();
QString QuellScreenshotDir();

// The path, relative to the folder of the running test program, made absolute.
QString QuellBesideTestProgram(const QString& relative);
