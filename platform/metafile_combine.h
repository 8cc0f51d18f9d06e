#pragma once
// A bitmap stretched and combined with a picture's pixels by a raster
// operation, straight in the picture's memory: the painter's raster
// composition does the same one pixel at a time after the stretched bitmap
// has been made whole, which for a mask and its image (the usual pair of an
// AND and an OR) was most of a picture's drawing time.

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QRegion>

// The painter's raster composition mode of a two-operand table (bit
// (x * 2 + d) is the result for an operand bit x over a picture bit d), for
// the tables that take the operand; the inversion of the picture for the rest.
QPainter::CompositionMode RasterCompositionMode(int table);

// Combines the part of bitmap stretched over whole (by whole pixels, as
// StretchBitmap does, mirrored where asked) with target's pixels inside
// area, by the two-operand table of a raster operation: bit (s * 2 + d) is
// the result for a bitmap bit s over a picture bit d. whole and area are in
// the target's pixels. The results are the painter's raster composition
// modes' on premultiplied pixels: opaque, except an OR, which keeps what
// the two give. False, with nothing drawn, when the target is not a 32-bit
// premultiplied picture or the table is one the modes do not have.
bool CombineStretchedBitmap(QImage& target, const QRegion& area, const QImage& bitmap, const QRect& part,
                            const QRect& whole, bool mirrorX, bool mirrorY, int table);

// Whether every pixel of rect (clipped to the image) is opaque; false for
// another format than 32-bit premultiplied.
bool AllOpaque(const QImage& image, const QRect& rect);
