/*
 * Paints the report page, its bands and the elements on them as they look in the designer, and
 * supplies the band names and element texts shown there. Each paint looks up the object's property
 * block with dynamic_cast and draws by its kind. Frames, text and corner marks come from the
 * helpers in the anonymous namespace. Frames are drawn after fills and text so they lie on top.
 * ReportElementDesignText is shared by element painting and the header's callers, so an element
 * shows the same text wherever it is asked for.
 */
#include "controls/report_controls.h"

#include "model/globals.h"
#include "model/kinds/report_elements.h"

#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <array>

namespace {
// Raised while a report is being made: the designer's tree keeps its selection.
struct TReportCreation {
    // TZxReport's constructor makes a temporary of this in its base initializer, so the depth
    // stays raised while the base widget is built.
    TReportCreation() { ++ReportCreateDepth; }
    ~TReportCreation() { --ReportCreateDepth; }
};

// Null when the control has no object or its block is of another type, so callers fall back to
// defaults.
template <typename B> const B* blockOf(const TObjectControl& c) {
    return c.ZxObject ? dynamic_cast<const B*>(c.ZxObject->Properties.get()) : nullptr;
}

void drawFrame(QPainter& p, const QRect& r, const TReportFrame& f) {
    // Clear style or no side selected draws nothing at all.
    if (f.Style == rpsClear || !(f.DrawTop || f.DrawBottom || f.DrawLeft || f.DrawRight)) return;
    // The pen is at least one pixel, so a zero or negative Width still draws a hairline.
    QPen pen(ColorToQColor(f.Color), std::max(1, f.Width));
    p.setPen(pen);
    // Shrinking by one keeps the right and bottom lines inside the widget; for 100×20 the sides
    // run along x=0, x=98, y=0 and y=18.
    const QRect e = r.adjusted(0, 0, -1, -1);
    if (f.DrawTop) p.drawLine(e.topLeft(), e.topRight());
    if (f.DrawBottom) p.drawLine(e.bottomLeft(), e.bottomRight());
    if (f.DrawLeft) p.drawLine(e.topLeft(), e.bottomLeft());
    if (f.DrawRight) p.drawLine(e.topRight(), e.bottomRight());
}

// The small corner marks of a report element on the design surface.
void drawCorners(QPainter& p, const QRect& r) {
    p.setPen(QColor(0x80, 0x80, 0x80));
    const QRect e = r.adjusted(0, 0, -1, -1);
    // The marks shrink on tiny elements; a 3×10 element gives e 2 wide, so n is 2 and the marks
    // never pass each other.
    const int n = std::min(4, std::min(e.width(), e.height()));
    p.drawLine(e.topLeft(), e.topLeft() + QPoint(n, 0));
    p.drawLine(e.topLeft(), e.topLeft() + QPoint(0, n));
    p.drawLine(e.topRight(), e.topRight() - QPoint(n, 0));
    p.drawLine(e.topRight(), e.topRight() + QPoint(0, n));
    p.drawLine(e.bottomLeft(), e.bottomLeft() + QPoint(n, 0));
    p.drawLine(e.bottomLeft(), e.bottomLeft() - QPoint(0, n));
    p.drawLine(e.bottomRight(), e.bottomRight() - QPoint(n, 0));
    p.drawLine(e.bottomRight(), e.bottomRight() - QPoint(0, n));
}

void drawText(QPainter& p, const QRect& r, const TReportTextFields& f, const QString& text) {
    // The background is filled before the text so the text stays readable over it.
    if (!f.Transparent) p.fillRect(r, ColorToQColor(f.Color));
    p.setFont(f.Font.ToQFont());
    p.setPen(f.Font.QtColor());
    int flags = Qt::AlignTop;
    // Only right and centre are mapped; any other Alignment value falls back to left, and text is
    // always top-aligned.
    flags |= f.Alignment == raRightJustify ? Qt::AlignRight : f.Alignment == raCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    if (f.WordWrap) flags |= Qt::TextWordWrap;
    p.drawText(r, flags, text);
    drawFrame(p, r, f.Frame);
}

// Indexed by a system-data block's Data; with Data 3 an element shows its Text followed by "(Page
// #)".
constexpr std::array<const char*, 7> kSysDataNames = {"(Time)", "(Date)", "(Date/Time)", "(Page #)",
                                                     "(Report title)", "(Detail count)", "(Detail #)"};
} // namespace

