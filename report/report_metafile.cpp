#include "report/report_metafile.h"

#include "model/kinds/report_ordinals.h"
#include "report/report_format.h"
#include "report/report_text_lines.h"
#include "report/wmf_charsets.h"
#include "platform/rtf.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {
constexpr double kTwips = 20.0;  // twips per point

class TWmfWriter {
public:
    void Record(uint16_t function, const std::vector<int>& params, const QByteArray& tail = QByteArray()) {
        QByteArray r;
        const uint32_t words = static_cast<uint32_t>(3 + params.size() + (tail.size() + 1) / 2);
        put32(r, words);
        put16(r, function);
        for (int p : params) put16(r, static_cast<uint16_t>(p));
        r += tail;
        if (tail.size() % 2) r.append('\0');
        maxRecord_ = std::max(maxRecord_, words);
        body_ += r;
    }

    QByteArray Finish(int width, int height) {
        Record(0x0000, {});
        QByteArray placeable;
        put32(placeable, 0x9AC6CDD7u);
        put16(placeable, 0);
        put16(placeable, 0);
        put16(placeable, 0);
        put16(placeable, static_cast<uint16_t>(width));
        put16(placeable, static_cast<uint16_t>(height));
        put16(placeable, 1440);
        put32(placeable, 0);
        uint16_t sum = 0;
        for (int i = 0; i < 20; i += 2)
            sum ^= static_cast<uint16_t>(static_cast<uint8_t>(placeable[i]) | (static_cast<uint8_t>(placeable[i + 1]) << 8));
        put16(placeable, sum);
        QByteArray header;
        put16(header, 1);       // in memory... a disk metafile reads the same
        put16(header, 9);       // header words
        put16(header, 0x0300);  // version
        put32(header, static_cast<uint32_t>(9 + body_.size() / 2));
        put16(header, 2);       // objects alive at once: a pen and a brush, or a font
        put32(header, maxRecord_);
        put16(header, 0);
        return placeable + header + body_;
    }

    static void put16(QByteArray& b, uint32_t v) {
        b.append(static_cast<char>(v & 0xFF));
        b.append(static_cast<char>((v >> 8) & 0xFF));
    }
    static void put32(QByteArray& b, uint32_t v) {
        put16(b, v & 0xFFFF);
        put16(b, v >> 16);
    }

private:
    QByteArray body_;
    uint32_t maxRecord_ = 3;
};

int tw(double points) { return std::clamp(static_cast<int>(std::lround(points * kTwips)), -32768, 32767); }

uint32_t colorRef(TColor c) {
    const QColor q = ColorToQColor(c);
    return static_cast<uint32_t>(q.red() | (q.green() << 8) | (q.blue() << 16));
}

void createPen(TWmfWriter& w, const TReportItem& i) {
    int style = 0;
    switch (i.PenStyle) {
    case rpsDash: style = 1; break;
    case rpsDot: style = 2; break;
    case rpsDashDot: style = 3; break;
    case rpsDashDotDot: style = 4; break;
    case rpsClear: style = 5; break;
    default: break;
    }
    const uint32_t c = colorRef(i.PenColor);
    w.Record(0x02FA, {style, tw(i.PenWidth), 0, static_cast<int>(c & 0xFFFF), static_cast<int>(c >> 16)});
}

void createBrush(TWmfWriter& w, TColor color, bool solid, uint8_t style = rbsSolid) {
    const uint32_t c = colorRef(color);
    // a hatch: BS_HATCHED with the hatch's HS_ number, in the order of the styles
    const bool hatched = solid && style >= rbsHorizontal && style <= rbsDiagCross;
    w.Record(0x02FC, {!solid ? 1 : hatched ? 2 : 0, static_cast<int>(c & 0xFFFF), static_cast<int>(c >> 16),
                      hatched ? style - rbsHorizontal : 0});
}

// The drawing mode (SetROP2's R2_ number) of a pen mode; copy for an unknown one.
int rop2Of(uint8_t mode) {
    static constexpr int kRop2[] = {1, 16, 11, 6, 13, 4, 14, 5, 12, 3, 15, 2, 9, 8, 7, 10};
    return mode <= rpmNotXor ? kRop2[mode] : 13;
}

