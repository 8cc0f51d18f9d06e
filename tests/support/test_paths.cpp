/*
 * Turns the build-written paths, which are relative to the running test program, into absolute
 * ones.
 */
#include "tests/support/test_paths.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

// written by the build for each test program (tests/CMakeLists.txt)
extern const char QuellExeRelative[];
extern const char QuellScreenshotRelative[];
extern const char QuellModuleRelative[];

QString QuellBesideTestProgram(const QString& relative) {
    // Resolving /proc/self/exe gives the running program's file, and dropping its last section
    // leaves its folder; this is computed once per program. For example, /b/tests/t_x gives
    // /b/tests, and ../m then cleans to /b/m.
    static const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    return QDir::cleanPath(folder + u'/' + relative);
}

QString QuellExePath() { return QuellBesideTestProgram(QString::fromUtf8(QuellExeRelative)); }
QString QuellScreenshotDir() { return QuellBesideTestProgram(QString::fromUtf8(QuellScreenshotRelative)); }
QString QuellModuleDir() { return QuellBesideTestProgram(QString::fromUtf8(QuellModuleRelative)); }
