/*
 * Maps the table of well-known folder names to real paths on an XDG desktop. InitSpecialFolders
 * fills the global SpecialFolders table in enum order, and SpecialFolderPathByName searches that
 * table, so it finds nothing until the table has been filled. SpecialFolderPath chooses, for each
 * folder id, a Qt writable location, the first entry of an XDG search list, or a user-dirs.dirs
 * entry, and it computes the path again on every call. The project-folder helpers build on the
 * global MyDocumentsDir.
 */
#include "model/known_folders.h"

#include "model/globals.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <array>

namespace {
// Names in TSpecialFolder order; the shell's folder numbers are listed in
// docs/platform.md.
constexpr std::array<const char*, kSpecialFolderCount> kFolderNames = {
    "Desktop", "Internet", "Programs", "Controls", "Printers", "Personal", "Favorites",
    "Startup", "Recent", "SendTo", "BitBucket", "StartMenu", "MyDocuments", "MyMusic",
    "MyVideo", "DesktopDirectory", "Drives", "Network", "Nethood", "Fonts", "Templates",
    "CommonStartMenu", "CommonPrograms", "CommonStartup", "CommonDesktopDirectory", "AppData",
    "Printhood", "LocalAppData", "ALTStartup", "CommonALTStartup", "CommonFavorites",
    "InternetCache", "Cookies", "History", "CommonAppData", "Windows", "System",
    "ProgramFiles", "MyPictures", "Profile", "SystemX86", "ProgramFilesX86",
    "ProgramFilesCommon", "ProgramFilesCommonX86", "CommonTemplates", "CommonDocuments",
    "CommonAdminTools", "AdminTools", "Connections", "CommonMusic", "CommonPictures",
    "CommonVideo", "Resources", "ResourcesLocalized", "CommonOEMLinks", "CDBurnArea",
    "ComputersNearMe",
};

// Removes every trailing "/" but keeps a lone "/": "/usr/share//" becomes "/usr/share", "/" stays
// "/", and '' stays ''.
QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    return path;
}

QString writable(QStandardPaths::StandardLocation location) {
    // Qt returns an empty string when it cannot find the location, and the callers below let that
    // empty string pass through.
    return QStandardPaths::writableLocation(location);
}

QString under(const QString& folder, const char* name) {
    // An empty base gives '' rather than a rootless "/autostart". For example, "/home/u/.config/"
    // with "autostart" gives "/home/u/.config/autostart".
    return folder.isEmpty() ? QString() : withoutTrailingSlash(folder) + u'/' + QLatin1String(name);
}

// The first absolute entry of a colon-separated XDG search list, or the
// list's standard default.
QString firstOfSearchList(const char* variable, const char* fallback) {
    // SkipEmptyParts drops the gaps left by "::". With "share:/usr/share/:/x", "share" is skipped
    // as relative and the result is "/usr/share". An unset variable yields no entries, so the
    // fallback is used.
    const QStringList entries = qEnvironmentVariable(variable).split(u':', Qt::SkipEmptyParts);
    for (const QString& entry : entries)
        if (QDir::isAbsolutePath(entry)) return withoutTrailingSlash(entry);
    return QLatin1String(fallback);
}

// A user directory that Qt does not report (templates): the value in
// user-dirs.dirs, "$HOME/..." or absolute, or $HOME/<fallback>.
QString userDir(const char* key, const char* fallback) {
    const QString home = QDir::homePath();
    // Reads the user-dirs.dirs file from the user's config location; when the file cannot be
    // opened, the home fallback below is used.
    QFile file(writable(QStandardPaths::GenericConfigLocation) + QStringLiteral("/user-dirs.dirs"));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Matches a whole trimmed line of the form KEY="value" and captures the text between the
        // quotes.
        const QRegularExpression line(QStringLiteral("^\\s*%1\\s*=\\s*\"([^\"]*)\"\\s*$")
                                          .arg(QLatin1String(key)));
        while (!file.atEnd()) {
            const auto m = line.match(QString::fromUtf8(file.readLine()).trimmed());
            if (!m.hasMatch()) continue;
            QString value = m.captured(1);
            // mid(5) drops the five characters of "$HOME", so "$HOME/Vorlagen" becomes home +
            // "/Vorlagen".
            if (value.startsWith(QStringLiteral("$HOME")))
                value = home + value.mid(5);
            else if (!value.startsWith(u'/'))
                continue;  // relative values are not allowed
            // A skipped relative value does not end the scan, so a later usable line for the same
            // key can still be returned.
            return withoutTrailingSlash(value);
        }
    }
    // Reached when the file is missing or has no usable line for the key, giving, for example,
    // "$HOME/Templates".
    return home + u'/' + QLatin1String(fallback);
}

