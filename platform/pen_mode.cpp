/*
 * Maps stored pen-mode ordinals to QPainter raster operations, and tells whether a painter's
 * engine carries those operations out.
 */
#include "platform/pen_mode.h"

#include <QtGui/QPaintEngine>

QPainter::CompositionMode PenModeComposition(uint8_t mode) {
    switch (mode) {
    case pmBlack: return QPainter::RasterOp_ClearDestination;
    case pmWhite: return QPainter::RasterOp_SetDestination;
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    case pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    // pmCopy, pmNop and any ordinal above pmNotXor land here. Source-over draws as a plain copy,
    // so callers must handle nop themselves.
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// Only the raster engine counts. A painter that is not active has no engine and gives false.
bool PainterDoesRasterOps(const QPainter& painter) {
    // the PDF engine claims raster operations and draws them as copies
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster;
}
