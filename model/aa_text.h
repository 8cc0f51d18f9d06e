#pragma once
// Anti-aliased text with the effects of the fading label and text kinds:
// alpha, rotation, blur, noise, spray, outline, mirrors, a colour gradient,
// a shadow and a texture. Every value is clamped to its range here, where it
// is used; the effect itself keeps what was read. Renders into an image, so
// it is safe off the user-interface thread.

#include "model/kinds/fade_blocks.h"
#include "platform/font.h"
#include "platform/menus.h"
#include "platform/vcl_types.h"

#include <QtCore/QStringList>
#include <QtGui/QImage>

struct TAATextLayout {
    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlTop;  // where the block of lines sits vertically
    bool WordWrap = false;
    int32_t RowPitch = 0;  // extra space between rows, percent of a row (-100..150)
};

// The lines drawn into an image of the given size (premultiplied ARGB,
// transparent where there is no text or shadow).
QImage RenderAAText(const QSize& size, const QStringList& lines, const TFont& font, const TAAEffect& effect,
                    const TAATextLayout& layout);
// The part of that drawing that lies in part (within the size), as an image
// of part's size. Its pixels are the whole drawing's, except within
// AATextEffectReach of part's edges inside the size, where blur, spray,
// outline and shadow would reach pixels beyond it: a control that paints only
// what it shows renders that much more and draws the middle.
QImage RenderAAText(const QSize& size, const QRect& part, const QStringList& lines, const TFont& font,
                    const TAAEffect& effect, const TAATextLayout& layout);
constexpr int AATextEffectReach = 64;

// The size of the block of lines as RenderAAText lays it out within width
// (the widest row and the rows' height; a row wraps only with WordWrap).
QSize MeasureAAText(int width, const QStringList& lines, const TFont& font, const TAATextLayout& layout);

// The box the lines are laid out in before they are turned by angle, in a
// control of the given size: at the right angles the size itself (its sides
// swapped when upright) with the height of the rows; aslant the block of
// lines, wrapped (WordWrap) at the widest width whose turned block still
// fits along the side the rows run along. The turned box is what the text
// covers in the control.
QSize AATextBox(const QSize& size, const QStringList& lines, const TFont& font, const TAATextLayout& layout,
                int32_t angle);

// Whether text turned by angle runs nearer up and down than across:
// RenderAAText then lays the lines out in the size with its sides swapped,
// so rows run along its height and wrap at it.
bool AATextRunsUpright(int32_t angle);
// The box a block of that size covers once turned by angle: its own size
// turned a quarter; at other angles the box around the turned block.
QSize TurnedAATextSize(const QSize& block, int32_t angle);
