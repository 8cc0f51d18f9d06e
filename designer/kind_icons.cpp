/*
 * Draws the designer's small icons with QPainter: one per object kind, one per project kind, and
 * the product icon. Every picture is drawn in a 24-by-24 unit space that Painted scales onto a
 * transparent pixmap of the requested pixel size. PictureOf maps an object kind to a base glyph
 * plus badge flags. Glyph draws the base, and DataBadge and ReportBadge then paint over its
 * corners. The helpers set the painter's pen and brush and leave them set, so a step that follows
 * a helper call sets the pen or brush it needs again, as the SpinEdit case does after Edit.
 */
#include "designer/kind_icons.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygonF>
#include <functional>

namespace {

// Shared palette. kInk is the outline color of every Ink() pen, and the other names are fills
// reused across glyphs so the icons match.
const QColor kInk(0x34, 0x44, 0x66);
const QColor kPaper(0xF4, 0xF7, 0xFC);
const QColor kFace(0xDD, 0xE5, 0xF2);
const QColor kBlue(0x3D, 0x7B, 0xD9);
const QColor kGreen(0x3A, 0xA3, 0x5A);
const QColor kOrange(0xE0, 0x8A, 0x2C);
const QColor kRed(0xD0, 0x40, 0x40);
const QColor kYellow(0xF6, 0xD8, 0x4A);

// The base pictures the kinds are drawn from; data-bound and report kinds add
// a badge to one of them.
enum class TGlyph {
    Panel, Notebook, Sheet, GroupBox, ScrollBox, Splitter, Button, ImageButton, Picture, Letter, Bevel,
    FadeButton, FadeLetter, Text, Shape, Balloon, Note, SlideShow, Edit, CheckBox, Radio, MaskEdit, SpinEdit,
    DateTime, ListBox, ComboBox, Memo, RichText, ScrollBar, TrackBar, ProgressBar, Calendar, ColorBox, Tree,
    ListView, Globe, Media, Flash, Pdf, ImageList, Variables, Timer, Cylinder, Query, Navigator, Grid,
    RadioGroup, LookupList, LookupCombo, Chart, Page, Band, SubBand, Sum, SysData, Frame,
};

// Bit flags meant to be combined: bReport | bData marks a report kind that shows database data.
// OR-ing unscoped enum values yields an unsigned, which is why TKindPicture::Badges is unsigned
// and not TBadge.
enum TBadge : unsigned { bNone = 0, bData = 1, bReport = 2 };

// What one object kind is drawn as: a base glyph and zero, one or two badges.
struct TKindPicture {
    TGlyph Glyph;
    unsigned Badges;
};

// Related kinds share a glyph and are told apart only by badges. For example, otRichText,
// otDBRichText, otRepRichText and otRepDBRichText all use RichText, with no badge, the data badge,
// the report badge and both badges respectively.
TKindPicture PictureOf(TObjectType kind) {
    switch (kind) {
    case otPanel: return {TGlyph::Panel, bNone};
    case otTabNotebook: return {TGlyph::Notebook, bNone};
    case otTabSheet: return {TGlyph::Sheet, bNone};
    case otGroupBox: return {TGlyph::GroupBox, bNone};
    case otScrollBox: return {TGlyph::ScrollBox, bNone};
    case otSplitter: return {TGlyph::Splitter, bNone};
    case otStandardButton: return {TGlyph::Button, bNone};
    case otImageButton: return {TGlyph::ImageButton, bNone};
    case otImage: return {TGlyph::Picture, bNone};
    case otSimpleText: return {TGlyph::Letter, bNone};
    case otMemo: return {TGlyph::Memo, bNone};
    case otRichText: return {TGlyph::RichText, bNone};
    case otBevel: return {TGlyph::Bevel, bNone};
    case otDBQuery: return {TGlyph::Query, bNone};
    case otDBTable: return {TGlyph::Cylinder, bNone};
    case otDBNavigator: return {TGlyph::Navigator, bNone};
    case otDBGrid: return {TGlyph::Grid, bData};
    case otDBText: return {TGlyph::Letter, bData};
    case otDBEdit: return {TGlyph::Edit, bData};
    case otDBMemo: return {TGlyph::Memo, bData};
    case otDBCheckBox: return {TGlyph::CheckBox, bData};
    case otDBListBox: return {TGlyph::ListBox, bData};
    case otDBComboBox: return {TGlyph::ComboBox, bData};
    case otDBRadioGroup: return {TGlyph::RadioGroup, bData};
    case otDBLookupListBox: return {TGlyph::LookupList, bData};
    case otDBLookupComboBox: return {TGlyph::LookupCombo, bData};
    case otDBRichText: return {TGlyph::RichText, bData};
    case otDBImage: return {TGlyph::Picture, bData};
    case otDBChart: return {TGlyph::Chart, bData};
    case otReport: return {TGlyph::Page, bNone};
    case otRepBand: return {TGlyph::Band, bNone};
    case otRepSubDetailBand: return {TGlyph::SubBand, bNone};
    case otRepLabel: return {TGlyph::Letter, bReport};
    case otRepDBText: return {TGlyph::Letter, bReport | bData};
    case otRepSysData: return {TGlyph::SysData, bReport};
    case otRepShape: return {TGlyph::Shape, bReport};
    case otRepExpr: return {TGlyph::Sum, bReport};
    case otRepMemo: return {TGlyph::Memo, bReport};
    case otRepDBRichText: return {TGlyph::RichText, bReport | bData};
    case otRepRichText: return {TGlyph::RichText, bReport};
    case otRepDBImage: return {TGlyph::Picture, bReport | bData};
    case otRepImage: return {TGlyph::Picture, bReport};
    case otEdit: return {TGlyph::Edit, bNone};
    case otCheckBox: return {TGlyph::CheckBox, bNone};
    case otRadioButton: return {TGlyph::Radio, bNone};
    case otListBox: return {TGlyph::ListBox, bNone};
    case otComboBox: return {TGlyph::ComboBox, bNone};
    case otMaskEdit: return {TGlyph::MaskEdit, bNone};
    case otSpinEdit: return {TGlyph::SpinEdit, bNone};
    case otDateTimePicker: return {TGlyph::DateTime, bNone};
    case otColorBox: return {TGlyph::ColorBox, bNone};
    case otTrackBar: return {TGlyph::TrackBar, bNone};
    case otProgressBar: return {TGlyph::ProgressBar, bNone};
    case otTreeView: return {TGlyph::Tree, bNone};
    case otListView: return {TGlyph::ListView, bNone};
    case otWebBrowser: return {TGlyph::Globe, bNone};
    case otMediaPlayer: return {TGlyph::Media, bNone};
    case otImageList: return {TGlyph::ImageList, bNone};
    case otTimer: return {TGlyph::Timer, bNone};
    case otScrollBar: return {TGlyph::ScrollBar, bNone};
    case otMonthCalendar: return {TGlyph::Calendar, bNone};
    case otLabel: return {TGlyph::FadeLetter, bNone};
    case otText: return {TGlyph::Text, bNone};
    case otFadeButton: return {TGlyph::FadeButton, bNone};
    case otShape: return {TGlyph::Shape, bNone};
    case otBalloon: return {TGlyph::Balloon, bNone};
    case otNote: return {TGlyph::Note, bNone};
    case otRepContainer: return {TGlyph::Frame, bReport};
    case otFlashPlayer: return {TGlyph::Flash, bNone};
    case otPDFReader: return {TGlyph::Pdf, bNone};
    case otSlideShow: return {TGlyph::SlideShow, bNone};
    case otVariableList: return {TGlyph::Variables, bNone};
    }
    // Any kind value without a case above falls through to a plain panel, so it still gets an icon
    // rather than an empty pixmap.
    return {TGlyph::Panel, bNone};
}

QPen Ink(qreal width = 1.2) { return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Outlined rounded rectangle over the given fill; a radius of 0 gives square corners, as the Grid,
// Page and band glyphs use.
void Box(QPainter& p, QRectF r, const QColor& fill = kPaper, qreal radius = 1.5) {
    p.setPen(Ink());
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}

void Lines(QPainter& p, qreal left, qreal right, qreal top, int count, qreal step) {
    p.setPen(Ink(1.0));
    for (int i = 0; i < count; ++i) p.drawLine(QPointF(left, top + i * step), QPointF(right - (i % 2) * 3, top + i * step));
}

// Centers text in r with a font whose pixel size is r's height rounded. Because the painter is
// scaled, the text grows with the icon: a 20-unit rect gives 20-pixel glyphs at size 24 and
// 40-pixel ones at size 48. Leaves the pen set to color.
void Letter(QPainter& p, QRectF r, const QString& text, const QColor& color, int weight = QFont::Bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(qRound(r.height()));
    f.setWeight(QFont::Weight(weight));
    p.setFont(f);
    p.setPen(color);
    p.drawText(r, Qt::AlignCenter, text);
}

// Filled ink triangle with its point at tip and its base size units behind it, spreading size
// units to each side. Direction 0 at tip (19, 13.5) with size 2.2 puts the base from (16.8, 11.3)
// to (21.2, 11.3). Leaves the pen off and the brush ink.
void Arrow(QPainter& p, QPointF tip, qreal size, int direction) {  // 0 down, 1 up, 2 left, 3 right
    QPolygonF tri;
    switch (direction) {
    case 0: tri << tip << tip + QPointF(-size, -size) << tip + QPointF(size, -size); break;
    case 1: tri << tip << tip + QPointF(-size, size) << tip + QPointF(size, size); break;
    case 2: tri << tip << tip + QPointF(size, -size) << tip + QPointF(size, size); break;
    default: tri << tip << tip + QPointF(-size, -size) << tip + QPointF(-size, size); break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPolygon(tri);
}

// Landscape placed by fractions of r. A sun of radius 12% of the width sits 72% across and 30%
// down; for r = {3.5, 6, 17, 13} it centers near (15.7, 9.9) with radius about 2. The hill polygon
// then runs from the bottom-left corner over two peaks to the bottom-right, drawn after the sun.
void Mountain(QPainter& p, QRectF r) {
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(r.right() - r.width() * 0.28, r.top() + r.height() * 0.3), r.width() * 0.12, r.width() * 0.12);
    QPolygonF hill;
    hill << r.bottomLeft() << QPointF(r.left() + r.width() * 0.35, r.top() + r.height() * 0.4)
         << QPointF(r.left() + r.width() * 0.6, r.top() + r.height() * 0.7)
         << QPointF(r.left() + r.width() * 0.75, r.top() + r.height() * 0.55) << r.bottomRight();
    p.setBrush(kGreen);
    p.drawPolygon(hill);
}

// Database drum whose end ellipses are cap tall, 22% of r's height; for a height of 17 that is
// 3.74 units. The body path runs down the left side, along the lower half of the bottom ellipse
// (arc from 180 degrees sweeping 180) and up the right side. Filling closes it across the top, and
// the full top ellipse drawn last covers that edge.
void Cylinder(QPainter& p, QRectF r, const QColor& fill) {
    const qreal cap = r.height() * 0.22;
    QPainterPath body;
    body.moveTo(r.left(), r.top() + cap / 2);
    body.lineTo(r.left(), r.bottom() - cap / 2);
    body.arcTo(QRectF(r.left(), r.bottom() - cap, r.width(), cap), 180, 180);
    body.lineTo(r.right(), r.top() + cap / 2);
    p.setPen(Ink());
    p.setBrush(fill);
    p.drawPath(body);
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), cap));
}

