/*
 * Checks a name against the script rule. It lowers only ASCII A to Z, then requires a leading a to
 * z letter followed by letters, digits or "_", and rejects any reserved word.
 */
#include "model/names.h"

#include <array>

namespace {
constexpr std::array<const char16_t*, 17> kReservedWords = {
    u"form", u"loop", u"break", u"continue", u"app", u"if", u"then", u"else", u"for",
    u"to", u"do", u"while", u"case", u"of", u"call", u"menubar", u"statusbar",
};

QChar asciiLower(QChar c) { return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c; }
bool isLetter(QChar c) { return c >= u'a' && c <= u'z'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
} // namespace

bool IsValidName(const QString& name) {
    QString lower = name;
    for (QChar& c : lower) c = asciiLower(c);
    // This also stops a blank name before lower[0] is read; other letters fail isLetter.
    if (lower.trimmed().isEmpty()) return false;
    if (!isLetter(lower[0])) return false;
    for (qsizetype i = 1; i < lower.size(); ++i)
        if (!isLetter(lower[i]) && !isDigit(lower[i]) && lower[i] != u'_') return false;
    for (const char16_t* word : kReservedWords)
        if (lower == QStringView(word)) return false;
    return true;
}