QString commonData() { return firstOfSearchList("XDG_DATA_DIRS", "/usr/local/share"); }
QString commonConfig() { return firstOfSearchList("XDG_CONFIG_DIRS", "/etc/xdg"); }
} // namespace

void InitSpecialFolders() {
    // Clearing first lets a repeated call rebuild the table instead of adding a second copy. Row i
    // then holds folder id i.
    SpecialFolders.clear();
    SpecialFolders.reserve(kFolderNames.size());
    for (size_t i = 0; i < kFolderNames.size(); ++i)
        SpecialFolders.push_back({static_cast<TSpecialFolder>(i), QLatin1String(kFolderNames[i])});
}

QString SpecialFolderPath(TSpecialFolder folder) {
    QString path;
    // Several ids share one location: Desktop and DesktopDirectory both give the desktop, and
    // Personal and MyDocuments both give the documents folder.
    switch (folder) {
    case sfDesktop:
    case sfDesktopDirectory: path = writable(QStandardPaths::DesktopLocation); break;
    case sfPersonal:
    case sfMyDocuments: path = writable(QStandardPaths::DocumentsLocation); break;
    case sfMyMusic: path = writable(QStandardPaths::MusicLocation); break;
    case sfMyVideo: path = writable(QStandardPaths::MoviesLocation); break;
    case sfMyPictures: path = writable(QStandardPaths::PicturesLocation); break;
    case sfPrograms:
    case sfStartMenu: path = writable(QStandardPaths::ApplicationsLocation); break;
    case sfStartup: path = under(writable(QStandardPaths::GenericConfigLocation), "autostart"); break;
    case sfFonts: path = under(writable(QStandardPaths::GenericDataLocation), "fonts"); break;
    case sfTemplates: path = userDir("XDG_TEMPLATES_DIR", "Templates"); break;
    case sfAppData: path = writable(QStandardPaths::GenericConfigLocation); break;
    case sfLocalAppData: path = writable(QStandardPaths::GenericDataLocation); break;
    case sfInternetCache: path = writable(QStandardPaths::GenericCacheLocation); break;
    case sfProfile: path = QDir::homePath(); break;
    case sfCommonStartMenu:
    case sfCommonPrograms: path = under(commonData(), "applications"); break;
    case sfCommonStartup: path = under(commonConfig(), "autostart"); break;
    case sfCommonAppData: path = commonConfig(); break;
    case sfProgramFiles:
    case sfProgramFilesX86: path = QStringLiteral("/opt"); break;
    // Ids without a case stay '', and the trim below keeps them ''.
    default: break;  // no counterpart here
    }
    return withoutTrailingSlash(path);
}

QString SpecialFolderPathByName(const QString& text) {
    // Rejecting sizes of 2 or less rules out "[]", so the name is at least one character.
    // "[Fonts]" becomes "Fonts", and the case-sensitive lookup then resolves sfFonts.
    if (text.size() <= 2 || !text.startsWith(u'[') || !text.endsWith(u']')) return {};
    const QString name = text.mid(1, text.size() - 2);
    for (const TSpecialFolderInfo& row : SpecialFolders)
        if (row.FolderName == name) return SpecialFolderPath(row.FolderId);
    return {};
}

QString ProjectsFolderPath() {
    // Without a documents folder the result is '', never a relative path built from the fixed
    // folder name.
    if (MyDocumentsDir.isEmpty()) return {};
    return MyDocumentsDir + QStringLiteral("/Brevanto Vantermill Projects");
}

QString ProjectsFolder(bool make) {
    const QString folder = ProjectsFolderPath();
    if (folder.isEmpty()) return {};
    // The result of mkpath is not checked; the isDir test on the next line decides what is
    // returned.
    if (make && !QFileInfo(folder).isDir()) QDir().mkpath(folder);
    return QFileInfo(folder).isDir() ? folder : QString();
}
