/*
 * Keeps ini text as a list of lines and edits it in place; sectionLine and keyLine scan the list
 * afresh on every call, Value and SetValue build on them, and Text joins the lines again.
 */
#include "designer/ini_lines.h"

#include <QtCore/QRegularExpression>

namespace {
bool isSection(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith(u'[') && t.endsWith(u']');
}
} // namespace

TIniLines::TIniLines(const QString& text) {
    if (text.isEmpty()) return;
    // CR LF comes first in the pattern so it counts as one break; a final line break leaves an
    // empty last item, dropped so "a\r\n" gives just ["a"].
    lines_ = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!lines_.isEmpty() && lines_.last().isEmpty()) lines_.removeLast();
}

int TIniLines::sectionLine(const QString& section) const {
    for (int i = 0; i < lines_.size(); ++i) {
        const QString t = lines_[i].trimmed();
        // "[ Main ]" matches the section "main".
        if (isSection(t) && t.mid(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

int TIniLines::keyLine(int from, const QString& key, int* end) const {
    int found = -1;
    int last = from;
    for (int i = from + 1; i < lines_.size() && !isSection(lines_[i]); ++i) {
        const QString t = lines_[i].trimmed();
        // Blank lines do not move last, so a new key goes before the blank lines that end a
        // section.
        if (t.isEmpty()) continue;
        last = i;
        const int eq = t.indexOf(u'=');
        // Comments and lines with nothing before '=' are passed over, and only the first matching
        // key counts.
        if (found < 0 && eq > 0 && !t.startsWith(u';') && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            found = i;
    }
    // In a section with no non-empty lines, end is the line right after its header.
    if (end) *end = last + 1;
    return found;
}

QString TIniLines::Value(const QString& section, const QString& key, const QString& defaultValue) const {
    const int s = sectionLine(section);
    if (s < 0) return defaultValue;
    const int k = keyLine(s, key);
    if (k < 0) return defaultValue;
    const QString& line = lines_[k];
    // Everything after the first '=' is the value: "a = b=c" gives "b=c".
    return line.mid(line.indexOf(u'=') + 1).trimmed();
}

void TIniLines::SetValue(const QString& section, const QString& key, const QString& value) {
    const QString entry = key + u'=' + value;
    int s = sectionLine(section);
    if (s < 0) {
        lines_ << u'[' + section + u']';
        s = static_cast<int>(lines_.size()) - 1;
    }
    int end = 0;
    const int k = keyLine(s, key, &end);
    if (k >= 0) lines_[k] = entry;
    else lines_.insert(end, entry);
}

QString TIniLines::Text() const {
    QString text;
    for (const QString& line : lines_) text += line + QStringLiteral("\r\n");
    return text;
}
