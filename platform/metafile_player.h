#pragma once
// The drawing state both metafile formats play into, after the model of the
// system's drawing interface: the mapping from logical units to the image
// (window and viewport, map mode, world transform), the object table and
// the selected pen, brush and font, the text settings, the current
// position, a path being recorded and the clip. The format readers decode
// records and call these operations with logical coordinates; geometry is
// mapped into image pixels before it is drawn, so pens, brushes and clips
// act in the image.

#include "platform/metafile_dib.h"

#include <QtCore/QList>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPen>
#include <QtGui/QRegion>
#include <QtGui/QTransform>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// A logical font: the height in logical units (0: the default size), the
// rotation in tenths of a degree, the face and the character set its 8-bit
// texts are written in.
struct TMetaFont {
    int height = 0;
    int escapement = 0;
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    uint8_t charset = 0;
    QString face;
};

// A pen as stored: the style bits, the width in logical units (0: one pixel).
struct TMetaPen {
    uint32_t style = 0;
    int width = 0;
    QColor color = Qt::black;
};

// An object of the table: a pen, a brush, a font or a region (others take a
// slot and draw nothing).
struct TMetaObject {
    enum Kind { None, Pen, Brush, Font, Region, Palette, Other } kind = None;
    TMetaObject() = default;
    explicit TMetaObject(Kind k) : kind(k) {}
    TMetaPen pen;
    QBrush brush;
    TMetaFont font;
    QRegion region;  // logical units
    QList<QRgb> palette;
};

// Background modes, fill modes and arc directions as the records give them.
constexpr int kTransparentBk = 1;
constexpr int kAlternateFill = 1;
constexpr int kCounterClockwise = 1;
// The plain copy of a bitmap and of the brush.
constexpr uint32_t kSrcCopy = 0x00CC0020;
constexpr uint32_t kPatCopy = 0x00F00021;

// The work one drawing may do: pixels touched by fills, strokes, text and
// bitmaps (a figure counts the pixels of its bounds), and records played.
// A file that asks for more stops there and shows what was drawn so far.
constexpr qint64 kMetafilePixelBudget = qint64(1) << 27;
constexpr qint64 kMetafileRecordBudget = qint64(1) << 22;

class TMetafilePlayer {
public:
    TMetafilePlayer(QPainter& painter, QSize imageSize);

    // --- mapping
    // Image pixels per device unit and the device origin (EMF: the frame in
    // device units; WMF: identity, the window maps onto the image).
    void SetDeviceToImage(const QTransform& t) { deviceToImage_ = t; }
    const QTransform& DeviceToImage() const { return deviceToImage_; }
    // Reference device pixels per millimetre, for the metric map modes.
    void SetDeviceResolution(double pxPerMmX, double pxPerMmY);
    // WMF: the picture's box in device units, as the playing program sets
    // it up before the first record: window and viewport both on the box,
    // mapped anisotropically, so a window the records set spans the box.
    void StartOnBox(const QRectF& box);
    void SetMapMode(int mode) { s_.mapMode = mode; }
    void SetWindowOrg(QPointF p) { s_.winOrg = p; }
    void OffsetWindowOrg(QPointF d) { s_.winOrg += d; }
    void SetWindowExt(QSizeF e);
    void ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    void SetViewportOrg(QPointF p) { s_.vpOrg = p; }
    void SetViewportExt(QSizeF e);
    void OffsetViewportOrg(QPointF d) { s_.vpOrg += d; }
    void ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
    QSizeF WindowExt() const { return s_.winExt; }
    void SetWorldTransform(const QTransform& t) { s_.world = t; }
    // 1 identity, 2 left-multiply, 3 right-multiply, 4 set.
    void ModifyWorldTransform(const QTransform& t, int mode);
    // Logical units to image pixels.
    QTransform LogicalToImage() const;

    // --- budget
    // Counts one record; false once the drawing has used up its budget.
    bool NextRecord();
    bool Exhausted() const { return exhausted_; }
    // The image pixels that raster operations other than a copy or a fill
    // touched (empty when none did): there the result depends on what lies
    // under the picture.
    QRect RasterOpBounds() const { return rasterOpBounds_; }
    // Looks at each raster operation's pixels before it runs (pixels the
    // picture has not yet covered show the ground under it): while none
    // meets such a pixel, the picture comes out the same over any ground
    // wherever it covers itself.
    void WatchGround() { watchGround_ = true; }
    // True once a raster operation met a pixel not covered, or could not
    // be looked at, while watched.
    bool GroundSeen() const { return groundSeen_; }
    // Draws only what may reach the image rows from top to bottom (a band
    // of the picture): the records are all played, so the state is as in a
    // whole play, but a drawing that lies wholly above or below the band is
    // left out.
    void DrawOnlyRows(int top, int bottom) { rows_ = std::pair(top, bottom); }

