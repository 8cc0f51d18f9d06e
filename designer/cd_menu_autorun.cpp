/*
 * Builds, rewrites and reads the autorun.inf of a project folder, and checks a disc label. A new
 * file comes whole from BuildCDInfText, while an update goes through TIniLines so the lines
 * already in the file keep their places. Reading falls back to a default label. Every write goes
 * through writeText, whose QSaveFile replaces the old file only when commit succeeds.
 */
#include "designer/cd_menu_autorun.h"

#include "designer/ini_lines.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>

namespace {
const QString kSection = QStringLiteral("autorun");

QString infPath(const QString& folder) { return folder + u'/' + QLatin1String(kAutorunInfName); }

// QSaveFile writes to a temporary file and commit puts it in place of path. A failed open or
// commit gives false, and the file already there is left unchanged.
bool writeText(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(text.toUtf8());
    return file.commit();
}

// A missing or unreadable file gives empty text, so UpdateAutorunInf then builds the file from
// nothing and ReadAutorunLabel falls back to its default.
QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}
} // namespace

// Example: exeName "setup" and label "MyDisc" give "[autorun]", "open=setup.exe",
// "icon=autorun.ico" and "label=MyDisc", each ended by CR LF.
QString BuildCDInfText(const QString& exeName, const QString& label) {
    return QStringLiteral("[autorun]\r\nopen=%1.exe\r\nicon=%2\r\nlabel=%3\r\n")
        .arg(exeName, QLatin1String(kAutorunIconName), label);
}

bool WriteNewAutorunInf(const QString& folder, const QString& exeName, const QString& label) {
    return writeText(infPath(folder), BuildCDInfText(exeName, label));
}

// Unlike WriteNewAutorunInf, openFile is written exactly as given, with no ".exe" added.
bool UpdateAutorunInf(const QString& folder, const QString& openFile, const QString& label) {
    TIniLines ini(readText(infPath(folder)));
    ini.SetValue(kSection, QStringLiteral("open"), openFile);
    ini.SetValue(kSection, QStringLiteral("icon"), QLatin1String(kAutorunIconName));
    ini.SetValue(kSection, QStringLiteral("label"), label);
    return writeText(infPath(folder), ini.Text());
}

QString ReadAutorunLabel(const QString& folder) {
    const TIniLines ini(readText(infPath(folder)));
    return ini.Value(kSection, QStringLiteral("label"), QStringLiteral("CDROM"));
}

// Example: "My Disc 1" passes. A 17-character label fails on length before any character is looked
// at, "Disc!" fails at the "!", and a label of only blanks fails the first test.
QString CheckVolumeLabel(const QString& label) {
    if (label.trimmed().isEmpty()) return QStringLiteral("The CD label can not be empty.");
    if (label.size() > 16) return QStringLiteral("The CD label can have at most 16 characters.");
    for (const QChar c : label) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                        u == u'_' || u == u'-' || u == u' ';
        if (!ok) return QStringLiteral("The CD label can hold only letters A to Z, digits, blanks, \"_\" and \"-\".");
    }
    return {};
}
