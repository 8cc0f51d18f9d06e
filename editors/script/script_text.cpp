/*
 * Text helpers the script writer and parser share. Trimming goes by character code, splitting
 * accepts all three line ends, and the delimiter scan skips quoted constants.
 */
#include "editors/script/script_text.h"

#include <algorithm>

QStringView TrimScript(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= u' ') ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ') --end;
    return text.mid(begin, end - begin);
}

QString TrimmedScript(QStringView text) { return TrimScript(text).toString(); }

QStringList SplitScriptLines(const QString& text) {
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines << text.mid(start, i - start);
        // CR LF is one line end. A text ending in a line end yields a final empty line, so
        // "a\r\nb\n" gives "a", "b" and "".
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    lines << text.mid(start);
    return lines;
}

bool FindScriptDelimiters(QStringView text, QStringView delimiters, qsizetype* first, qsizetype from) {
    const qsizetype count = delimiters.size();
    std::fill(first, first + count, qsizetype(-1));
    qsizetype missing = count;
    char16_t quote = 0;  // the quote of the constant the scan is in; 0 outside
    for (qsizetype i = std::max<qsizetype>(from, 0); i < text.size() && missing > 0; ++i) {
        const char16_t c = text[i].unicode();
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        for (qsizetype d = 0; d < count; ++d)
            if (first[d] < 0 && delimiters[d].unicode() == c) {
                first[d] = i;
                --missing;
            }
        // A quote is tested after the delimiters, so a quote character asked for as a delimiter is
        // found where a constant opens.
        if (c == u'\'' || c == u'"') quote = c;
    }
    // The scan stops once every delimiter is found, so a constant opened after the last one does
    // not make the result false.
    return missing == 0 || quote == 0;
}

bool FindScriptDelimiter(QStringView text, QChar delimiter, qsizetype& position, qsizetype from) {
    return FindScriptDelimiters(text, QStringView(&delimiter, 1), &position, from);
}

QString ScriptNestingMessage() { return QStringLiteral("Blocks nested too deeply!"); }