    // --- state
    void SaveDC();
    void RestoreDC(int which);
    // The object table: at most limit slots (the header's count), holding
    // only the objects the records put there.
    void SetObjectLimit(size_t limit) { objectLimit_ = limit; }
    // The object in a slot; null for an empty slot.
    const TMetaObject* Object(size_t slot) const;
    // Puts an object in a slot below the limit; an empty object frees it.
    void PutObject(size_t slot, const TMetaObject& o);
    // Puts an object in the lowest free slot; nothing when none is free.
    void AddObject(const TMetaObject& o);
    // The most slots held at once.
    size_t ObjectSlotsHeld() const { return slotsHeld_; }
    // The pixels charged to the budget so far.
    qint64 PixelsSpent() const { return kMetafilePixelBudget - pixelsLeft_; }
    qint64 RecordsPlayed() const { return kMetafileRecordBudget - recordsLeft_; }
    void Select(const TMetaObject& o);
    void SelectStock(uint32_t index);
    // The brush of a stock object index (without its high bit); none for
    // other stock objects.
    static std::optional<QBrush> StockBrush(uint32_t index);
    // The bitmaps of the picture, decoded once for all its plays when a
    // cache is shared (it must outlive the player), else each time.
    void ShareDibs(TDibCache& cache) { dibs_ = &cache; }
    QImage Dib(const TMetaBytes& info, const TMetaBytes& bits, const QList<QRgb>* palette = nullptr) const {
        return dibs_ ? dibs_->Decode(info, bits, palette) : DecodeDib(info, bits, palette);
    }
    QImage PackedDib(const TMetaBytes& dib, const QList<QRgb>* palette = nullptr) const {
        return dibs_ ? dibs_->DecodePacked(dib, palette) : DecodePackedDib(dib, palette);
    }
    // The selected palette, which palette-index bitmaps look their colours up in.
    const QList<QRgb>& Palette() const;
    void SetTextColor(QColor c) { s_.textColor = c; }
    // The drawing mode of lines and figures (SetROP2's R2_ value, 1 to 16);
    // others are ignored.
    void SetRop2(int mode) {
        if (mode >= 1 && mode <= 16) s_.rop2 = mode;
    }
    void SetBkColor(QColor c) { s_.bkColor = c; }
    void SetBkMode(int mode) { s_.bkMode = mode; }
    void SetTextAlign(uint32_t align) { s_.textAlign = align; }
    void SetPolyFillMode(int mode) { s_.fillMode = mode; }
    void SetArcDirection(int dir) { s_.arcDirection = dir; }

    // --- drawing, in logical units
    void MoveTo(QPointF p);
    void LineTo(QPointF p);
    void Polyline(const QPolygonF& points);
    void PolylineTo(const QPolygonF& points);
    void Polygon(const QPolygonF& points);
    void PolyPolygon(const std::vector<QPolygonF>& polygons);
    void PolyPolyline(const std::vector<QPolygonF>& lines);
    // Start point and 3 points per curve; false when the count does not fit.
    bool PolyBezier(const QPolygonF& points);
    bool PolyBezierTo(const QPolygonF& points);
    void Rectangle(const QRectF& box);
    void RoundRect(const QRectF& box, QSizeF corner);
    void Ellipse(const QRectF& box);
    // The arc of the ellipse in box from the radial through start to the
    // radial through end, in the arc direction; chord closes it with a
    // line, pie through the centre; arcTo comes from the current position.
    void Arc(const QRectF& box, QPointF start, QPointF end);
    void ArcTo(const QRectF& box, QPointF start, QPointF end);
    void Chord(const QRectF& box, QPointF start, QPointF end);
    void Pie(const QRectF& box, QPointF start, QPointF end);
    void AngleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees);
    // Text at a reference point, placed by the text alignment; with
    // opaque set the rectangle is filled with the background colour first,
    // with clipped the text stays inside it.
    void Text(QPointF at, const QString& text, const std::optional<QRectF>& opaque = {},
              const std::optional<QRectF>& clipped = {});
    // The text of an 8-bit text record, read in the selected font's character set.
    QString TextOf(QByteArrayView bytes) const;
    // A bitmap stretched over a rectangle; source in bitmap pixels,
    // combined with what is there by the raster operation.
    void Bitmap(const QRectF& dest, const QImage& image, const QRectF& source, uint32_t rop = kSrcCopy);
    // A transfer without a bitmap: the rectangle takes the brush, black or
    // white, or is combined with the brush or inverted, by the raster operation.
    void PatBlt(const QRectF& dest, uint32_t rop);
    // A rectangle filled with the brush (a pattern copy) or a colour.
    void FillRect(const QRectF& dest, const QBrush& brush);
    const QBrush& Brush() const { return s_.brush; }

    // --- regions, in logical units
    void FillRegion(const QRegion& region, const QBrush& brush);
    void PaintRegion(const QRegion& region) { FillRegion(region, s_.brush); }
    // A border of the given width and height inside the region's edges.
    void FrameRegion(const QRegion& region, const QBrush& brush, QSizeF stroke);
    void InvertRegion(const QRegion& region);

    // --- paths: while one is open the figures are recorded, not drawn
    void BeginPath();
    void EndPath() { recording_ = false; }
    void AbortPath();
    void CloseFigure();
    void FillPath();
    void StrokePath();
    void StrokeAndFillPath();
    // Region modes: 1 and, 2 or, 3 xor, 4 difference, 5 copy.
    void SelectClipPath(int mode);

    // --- clipping
    void IntersectClipRect(const QRectF& r);
    void ExcludeClipRect(const QRectF& r);
    // A region in device units (EMF) combined by mode; copy with none
    // removes the clip.
    void SelectClipRegionDevice(const std::optional<QRegion>& region, int mode);
    // A region object in logical units (WMF).
    void SelectClipRegionLogical(const QRegion& region);