void select(TWmfWriter& w, int index) { w.Record(0x012D, {index}); }
void remove(TWmfWriter& w, int index) { w.Record(0x01F0, {index}); }

// A font of the given character height in points, selected as object 0.
void createFont(TWmfWriter& w, const QString& face, double points, bool bold, bool italic, bool underline,
                bool strikeOut, int charset) {
    QByteArray name = Cp1252Bytes(face).left(31);
    name.append('\0');
    // the height in twips; negative: the character height, without the leading
    const std::vector<int> params = {-std::max(1, tw(points)), 0, 0, 0, bold ? 700 : 400,
                                     (italic ? 1 : 0) | (underline ? 0x100 : 0), (strikeOut ? 1 : 0) | (charset << 8),
                                     0, 0};
    w.Record(0x02FB, params, name);
    select(w, 0);
}

void textColor(TWmfWriter& w, uint32_t c) { w.Record(0x0209, {static_cast<int>(c & 0xFFFF), static_cast<int>(c >> 16)}); }

// One run of text at (x, y), clipped to the element's rectangle (ETO_CLIPPED).
void textOut(TWmfWriter& w, double x, double y, const QByteArray& bytes, const QRectF& clip) {
    if (bytes.isEmpty()) return;
    w.Record(0x0A32, {tw(y), tw(x), static_cast<int>(bytes.size()), 0x0004, tw(clip.left()), tw(clip.top()),
                      tw(clip.right()), tw(clip.bottom())},
             bytes);
}

void text(TWmfWriter& w, const TReportItem& i) {
    const int style = i.Font.Style;
    int selected = i.Font.Charset;
    const auto font = [&](int charset) {
        createFont(w, i.Font.Name, std::max(1, i.Font.Size), style & fsBold, style & fsItalic, style & fsUnderline,
                   style & fsStrikeOut, charset);
        selected = charset;
    };
    font(selected);
    // the font of the runs' character set, when another is selected
    const auto select = [&](int charset) {
        if (charset == selected) return;
        remove(w, 0);
        font(charset);
    };
    textColor(w, colorRef(i.Font.Color));
    const int align = i.Alignment == raRightJustify ? 2 : i.Alignment == raCenter ? 6 : 0;  // TA_RIGHT, TA_CENTER
    w.Record(0x012E, {align});
    const double x = i.Alignment == raRightJustify ? i.Rect.right() : i.Alignment == raCenter ? i.Rect.center().x()
                                                                                               : i.Rect.left();
    double y = i.Rect.top();
    TCharsetEncoder charsets(i.Font.Charset);
    std::optional<QFontMetricsF> metrics;  // made for the first line of several runs
    // the lines as the element lays them out; they show within its
    // rectangle, but a number runs on past its sides
    const QStringList lines = ReportTextLines(i);
    QRectF clip = i.Rect;
    if (ReportTextRunsOn(lines, ReportTextFont(i.Font), i.Rect.width())) clip.adjust(-1e5, 0, 1e5, 0);
    for (const QString& line : lines) {
        const std::vector<TCharsetRun> runs = charsets.Runs(line);
        if (runs.size() == 1) select(runs.front().Charset);
        if (runs.size() <= 1) {
            if (!runs.empty()) textOut(w, x, y, runs.front().Bytes, clip);
        } else {
            // runs of several character sets, each in its own font after the
            // one before, placed from the left as the element's font measures
            if (!metrics) {
                QFont measured = i.Font.ToQFont();
                measured.setPixelSize(std::max(1, i.Font.Size));
                metrics.emplace(measured);
            }
            const double width = metrics->horizontalAdvance(line);
            const double left = align == 2 ? x - width : align == 6 ? x - width / 2 : x;
            w.Record(0x012E, {0});
            for (const TCharsetRun& run : runs) {
                select(run.Charset);
                textOut(w, left + metrics->horizontalAdvance(line.left(run.From)), y, run.Bytes, clip);
            }
            w.Record(0x012E, {align});
        }
        y += i.Font.Size * 1.2;
    }
    remove(w, 0);
}

