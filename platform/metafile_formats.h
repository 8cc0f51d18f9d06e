#pragma once
// The two metafile formats: their headers and the record loops that decode
// records into the player's operations. Every record's size is checked
// against the bytes that remain, and its fields and counts against the
// record, before anything is read; a record whose size is forged ends the
// drawing, one whose fields do not fit is skipped.

#include "platform/metafile_bytes.h"
#include "platform/metafile_player.h"

#include <QtCore/QRect>
#include <optional>

struct TEmfHeader {
    QRect bounds;  // device units, inclusive
    QRect frame;   // hundredths of a millimetre, inclusive
    int handles = 0;
    QSize device;       // reference device in pixels
    QSize millimetres;  // and in millimetres
    QSize micrometres;  // and in micrometres, where the header is long enough to say
};
std::optional<TEmfHeader> ReadEmfHeader(const TMetaBytes& b);
void PlayEmf(const TMetaBytes& all, TMetafilePlayer& player);
// Whether the file says its newer (EMF+) records draw it alone, the plain
// records holding no alternative to them.
bool EmfPlusOnly(const TMetaBytes& all);

struct TWmfStart {
    qsizetype records = 0;  // offset of the first record
    int objects = 0;
    std::optional<QRect> box;  // placeable box in logical units
    int inch = 1440;
};
std::optional<TWmfStart> ReadWmfStart(const TMetaBytes& b);
// The window extent the first such record of a plain WMF sets.
std::optional<QSize> WmfWindowExtent(const TMetaBytes& all, qsizetype off);
void PlayWmf(const TMetaBytes& all, const TWmfStart& start, TMetafilePlayer& player);

// The colour of a COLORREF (red in the low byte).
inline QColor MetaColor(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
// A brush of a logical brush record: solid, null or hatched.
QBrush MetaBrush(uint32_t style, uint32_t color, uint32_t hatch);
