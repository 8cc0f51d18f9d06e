#pragma once
// A generated report page as a display list: what to draw, in points (1/72
// inch) from the page's top-left corner. The preview, the printer and the
// PDF and metafile writers replay it; the text, CSV, spreadsheet and
// rich-text writers read its text runs.

#include "platform/font.h"

#include <QtCore/QByteArray>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <vector>

enum class TReportItemKind : uint8_t {
    Fill,      // a rectangle filled with Color
    Line,      // from Rect's top-left to its bottom-right
    Rect,      // an outlined, optionally filled rectangle
    Ellipse,
    Text,
    RichText,  // Rtf laid out in Rect
    Picture,
};

struct TReportItem {
    TReportItemKind Kind = TReportItemKind::Text;
    QRectF Rect;
    // Text: the text, its font, alignment (0 left, 1 right, 2 centre) and
    // wrapping. The text is kept as its element gives it: a line breaks at
    // CR LF, a lone CR or LF (ReportLineBreaks).
    QString Text;
    TFont Font;
    uint8_t Alignment = 0;
    bool WordWrap = false;
    // Fill colour (Fill, Rect, Ellipse); Brush false leaves shapes unfilled.
    TColor Color = clWhite;
    bool Brush = true;
    // Rect and Ellipse: the brush's style (a hatch draws its lines in Color
    // and leaves the ground between them as it is).
    uint8_t BrushStyle = 0;
    // Lines and outlines.
    TColor PenColor = clBlack;
    double PenWidth = 0.75;
    uint8_t PenStyle = 0;
    // Line, Rect and Ellipse: how the shape's pixels combine with those under
    // it (the pen mode's ordinal; 4 copies).
    uint8_t PenMode = 4;
    // RichText: an RTF document, or plain text read as a file is (UTF-8 when
    // the bytes are valid UTF-8, code page 1252 otherwise).
    QByteArray Rtf;
    QImage Picture;
    bool Center = false;
    bool Stretch = false;
    // The printed band the item belongs to, counted over the page: text
    // exports put the texts of one band on one line.
    int Band = 0;
    // Drawn formats draw the item only inside Clip (its band's stretch of the
    // page) when Clipped; an element that reaches out of its band is cut there.
    bool Clipped = false;
    QRectF Clip;
};

struct TReportPage {
    QSizeF Size;  // points
    std::vector<TReportItem> Items;
};