// Rich text as runs: each line of the laid-out document cut where the
// character format changes, each run in its own font and colour, placed on
// the line's baseline.
void richText(TWmfWriter& w, const TReportItem& i) {
    QTextDocument doc;
    doc.setDefaultFont(i.Font.ToQFont());
    if (!LoadRichTextFile(i.Rtf, doc)) return;
    // laid out in points: a device of 72 dots to the inch
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(72 / 0.0254));
    device.setDotsPerMeterY(qRound(72 / 0.0254));
    doc.documentLayout()->setPaintDevice(&device);
    doc.setDocumentMargin(0);
    doc.setTextWidth(i.Rect.width());
    w.Record(0x012E, {0x18});  // TA_BASELINE | TA_LEFT
    TCharsetEncoder charsets(i.Font.Charset);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout) continue;
        const QPointF origin = i.Rect.topLeft() + doc.documentLayout()->blockBoundingRect(block).topLeft();
        for (int n = 0; n < layout->lineCount(); ++n) {
            const QTextLine line = layout->lineAt(n);
            const double baseline = origin.y() + line.y() + line.ascent();
            if (origin.y() + line.y() >= i.Rect.bottom()) return;
            const int lineStart = line.textStart(), lineEnd = lineStart + line.textLength();
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid()) continue;
                const int from = std::max(lineStart, fragment.position() - block.position());
                const int to = std::min(lineEnd, fragment.position() - block.position() + fragment.length());
                if (from >= to) continue;
                QString run = block.text().mid(from, to - from);
                run.replace(QChar::LineSeparator, u' ');
                while (run.endsWith(u' ') && to == lineEnd) run.chop(1);
                if (run.isEmpty()) continue;
                const QTextCharFormat format = fragment.charFormat();
                const QFont font = format.font();
                const double points = font.pointSizeF() > 0 ? font.pointSizeF()
                                      : font.pixelSize() > 0 ? font.pixelSize()
                                                             : std::max(1, i.Font.Size);
                const QBrush foreground = format.foreground();
                // a run in each character set the text needs, where the layout puts it
                for (const TCharsetRun& part : charsets.Runs(run)) {
                    createFont(w, font.family(), points, font.weight() >= QFont::DemiBold, font.italic(),
                               font.underline(), font.strikeOut(), part.Charset);
                    textColor(w, foreground.style() == Qt::NoBrush ? 0u  // black, as the preview shows it
                                                                   : colorRef(QColorToColor(foreground.color())));
                    textOut(w, origin.x() + line.cursorToX(from + static_cast<int>(part.From)), baseline, part.Bytes,
                            i.Rect);
                    remove(w, 0);
                }
            }
        }
    }
}

// The part of a picture that shows in its element, as the painter places it
// (natural size at 96 pixels to the inch, centred or stretched), written as a
// device-independent bitmap of 24 bits stretched into place (StretchDIB).
void picture(TWmfWriter& w, const TReportItem& i) {
    if (i.Picture.isNull()) return;
    QRectF target(i.Rect.topLeft(), QSizeF(i.Picture.size()) * 0.75);
    if (i.Stretch) target = i.Rect;
    else if (i.Center) target.moveCenter(i.Rect.center());
    const QRectF shown = target.intersected(i.Rect);
    if (shown.isEmpty() || target.isEmpty()) return;
    // the picture's pixels under the shown part
    const double sx = i.Picture.width() / target.width(), sy = i.Picture.height() / target.height();
    const QRect source = QRectF((shown.left() - target.left()) * sx, (shown.top() - target.top()) * sy,
                                shown.width() * sx, shown.height() * sy)
                             .toAlignedRect()
                             .intersected(i.Picture.rect());
    if (source.isEmpty()) return;
    // transparent parts show the white paper
    QImage rgb(source.size(), QImage::Format_RGB888);
    rgb.fill(Qt::white);
    {
        QPainter p(&rgb);
        p.drawImage(QPoint(0, 0), i.Picture, source);
    }
    const int width = rgb.width(), height = rgb.height();
    const int stride = (width * 3 + 3) & ~3;
    QByteArray dib;
    TWmfWriter::put32(dib, 40);  // BITMAPINFOHEADER
    TWmfWriter::put32(dib, static_cast<uint32_t>(width));
    TWmfWriter::put32(dib, static_cast<uint32_t>(height));  // bottom-up
    TWmfWriter::put16(dib, 1);
    TWmfWriter::put16(dib, 24);
    TWmfWriter::put32(dib, 0);  // BI_RGB
    TWmfWriter::put32(dib, static_cast<uint32_t>(stride * height));
    TWmfWriter::put32(dib, 3780);  // 96 dpi
    TWmfWriter::put32(dib, 3780);
    TWmfWriter::put32(dib, 0);
    TWmfWriter::put32(dib, 0);
    QByteArray row(stride, '\0');
    for (int y = height - 1; y >= 0; --y) {
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            row[x * 3] = static_cast<char>(line[x * 3 + 2]);
            row[x * 3 + 1] = static_cast<char>(line[x * 3 + 1]);
            row[x * 3 + 2] = static_cast<char>(line[x * 3]);
        }
        dib += row;
    }
    // SRCCOPY; the source rectangle, then the destination, bottom-up in the record
    w.Record(0x0F43, {0x0020, 0x00CC, 0, height, width, 0, 0, tw(shown.bottom()) - tw(shown.top()),
                      tw(shown.right()) - tw(shown.left()), tw(shown.top()), tw(shown.left())},
             dib);
}
} // namespace

