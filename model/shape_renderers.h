#pragma once
// The renderers of the drawn fading objects: each paints an object's look,
// colour and alpha, into a new non-premultiplied ARGB image of the object's
// size, so the object can lie over anything on a page and fade. They draw
// without antialiasing, into images only, and every pixel write is clipped
// to the image.

#include "model/kinds/fading.h"

#include <QtGui/QImage>

// The shape's frame: figure, fill, border, picture and caption.
//
// Figure codes (inside the rectangle (b+1, b+1)-(W-b-1, H-b-1) of the
// rectangle, b = BorderWidth / 2, called L, T, R, B below):
//  -1 the picture's own outline; 0 rectangle; 1 rounded rectangle; 2 ellipse;
//   3 diamond; 34, 35 horizontal and vertical line through the middle;
//   4..7 isosceles triangles pointing up, down, left and right;
//   8..11 right triangles with the right angle at bottom left, bottom right,
//         top left and top right;
//  12..25 regular polygons of 5 to 18 corners inscribed in the ellipse of the
//         rectangle, the first corner at the top;
//  26, 27 frame lowered, raised: two lines, the outer dark on the top and
//         left and light on the bottom and right (raised: the other way
//         round), the inner the opposite, nothing filled;
//  28, 29 border lowered, raised: one bevel of the pen's width (at least 2),
//         nothing filled;
//  30, 31 box lowered, raised: the filled rectangle with that bevel;
//  32, 33 round box lowered, raised: the filled rounded rectangle, its
//         border dark (lowered) or light (raised);
//  36, 37 diagonal line from top left to bottom right and from top right to
//         bottom left.
// Light and dark are BorderColor lightened by half and darkened by 30 %.
// Any other code draws no figure.
//
// Fill codes: 0 solid Color; 1001 none; 1..8 the gradients from Color to
// GradientColor over the whole image; 1002..1007 8-pixel hatches
// (horizontal, vertical, forward and backward diagonal, cross, diagonal
// cross) in GradientColor on Color. Any other code fills the figure black.
QImage BuildShapeImage(const TFrameLook& look, int width, int height);

// The fade button's face: the back colour with a 1-pixel border one pixel
// inside the edge, a soft outer ring and rounded corners in the alpha.
QImage BuildFadeButtonImage(TColor backColor, TColor borderColor, int width, int height);

// A speech balloon with its tail (Arrow 0..8) and caption.
QImage BuildBalloonImage(const TZxBalloonBlock& balloon, int width, int height);

// A sticky note: shadow, bevel, arrow (graphics 0..11) or binder and pad
// pictures (13, 14), caption. Graphics above 14 or below 0 draw like 12.
QImage BuildNoteImage(const TZxNoteBlock& note, int width, int height);

// Colour helpers of the renderers; colours are 0x00BBGGRR.
TColor AverageColor(TColor a, TColor b);
TColor AddColorLevel(TColor c, int n);
int LevelStep(int level, int n);
TColor LightenColorByLevel(TColor c, int n);
// kind 0..3: +50, +25, -10, -30 percent toward white.
TColor ShadeColor(TColor c, int kind);
