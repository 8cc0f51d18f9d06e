/*
 * Draws the numbered 16 x 16 icons of the image list on demand. DrawDesignerImage tries a number
 * against the project-root table first, then the two page numbers, then the numbers
 * GetObjectImageIndex gives the object kinds, and last the three editor glyphs; a number none of
 * these takes gives an empty icon. TDesignerImageList keeps each result by its number, so a number
 * is drawn once. ProjectImageIndex reads the global Project to pick the root's number, which must
 * agree with the project-root table here.
 */
#include "designer/designer_images.h"

#include "designer/kind_icons.h"
#include "model/globals.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>
#include <map>

namespace {
// The side of every pixmap, and the size asked of ObjectKindPixmap, so kind glyphs fill the same
// square.
constexpr int kSize = 16;

enum class TProjectGlyph { Desktop, CDMenu, Web };

// One picture of the project root: the glyph of the application kind, the badge of the script
// syntax and the red mark of unsaved changes.
struct TProjectIcon {
    TProjectGlyph glyph;
    bool script;
    bool changed;
};

// Icon numbers of the project root: kind x syntax x changed.
const std::map<int, TProjectIcon>& projectIcons() {
    // Must match ProjectImageIndex: a web project in script syntax with changes gets 94 + 1 = 95,
    // found here as Web, script, changed.
    static const std::map<int, TProjectIcon> icons = {
        {0, {TProjectGlyph::Desktop, false, false}}, {1, {TProjectGlyph::Desktop, false, true}},
        {92, {TProjectGlyph::Desktop, true, false}}, {93, {TProjectGlyph::Desktop, true, true}},
        {89, {TProjectGlyph::CDMenu, false, false}}, {90, {TProjectGlyph::CDMenu, false, true}},
        {96, {TProjectGlyph::CDMenu, true, false}},  {97, {TProjectGlyph::CDMenu, true, true}},
        {67, {TProjectGlyph::Web, false, false}},    {68, {TProjectGlyph::Web, false, true}},
        {94, {TProjectGlyph::Web, true, false}},     {95, {TProjectGlyph::Web, true, true}},
    };
    return icons;
}

// The red mark of unsaved changes, at the bottom right.
void drawChangedMark(QPainter& p) {
    p.setPen(QPen(QColor(120, 0, 0), 1));
    p.setBrush(QColor(230, 40, 40));
    // The 5-pixel circle starts at 10, so it ends at 15, inside the 16-pixel square's bottom right
    // corner.
    p.drawEllipse(QRectF(10, 10, 5, 5));
}

void drawProject(QPainter& p, const TProjectIcon& icon) {
    p.setPen(QPen(QColor(40, 40, 60), 1));
    // Coordinates ending in .5 put a 1-pixel antialiased line on pixel centres, so outlines stay
    // sharp: a monitor on a stand, a disc with a hole, a globe with an equator and a meridian
    // ellipse.
    switch (icon.glyph) {
    case TProjectGlyph::Desktop:
        p.setBrush(QColor(90, 140, 210));
        p.drawRect(QRectF(1.5, 2.5, 13, 9));
        p.drawLine(QPointF(8, 11.5), QPointF(8, 14));
        p.drawLine(QPointF(4.5, 14.5), QPointF(11.5, 14.5));
        break;
    case TProjectGlyph::CDMenu:
        p.setBrush(QColor(200, 200, 215));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(6, 6, 4, 4));
        break;
    case TProjectGlyph::Web:
        p.setBrush(QColor(80, 170, 110));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        p.drawEllipse(QRectF(5, 1.5, 6, 13));
        break;
    }
    // The badge is drawn after the glyph and covers its top left 7 x 7 corner; without a pen the
    // yellow square has no outline.
    if (icon.script) {
        // the script syntax: a small "S" badge at the top left
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 200, 40));
        p.drawRect(QRectF(0, 0, 7, 7));
        QFont f = p.font();
        f.setPixelSize(7);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, 0, 7, 7), Qt::AlignCenter, QStringLiteral("S"));
    }
    // Drawn last, so the mark lies over both the glyph and the badge.
    if (icon.changed) drawChangedMark(p);
}

void drawPage(QPainter& p, bool changed) {
    // A sheet with its top right corner cut from (10.5, 1.5) to (13.5, 4.5); the two lines after
    // the path draw the fold.
    QPainterPath sheet;
    sheet.moveTo(3.5, 1.5);
    sheet.lineTo(10.5, 1.5);
    sheet.lineTo(13.5, 4.5);
    sheet.lineTo(13.5, 14.5);
    sheet.lineTo(3.5, 14.5);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(70, 70, 90), 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4.5));
    p.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
    p.setPen(QPen(QColor(120, 150, 200), 1));
    // Text rows at y 7.5, 9.5 and 11.5; the next, 13.5, is not below 13, so there are three.
    for (double y = 7.5; y < 13; y += 2) p.drawLine(QPointF(5, y), QPointF(12, y));
    if (changed) drawChangedMark(p);
}

// An object kind: the palette's glyph of the kind, so the tree and the
// palette show a kind alike.
void drawKind(QPainter& p, int kind) { p.drawPixmap(0, 0, ObjectKindPixmap(static_cast<TObjectType>(kind), kSize)); }