QString ReportBandDesignName(uint8_t bandType) {
    switch (bandType) {
    case rbTitle: return QStringLiteral("Title");
    case rbPageHeader: return QStringLiteral("Page header");
    case rbDetail: return QStringLiteral("Detail");
    case rbPageFooter: return QStringLiteral("Page footer");
    case rbSummary: return QStringLiteral("Summary");
    case rbGroupHeader: return QStringLiteral("Group header");
    case rbGroupFooter: return QStringLiteral("Group footer");
    case rbSubDetail: return QStringLiteral("Sub-detail");
    case rbColumnHeader: return QStringLiteral("Column header");
    case rbOverlay: return QStringLiteral("Overlay");
    case rbChild: return QStringLiteral("Child");
    default: return QString();
    }
}

QString ReportElementDesignText(const TZxObject& element) {
    const TKindBlock* b = element.Properties.get();
    if (const auto* l = dynamic_cast<const TZxRepLabelBlock*>(b)) return l->Caption;
    // A data text shows its field name, falling back to its caption when no field is set.
    if (const auto* t = dynamic_cast<const TZxRepDBTextBlock*>(b)) return t->DataField.isEmpty() ? t->Caption : t->DataField;
    if (const auto* s = dynamic_cast<const TZxRepSysDataBlock*>(b))
        return s->Text + (s->Data < kSysDataNames.size() ? QString::fromLatin1(kSysDataNames[s->Data]) : QString());
    if (const auto* e = dynamic_cast<const TZxRepExprBlock*>(b))
        return e->DataSetName.isEmpty() ? e->Expression : QStringLiteral("SUM(%1.%2)").arg(e->DataSetName, e->DataFieldName);
    if (const auto* m = dynamic_cast<const TZxRepMemoBlock*>(b)) return m->Lines.join(u'\n');
    if (const auto* r = dynamic_cast<const TZxRepRichTextBlock*>(b)) return r->PlainText();
    if (const auto* r = dynamic_cast<const TZxRepDBRichTextBlock*>(b)) return r->DataField;
    if (const auto* i = dynamic_cast<const TZxRepDBImageBlock*>(b)) return i->DataField;
    if (const auto* c = dynamic_cast<const TZxRepContainerBlock*>(b)) return c->ContainedObject;
    // Kinds with no text, such as shapes and pictures, give an empty string.
    return QString();
}

// The comma expression builds the TReportCreation temporary first. It lives to the end of this
// initializer, so the base constructor runs with ReportCreateDepth raised.
TZxReport::TZxReport(QWidget* parent) : TZxWidget<QWidget>((TReportCreation(), parent)) {
    setAutoFillBackground(false);
}

void TZxReport::ApplyProperties() { update(); }

void TZxReport::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (const auto* r = blockOf<TZxReportBlock>(*this)) drawFrame(p, rect(), r->Frame);
    if (DesignLook) {
        // A widget takes one active painter at a time, so this one ends before DrawDesignFrame
        // paints.
        p.end();
        DrawDesignFrame(*this);
    }
}

void TZxRepBand::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // These defaults are used when the block is neither a band nor a sub-detail band: a white
    // band, default frame, no name.
    TColor color = clWhite;
    TReportFrame frame;
    QString name;
    if (const auto* b = blockOf<TZxRepBandBlock>(*this)) {
        color = b->Color;
        frame = b->Frame;
        // An unknown BandType gets an empty name and shows no label.
        name = ReportBandDesignName(b->BandType);
    } else if (const auto* s = blockOf<TZxRepSubDetailBandBlock>(*this)) {
        color = s->Color;
        frame = s->Frame;
        name = ReportBandDesignName(rbSubDetail);
    }
    p.fillRect(rect(), ColorToQColor(color));
    drawFrame(p, rect(), frame);
    if (DesignLook) {
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.setFont(QFont(QStringLiteral("Tahoma"), 7));
        // The band type sits at the bottom left, inset two pixels, in small grey text.
        p.drawText(rect().adjusted(2, 0, -2, -1), Qt::AlignLeft | Qt::AlignBottom, name);
        p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1, Qt::DotLine));
        // The dotted line on the last row marks where one band ends and the next begins.
        p.drawLine(0, height() - 1, width(), height() - 1);
    }
}