private:
    struct TState {
        int mapMode = 1;  // MM_TEXT
        QPointF winOrg{0, 0}, vpOrg{0, 0};
        QSizeF winExt{1, 1}, vpExt{1, 1};
        QTransform world;
        TMetaPen pen;
        QBrush brush{Qt::white};
        std::optional<TMetaFont> font;
        QColor textColor = Qt::black;
        QColor bkColor = Qt::white;
        int bkMode = 2;  // opaque
        uint32_t textAlign = 0;
        int fillMode = kAlternateFill;
        int arcDirection = kCounterClockwise;
        QPointF pos;
        std::optional<QRegion> clip;  // image pixels
        QList<QRgb> palette;          // empty: the default palette
        int rop2 = 13;                // how figures combine with what is under them (R2_COPYPEN)
    };
    // The arc; with from, a line from there to its start first.
    QPainterPath arcPath(const QRectF& box, QPointF start, QPointF end, std::optional<QPointF> from = {}) const;
    // Maps a logical figure to the image and draws or records it.
    void figure(const QPainterPath& logical, bool fill, bool stroke);
    QPen imagePen() const;
    Qt::FillRule fillRule() const { return s_.fillMode == kAlternateFill ? Qt::OddEvenFill : Qt::WindingFill; }
    void combineClip(const QRegion& shape, int mode);
    void applyClip();
    // The pixels of a figure in image pixels, or of a region's rectangles
    // mapped into the image.
    QRegion pixelsOf(const QPainterPath& image, Qt::FillRule rule) const;
    QRegion pixelsOf(const QRegion& region, const QTransform& toImage) const;
    // Charges the pixels of bounds (image pixels), drawn over that many
    // times, to the budget; false when they do not fit, which ends the drawing.
    bool spend(const QRectF& bounds, int passes = 1);
    // Notes that a raster operation combines with the image within bounds.
    void rasterOpOn(const QRectF& bounds);
    // Whether a drawing within bounds (image pixels), grown by reach on each
    // side, lies wholly outside the rows drawn.
    bool outsideRows(const QRectF& bounds, double reach = 1) const;
    // Whether the picture's pixels (image pixels) are all opaque already.
    bool coveredAlready(const QRect& pixels) const;
    // A bitmap combined with the brush and the destination by a raster
    // operation that takes all three (MERGECOPY and the like).
    void bitmapWithBrush(const QRectF& dest, const QImage& image, const QRectF& source, uint32_t rop);
    // A bitmap stretched over whole (image pixels) and combined by a raster
    // operation's table within shown, written into the picture directly;
    // false where the painter's mapping or clip asks for the painter.
    bool combineInPlace(const QImage& image, const QRect& part, const QRect& whole, const QRect& shown, bool mirrorX,
                        bool mirrorY, int table);
    // Fills image pixels with a brush; a hatch on an opaque background
    // fills the gaps with the background colour.
    void fillShape(const QPainterPath& image, const QBrush& brush);

    QPainter& p_;
    QSize imageSize_;
    QTransform deviceToImage_;
    double pxPerMmX_ = 96 / 25.4, pxPerMmY_ = 96 / 25.4;
    qint64 pixelsLeft_ = kMetafilePixelBudget;
    qint64 recordsLeft_ = kMetafileRecordBudget;
    bool exhausted_ = false;
    QRect rasterOpBounds_;
    std::optional<std::pair<int, int>> rows_;
    bool watchGround_ = false, groundSeen_ = false;
    TState s_;
    std::vector<TState> saved_;
    std::map<size_t, TMetaObject> objects_;  // the slots held
    size_t objectLimit_ = 0;
    size_t firstFree_ = 0;  // no slot below it is free
    size_t slotsHeld_ = 0;
    bool recording_ = false;
    QPainterPath path_;  // image pixels
    TDibCache* dibs_ = nullptr;
};
