// Writes the manual's generated reference pages into the folder named by the
// first argument: "methods.html" and "commands.html". The build runs it, so
// the pages always list what this build's catalogue and command table hold.

#include "editors/script/method_reference.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QSaveFile>
#include <cstdio>

namespace {
bool WritePage(const QString& path, const QString& html) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.commit()) {
        std::fprintf(stderr, "Cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_manual <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) return 1;
    const bool ok = WritePage(folder.filePath(QStringLiteral("methods.html")), MethodReferenceHtml()) &&
                    WritePage(folder.filePath(QStringLiteral("commands.html")), CommandReferenceHtml());
    return ok ? 0 : 1;
}
