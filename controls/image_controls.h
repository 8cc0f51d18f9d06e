#pragma once
// Controls of the picture kinds: the image button, a button that paints its
// own face, picture and caption, and the image, which shows a picture
// stretched, in proportion, centred or animated.

#include "controls/object_control.h"
#include "model/kinds/image.h"

#include <QtWidgets/QAbstractButton>
#include <memory>

class QMovie;

// Where an image button puts its caption and picture. W, H: the button's
// size; M, S: margin and space; R: the client rectangle; TW, TH: the
// caption's size (0 for none); GW, GH: the picture's (HasPicture false: none);
// O: the offset of a pressed sliding button. Halves divide toward zero.
struct TImageButtonMetrics {
    int W = 0, H = 0, M = 0, S = 0;
    QRect R;
    int TW = 0, TH = 0;
    bool HasPicture = false;
    int GW = 0, GH = 0;
    TImageLayout Layout = ilLeft;
    int O = 0;
};
struct TImageButtonPlacement {
    int TX = 0, TY = 0;
    int IX = 0, IY = 0;       // where the picture goes in its natural size
    bool DrawPicture = false; // false also for a stretched picture
    QRect StretchRect;        // ilCenterStretch with a picture: the picture's rectangle
    QRect TextClip;
};
TImageButtonPlacement ImageButtonLayout(const TImageButtonMetrics& m);

class TZxImageButton : public TZxWidget<QAbstractButton> {
public:
    explicit TZxImageButton(QWidget* parent = nullptr);
    void ApplyProperties() override;
    // The block's hint and cursor are those the record gave the button.
    void StoreProperties() override;
    bool Flat() const;
    bool MouseInside() const { return mouseInside_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void drawImageAndText(QPainter& p);
    bool mouseInside_ = false;
};

// Where a picture of size w x h is drawn in a client area of cw x ch.
QRect ImageDestRect(int w, int h, int cw, int ch, bool stretch, bool proportional, bool center);

class TZxImage : public TZxWidget<QWidget> {
public:
    explicit TZxImage(QWidget* parent = nullptr);
    ~TZxImage() override;
    void ApplyProperties() override;
    void StoreProperties() override;

    QRect DestRect() const;
    // A bitmap to draw on: without a picture, a new bitmap of the control's
    // size. Raises EInvalidOperation for any other kind of picture.
    QImage& Canvas();
    // Takes a new picture (a GIF set animating runs), sizing itself to it
    // when AutoSize is on.
    void SetPicture(const TPicture& picture);
    bool Animating() const;

    // The control is a report element: on the design surface it shows four
    // corner brackets instead of the dotted frame.
    bool IsRepImage = false;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void drawCornerBrackets(QPainter& p) const;
    void pictureChanged();
    // With AutoSize the control keeps the picture's size on the sides its
    // alignment leaves free, whatever bounds it is given.
    void applyAutoSize();
    QImage currentImage() const;
    bool autoSizing_ = false;
    std::unique_ptr<QMovie> movie_;
    std::optional<QImage> canvas_;
};
