#pragma once
// The caption routine of drawn objects: a text in a rectangle with a
// horizontal alignment, a vertical layout and optional word wrap, tabs
// expanded and ampersands shown as they are.

#include "platform/font.h"
#include "platform/menus.h"
#include "platform/vcl_types.h"

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>

class QPainter;

// The rectangle the text is drawn in: for a layout other than top the
// text's height h is measured; bottom puts the top at bottom - h; centre
// moves top and bottom out by d = (h - height) / 2 (truncated toward zero),
// so a short text lands in the middle.
QRect ObjectTextRect(const QRect& r, int textHeight, TTextLayout layout);
// The Qt text flags of an alignment and word wrap (top aligned; the layout
// is applied through ObjectTextRect).
int ObjectTextFlags(TAlignment alignment, bool wordWrap, bool rightToLeft = false);

// Draws the text inside r, clipped to the (moved) rectangle, in the font's
// colour; the brush is not used, so only the glyphs are drawn. Right to left
// mirrors the alignment.
void DrawObjectText(QPainter& canvas, const QString& text, const TFont& font, TAlignment alignment,
                    TTextLayout layout, bool wordWrap, const QRect& r, bool rightToLeft = false);
// The same with a font and colour as a widget keeps them (the panel draws
// its caption in its own font and text colour).
void DrawObjectText(QPainter& canvas, const QString& text, const QFont& font, const QColor& color,
                    TAlignment alignment, TTextLayout layout, bool wordWrap, const QRect& r, bool rightToLeft = false);
