/*
 * Places the picture by one of four cases: it fits, it is too large both ways, too wide only, or
 * too tall only. Every shrink multiplies in 64 bits, so large sizes cannot overflow.
 */
#include "dialogs/fit_preview.h"

#include <cstdint>

namespace {
// Trunc(a * b / c) without overflow; c > 0.
int scaled(int a, int b, int c) { return static_cast<int>(static_cast<int64_t>(a) * b / c); }
} // namespace

TPreviewPlace FitPreview(int W, int H, int BoxW, int BoxH) {
    TPreviewPlace place;
    // A fitting picture takes the whole box unstretched, so Left and Top come out 0.
    if (W <= BoxW && H <= BoxH) {
        place.Width = BoxW;
        place.Height = BoxH;
    } else if (W > BoxW && H > BoxH) {
        place.Height = BoxH;
        place.Width = scaled(W, BoxH, H);
        if (place.Width > BoxW) {
            place.Width = BoxW;
            place.Height = scaled(H, BoxW, W);
        }
        place.Stretch = true;
    } else if (W > BoxW) {
        place.Width = BoxW;
        place.Height = scaled(H, BoxW, W);
        place.Stretch = true;
    } else {
        place.Width = scaled(W, BoxH, H);
        place.Height = BoxH;
        place.Stretch = true;
    }
    place.Left = (BoxW - place.Width) / 2;
    place.Top = (BoxH - place.Height) / 2;
    return place;
}
