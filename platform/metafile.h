#pragma once
// Drawing of Windows metafiles (WMF, with or without the placeable header,
// and EMF) by a player of our own. Metafiles are outside input: every
// record's size and counts are checked against the bytes that remain before
// a field is read, the object table holds the objects the records create
// (never more than the header's count), bitmaps and
// regions are bounded, and the image drawn is capped in size. Drawn are the
// common records: the coordinate spaces (window, viewport, map modes, the
// world transform), saved states, pens, brushes (solid, hatched, bitmap
// patterns), fonts and the stock objects, lines, rectangles, ellipses,
// polylines and polygons, arcs, chords, pies, Béziers, paths (filled,
// stroked or made the clip), text, bitmaps (device-independent bitmaps
// stretched or copied, with the raster operations of one operand), regions
// (filled, framed, painted, inverted, or made the clip) and clip rectangles.
// Other records, EMF+ ones too, are skipped. A drawing has a budget of work
// (kMetafilePixelBudget) and stops with what it drew when that is spent; a
// picture whose raster operations meet the ground under it is played once
// more over white (its first play, over nothing, stands for the play over
// black), in bands no larger than half the picture, each drawing only the
// figures that reach it, only while that fits the same budget.
// Everything renders into a QImage, so it is safe off the UI thread.

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtGui/QImage>
#include <optional>

// The largest width or height a metafile is drawn at.
constexpr int kMaxMetafileSide = 4096;

// Whether the bytes start like a WMF (placeable or plain) or an EMF.
bool IsMetafile(const QByteArray& bytes);
// The natural size at 96 dpi: the EMF frame, the placeable WMF box, else the
// window extent a plain WMF sets; nothing when the bytes are no metafile or
// give no size.
std::optional<QSize> MetafileSize(const QByteArray& bytes);
// The drawing at its natural size (capped), on a transparent ground; a null
// image when the bytes are no metafile or give no size.
QImage RenderMetafile(const QByteArray& bytes);
// What a drawing did: the times its records were played, the most slots
// its object table held at once, and the most pixels it held besides the
// image drawn.
struct TMetafileWork {
    int plays = 0;
    size_t objectSlots = 0;
    qint64 extraPixels = 0;
};
// The drawing stretched over an image of the given size (capped), as a
// picture drawn into a rectangle of that size; work, when given, tells what
// drawing it took.
QImage RenderMetafile(const QByteArray& bytes, QSize size, TMetafileWork* work = nullptr);
