// Paths a test program is given by the build: the built executable (for the
// tests that copy or start it) and the folder where screenshots are kept for
// a person to look at. They are compiled into one small file per program, so
// that the tests' own sources do not change from one build folder to another
// and a second checkout compiles them from the compiler cache.
#pragma once

#include <QtCore/QString>

QString QuellExePath();
QString QuellScreenshotDir();
