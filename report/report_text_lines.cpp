#include "report/report_text_lines.h"

#include "report/report_format.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QTextLayout>
#include <algorithm>

namespace {
bool holdsDigit(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// Where the first line of text ends when laid out in the width: the length
// of the line as the font's line breaking makes it.
qsizetype firstLineLength(const QString& text, const QFont& font, double width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    qsizetype length = text.size();
    if (line.isValid()) {
        line.setLineWidth(std::max(0.0, width));
        length = std::max<qsizetype>(1, line.textLength());
    }
    layout.endLayout();
    return length;
}

// The lines of one paragraph (a text without line breaks) wrapped in the width.
void wrapParagraph(QString rest, const QFont& font, double width, QStringList& lines) {
    while (true) {
        qsizetype cut = firstLineLength(rest, font, width);
        if (cut >= rest.size()) {
            lines << rest;
            return;
        }
        if (!rest[cut - 1].isSpace() && !rest[cut].isSpace()) {
            // the break falls inside the word [start, end)
            qsizetype start = cut, end = cut;
            while (start > 0 && !rest[start - 1].isSpace()) --start;
            while (end < rest.size() && !rest[end].isSpace()) ++end;
            if (holdsDigit(QStringView(rest).mid(start, end - start))) {
                // the word starts a line of its own, or runs on where it starts one
                const bool startsLine = QStringView(rest).left(start).trimmed().isEmpty();
                cut = startsLine ? end : start;
            }
        }
        QString line = rest.left(cut);
        // the spaces a line breaks at are not part of it (they do not move a
        // right-aligned or centred line)
        while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
        lines << line;
        while (cut < rest.size() && rest[cut].isSpace()) ++cut;
        if (cut >= rest.size()) return;
        rest = rest.mid(cut);
    }
}
} // namespace

QFont ReportTextFont(const TFont& f) {
    QFont font = f.ToQFont();
    font.setPixelSize(std::max(1, f.Size));
    return font;
}

QStringList ReportTextLines(const QString& text, const QFont& font, double width, bool wrap) {
    const QStringList paragraphs = ReportLineBreaks(text).split(u'\n');
    if (!wrap) return paragraphs;
    QStringList lines;
    for (const QString& paragraph : paragraphs) {
        if (paragraph.isEmpty()) lines << paragraph;
        else wrapParagraph(paragraph, font, width, lines);
    }
    return lines;
}

QStringList ReportTextLines(const TReportItem& item) {
    return ReportTextLines(item.Text, ReportTextFont(item.Font), item.Rect.width(), item.WordWrap);
}

bool ReportTextRunsOn(const QStringList& lines, const QFont& font, double width) {
    const QFontMetricsF metrics(font);
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
        return holdsDigit(line) && metrics.horizontalAdvance(line) > width;
    });
}
