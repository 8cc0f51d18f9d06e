#include "catalogue/ini_file.h"

#include "model/action_error.h"
#include "platform/format.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

namespace {
// "[Name]" with blanks around allowed: the name, else a null string.
QString SectionName(const QString& line) {
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']')) return {};
    return t.mid(1, t.size() - 2).trimmed();
}

bool IsComment(const QString& line) { return line.trimmed().startsWith(u';'); }

// The identifier of an "Ident=Value" line, else a null string.
QString IdentOf(const QString& line) {
    if (IsComment(line)) return {};
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
} // namespace

QStringList TIniFile::ReadLines(bool* crlf) const {
    // an ini file is small; a device or a huge file named here is not read
    constexpr qint64 kMaxIniBytes = 16 << 20;
    QFile file(fileName_);
    if (fileName_.isEmpty() || !QFileInfo(fileName_).isFile() || !file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.read(kMaxIniBytes + 1);
    if (bytes.size() > kMaxIniBytes) return {};
    const QString text = QString::fromUtf8(bytes);
    if (crlf) *crlf = text.contains(QStringLiteral("\r\n"));
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r')) line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& def) const {
    bool inSection = false;
    for (const QString& line : ReadLines()) {
        if (const QString name = SectionName(line); !name.isNull()) {
            inSection = SameName(name, section);
            continue;
        }
        if (!inSection || !SameName(IdentOf(line), ident)) continue;
        QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return def;
}

int32_t TIniFile::ReadInteger(const QString& section, const QString& ident, int32_t def) const {
    int32_t value = 0;
    return TryStrToInt(ReadString(section, ident, {}), value) ? value : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool def) const {
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& section, const QString& ident, double def) const {
    const QString text = ReadString(section, ident, {});
    if (text.isEmpty()) return def;
    double value = 0;
    if (TryStrToFloat(text, value)) return value;
    RaiseActionError(QStringLiteral("Invalid float value: \"%1\".").arg(text));
    return def;
}

double TIniFile::ReadDateTime(const QString& section, const QString& ident, double def) const {
    const QString text = ReadString(section, ident, {});
    if (text.isEmpty()) return def;
    TDateTime value = 0;
    if (TryStrToDateTime(text, value)) return value;
    RaiseActionError(QStringLiteral("Invalid datetime value: \"%1\".").arg(text));
    return def;
}

bool TIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
    if (fileName_.isEmpty()) return false;
    bool crlf = false;
    QStringList lines = ReadLines(&crlf);
    const QString entry = ident + u'=' + value;
    qsizetype sectionLine = -1, lastInSection = -1;
    bool written = false;
    for (qsizetype i = 0; i < lines.size() && !written; ++i) {
        if (const QString name = SectionName(lines[i]); !name.isNull()) {
            if (sectionLine >= 0) break;  // past the end of the section
            if (SameName(name, section)) sectionLine = lastInSection = i;
            continue;
        }
        if (sectionLine < 0) continue;
        if (!lines[i].trimmed().isEmpty()) lastInSection = i;
        if (SameName(IdentOf(lines[i]), ident)) {
            lines[i] = entry;
            written = true;
        }
    }
    if (!written) {
        if (sectionLine >= 0) {
            lines.insert(lastInSection + 1, entry);
        } else {
            lines << u'[' + section + u']' << entry;
        }
    }
    const QString eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write((lines.join(eol) + eol).toUtf8());
    return file.commit();
}

bool TIniFile::WriteInteger(const QString& section, const QString& ident, int32_t value) {
    return WriteString(section, ident, IntToStr(value));
}

bool TIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
    return WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::WriteFloat(const QString& section, const QString& ident, double value) {
    return WriteString(section, ident, FloatToStr(value));
}

bool TIniFile::WriteDateTime(const QString& section, const QString& ident, double value) {
    return WriteString(section, ident, DateTimeToStr(value));
}
