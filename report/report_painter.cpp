#include "report/report_painter.h"

#include "model/kinds/report_ordinals.h"
#include "platform/rtf.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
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

// A font sized in points of the page's coordinates, whatever the device's resolution.
QFont fontOf(const TFont& f) {
    QFont font = f.ToQFont();
    font.setPixelSize(std::max(1, f.Size));
    return font;
}

// The font last set, so that runs of texts in one font set it once.
struct TTextState {
    bool Set = false;
    TFont Font;
};

void paintText(QPainter& p, const TReportItem& i, TTextState& state) {
    int flags = Qt::AlignTop;
    flags |= i.Alignment == raRightJustify ? Qt::AlignRight : i.Alignment == raCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    if (i.WordWrap) flags |= Qt::TextWordWrap;
    if (!state.Set || !(state.Font == i.Font)) {
        p.setFont(fontOf(i.Font));
        state.Font = i.Font;
        state.Set = true;
    }
    p.setPen(i.Font.QtColor());
    // drawText clips to the rectangle itself
    p.drawText(i.Rect, flags, i.Text);
}

void paintRichText(QPainter& p, const TReportItem& i) {
    QTextDocument doc;
    doc.setDefaultFont(i.Font.ToQFont());
    if (!LoadRichTextBytes(i.Rtf, doc)) return;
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
} // namespace

void PaintReportPage(QPainter& p, const TReportPage& page) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipRect(QRectF(QPointF(0, 0), page.Size));
    TTextState text;
    for (const TReportItem& i : page.Items) {
        switch (i.Kind) {
        case TReportItemKind::Fill:
            p.fillRect(i.Rect, ColorToQColor(i.Color));
            break;
        case TReportItemKind::Line:
            p.setPen(penOf(i));
            p.drawLine(i.Rect.topLeft(), i.Rect.bottomRight());
            break;
        case TReportItemKind::Rect:
        case TReportItemKind::Ellipse:
            p.setPen(penOf(i));
            p.setBrush(i.Brush ? QBrush(ColorToQColor(i.Color)) : QBrush(Qt::NoBrush));
            if (i.Kind == TReportItemKind::Rect) p.drawRect(i.Rect);
            else p.drawEllipse(i.Rect);
            p.setBrush(Qt::NoBrush);
            break;
        case TReportItemKind::Text: paintText(p, i, text); break;
        case TReportItemKind::RichText: paintRichText(p, i); text.Set = false; break;
        case TReportItemKind::Picture: paintPicture(p, i); break;
        }
    }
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
