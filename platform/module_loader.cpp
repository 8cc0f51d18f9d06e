#include "platform/module_loader.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLibrary>
#include <QtCore/QStringList>

namespace {
QStringList ModuleCandidates(const QString& name) {
    QStringList candidates;
    if (QCoreApplication::instance())
        candidates << QDir(QCoreApplication::applicationDirPath()).filePath(name);
#ifdef QUELL_MODULE_DIR
    candidates << QDir(QStringLiteral(QUELL_MODULE_DIR)).filePath(name);
#endif
    return candidates;
}
} // namespace

void* ResolveModuleSymbol(const char* moduleFile, const char* symbol, QString* error) {
    const QString name = QString::fromLatin1(moduleFile);
    QStringList reasons;
    for (const QString& path : ModuleCandidates(name)) {
        if (!QFile::exists(path)) continue;
        QLibrary library(path);
        // the libraries behind a module keep threads and objects to the end
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (QFunctionPointer entry = library.resolve(symbol)) return reinterpret_cast<void*>(entry);
        reasons << library.errorString();
    }
    if (error)
        *error = reasons.isEmpty() ? QStringLiteral("The module \"%1\" was not found beside the program.").arg(name)
                                   : QStringLiteral("The module \"%1\" could not be loaded: %2").arg(name, reasons.join(u"; "));
    return nullptr;
}