QByteArray ReportPageToWmf(const TReportPage& page) {
    TWmfWriter w;
    const int width = tw(page.Size.width()), height = tw(page.Size.height());
    w.Record(0x020B, {0, 0});            // window origin
    w.Record(0x020C, {height, width});   // window extent
    w.Record(0x0102, {1});               // transparent text background
    // the white paper first: readers that size a picture by what it draws
    // then keep the whole page with its margins
    w.Record(0x02FA, {5, 0, 0, 0, 0});  // no outline
    select(w, 0);
    createBrush(w, clWhite, true);
    select(w, 1);
    w.Record(0x041B, {height, width, 0, 0});
    remove(w, 0);
    remove(w, 1);
    // items cut at their band's edges are drawn between SaveDC and RestoreDC
    // with the band as the clip
    bool clipped = false;
    QRectF clip;
    for (const TReportItem& i : page.Items) {
        if (i.Clipped && (i.Clip.width() <= 0 || i.Clip.height() <= 0)) continue;
        if (clipped && (!i.Clipped || i.Clip != clip)) {
            w.Record(0x0127, {-1});  // RestoreDC
            clipped = false;
        }
        if (i.Clipped && !clipped) {
            w.Record(0x001E, {});  // SaveDC
            w.Record(0x0416, {tw(i.Clip.bottom()), tw(i.Clip.right()), tw(i.Clip.top()), tw(i.Clip.left())});
            clipped = true;
            clip = i.Clip;
        }
        const bool combined = i.Kind != TReportItemKind::Fill && i.Kind != TReportItemKind::Text &&
                              i.Kind != TReportItemKind::RichText && i.Kind != TReportItemKind::Picture &&
                              rop2Of(i.PenMode) != 13;
        if (combined) w.Record(0x0104, {rop2Of(i.PenMode)});  // SetROP2
        switch (i.Kind) {
        case TReportItemKind::Fill:
        case TReportItemKind::Rect:
        case TReportItemKind::Ellipse: {
            const bool fill = i.Kind == TReportItemKind::Fill;
            if (fill) w.Record(0x02FA, {5, 0, 0, 0, 0});  // no outline
            else createPen(w, i);
            select(w, 0);
            createBrush(w, i.Color, i.Brush, fill ? uint8_t(rbsSolid) : i.BrushStyle);
            select(w, 1);
            const QRectF& r = i.Rect;
            w.Record(i.Kind == TReportItemKind::Ellipse ? 0x0418 : 0x041B,
                     {tw(r.bottom()), tw(r.right()), tw(r.top()), tw(r.left())});
            remove(w, 0);
            remove(w, 1);
            break;
        }
        case TReportItemKind::Line:
            createPen(w, i);
            select(w, 0);
            w.Record(0x0214, {tw(i.Rect.top()), tw(i.Rect.left())});
            w.Record(0x0213, {tw(i.Rect.bottom()), tw(i.Rect.right())});
            remove(w, 0);
            break;
        case TReportItemKind::Text:
            text(w, i);
            break;
        case TReportItemKind::RichText: {
            richText(w, i);
            break;
        }
        case TReportItemKind::Picture:
            picture(w, i);
            break;
        }
        if (combined) w.Record(0x0104, {13});  // back to R2_COPYPEN
    }
    if (clipped) w.Record(0x0127, {-1});
    return w.Finish(width, height);
}
