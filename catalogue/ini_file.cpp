/*
 * Reads and writes single values of an ini file, loading the whole file into a TIniText on each
 * call. A read finds a matching section header, then a matching identifier line under it, and the
 * typed reads convert ReadString's result. A write replaces the first matching line, or inserts
 * one, and then saves the whole text through QSaveFile. Nothing is cached between calls, so each
 * call sees the file as it is on disk at that moment.
 */
#include "catalogue/ini_file.h"

#include "catalogue/ini_text.h"

#include "model/action_error.h"
#include "platform/format.h"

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
    // Only the first "=" splits the line, so a value may contain further "=" signs.
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
} // namespace

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& def) const {
    TIniText text;
    // An unreadable file gives def. A missing file loads as an empty text and also ends with def.
    if (!text.Load(fileName_)) return def;
    bool inSection = false;
    for (qsizetype i = 0; i < text.LineCount(); ++i) {
        const QString& line = text.Line(i);
        // Each header line resets inSection, so a later section with the same name is searched as
        // well.
        if (const QString name = SectionName(line); !name.isNull()) {
            inSection = SameName(name, section);
            continue;
        }
        if (!inSection || !SameName(IdentOf(line), ident)) continue;
        // The value starts after the first "=". Both ends are trimmed, and one pair of matching
        // quotes is dropped: key = "a b" gives a b, while "a b' stays as it is.
        QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return def;
}

int32_t TIniFile::ReadInteger(const QString& section, const QString& ident, int32_t def) const {
    int32_t value = 0;
    // A missing identifier passes an empty string to TryStrToInt, and def is returned whenever the
    // text does not parse.
    return TryStrToInt(ReadString(section, ident, {}), value) ? value : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool def) const {
    // def is passed in as 1 or 0, so a missing value gives def back. Any nonzero stored integer,
    // such as 2, reads as true.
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
    // A file that exists but cannot be read is left alone rather than replaced.
    TIniText text;
    if (!text.Load(fileName_)) return false;
    const QString entry = ident + u'=' + value;
    // sectionLine is the header's index once it is found. lastInSection is the last non-blank line
    // of that section, so a new entry goes after its content and before any blank lines that come
    // ahead of the next header.
    qsizetype sectionLine = -1, lastInSection = -1;
    bool written = false;
    for (qsizetype i = 0; i < text.LineCount() && !written; ++i) {
        const QString& line = text.Line(i);
        if (const QString name = SectionName(line); !name.isNull()) {
            if (sectionLine >= 0) break;  // past the end of the section
            // Only the first section with this name is searched, because the next header ends the
            // loop.
            if (SameName(name, section)) sectionLine = lastInSection = i;
            continue;
        }
        if (sectionLine < 0) continue;
        if (!line.trimmed().isEmpty()) lastInSection = i;
        if (SameName(IdentOf(line), ident)) {
            // Replace keeps the old line's own line end. The spacing around "=" is not kept: the
            // line becomes ident=value.
            text.Replace(i, entry);
            written = true;
        }
    }
    if (!written) {
        if (sectionLine >= 0) {
            text.Insert(lastInSection + 1, entry);
        } else {
            // A missing section is appended at the end of the file as its header followed by the
            // entry, for example [Main] and then Size=3.
            text.Insert(text.LineCount(), u'[' + section + u']');
            text.Insert(text.LineCount(), entry);
        }
    }
    QSaveFile file(fileName_);
    // Every line that was not changed goes back with its original bytes. If open or write fails,
    // the uncommitted QSaveFile leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) || !text.WriteTo(file)) return false;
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
