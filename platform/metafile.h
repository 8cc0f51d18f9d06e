#pragma once
// Drawing of Windows metafiles (WMF, with or without the placeable header,
// and EMF) by a player of our own. Metafiles are outside input: every
// record's size and counts are checked against the bytes that remain before
// a field is read, the object table is bounded by the header, and the image
// drawn is capped in size. Drawn are the common records: window and
// viewport origin and extent, pens, solid and hatched brushes and the stock
// objects, moves and lines, rectangles, ellipses, polylines and polygons,
// text and the text colour. Other records, EMF+ ones too, are skipped.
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