void Edit(QPainter& p, QRectF r) {
    Box(p, r, Qt::white, 1);
    p.setPen(Ink(1.0));
    p.drawLine(QPointF(r.left() + 4, r.top() + 3), QPointF(r.left() + 4, r.bottom() - 3));
}

void ListLines(QPainter& p, QRectF r) {
    Box(p, r, Qt::white, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRect(QRectF(r.left() + 2, r.top() + 2.5, r.width() - 4, 3));
    Lines(p, r.left() + 3, r.right() - 3, r.top() + 8.5, 3, 3.5);
}

// Cases that share most of their drawing share a label and branch on g. LookupCombo calls Glyph
// again for the ComboBox picture before adding its own lens.
void Glyph(QPainter& p, TGlyph g) {
    switch (g) {
    case TGlyph::Panel:
        Box(p, {2.5, 4.5, 19, 15}, kFace);
        // A white highlight along the inner top and left edges makes the panel look raised.
        p.setPen(QPen(Qt::white, 1));
        p.drawLine(QPointF(4, 6), QPointF(20, 6));
        p.drawLine(QPointF(4, 6), QPointF(4, 18));
        break;
    case TGlyph::Notebook:
    case TGlyph::Sheet:
        // Sheet is a page with one front tab; Notebook adds a second, face-colored tab beside it.
        Box(p, {2.5, 7.5, 19, 13}, kPaper, 1);
        Box(p, {2.5, 3.5, 8, 4.5}, kPaper, 1);
        if (g == TGlyph::Notebook) Box(p, {10.5, 4.5, 7, 3.5}, kFace, 1);
        break;
    case TGlyph::GroupBox:
        p.setPen(Ink());
        p.setBrush(Qt::NoBrush);
        // The outline leaves a gap from x 6 to 14 on the top edge, where the blue bar at 7.5 to
        // 12.5 stands for the caption.
        p.drawPolyline(QPolygonF() << QPointF(6, 6.5) << QPointF(3, 6.5) << QPointF(3, 20.5) << QPointF(21, 20.5)
                                   << QPointF(21, 6.5) << QPointF(14, 6.5));
        p.setPen(QPen(kBlue, 2));
        p.drawLine(QPointF(7.5, 6.5), QPointF(12.5, 6.5));
        break;
    case TGlyph::ScrollBox:
        Box(p, {2.5, 3.5, 19, 17}, kPaper, 1);
        p.setBrush(kFace);
        // Scroll track along the right edge; the thumb is drawn without an outline.
        p.drawRect(QRectF(16.5, 3.5, 5, 17));
        p.setBrush(kBlue);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(17.5, 7, 3, 6));
        break;
    case TGlyph::Splitter:
        Box(p, {2.5, 4.5, 7, 15}, kPaper, 1);
        Box(p, {14.5, 4.5, 7, 15}, kPaper, 1);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(QRectF(10.5, 4.5, 3, 15));
        // Arrows point away from the blue bar on both sides: left from tip 8.5 and right from tip
        // 15.5.
        Arrow(p, {8.5, 12}, 2.2, 2);
        Arrow(p, {15.5, 12}, 2.2, 3);
        break;
    case TGlyph::Button:
    case TGlyph::FadeButton: {
        // The vertical gradient from y 6 to 18 spans the button face; FadeButton runs yellow to
        // orange, Button white to face.
        QLinearGradient grad(0, 6, 0, 18);
        grad.setColorAt(0, g == TGlyph::FadeButton ? kYellow : Qt::white);
        grad.setColorAt(1, g == TGlyph::FadeButton ? kOrange : kFace);
        p.setPen(Ink());
        p.setBrush(grad);
        p.drawRoundedRect(QRectF(1.5, 6.5, 21, 11), 3, 3);
        Letter(p, {1.5, 7, 21, 10}, QStringLiteral("OK"), kInk);
        break;
    }
    case TGlyph::ImageButton:
        p.setPen(Ink());
        p.setBrush(kFace);
        p.drawRoundedRect(QRectF(1.5, 5.5, 21, 13), 3, 3);
        Mountain(p, {5, 8, 14, 8});
        break;
    case TGlyph::Picture:
        Box(p, {2.5, 4.5, 19, 15}, QColor(0xD8, 0xEC, 0xFF), 1);
        Mountain(p, {3.5, 6, 17, 13});
        break;
    case TGlyph::Letter: Letter(p, {2, 2, 20, 20}, QStringLiteral("A"), kInk); break;
    case TGlyph::FadeLetter: {
        // The letter becomes a path so it can be filled with the gradient, blue at the top fading
        // to light blue. drawText would color the letter only with the pen.
        QLinearGradient grad(0, 3, 0, 21);
        grad.setColorAt(0, kBlue);
        grad.setColorAt(1, QColor(0xB8, 0xD0, 0xF4));
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(20);
        f.setBold(true);
        QPainterPath path;
        path.addText(5, 20, f, QStringLiteral("A"));
        p.setPen(Qt::NoPen);
        p.setBrush(grad);
        p.drawPath(path);
        break;
    }
    case TGlyph::Text: {
        QFont f(QStringLiteral("DejaVu Serif"));
        f.setPixelSize(19);
        f.setBold(true);
        QPainterPath path;
        path.addText(6, 19, f, QStringLiteral("T"));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        // The shadow is the same path moved 2 units right and down in translucent black. It is
        // drawn before the letter, so the orange letter covers it except along the offset edge.
        p.drawPath(path.translated(2, 2));
        p.setBrush(kOrange);
        p.setPen(Ink(0.8));
        p.drawPath(path);
        break;
    }
    case TGlyph::Bevel:
        // A gray rectangle, then a white one 1 unit lower-right on top of it; gray shows along the
        // top and left, white along the bottom and right.
        p.setPen(QPen(QColor(0x90, 0x98, 0xA8), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3.5, 5.5, 17, 13));
        p.setPen(QPen(Qt::white, 1.2));
        p.drawRect(QRectF(4.5, 6.5, 17, 13));
        break;
    case TGlyph::Shape:
        p.setPen(Ink());
        p.setBrush(kBlue);
        // The square is drawn first, so the orange circle overlaps its lower-right corner.
        p.drawRect(QRectF(3.5, 3.5, 11, 11));
        p.setBrush(kOrange);
        p.drawEllipse(QRectF(9.5, 9.5, 11, 11));
        break;
    case TGlyph::Balloon: {
        QPainterPath path;
        path.addRoundedRect(QRectF(2.5, 3.5, 19, 12), 4, 4);
        QPolygonF tail;
        tail << QPointF(7, 15) << QPointF(6, 21) << QPointF(12, 15);
        path.addPolygon(tail);
        p.setPen(Ink());
        p.setBrush(Qt::white);
        // simplified() merges the rounded body and the tail into one outline, so no stroke crosses
        // where the tail joins the body.
        p.drawPath(path.simplified());
        Lines(p, 6, 18, 7.5, 2, 4);
        break;
    }
    case TGlyph::Note: {
        QPolygonF note;
        note << QPointF(3.5, 3.5) << QPointF(20.5, 3.5) << QPointF(20.5, 15.5) << QPointF(15.5, 20.5)
             << QPointF(3.5, 20.5);
        p.setPen(Ink());
        p.setBrush(kYellow);
        p.drawPolygon(note);
        // Folded corner: the cut-off corner of the note polygon is closed by these two edges.
        p.drawPolyline(QPolygonF() << QPointF(20.5, 15.5) << QPointF(15.5, 15.5) << QPointF(15.5, 20.5));
        Lines(p, 6, 17, 8, 2, 3.5);
        break;
    }
    case TGlyph::SlideShow:
        Box(p, {2.5, 3.5, 14, 11}, kFace, 1);
        Box(p, {7.5, 8.5, 14, 11}, QColor(0xD8, 0xEC, 0xFF), 1);
        Mountain(p, {8.5, 10, 12, 9});
        break;
    case TGlyph::Edit:
        Edit(p, {1.5, 7.5, 21, 9});
        Letter(p, {6, 8, 12, 8}, QStringLiteral("ab"), kInk, QFont::Normal);
        break;
    case TGlyph::CheckBox:
        Box(p, {4.5, 4.5, 15, 15}, Qt::white, 1);
        p.setPen(QPen(kGreen, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF() << QPointF(7.5, 12) << QPointF(10.5, 15.5) << QPointF(16.5, 8));
        break;
    case TGlyph::Radio:
        p.setPen(Ink());
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 12), 8, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
        break;
    case TGlyph::MaskEdit:
        Edit(p, {1.5, 7.5, 21, 9});
        Letter(p, {5, 8, 16, 8}, QStringLiteral("##-#"), kInk, QFont::Normal);
        break;
    case TGlyph::SpinEdit:
        Edit(p, {1.5, 6.5, 21, 11});
        p.setPen(Ink());
        p.setBrush(kFace);
        // The button strip on the right gets an up arrow at y 8.5 and a down arrow at y 15.5.
        p.drawRect(QRectF(15.5, 6.5, 7, 11));
        Arrow(p, {19, 8.5}, 2, 1);
        Arrow(p, {19, 15.5}, 2, 0);
        break;
    case TGlyph::DateTime:
        Edit(p, {1.5, 7.5, 21, 9});
        p.setPen(Ink(1));
        p.setBrush(kRed);
        // A red strip over a white block, inside the field on the right.
        p.drawRect(QRectF(12.5, 9.5, 7, 2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(12.5, 11.5, 7, 3.5));
        break;
    case TGlyph::ListBox: ListLines(p, {3.5, 3.5, 17, 17}); break;
    case TGlyph::ComboBox:
        Edit(p, {1.5, 7.5, 21, 9});
        p.setPen(Ink());
        p.setBrush(kFace);
        p.drawRect(QRectF(15.5, 7.5, 7, 9));
        Arrow(p, {19, 13.5}, 2.2, 0);
        break;
    case TGlyph::Memo:
        Box(p, {3.5, 3.5, 17, 17}, Qt::white, 1);
        Lines(p, 6, 18, 7.5, 4, 3.5);
        break;
    case TGlyph::RichText:
        Box(p, {3.5, 3.5, 17, 17}, Qt::white, 1);
        p.setPen(QPen(kRed, 1.6));
        p.drawLine(QPointF(6, 7.5), QPointF(17, 7.5));
        p.setPen(QPen(kBlue, 1.6));
        p.drawLine(QPointF(6, 11.5), QPointF(14, 11.5));
        p.setPen(QPen(kGreen, 1.6));
        p.drawLine(QPointF(6, 15.5), QPointF(18, 15.5));
        break;
    case TGlyph::ScrollBar:
        Box(p, {1.5, 8.5, 21, 7}, kFace, 1);
        Arrow(p, {3, 12}, 2, 2);
        Arrow(p, {21, 12}, 2, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(QRectF(8, 9.5, 6, 5));
        break;
    case TGlyph::TrackBar:
        p.setPen(Ink());
        p.drawLine(QPointF(3, 10.5), QPointF(21, 10.5));
        // Ticks every 4.5 units from 3 to 21 give five marks: 3, 7.5, 12, 16.5 and 21. Because 4.5
        // is exact in binary, the last step lands on 21 exactly and is drawn.
        for (qreal x = 3; x <= 21; x += 4.5) p.drawLine(QPointF(x, 16), QPointF(x, 18));
        p.setBrush(kBlue);
        p.drawPolygon(QPolygonF() << QPointF(10, 6) << QPointF(14, 6) << QPointF(14, 12) << QPointF(12, 14.5)
                                  << QPointF(10, 12));
        break;
    case TGlyph::ProgressBar:
        Box(p, {1.5, 8.5, 21, 7}, Qt::white, 1);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        // Four blocks 3.5 units apart starting at x 3 end at 16 (13.5 + 2.5), which leaves the
        // right end of the bar empty.
        for (int i = 0; i < 4; ++i) p.drawRect(QRectF(3 + i * 3.5, 10, 2.5, 4));
        break;
    case TGlyph::Calendar:
        Box(p, {2.5, 3.5, 19, 17}, Qt::white, 1);
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawRect(QRectF(3, 4, 18, 4));
        p.setBrush(kInk);
        // A 3-by-4 grid of day dots under the red header, at x 5, 9, 13, 17 and y 10, 13.5, 17.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) p.drawRect(QRectF(5 + c * 4, 10 + r * 3.5, 2, 2));
        break;
    case TGlyph::ColorBox:
        Edit(p, {1.5, 7.5, 21, 9});
        p.setPen(Ink(1));
        p.setBrush(kRed);
        p.drawRect(QRectF(3.5, 9.5, 4, 5));
        p.setBrush(kGreen);
        p.drawRect(QRectF(8.5, 9.5, 4, 5));
        Arrow(p, {18.5, 13.5}, 2.2, 0);
        break;
    case TGlyph::Tree:
        p.setPen(Ink(1));
        p.drawLine(QPointF(6, 7), QPointF(6, 18));
        p.drawLine(QPointF(6, 12), QPointF(11, 12));
        p.drawLine(QPointF(6, 18), QPointF(11, 18));
        p.setBrush(kYellow);
        p.drawRect(QRectF(3.5, 3.5, 6, 4));
        p.setBrush(kBlue);
        p.drawRect(QRectF(11.5, 10, 8, 4));
        p.drawRect(QRectF(11.5, 16, 8, 4));
        break;
    case TGlyph::ListView:
        Box(p, {2.5, 3.5, 19, 17}, Qt::white, 1);
        p.setPen(Qt::NoPen);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                // (r + c) % 2 alternates the colors: top-left and bottom-right blue, the other two
                // orange.
                p.setBrush((r + c) % 2 ? kOrange : kBlue);
                p.drawRect(QRectF(5.5 + c * 7.5, 6 + r * 7, 5, 5));
            }
        break;
    case TGlyph::Globe:
        p.setPen(Ink());
        p.setBrush(QColor(0xBF, 0xDD, 0xFF));
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.setBrush(Qt::NoBrush);
        // A narrow ellipse plus the two center lines draw the globe's grid over the filled circle.
        p.drawEllipse(QPointF(12, 12), 4, 9);
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        p.drawLine(QPointF(12, 3), QPointF(12, 21));
        break;
    case TGlyph::Media:
        p.setPen(Ink());
        p.setBrush(kInk);
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF() << QPointF(9.5, 7.5) << QPointF(17, 12) << QPointF(9.5, 16.5));
        break;
    case TGlyph::Flash:
        p.setPen(Ink());
        p.setBrush(kRed);
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF() << QPointF(13.5, 5) << QPointF(8, 13) << QPointF(11.5, 13) << QPointF(10, 19)
                                  << QPointF(16, 10.5) << QPointF(12.5, 10.5));
        break;
    case TGlyph::Pdf: {
        QPolygonF page;
        page << QPointF(5.5, 2.5) << QPointF(14.5, 2.5) << QPointF(19.5, 7.5) << QPointF(19.5, 21.5)
             << QPointF(5.5, 21.5);
        p.setPen(Ink());
        p.setBrush(Qt::white);
        p.drawPolygon(page);
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        // The red band starts at x 3, left of the page's edge at 5.5, so it sticks out past the
        // page; the white letters fill it.
        p.drawRect(QRectF(3, 11, 14, 6));
        Letter(p, {3, 11, 14, 6}, QStringLiteral("PDF"), Qt::white);
        break;
    }
    case TGlyph::ImageList:
        // Three boxes 4 units apart. Looping from i = 2 down to 0 draws the back ones first, so
        // the blue box at the top left ends on top.
        for (int i = 2; i >= 0; --i) Box(p, {2.5 + i * 4, 2.5 + i * 4, 11, 11}, i == 0 ? kBlue : kFace, 1);
        break;
    case TGlyph::Variables:
        Box(p, {2.5, 3.5, 19, 17}, Qt::white, 1);
        Letter(p, {3, 5, 18, 14}, QStringLiteral("x="), kBlue);
        break;
    case TGlyph::Timer:
        p.setPen(Ink());
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 13), 8, 8);
        p.drawLine(QPointF(12, 13), QPointF(12, 8));
        p.drawLine(QPointF(12, 13), QPointF(16, 15));
        p.setBrush(kInk);
        p.drawRect(QRectF(10.5, 2.5, 3, 2));
        break;
    case TGlyph::Cylinder:
        Cylinder(p, {4.5, 3.5, 15, 17}, QColor(0xF2, 0xC0, 0x6A));
        p.setPen(Ink(1));
        // A horizontal and a vertical line over the drum set Cylinder apart from Query, which
        // carries a question mark instead.
        p.drawLine(QPointF(4.5, 11), QPointF(19.5, 11));
        p.drawLine(QPointF(12, 7.5), QPointF(12, 19.5));
        break;
    case TGlyph::Query:
        Cylinder(p, {4.5, 3.5, 15, 17}, QColor(0xF2, 0xC0, 0x6A));
        Letter(p, {4.5, 7, 15, 12}, QStringLiteral("?"), kInk);
        break;
    case TGlyph::Navigator:
        Box(p, {1.5, 7.5, 21, 9}, kFace, 1);
        Arrow(p, {3.5, 12}, 2.5, 2);
        Arrow(p, {9, 12}, 2.5, 2);
        Arrow(p, {15, 12}, 2.5, 3);
        Arrow(p, {20.5, 12}, 2.5, 3);
        break;
    case TGlyph::Grid:
        // Square corners, a face-colored header row, then grid lines: rows at y 8, 12 and 16 and
        // columns at x 8.5 and 15.
        Box(p, {2.5, 3.5, 19, 17}, Qt::white, 0);
        p.setPen(Qt::NoPen);
        p.setBrush(kFace);
        p.drawRect(QRectF(3, 4, 18, 4));
        p.setPen(Ink(1));
        for (qreal y : {8.0, 12.0, 16.0}) p.drawLine(QPointF(2.5, y), QPointF(21.5, y));
        for (qreal x : {8.5, 15.0}) p.drawLine(QPointF(x, 3.5), QPointF(x, 20.5));
        break;
    case TGlyph::RadioGroup:
        Box(p, {2.5, 3.5, 19, 17}, kPaper, 1);
        for (int i = 0; i < 3; ++i) {
            p.setPen(Ink(1));
            // Only the first of the three items is filled blue; the others are white circles, each
            // followed by a text line.
            p.setBrush(i == 0 ? kBlue : Qt::white);
            p.drawEllipse(QPointF(7, 7.5 + i * 4.5), 1.8, 1.8);
            p.drawLine(QPointF(10.5, 7.5 + i * 4.5), QPointF(18, 7.5 + i * 4.5));
        }
        break;
    case TGlyph::LookupList:
    case TGlyph::LookupCombo:
        // Either base gets a magnifier overlay: a lens filled translucent white (alpha 200) so the
        // base shows through faintly, and a short handle toward the lower right.
        if (g == TGlyph::LookupList) ListLines(p, {2.5, 2.5, 15, 15});
        else Glyph(p, TGlyph::ComboBox);
        p.setPen(QPen(kInk, 1.8));
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QPointF(9, 15), 3.5, 3.5);
        p.drawLine(QPointF(11.5, 17.5), QPointF(14, 20));
        break;
    case TGlyph::Chart:
        p.setPen(Ink());
        // Axes first, then three outline-free bars of heights 8, 14 and 11 standing on the x axis
        // at 20.
        p.drawPolyline(QPolygonF() << QPointF(3, 3) << QPointF(3, 20.5) << QPointF(21, 20.5));
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(QRectF(5.5, 12, 3.5, 8));
        p.setBrush(kOrange);
        p.drawRect(QRectF(10.5, 6, 3.5, 14));
        p.setBrush(kGreen);
        p.drawRect(QRectF(15.5, 9, 3.5, 11));
        break;
    case TGlyph::Page:
        Box(p, {4.5, 2.5, 15, 19}, Qt::white, 0);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        // Blue header band across the top of the page, then three text lines below it.
        p.drawRect(QRectF(5, 3, 14, 3.5));
        Lines(p, 7, 17, 10, 3, 3.5);
        break;
    case TGlyph::Band:
        Box(p, {1.5, 7.5, 21, 9}, QColor(0xD8, 0xEC, 0xFF), 0);
        // count 1 with step 0 draws a single line through the band's middle at y 12.
        Lines(p, 4, 19, 12, 1, 0);
        break;
    case TGlyph::SubBand:
        Box(p, {1.5, 3.5, 21, 7}, QColor(0xD8, 0xEC, 0xFF), 0);
        Box(p, {5.5, 13.5, 17, 7}, QColor(0xFF, 0xE4, 0xC0), 0);
        break;
    // Capital sigma, the summation sign.
    case TGlyph::Sum: Letter(p, {2, 2, 20, 20}, QStringLiteral("\u03A3"), kInk); break;
    case TGlyph::SysData: Letter(p, {2, 3, 20, 17}, QStringLiteral("#"), kBlue); break;
    case TGlyph::Frame:
        // Dashed outline only, with no fill.
        p.setPen(QPen(kInk, 1.2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3.5, 3.5, 17, 17));
        break;
    }
}