// The glyphs of the variable and method editors: 9 the align row (lines
// flush left), 23 a custom method (a bracketed list), 71 a variable (an "x").
bool drawEditorGlyph(QPainter& p, int index) {
    // Any other number returns false, which DrawDesignerImage turns into an empty icon.
    switch (index) {
    case 9:
        p.setPen(QPen(QColor(40, 60, 120), 1.5));
        // Rows at y 3.5, 6.5, 9.5 and 12.5; even rows reach x 14 and odd rows x 10, giving a
        // ragged right edge.
        for (int i = 0; i < 4; ++i) p.drawLine(QPointF(2, 3.5 + 3 * i), QPointF(i % 2 ? 10 : 14, 3.5 + 3 * i));
        return true;
    case 23:
        p.setPen(QPen(QColor(120, 60, 20), 1.5));
        p.drawLine(QPointF(4, 2), QPointF(2, 2));
        p.drawLine(QPointF(2, 2), QPointF(2, 14));
        p.drawLine(QPointF(2, 14), QPointF(4, 14));
        p.drawLine(QPointF(12, 2), QPointF(14, 2));
        p.drawLine(QPointF(14, 2), QPointF(14, 14));
        p.drawLine(QPointF(14, 14), QPointF(12, 14));
        p.setPen(QPen(QColor(60, 60, 60), 1));
        for (int i = 0; i < 3; ++i) p.drawLine(QPointF(5, 5 + 3 * i), QPointF(11, 5 + 3 * i));
        return true;
    case 71:
        p.setPen(QPen(QColor(40, 110, 60), 1));
        p.setBrush(QColor(220, 240, 220));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
        p.setPen(QPen(QColor(20, 80, 40), 1.8));
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
        return true;
    default: return false;
    }
}

// The kind whose icon a number is, or -1.
int kindOfImage(int index) {
    // Built once as the inverse of GetObjectImageIndex over every kind; kinds without an icon (-1)
    // are left out, and if two kinds shared a number, emplace would keep the first.
    static const std::map<int, int> kinds = [] {
        std::map<int, int> m;
        for (int k = 0; k < kObjectTypeCount; ++k)
            if (const int i = GetObjectImageIndex(k); i >= 0) m.emplace(i, k);
        return m;
    }();
    const auto it = kinds.find(index);
    return it == kinds.end() ? -1 : it->second;
}
} // namespace

// Listed kinds take fixed numbers; the switch runs first, so they never reach the two ranges
// below, where a kind's number is its value plus 17 or plus 22.
int GetObjectImageIndex(int kind) {
    switch (kind) {
    case otPanel: return 10;
    case otTabNotebook: return 11;
    case otTabSheet: return 12;
    case otGroupBox: return 13;
    case otScrollBox: return 19;
    case otSplitter: return 14;
    case otStandardButton: return 15;
    case otImageButton: return 16;
    case otImage: return 17;
    case otSimpleText: return 18;
    case otMemo: return 20;
    case otRichText: return 21;
    case otBevel: return 28;
    case otLabel: return 84;
    case otText: return 85;
    case otFadeButton: return 83;
    case otShape: return 86;
    case otBalloon: return 87;
    case otNote: return 88;
    case otRepContainer: return 91;
    case otFlashPlayer: return 98;
    case otPDFReader: return 99;
    case otSlideShow: return 100;
    case otVariableList: return 102;
    default: break;
    }
    if (kind >= otDBQuery && kind <= otDateTimePicker) return kind + 17;
    if (kind >= otColorBox && kind <= otMonthCalendar) return kind + 22;
    return -1;
}

// A stand-alone web project wins over the type detail, detail 2 means a CD menu, and anything else
// is a desktop: an unchanged desktop project without script syntax is 0, changed 1.
int ProjectImageIndex(bool changed) {
    const bool script = Project.AppScriptType == apstScript;
    const int c = changed ? 1 : 0;
    if (Project.ApplicationType == atWebStandAlone) return (script ? 94 : 67) + c;
    if (Project.ApplicationTypeDetail == 2) return (script ? 96 : 89) + c;
    return (script ? 92 : 0) + c;
}

// Empty icons are kept too, so a number without a picture is not drawn again on each call.
QIcon TDesignerImageList::Icon(int index) {
    if (const auto it = icons_.find(index); it != icons_.end()) return it->second;
    return icons_.emplace(index, DrawDesignerImage(index)).first->second;
}

QIcon DrawDesignerImage(int index) {
    // Filled transparent so pixels no glyph touches stay see-through.
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    bool drawn = true;
    {
        // The painter lives only in this block, so painting has ended before the pixmap becomes
        // the icon.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // A number that both a project table entry and a kind could claim goes to the project, and
        // one that is both a kind's and an editor glyph's shows the kind.
        if (const auto it = projectIcons().find(index); it != projectIcons().end())
            drawProject(p, it->second);
        else if (index == kPageImage || index == kChangedPageImage)
            drawPage(p, index == kChangedPageImage);
        else if (const int kind = kindOfImage(index); kind >= 0)
            drawKind(p, kind);
        else
            drawn = drawEditorGlyph(p, index);
    }
    // Only a miss of the editor glyphs leaves drawn false.
    return drawn ? QIcon(pixmap) : QIcon();
}
