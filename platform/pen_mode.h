#pragma once
// The pen modes of stored pens: how a pen's (and its figure's) pixels P
// combine with the pixels D under them, by the modes' ordinals. The painter
// carries them out on raster devices only (pictures, windows); other engines
// (PDF, printers) ignore raster operations.

#include <QtGui/QPainter>
#include <cstdint>

enum TPenMode : uint8_t {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen, pmMaskNotPen,
    pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor,
};

// The plain copy; an unknown ordinal copies as well.
inline bool PenModeCopies(uint8_t mode) { return mode == pmCopy || mode > pmNotXor; }
// The painter's raster operation of a mode other than copy and nop.
QPainter::CompositionMode PenModeComposition(uint8_t mode);
// Whether the painter's device carries raster operations out.
bool PainterDoesRasterOps(const QPainter& painter);