// A small cylinder at the lower right: the kind shows database data.
void DataBadge(QPainter& p) { Cylinder(p, {15.5, 13.5, 8, 10}, QColor(0xF2, 0xC0, 0x6A)); }

// A small folded page at the lower left: the kind belongs to a report.
void ReportBadge(QPainter& p) {
    // Page with its top-right corner cut, confined to x 0.5..8.5 and y 14.5..23.5. It stays clear
    // of the data badge, which starts at x 15.5, so both fit when a kind carries both.
    QPolygonF page;
    page << QPointF(0.5, 14.5) << QPointF(5.5, 14.5) << QPointF(8.5, 17.5) << QPointF(8.5, 23.5) << QPointF(0.5, 23.5);
    p.setPen(Ink(1));
    p.setBrush(Qt::white);
    p.drawPolygon(page);
    p.setPen(QPen(kBlue, 1));
    p.drawLine(QPointF(2, 19), QPointF(7, 19));
    p.drawLine(QPointF(2, 21.5), QPointF(7, 21.5));
}

// Hands draw a painter on a size-by-size pixmap scaled by size / 24, so coordinates 0..24 fill it;
// at size 16 the scale is 0.667 and the point (12, 12) lands on pixel (8, 8). The transparent fill
// comes first because a new pixmap's contents are undefined.
QPixmap Painted(int size, const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Antialiasing matters here: nearly every coordinate is fractional after scaling.
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 24.0, size / 24.0);
    draw(p);
    return pixmap;
}

