#include "tests/support/test_paths.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

QString QuellBesideTestProgram(const QString& relative) {
    static const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    return QDir::cleanPath(folder + u'/' + relative);
}
