/*
 * Writes one report page as a placeable metafile measured in twips. ReportPageToWmf sets the
 * window to the page size and then, for each item, writes records through TWmfWriter. Shapes and
 * lines create a pen and a brush, select them, draw and delete them. Text creates a font, sets its
 * colour and alignment, and writes each line clipped to the item's rectangle. Rich text is reduced
 * to plain text, pictures write nothing, and Finish ends the record stream and puts both headers
 * in front of it.
 */
#include "model/report/report_metafile.h"

#include "model/kinds/report_ordinals.h"
#include "platform/rtf.h"

#include <QtGui/QTextDocument>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwips = 20.0;  // twips per point

// Collects the records in body_ and tracks the largest one, because the standard header needs that
// size. The bytes are only usable after Finish.
class TWmfWriter {
public:
    void Record(uint16_t function, const std::vector<int>& params, const QByteArray& tail = QByteArray()) {
        QByteArray r;
        // Sizes are counted in 16-bit words: two for the size, one for the function, one per
        // parameter, and the tail rounded up. Two parameters and no tail give 5.
        const uint32_t words = static_cast<uint32_t>(3 + params.size() + (tail.size() + 1) / 2);
        put32(r, words);
        put16(r, function);
        // Each parameter is cut to 16 bits, so a negative coordinate goes in as its
        // two's-complement word.
        for (int p : params) put16(r, static_cast<uint16_t>(p));
        r += tail;
        if (tail.size() % 2) r.append('\0');
        maxRecord_ = std::max(maxRecord_, words);
        body_ += r;
    }

    // Call this once, after the last drawing record. It adds the terminating record and then
    // builds the headers around the finished body.
    QByteArray Finish(int width, int height) {
        Record(0x0000, {});
        QByteArray placeable;
        put32(placeable, 0x9AC6CDD7u);
        put16(placeable, 0);
        put16(placeable, 0);
        put16(placeable, 0);
        put16(placeable, static_cast<uint16_t>(width));
        put16(placeable, static_cast<uint16_t>(height));
        // 1440 units per inch matches the twips used throughout: 20 per point times 72 points per
        // inch.
        put16(placeable, 1440);
        put32(placeable, 0);
        // The checksum is the XOR of the first ten 16-bit words of the placeable header, taken
        // before the checksum itself is added.
        uint16_t sum = 0;
        for (int i = 0; i < 20; i += 2)
            sum ^= static_cast<uint16_t>(static_cast<uint8_t>(placeable[i]) | (static_cast<uint8_t>(placeable[i + 1]) << 8));
        put16(placeable, sum);
        QByteArray header;
        put16(header, 1);       // in memory... a disk metafile reads the same
        put16(header, 9);       // header words
        put16(header, 0x0300);  // version
        // The total size in words is the 9-word header plus the body. The body is always a whole
        // number of words because Record pads odd tails.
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
    // Starts at 3, the size of the end record that Finish adds.
    uint32_t maxRecord_ = 3;
};

// Converts points to twips, clamped to the signed 16-bit range a parameter can hold. For example,
// 12.3 pt becomes 246.
int tw(double points) { return std::clamp(static_cast<int>(std::lround(points * kTwips)), -32768, 32767); }

// Red goes in the low byte, then green, then blue. Callers split the result into a low and a high
// 16-bit parameter.
uint32_t colorRef(TColor c) {
    const QColor q = ColorToQColor(c);
    return static_cast<uint32_t>(q.red() | (q.green() << 8) | (q.blue() << 16));
}

// Code points below 0x80 and from 0xA0 to 0xFF map to the same byte. Others are looked up in the
// 32-entry table that stands for bytes 0x80 to 0x9F. Anything not found, including each half of a
// surrogate pair, becomes '?'.
QByteArray cp1252(const QString& text) {
    QByteArray out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        uint8_t byte = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) byte = static_cast<uint8_t>(u);
        else {
            static const char16_t high[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
                                              0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
            for (int i = 0; i < 32; ++i)
                if (high[i] == u) byte = static_cast<uint8_t>(0x80 + i);
        }
        out.append(static_cast<char>(byte));
    }
    return out;
}

// Pen styles other than the five listed, solid included, map to 0. The width is the item's pen
// width in twips.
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

// A brush that is not solid is written with style 1 instead of 0; the colour is passed either way.
void createBrush(TWmfWriter& w, TColor color, bool solid) {
    const uint32_t c = colorRef(color);
    w.Record(0x02FC, {solid ? 0 : 1, static_cast<int>(c & 0xFFFF), static_cast<int>(c >> 16), 0});
}