// A desktop window, a globe or a disc; a script badge for projects with
// script syntax.
void ProjectGlyph(QPainter& p, int kind) {
    switch (kind) {
    case 0:
        // Window frame with a blue title bar and three text lines below it.
        Box(p, {1.5, 3.5, 21, 16}, Qt::white, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(QRectF(2.2, 4.2, 19.6, 3.5));
        Lines(p, 5, 18, 11, 3, 2.8);
        break;
    case 1: Glyph(p, TGlyph::Globe); break;
    // Any kind other than 0 and 1 draws the disc: circles of radius 10, 6 and 2 around the center,
    // the smallest filled white.
    default:
        p.setPen(Ink());
        p.setBrush(QColor(0xE4, 0xE8, 0xF0));
        p.drawEllipse(QPointF(12, 12), 10, 10);
        p.setBrush(QColor(0xC8, 0xB8, 0xF0));
        p.drawEllipse(QPointF(12, 12), 6, 6);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 12), 2, 2);
        break;
    }
}

// Yellow badge with braces covering the lower-right area from x 11.5 and y 13.5 to 23.5, drawn
// over the project picture.
void ScriptBadge(QPainter& p) {
    p.setPen(Ink(1));
    p.setBrush(kYellow);
    p.drawRoundedRect(QRectF(11.5, 13.5, 12, 10), 2, 2);
    Letter(p, {11.5, 14, 12, 9}, QStringLiteral("{}"), kInk);
}

} // namespace

