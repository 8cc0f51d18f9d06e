/*
 * Locates the designer's ini file and reads or writes, through TIniFile at IniFileName, the grid
 * settings, the design background colour and the sidebar width, all kept in one section. Each
 * function opens the file afresh.
 */
#include "designer/settings.h"

#include "catalogue/ini_file.h"
#include "model/globals.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
#include <algorithm>

namespace {
// The section that holds every key read or written here.
const QString kSettings = QStringLiteral("SETTINGS");
} // namespace

QString LocateDesignerIniFile() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!config.isEmpty()) {
        const QString folder = config + QStringLiteral("/Brevanto/Quellarium");
        // mkpath also succeeds when the folder already exists.
        if (QDir().mkpath(folder)) return folder + QLatin1Char('/') + kDesignerIniName;
    }
    return ExeDesignerIniFile();
}

QString ExeDesignerIniFile() { return ExeDir + QLatin1Char('/') + kDesignerIniName; }

void LoadSettings() {
    const TIniFile ini(IniFileName);
    // Defaults: grid shown, snapping on, an 8 by 8 grid and clInfoBk as the background.
    DisplayGrid = ini.ReadBool(kSettings, QStringLiteral("DISPLAYGRID"), true);
    SnapToGrid = ini.ReadBool(kSettings, QStringLiteral("SNAPTOGRID"), true);
    GridSizeX = ini.ReadInteger(kSettings, QStringLiteral("GRIDSIZEX"), 8);
    GridSizeY = ini.ReadInteger(kSettings, QStringLiteral("GRIDSIZEY"), 8);
    // the design area's own colour
    DesignBackgroundColor = ini.ReadInteger(kSettings, QStringLiteral("BACKGROUNDCOLOR"), clInfoBk);
}

void SaveSettings() {
    TIniFile ini(IniFileName);
    // The writes are chained with &&, so the first write that reports failure stops the rest. For
    // example, a failed GRIDSIZEX write leaves GRIDSIZEY and BACKGROUNDCOLOR unwritten.
    ini.WriteBool(kSettings, QStringLiteral("DISPLAYGRID"), DisplayGrid) &&
        ini.WriteBool(kSettings, QStringLiteral("SNAPTOGRID"), SnapToGrid) &&
        ini.WriteInteger(kSettings, QStringLiteral("GRIDSIZEX"), GridSizeX) &&
        ini.WriteInteger(kSettings, QStringLiteral("GRIDSIZEY"), GridSizeY) &&
        ini.WriteInteger(kSettings, QStringLiteral("BACKGROUNDCOLOR"), DesignBackgroundColor);
}

namespace {
// Used on both read and write: 50 becomes 120, 2000 becomes 1200, and 300 stays 300.
int boundedSidebarWidth(int width) { return std::clamp(width, 120, 1200); }
}  // namespace

int LoadSidebarWidth() {
    const TIniFile ini(IniFileName);
    return boundedSidebarWidth(ini.ReadInteger(kSettings, QStringLiteral("SIDEBARWIDTH"), kSidebarWidth));
}

void SaveSidebarWidth(int width) {
    TIniFile ini(IniFileName);
    ini.WriteInteger(kSettings, QStringLiteral("SIDEBARWIDTH"), boundedSidebarWidth(width));
}