void TZxReportElement::ApplyProperties() {
    const auto* i = ZxObject ? dynamic_cast<const TZxRepImageBlock*>(ZxObject->Properties.get()) : nullptr;
    // Only an auto-sized picture with a graphic yields an image; every other element passes a null
    // image and so reports that no size applies.
    const QImage image = i && i->AutoSize && i->Picture.Graphic() ? i->Picture.Graphic()->Image() : QImage();
    KeepAutoSize(*this, !image.isNull(), image.size());
    update();
}

void TZxReportElement::paintEvent(QPaintEvent*) {
    if (!ZxObject) return;
    QPainter p(this);
    const QRect r = rect();
    const TKindBlock* b = ZxObject->Properties.get();
    // Any block carrying text fields is matched here first, so labels, data texts, system data,
    // expressions and memos all draw through drawText.
    if (const auto* t = dynamic_cast<const TReportTextFields*>(b)) {
        drawText(p, r, *t, ReportElementDesignText(*ZxObject));
    } else if (const auto* s = dynamic_cast<const TZxRepShapeBlock*>(b)) {
        // Clear styles give no pen or no brush, so a shape can be outline-only or fill-only.
        p.setPen(s->PenStyle == rpsClear ? QPen(Qt::NoPen) : QPen(ColorToQColor(s->PenColor), std::max(1, s->PenWidth)));
        p.setBrush(s->BrushStyle == rbsClear ? QBrush(Qt::NoBrush) : QBrush(ColorToQColor(s->BrushColor)));
        const QRect e = r.adjusted(0, 0, -1, -1);
        switch (s->Shape) {
        case rsRectangle: p.drawRect(e); break;
        case rsCircle: p.drawEllipse(e); break;
        // Line shapes run through the centre; in a 20-wide element a vertical line falls at x=9.
        case rsVertLine: p.drawLine(e.center().x(), e.top(), e.center().x(), e.bottom()); break;
        case rsHorLine: p.drawLine(e.left(), e.center().y(), e.right(), e.center().y()); break;
        case rsTopAndBottom: p.drawLine(e.topLeft(), e.topRight()); p.drawLine(e.bottomLeft(), e.bottomRight()); break;
        case rsRightAndLeft: p.drawLine(e.topLeft(), e.bottomLeft()); p.drawLine(e.topRight(), e.bottomRight()); break;
        default: break;
        }
        drawFrame(p, r, s->Frame);
    } else if (const auto* rt = dynamic_cast<const TZxRepRichTextBlock*>(b)) {
        p.fillRect(r, ColorToQColor(rt->Color));
        p.setFont(rt->Font.ToQFont());
        // Rich text is shown as plain text, wrapped, in the block's font with the painter's
        // current pen.
        p.drawText(r, Qt::AlignTop | Qt::TextWordWrap, rt->PlainText());
        drawFrame(p, r, rt->Frame);
    } else if (const auto* i = dynamic_cast<const TZxRepImageBlock*>(b)) {
        if (i->Picture.Graphic()) {
            QImage image = i->Picture.Graphic()->Image();
            // an auto-sized picture lies at the corner, neither centred nor stretched
            const bool stretch = i->Stretch && !i->AutoSize, center = i->Center && !i->AutoSize;
            QRect target(QPoint(0, 0), image.size());
            // Stretch fills the whole element; Center keeps the natural size and moves it to the
            // middle. A 40×30 image in a 100×100 element lands near (30,35). Otherwise it sits at
            // the top left.
            if (stretch) target = r;
            else if (center) target.moveCenter(r.center());
            // A stretched picture is rendered again at the target size rather than scaled from the
            // full image.
            if (stretch) image = i->Picture.Graphic()->ImageAt(target.size());
            p.drawImage(target, image);
        }
    } else {
        // data rich text, data pictures, containers: their source's name
        if (const auto* d = dynamic_cast<const TZxRepDBRichTextBlock*>(b)) p.fillRect(r, ColorToQColor(d->Color));
        p.setPen(Qt::black);
        // The text is inset two pixels across and one down so it clears the corner marks.
        p.drawText(r.adjusted(2, 1, -2, -1), Qt::AlignLeft | Qt::AlignTop, ReportElementDesignText(*ZxObject));
    }
    // The corner marks are painted last so no fill covers them.
    if (DesignLook) drawCorners(p, r);
}
