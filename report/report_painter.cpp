#include "report/report_painter.h"

#include "model/kinds/report_ordinals.h"
#include "report/report_format.h"
#include "report/report_text_lines.h"
#include "platform/colors.h"
#include "platform/pen_mode.h"
#include "platform/rtf.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <algorithm>
#include <cmath>

namespace {
QPen penOf(const TReportItem& i) {
    Qt::PenStyle style = Qt::SolidLine;
    switch (i.PenStyle) {
    case rpsDash: style = Qt::DashLine; break;
    case rpsDot: style = Qt::DotLine; break;
    case rpsDashDot: style = Qt::DashDotLine; break;
    case rpsDashDotDot: style = Qt::DashDotDotLine; break;
    case rpsClear: style = Qt::NoPen; break;
    default: break;
    }
    QPen pen(ColorToQColor(i.PenColor), std::max(0.0, i.PenWidth), style);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// The font last set, so that runs of texts in one font set it once.
struct TTextState {
    bool Set = false;
    TFont Font;
};

void paintText(QPainter& p, const TReportItem& i, TTextState& state) {
    int flags = Qt::AlignTop | Qt::TextDontClip;
    flags |= i.Alignment == raRightJustify ? Qt::AlignRight : i.Alignment == raCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    const QFont font = ReportTextFont(i.Font);
    if (!state.Set || !(state.Font == i.Font)) {
        p.setFont(font);
        state.Font = i.Font;
        state.Set = true;
    }
    p.setPen(i.Font.QtColor());
    // the lines as the element lays them out; they show within its
    // rectangle, but a number runs on past its sides
    const QStringList lines = ReportTextLines(i);
    QRectF clip = i.Rect;
    if (ReportTextRunsOn(lines, font, i.Rect.width())) clip.adjust(-1e6, 0, 1e6, 0);
    p.save();
    p.setClipRect(clip, Qt::IntersectClip);
    p.drawText(i.Rect, flags, lines.join(u'\n'));
    p.restore();
}

void paintRichText(QPainter& p, const TReportItem& i) {
    QTextDocument doc;
    doc.setDefaultFont(i.Font.ToQFont());
    if (!LoadRichTextFile(i.Rtf, doc)) return;
    // the document lays out in the device's pixels; the page is in points
    QPaintDevice* device = p.device();
    const double dpi = device ? device->logicalDpiY() : 96.0;
    if (device) doc.documentLayout()->setPaintDevice(device);
    doc.setDocumentMargin(0);
    doc.setTextWidth(i.Rect.width() * dpi / 72.0);
    p.save();
    p.setClipRect(i.Rect, Qt::IntersectClip);
    p.translate(i.Rect.topLeft());
    p.scale(72.0 / dpi, 72.0 / dpi);
    doc.drawContents(&p, QRectF(0, 0, i.Rect.width() * dpi / 72.0, i.Rect.height() * dpi / 72.0));
    p.restore();
}

QBrush brushOf(const TReportItem& i) {
    if (!i.Brush) return QBrush(Qt::NoBrush);
    Qt::BrushStyle style = Qt::SolidPattern;
    switch (i.BrushStyle) {
    case rbsHorizontal: style = Qt::HorPattern; break;
    case rbsVertical: style = Qt::VerPattern; break;
    case rbsFDiagonal: style = Qt::FDiagPattern; break;
    case rbsBDiagonal: style = Qt::BDiagPattern; break;
    case rbsCross: style = Qt::CrossPattern; break;
    case rbsDiagCross: style = Qt::DiagCrossPattern; break;
    default: break;
    }
    return QBrush(ColorToQColor(i.Color), style);
}

// A line or shape in its pen and brush, as the painter's mode combines it.
void paintShape(QPainter& p, const TReportItem& i) {
    p.setPen(penOf(i));
    if (i.Kind == TReportItemKind::Line) {
        p.drawLine(i.Rect.topLeft(), i.Rect.bottomRight());
        return;
    }
    p.setBrush(brushOf(i));
    if (i.Kind == TReportItemKind::Rect) p.drawRect(i.Rect);
    else p.drawEllipse(i.Rect);
    p.setBrush(Qt::NoBrush);
}

void paintItems(QPainter& p, const TReportPage& page, size_t end);

// A shape whose pen mode combines it with what lies under it, on a device
// without raster operations (PDF, a printer): the page under the shape is
// drawn as a picture, the shape combined into it, and the shape's own pixels
// of the result are drawn in its place.
void paintCombinedShape(QPainter& p, const TReportPage& page, size_t index) {
    constexpr double kDots = 3.0;  // pixels per point of the picture
    const TReportItem& i = page.Items[index];
    const double pen = std::max(1.0, i.PenWidth);
    QRectF area = i.Rect.normalized().adjusted(-pen, -pen, pen, pen) & QRectF(QPointF(0, 0), page.Size);
    if (i.Clipped) area &= i.Clip;
    if (area.isEmpty()) return;
    const QSize size(std::max(1, static_cast<int>(std::ceil(area.width() * kDots))),
                     std::max(1, static_cast<int>(std::ceil(area.height() * kDots))));
    const auto place = [&](QPainter& q) {
        q.setRenderHint(QPainter::Antialiasing, false);
        q.scale(kDots, kDots);
        q.translate(-area.topLeft());
    };
    QImage combined(size, QImage::Format_RGB32);
    combined.fill(Qt::white);
    {
        QPainter q(&combined);
        place(q);
        paintItems(q, page, index);
        q.setCompositionMode(PenModeComposition(i.PenMode));
        paintShape(q, i);
    }
    QImage shape(size, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter q(&shape);
        place(q);
        paintShape(q, i);
        q.resetTransform();
        q.setCompositionMode(QPainter::CompositionMode_SourceIn);
        q.drawImage(0, 0, combined);
    }
    p.drawImage(QRectF(area.topLeft(), QSizeF(size) / kDots), shape);
}

void paintPicture(QPainter& p, const TReportItem& i) {
    if (i.Picture.isNull()) return;
    // a picture's pixels are 96 to the inch
    QSizeF natural = QSizeF(i.Picture.size()) * 0.75;
    QRectF target(i.Rect.topLeft(), natural);
    if (i.Stretch) target = i.Rect;
    else if (i.Center) target.moveCenter(i.Rect.center());
    p.save();
    p.setClipRect(i.Rect, Qt::IntersectClip);
    p.drawImage(target, i.Picture);
    p.restore();
}

// The part of the page an item may paint on: its rectangle, with room for
// the pen of a shape and for glyphs reaching past a text's rectangle, within
// its band's stretch when it is cut there.
QRectF paintedArea(const TReportItem& i) {
    QRectF area = i.Rect.normalized();
    switch (i.Kind) {
    case TReportItemKind::Line:
    case TReportItemKind::Rect:
    case TReportItemKind::Ellipse: {
        const double pen = std::max(1.0, i.PenWidth);
        area.adjust(-pen, -pen, pen, pen);
        break;
    }
    case TReportItemKind::Text: {
        const double room = std::max(1, i.Font.Size) / 2.0;
        area.adjust(-room, -room, room, room);
        break;
    }
    default: break;
    }
    return i.Clipped ? area & i.Clip : area;
}

// A white fill on white paper where nothing of its band was painted before
// changes nothing: the text elements' own backgrounds, mostly. (The bands
// stay within their stretch of the page, as the band's own white fill,
// which the generator leaves out, assumes too.) Only the last few items of
// the band are looked at; beyond them the fill is painted.
bool fillChangesNothing(const TReportPage& page, size_t n, size_t bandStart) {
    constexpr size_t kLookBack = 64;
    const TReportItem& fill = page.Items[n];
    if (fill.Color < 0 || (fill.Color & 0xFFFFFF) != clWhite || n - bandStart > kLookBack) return false;
    const QRectF area = paintedArea(fill);
    for (size_t k = bandStart; k < n; ++k)
        if (paintedArea(page.Items[k]).intersects(area)) return false;
    return true;
}

// Paints the page's items before end, on white paper.
void paintItems(QPainter& p, const TReportPage& page, size_t end) {
    TTextState text;
    const bool rasterOps = PainterDoesRasterOps(p);
    size_t bandStart = 0;
    for (size_t n = 0; n < end; ++n) {
        const TReportItem& i = page.Items[n];
        if (i.Band != page.Items[bandStart].Band) bandStart = n;
        if (i.Kind == TReportItemKind::Fill && fillChangesNothing(page, n, bandStart)) continue;
        if (i.Clipped) {
            // an element out of its band shows only within it
            if (i.Clip.width() <= 0 || i.Clip.height() <= 0) continue;
            p.save();
            p.setClipRect(i.Clip, Qt::IntersectClip);
        }
        switch (i.Kind) {
        case TReportItemKind::Fill:
            p.fillRect(i.Rect, ColorToQColor(i.Color));
            break;
        case TReportItemKind::Line:
        case TReportItemKind::Rect:
        case TReportItemKind::Ellipse:
            if (PenModeCopies(i.PenMode)) {
                paintShape(p, i);
            } else if (i.PenMode == pmNop) {
                break;
            } else if (rasterOps) {
                p.save();
                p.setCompositionMode(PenModeComposition(i.PenMode));
                paintShape(p, i);
                p.restore();
            } else {
                paintCombinedShape(p, page, n);
            }
            break;
        case TReportItemKind::Text: paintText(p, i, text); break;
        case TReportItemKind::RichText: paintRichText(p, i); text.Set = false; break;
        case TReportItemKind::Picture: paintPicture(p, i); break;
        }
        if (i.Clipped) {
            p.restore();
            text.Set = false;
        }
    }
}
} // namespace

void PaintReportPage(QPainter& p, const TReportPage& page) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipRect(QRectF(QPointF(0, 0), page.Size));
    paintItems(p, page, page.Items.size());
    p.restore();
}

QImage RenderReportPage(const TReportPage& page, double dotsPerPoint) {
    const QSize size(std::max(1, static_cast<int>(std::ceil(page.Size.width() * dotsPerPoint))),
                     std::max(1, static_cast<int>(std::ceil(page.Size.height() * dotsPerPoint))));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(dotsPerPoint, dotsPerPoint);
    PaintReportPage(p, page);
    return image;
}
