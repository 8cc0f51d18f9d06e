#include "platform/picker_format.h"

#include <algorithm>

namespace {
// Appends text as a Qt literal, quotes doubled.
void appendQtLiteral(QString& out, const QString& text) {
    if (text.isEmpty()) return;
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    out += QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool isFormatLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
}  // namespace

QString PickerFormatToQt(const QString& format) {
    QString out;
    QString literal;  // pending literal text, written quoted in one piece
    const auto flush = [&] {
        appendQtLiteral(out, literal);
        literal.clear();
    };
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = format[i];
        if (c == u'\'') {
            // quoted text up to the closing quote ('' inside is one quote)
            ++i;
            while (i < n) {
                if (format[i] == u'\'') {
                    if (i + 1 < n && format[i + 1] == u'\'') {
                        literal += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal += format[i++];
            }
            continue;
        }
        if (!isFormatLetter(c)) {
            literal += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < n && format[i + run] == c) ++run;
        i += run;
        QString field;
        switch (c.unicode()) {
        case u'd': field = QString(std::min<qsizetype>(run, 4), u'd'); break;
        case u'M': field = QString(std::min<qsizetype>(run, 4), u'M'); break;
        case u'y': field = run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
        case u'h': field = run == 1 ? QStringLiteral("h") : QStringLiteral("hh"); break;
        case u'H': field = run == 1 ? QStringLiteral("H") : QStringLiteral("HH"); break;
        case u'm': field = run == 1 ? QStringLiteral("m") : QStringLiteral("mm"); break;
        case u's': field = run == 1 ? QStringLiteral("s") : QStringLiteral("ss"); break;
        case u't': field = QStringLiteral("AP"); break;
        case u'g': continue;  // the era
        default: literal += QString(run, c); continue;
        }
        flush();
        out += field;
    }
    flush();
    return out;
}