// The code relies on each new object taking the lowest free slot of the object table. Because
// every item removes its objects, the pen always lands in 0 and the brush in 1.
void select(TWmfWriter& w, int index) { w.Record(0x012D, {index}); }
void remove(TWmfWriter& w, int index) { w.Record(0x01F0, {index}); }

void text(TWmfWriter& w, const TReportItem& i, const QString& s) {
    // the font: height in twips (negative: the character height), weight, italic...
    QByteArray face = cp1252(i.Font.Name).left(31);
    face.append('\0');
    // The size is at least 1 point and is negated. Bold gives weight 700, otherwise 400. Italic
    // and underline share one word (low and high byte), and so do strike-out and the charset.
    std::vector<int> params = {-tw(std::max(1, i.Font.Size)), 0, 0, 0, (i.Font.Style & fsBold) ? 700 : 400,
                               ((i.Font.Style & fsItalic) ? 1 : 0) | ((i.Font.Style & fsUnderline) ? 0x100 : 0),
                               ((i.Font.Style & fsStrikeOut) ? 1 : 0) | (i.Font.Charset << 8), 0, 0};
    w.Record(0x02FB, params, face);
    select(w, 0);
    const uint32_t c = colorRef(i.Font.Color);
    w.Record(0x0209, {static_cast<int>(c & 0xFFFF), static_cast<int>(c >> 16)});
    // Right and centre alignment move the reference point of each line, which is why x below is
    // chosen from the same Alignment.
    const int align = i.Alignment == raRightJustify ? 2 : i.Alignment == raCenter ? 6 : 0;  // TA_RIGHT, TA_CENTER
    w.Record(0x012E, {align});
    const double x = i.Alignment == raRightJustify ? i.Rect.right() : i.Alignment == raCenter ? i.Rect.center().x()
                                                                                               : i.Rect.left();
    double y = i.Rect.top();
    // Each line is written at y, and y then moves down by 1.2 times the font size. An empty line
    // writes no record but still uses its height, so the second line of 10-point text sits 12
    // points lower.
    for (const QString& line : s.split(u'\n')) {
        const QByteArray bytes = cp1252(line);
        if (!bytes.isEmpty()) {
            // clipped to the element's rectangle (ETO_CLIPPED)
            w.Record(0x0A32, {tw(y), tw(x), static_cast<int>(bytes.size()), 0x0004, tw(i.Rect.left()),
                              tw(i.Rect.top()), tw(i.Rect.right()), tw(i.Rect.bottom())},
                     bytes);
        }
        y += i.Font.Size * 1.2;
    }
    // Deleting the font frees slot 0 for the next item.
    remove(w, 0);
}
} // namespace

QByteArray ReportPageToWmf(const TReportPage& page) {
    TWmfWriter w;
    // The page size in twips becomes both the window extent below (height first) and the bounding
    // box in Finish.
    const int width = tw(page.Size.width()), height = tw(page.Size.height());
    w.Record(0x020B, {0, 0});            // window origin
    w.Record(0x020C, {height, width});   // window extent
    w.Record(0x0102, {1});               // transparent text background
    for (const TReportItem& i : page.Items) {
        switch (i.Kind) {
        case TReportItemKind::Fill:
        case TReportItemKind::Rect:
        case TReportItemKind::Ellipse: {
            const bool fill = i.Kind == TReportItemKind::Fill;
            // Fill items get a pen of the style that createPen uses for rpsClear. Rect and Ellipse
            // use the item's own pen.
            if (fill) w.Record(0x02FA, {5, 0, 0, 0, 0});  // no outline
            else createPen(w, i);
            select(w, 0);
            createBrush(w, i.Color, i.Brush);
            select(w, 1);
            const QRectF& r = i.Rect;
            // Corners are written as bottom, right, top, left; line points below likewise give y
            // before x.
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
            text(w, i, i.Text);
            break;
        case TReportItemKind::RichText: {
            // Rich text loses its formatting: the parsed text is written in the item's single font
            // and colour.
            QTextDocument doc;
            LoadRichTextBytes(i.Rtf, doc);
            text(w, i, doc.toPlainText());
            break;
        }
        // Pictures add nothing to the metafile.
        case TReportItemKind::Picture:
            break;
        }
    }
    return w.Finish(width, height);
}
