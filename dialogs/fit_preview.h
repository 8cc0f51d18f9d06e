#pragma once
// Where the image editor shows a picture of W by H pixels inside a preview
// area of BoxW by BoxH: a picture that fits is shown at its own size over the
// whole area; a larger one is shrunk, keeping its proportions, until it fits.
// The result is centred in the area (divisions rounding toward zero).

struct TPreviewPlace {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Stretch = false;
    bool operator==(const TPreviewPlace&) const = default;
};

TPreviewPlace FitPreview(int W, int H, int BoxW, int BoxH);
