/*
 * Starts programs, opens URLs and documents, finds the program for a file, and finds and raises
 * top-level windows, all behind the ILauncher interface. Launcher returns the launcher installed
 * through SetLauncher, or one static TQtLauncher when none is installed. Callers can swap in their
 * own launcher and later restore the one SetLauncher returned. Programs are spawned in sessions of
 * their own and reaped on a detached thread. Documents go to the desktop's opener with a callback
 * for failure. The program for a file comes from the file-type association lists and the Exec line
 * of the installed desktop entry.
 */
#include "catalogue/launcher.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

#include <cerrno>
#include <csignal>
#include <thread>
#include <vector>

#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

extern char** environ;

namespace {
TQtLauncher& QtLauncher() {
    static TQtLauncher launcher;
    return launcher;
}
ILauncher* Installed = nullptr;

// The entries of one "[section]" of a desktop-entry style file.
QStringList SectionValues(const QString& fileName, const QString& section, const QString& key) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    bool inSection = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // A section header switches matching on only for the wanted section, so a key in any other
        // section never matches.
        if (line.startsWith(u'[')) {
            inSection = line == u'[' + section + u']';
            continue;
        }
        if (!inSection) continue;
        // The first matching key wins; eq > 0 skips lines that start with '='. For example,
        // "text/html=a.desktop;b.desktop;" gives a.desktop and b.desktop, with the empty part
        // after the last ';' dropped.
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed().split(u';', Qt::SkipEmptyParts);
    }
    return {};
}

// The desktop entries associated with a file type, the default ones first:
// mimeapps.list in the configuration and data folders, then the caches of
// the installed entries.
QStringList DesktopEntriesFor(const QString& mimeType) {
    QStringList lists;
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        lists << dir + QStringLiteral("/mimeapps.list");
    const QStringList appDirs = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString& dir : appDirs) lists << dir + QStringLiteral("/mimeapps.list");
    QStringList entries;
    // All default entries from every list come before any added association, and the caches come
    // last; duplicates are kept, so FindExecutable may try an entry more than once.
    for (const QString& list : lists) entries << SectionValues(list, QStringLiteral("Default Applications"), mimeType);
    for (const QString& list : lists) entries << SectionValues(list, QStringLiteral("Added Associations"), mimeType);
    for (const QString& dir : appDirs)
        entries << SectionValues(dir + QStringLiteral("/mimeinfo.cache"), QStringLiteral("MIME Cache"), mimeType);
    return entries;
}

// The program of a desktop entry's Exec line, found on the search path.
QString ProgramOfEntry(const QString& entry) {
    const QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry);
    if (file.isEmpty()) return {};
    const QStringList exec = SectionValues(file, QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
    if (exec.isEmpty()) return {};
    // The value is rejoined with ';' because SectionValues split it there, then parsed as a
    // command line; only the first word is looked up on the search path, so arguments and field
    // codes after it are dropped.
    const QStringList words = QProcess::splitCommand(exec.join(u';'));
    if (words.isEmpty()) return {};
    return QStandardPaths::findExecutable(words.first());
}

QWindow* WindowOfHandle(int32_t handle) {
    if (!qGuiApp || handle == 0) return nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && static_cast<int32_t>(window->winId()) == handle) return window;
    return nullptr;
}
} // namespace

ILauncher& Launcher() { return Installed ? *Installed : QtLauncher(); }

ILauncher* SetLauncher(ILauncher* launcher) {
    ILauncher* old = Installed ? Installed : &QtLauncher();
    Installed = launcher;
    return old;
}

bool TQtLauncher::StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) {
    if (program.isEmpty()) return false;
    // Every argument's bytes are stored in words before argv takes pointers into them, so those
    // pointers stay valid; argv ends with the null pointer that posix_spawnp requires.
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& a : arguments) words.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray folder = QFile::encodeName(workingFolder);
    if (!folder.isEmpty()) posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    // a session of its own, no signal blocked and every signal as by default
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    // posix_spawnp searches the PATH when the program name has no slash; both attribute objects
    // are destroyed before the result is checked, whether or not the spawn succeeded.
    const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return false;
    // the child's end is taken as soon as it comes, whether or not this program waits
    std::thread([pid] {
        int status = 0;
        // waitpid is retried only when a signal interrupts it.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool TQtLauncher::OpenUrl(const QUrl& url) { return url.isValid() && QDesktopServices::openUrl(url); }

bool OpenerShowsDocumentsFor(unsigned userId) { return userId != 0; }

void TQtLauncher::ShowDocument(const QUrl& url, const std::function<void()>& notShown) {
    if (!OpenerShowsDocumentsFor(::geteuid())) {
        if (notShown) notShown();
        return;
    }
    // The desktop's opener tries the programs that show the document and ends
    // with an error when none did (a browser that refuses to run as root, no
    // browser at all); it may also run as long as the browser it started.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (notShown) notShown();
        return;
    }
    auto* process = new QProcess;  // freed when the opener ends, never killed
    process->setProgram(opener);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString()});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process, [process, notShown](int code, QProcess::ExitStatus status) {
        // An abnormal exit or a nonzero exit code of the opener counts as not shown; notShown may
        // be empty, so it is checked before each call.
        if ((status != QProcess::NormalExit || code != 0) && notShown) notShown();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, notShown](QProcess::ProcessError error) {
        // Only a failure to start is handled here, because in that case no finished signal follows
        // to free the process.
        if (error != QProcess::FailedToStart) return;
        if (notShown) notShown();
        process->deleteLater();
    });
    process->start();
}

QString TQtLauncher::FindExecutable(const QString& file, const QString& folder) {
    if (file.isEmpty()) return {};
    // A relative name is resolved against folder when one is given: "run.sh" with folder
    // "/opt/app" checks /opt/app/run.sh.
    const QFileInfo info(QDir::isRelativePath(file) && !folder.isEmpty() ? QDir(folder).filePath(file) : file);
    if (!info.exists()) return {};
    if (info.isFile() && info.isExecutable()) return info.absoluteFilePath();
    // A file that exists but is not an executable regular file is matched by its MIME type and
    // then by each ancestor type; the first entry whose program is found on the search path wins.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    QStringList types{type.name()};
    types << type.allAncestors();
    for (const QString& name : types)
        for (const QString& entry : DesktopEntriesFor(name))
            if (QString program = ProgramOfEntry(entry); !program.isEmpty()) return program;
    return {};
}

int32_t TQtLauncher::FindWindow(const QString& title) {
    if (!qGuiApp) return 0;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->title() == title) return static_cast<int32_t>(window->winId());
    return 0;
}

bool TQtLauncher::SetForegroundWindow(int32_t handle) {
    QWindow* window = WindowOfHandle(handle);
    if (!window) return false;
    window->raise();
    // True means only that the window was found and asked to come forward; whether it is activated
    // is up to the window system.
    window->requestActivate();
    return true;
}
