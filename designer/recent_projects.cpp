/*
 * Loads, saves and updates the recent and demo project lists held in the global arrays. Each entry
 * is three INI keys that end in its index. AddRecentProject shifts entries down to put the newest
 * first, matching files by canonical path.
 */
#include "designer/recent_projects.h"

#include "catalogue/ini_file.h"
#include "model/globals.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace {
// The icon of a missing key, which shows no icon.
constexpr int32_t kUnknownKind = 6;

void readList(const QString& fileName, const QString& section, TRecentProjects& list) {
    const TIniFile ini(fileName);
    for (int i = 0; i < kRecentProjectCount; ++i) {
        const QString n = QString::number(i);
        list[i].ProjectName = ini.ReadString(section, QStringLiteral("NAME") + n, {});
        list[i].ProjectFileName = ini.ReadString(section, QStringLiteral("FILENAME") + n, {});
        list[i].Icon = ini.ReadInteger(section, QStringLiteral("ICON") + n, kUnknownKind);
    }
}

QString canonical(const QString& path) {
    const QFileInfo info(path);
    // canonicalFilePath is empty when the file does not exist. The cleaned absolute path is used
    // then, so missing files still compare.
    const QString c = info.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : c;
}
} // namespace

void LoadRecentProjects() {
    readList(IniFileName, QStringLiteral("RECENT"), RecentProjects);
    readList(ExeIniFileName, QStringLiteral("DEMOPROJECTS"), DemoProjects);
}

void SaveRecentProjects() {
    TIniFile ini(IniFileName);
    const QString section = QStringLiteral("RECENT");
    for (int i = 0; i < kRecentProjectCount; ++i) {
        const QString n = QString::number(i);
        const TRecentProject& e = RecentProjects[i];
        if (!ini.WriteString(section, QStringLiteral("NAME") + n, e.ProjectName) ||
            !ini.WriteString(section, QStringLiteral("FILENAME") + n, e.ProjectFileName) ||
            !ini.WriteInteger(section, QStringLiteral("ICON") + n, e.Icon))
            return;  // the file cannot be written: nothing more to try
    }
}

bool SameProjectFile(const QString& a, const QString& b) {
    // An empty path matches only another empty path.
    if (a.isEmpty() || b.isEmpty()) return a == b;
    return canonical(a) == canonical(b);
}

void AddRecentProject(const QString& name, const QString& fileName, int32_t icon) {
    // If the file is found at 3, entries 0..2 move to 1..3 and the old 3 is overwritten. With no
    // match, entries 0..8 move to 1..9 and the old 9 is lost.
    int found = kRecentProjectCount - 1;  // none: the last entry is dropped
    for (int i = 0; i < kRecentProjectCount; ++i)
        if (SameProjectFile(RecentProjects[i].ProjectFileName, fileName)) {
            found = i;
            break;
        }
    for (int i = found; i > 0; --i) RecentProjects[i] = RecentProjects[i - 1];
    RecentProjects[0] = TRecentProject{name, fileName, icon};
}

int32_t ProjectKindIcon() {
    // Script syntax adds 1 to the base: web gives 2, detail 2 gives 4, anything else 0. So a web
    // project with script syntax is 3.
    const int32_t script = Project.AppScriptType == apstScript ? 1 : 0;
    if (Project.ApplicationType == atWebStandAlone) return 2 + script;
    if (Project.ApplicationTypeDetail == 2) return 4 + script;
    return script;
}
