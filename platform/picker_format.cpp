#include "platform/picker_format.h"

#include <algorithm>
#include <vector>

namespace {
// Appends text as a Qt literal. Qt reads "''" at the start of a quoted piece
// as one apostrophe outside quotes, so leading apostrophes are written that
// way and the rest is quoted with its apostrophes doubled.
void appendQtLiteral(QString& out, const QString& text) {
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == u'\'') {
        out += QStringLiteral("''");
        ++lead;
    }
    if (lead == text.size()) return;
    QString quoted = text.mid(lead);
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    out += QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool isFormatLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// One piece of a picker format: literal text, or a run of one format letter.
struct TFormatPiece {
    QString Literal;
    QChar Letter;  // null for literal text
    qsizetype Run = 0;
};

std::vector<TFormatPiece> pickerPieces(const QString& format) {
    std::vector<TFormatPiece> pieces;
    const auto addLiteral = [&](const QString& text) {
        if (text.isEmpty()) return;
        if (!pieces.empty() && pieces.back().Letter.isNull()) pieces.back().Literal += text;
        else pieces.push_back({text, QChar(), 0});
    };
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = format[i];
        if (c == u'\'') {
            // quoted text up to the closing quote ('' inside is one quote)
            QString literal;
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
            addLiteral(literal);
            continue;
        }
        if (!isFormatLetter(c)) {
            addLiteral(QString(c));
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < n && format[i + run] == c) ++run;
        i += run;
        if (c == u'g') continue;  // the era
        if (QStringLiteral("dMyhHmst").contains(c))
            pieces.push_back({QString(), c, run});
        else
            addLiteral(QString(run, c));  // letters without a meaning are text
    }
    return pieces;
}

// The Qt form of one field.
QString qtField(QChar letter, qsizetype run) {
    switch (letter.unicode()) {
    case u'd': return QString(std::min<qsizetype>(run, 4), u'd');
    case u'M': return QString(std::min<qsizetype>(run, 4), u'M');
    case u'y': return run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    case u't': return QStringLiteral("AP");
    default: return run == 1 ? QString(letter) : QString(2, letter);  // h, H, m, s
    }
}
} // namespace

QString PickerFormatToQt(const QString& format) {
    QString out;
    for (const TFormatPiece& piece : pickerPieces(format)) {
        if (piece.Letter.isNull()) appendQtLiteral(out, piece.Literal);
        else out += qtField(piece.Letter, piece.Run);
    }
    return out;
}

QString PickerFormatText(const QString& format, const QDateTime& at, const QLocale& locale) {
    QString out;
    const QTime time = at.time();
    const auto number = [](int value, qsizetype run) {
        return run == 1 ? QString::number(value) : QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    for (const TFormatPiece& piece : pickerPieces(format)) {
        if (piece.Letter.isNull()) {
            out += piece.Literal;
            continue;
        }
        switch (piece.Letter.unicode()) {
        case u'h': out += number(time.hour() % 12 == 0 ? 12 : time.hour() % 12, piece.Run); break;
        case u'H': out += number(time.hour(), piece.Run); break;
        case u't': {
            const QString text = time.hour() < 12 ? locale.amText() : locale.pmText();
            out += piece.Run == 1 ? text.left(1) : text;
            break;
        }
        default: out += locale.toString(at, qtField(piece.Letter, piece.Run));
        }
    }
    return out;
}
