#include "platform/module_loader.h"

#include "platform/elf_sections.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {
// The modules loaded so far and the folders to look in; a module is loaded
// once, whichever thread asks first.
struct TModules {
    std::mutex Lock;
    std::map<QString, void*> Handles;
    QStringList Folders;
};

TModules& modules() {
    static TModules m;
    return m;
}

QString refusedText(const QString& name) {
    return QStringLiteral("The module \"%1\" was built for another version of the program; it is not loaded.").arg(name);
}

// Whether the module file open in device holds this program's build mark.
bool markMatches(QIODevice& device) {
    QByteArray mark;
    if (!ReadElfSection(device, ReadElfSections(device), kModuleBuildMarkSection, mark)) return false;
    while (mark.endsWith('\0')) mark.chop(1);
    return mark == ProgramBuildMark();
}

void* openLibrary(const QByteArray& path, QString& why) {
    dlerror();
    // RTLD_NODELETE: the libraries behind a module keep threads and objects to the end
    void* handle = dlopen(path.constData(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) why = QString::fromLocal8Bit(dlerror());
    return handle;
}

// The module carried in the program's own file, loaded from an anonymous
// file in memory. found tells whether the program carries it.
void* loadCarried(const QString& name, bool& found, QString& why) {
    found = false;
    QFile self(QStringLiteral("/proc/self/exe"));
    if (!self.open(QIODevice::ReadOnly)) return nullptr;
    QByteArray bytes;
    if (!ReadElfSection(self, ReadElfSections(self), kCarriedModuleSectionPrefix + name.toUtf8(), bytes)) return nullptr;
    found = true;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    if (!markMatches(buffer)) {
        why = refusedText(name);
        return nullptr;
    }
    const int fd = memfd_create(name.toUtf8().constData(), MFD_CLOEXEC);
    if (fd < 0) {
        why = QStringLiteral("no file in memory can hold it: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return nullptr;
    }
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0) {
            why = QStringLiteral("it could not be written to memory: %1").arg(QString::fromLocal8Bit(strerror(errno)));
            ::close(fd);
            return nullptr;
        }
        done += n;
    }
    void* handle = openLibrary("/proc/self/fd/" + QByteArray::number(fd), why);
    // The descriptor stays open while the module is loaded, which is to the
    // end: the loader knows a library by the path it was opened with, and a
    // closed number would come back for the next module under the same path.
    if (!handle) ::close(fd);
    return handle;
}

void* loadModule(const QString& name, QStringList& reasons, bool& refused) {
    bool carried = false;
    QString why;
    if (void* handle = loadCarried(name, carried, why)) return handle;
    if (carried) {
        refused = why == refusedText(name);
        if (!refused) reasons << why;
    }
    QStringList folders;
    if (QCoreApplication::instance()) folders << QCoreApplication::applicationDirPath();
    folders << modules().Folders;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        if (!file.exists()) continue;
        if (!file.open(QIODevice::ReadOnly)) {
            reasons << file.errorString();
            continue;
        }
        if (!markMatches(file)) {
            refused = true;
            continue;
        }
        file.close();
        if (void* handle = openLibrary(QFile::encodeName(path), why)) return handle;
        reasons << why;
    }
    return nullptr;
}
} // namespace

void AddModuleFolder(const QString& folder) {
    std::lock_guard lock(modules().Lock);
    if (!modules().Folders.contains(folder)) modules().Folders << folder;
}

void* ResolveModuleSymbol(const char* moduleFile, const char* symbol, QString* error) {
    const QString name = QString::fromLatin1(moduleFile);
    std::lock_guard lock(modules().Lock);
    void*& handle = modules().Handles[name];
    QStringList reasons;
    bool refused = false;
    if (!handle) handle = loadModule(name, reasons, refused);
    if (handle) {
        dlerror();
        if (void* entry = dlsym(handle, symbol)) return entry;
        reasons << QString::fromLocal8Bit(dlerror());
    }
    if (error) {
        if (!reasons.isEmpty()) *error = QStringLiteral("The module \"%1\" could not be loaded: %2").arg(name, reasons.join(u"; "));
        else if (refused) *error = refusedText(name);
        else *error = QStringLiteral("The module \"%1\" was not found beside the program.").arg(name);
    }
    return nullptr;
}