// The glyph comes first, then the data badge, then the report badge, each over what is already
// drawn. Painted calls draw before it returns, so the lambda can capture picture by reference.
QPixmap ObjectKindPixmap(TObjectType kind, int size) {
    const TKindPicture picture = PictureOf(kind);
    return Painted(size, [&](QPainter& p) {
        Glyph(p, picture.Glyph);
        if (picture.Badges & bData) DataBadge(p);
        if (picture.Badges & bReport) ReportBadge(p);
    });
}

// icon packs two choices: icon / 2 selects the ProjectGlyph picture and icon % 2 adds the script
// badge. Icon 5 gives picture 2 (the disc) with the badge; icon 2 gives the globe without it.
// Values outside 0..5 return a null pixmap.
QPixmap ProjectKindPixmap(int icon, int size) {
    if (icon < 0 || icon > 5) return {};
    return Painted(size, [&](QPainter& p) {
        ProjectGlyph(p, icon / 2);
        if (icon % 2) ScriptBadge(p);
    });
}

QIcon ProductIcon() {
    QIcon icon;
    // The same 24-unit drawing is painted separately at each of these pixel sizes, so QIcon can
    // hand out the closest size instead of scaling one bitmap.
    for (int size : {16, 24, 32, 48}) {
        icon.addPixmap(Painted(size, [](QPainter& p) {
            // The gradient spans the full 24-unit height, lighter at the top; a white V stroke and
            // a yellow dot at its top middle go over the tile.
            QLinearGradient grad(0, 0, 0, 24);
            grad.setColorAt(0, QColor(0x6C, 0xA4, 0xF0));
            grad.setColorAt(1, QColor(0x24, 0x4C, 0x9C));
            p.setPen(Ink());
            p.setBrush(grad);
            p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 5, 5);
            p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(QPolygonF() << QPointF(6, 6.5) << QPointF(12, 18) << QPointF(18, 6.5));
            p.setPen(Qt::NoPen);
            p.setBrush(kYellow);
            p.drawEllipse(QPointF(12, 6.5), 2.2, 2.2);
        }));
    }
    return icon;
}
