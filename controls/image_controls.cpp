/*
 * Lays out and paints the image button and the image control. The image button's drawImageAndText
 * gathers sizes from its properties, font and picture into TImageButtonMetrics, and draws at what
 * the pure ImageButtonLayout returns; paintEvent first draws the face the ButtonStyle asks for,
 * then picture and caption over it. The image takes what it shows from the drawing canvas first,
 * then a running GIF movie, then the stored picture, and ImageDestRect places that in the client
 * area. pictureChanged drops canvas and movie whenever the picture is replaced, then sizes the
 * control again; applyAutoSize also runs after every resize.
 */
#include "controls/image_controls.h"

#include "controls/shown_picture.h"
#include "platform/align_layout.h"
#include "platform/exceptions.h"

#include <QtGui/QMovie>
#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QStyleOptionToolButton>
#include <QtWidgets/qdrawutil.h>
#include <cmath>

// Example for ilLeft with a picture: W=100, H=30, M=4, S=2, R at 0,0, a 16x16 picture and a 50x14
// caption give IX=4, IY=7, TX=22, TY=8; with an 80-wide caption TX+TW=102 passes W-M=96, so TX
// becomes 16 and the caption runs over the picture.
TImageButtonPlacement ImageButtonLayout(const TImageButtonMetrics& m) {
    TImageButtonPlacement r;
    const int W = m.W, H = m.H, M = m.M, S = m.S, TW = m.TW, TH = m.TH, GW = m.GW, GH = m.GH;
    const bool pic = m.HasPicture;
    switch (m.Layout) {
    case ilLeft:
        if (pic) {
            r.IX = m.R.left() + M;
            r.IY = (H - GH) / 2;
            r.TX = r.IX + GW + S;
        } else {
            // Without a picture the caption still keeps S beyond the margin.
            r.TX = M + S;
        }
        r.TY = (H - TH) / 2;
        if (r.TX + TW > W - M) r.TX = W - M - TW;
        break;
    case ilTop:
        r.TX = (W - TW) / 2;
        if (pic) {
            r.IX = (W - GW) / 2;
            r.IY = m.R.top() + M;
            r.TY = r.IY + GH + S;
        } else {
            r.TY = M + S;
        }
        if (r.TY + TH > H - M) r.TY = H - M - TH;
        break;
    case ilRight:
        if (pic) {
            r.IX = W - M - GW;
            r.IY = (H - GH) / 2;
            r.TX = r.IX - TW - S;
        } else {
            r.TX = W - M - S - TW;
        }
        r.TY = (H - TH) / 2;
        // A long caption is kept at least at the left margin, even under the picture; what passes
        // the right margin is cut by TextClip.
        if (r.TX < M) r.TX = M;
        break;
    case ilBottom:
        r.TX = (W - TW) / 2;
        if (pic) {
            r.IX = (W - GW) / 2;
            r.IY = H - M - GH;
            r.TY = r.IY - S - TH;
        } else {
            r.TY = H - M - S - TH;
        }
        if (r.TY < M) r.TY = M;
        break;
    case ilCenter:
    case ilCenterStretch:
        // the text stays centred, over the picture when there is one
        r.TX = (W - TW) / 2;
        // The caption sits S below the vertical centre.
        r.TY = (H - TH) / 2 + S;
        if (pic && m.Layout == ilCenter) {
            r.IX = (W - GW) / 2;
            r.IY = (H - GH) / 2;
        }
        if (pic && m.Layout == ilCenterStretch)
            r.StretchRect = QRect(QPoint(m.R.left() + M + m.O, m.R.top() + M + m.O),
                                  QPoint(m.R.right() + 1 - M + m.O - 1, m.R.bottom() + 1 - M + m.O - 1));
        break;
    }
    // A stretched picture is drawn into StretchRect instead of at IX, IY.
    r.DrawPicture = pic && m.Layout != ilCenterStretch;
    // R inset by M on every side: R 100x30 with M=4 gives (4,4) to (95,25).
    r.TextClip = QRect(QPoint(m.R.left() + M, m.R.top() + M), QPoint(m.R.right() + 1 - M - 1, m.R.bottom() + 1 - M - 1));
    return r;
}

TZxImageButton::TZxImageButton(QWidget* parent) : TZxWidget(parent) {
    setFocusPolicy(Qt::NoFocus);  // a painted button takes no focus
    // Hover and mouse tracking let enterEvent and leaveEvent arrive, which switch the hot picture,
    // font and face.
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

void TZxImageButton::ApplyProperties() {
    setText(Properties<TZxImageButtonBlock>().Caption);
    update();
}

void TZxImageButton::StoreProperties() {
    auto& b = Properties<TZxImageButtonBlock>();
    b.Hint = ZxObject->Hint;
    b.Cursor = static_cast<int16_t>(ZxObject->Cursor);
}

bool TZxImageButton::Flat() const {
    const TButtonStyle s = Properties<TZxImageButtonBlock>().ButtonStyle;
    // Only these three styles count as flat; paintEvent uses it to decide on the design frame.
    return s == bsNormalFlat || s == bsThemesFlat || s == bsTransparent;
}

void TZxImageButton::enterEvent(QEnterEvent* e) {
    mouseInside_ = true;
    update();
    TZxWidget::enterEvent(e);
}

void TZxImageButton::leaveEvent(QEvent* e) {
    mouseInside_ = false;
    update();
    TZxWidget::leaveEvent(e);
}

void TZxImageButton::paintEvent(QPaintEvent*) {
    // Without an object or its properties there is no block to read, so nothing is painted.
    if (!ZxObject || !ZxObject->Properties) return;
    const auto& b = Properties<TZxImageButtonBlock>();
    QPainter p(this);
    p.setFont(b.Font.ToQFont());
    const bool down = isDown();
    const bool flat = Flat();
    if (b.ButtonStyle == bsThemes || b.ButtonStyle == bsThemesFlat) {
        // the style's own push button, or its tool-bar button for the flat look
        if (b.ButtonStyle == bsThemes) {
            QStyleOptionButton opt;
            opt.initFrom(this);
            // Both states are cleared first, so exactly the one matching isDown is set.
            opt.state &= ~(QStyle::State_Sunken | QStyle::State_Raised);
            opt.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
            if (mouseInside_ && isEnabled()) opt.state |= QStyle::State_MouseOver;
            style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, &p, this);
        } else if (down || (mouseInside_ && isEnabled())) {
            QStyleOptionToolButton opt;
            opt.initFrom(this);
            opt.state |= QStyle::State_AutoRaise;
            opt.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
            if (mouseInside_) opt.state |= QStyle::State_MouseOver;
            style()->drawPrimitive(QStyle::PE_PanelButtonTool, &opt, &p, this);
        }
    } else if (b.ButtonStyle == bsNormal) {
        qDrawWinButton(&p, rect(), palette(), down, &palette().brush(QPalette::Button));
    } else if (b.ButtonStyle == bsNormalFlat) {
        // a flat button is transparent: only its edge when pressed or hot
        if (down || (mouseInside_ && isEnabled())) qDrawShadePanel(&p, rect(), palette(), down, 1);
    }
    // The painter is ended while DrawDesignFrame paints on the widget itself, since a widget takes
    // one active painter at a time; begin resets the painter, so drawImageAndText sets its font
    // again.
    if (DesignLook && flat) {
        p.end();
        DrawDesignFrame(*this);
        p.begin(this);
    }
    drawImageAndText(p);
}

void TZxImageButton::drawImageAndText(QPainter& p) {
    const auto& b = Properties<TZxImageButtonBlock>();
    const bool up = !isDown();
    // The hot picture is used only when not pressed, the mouse is inside and ImageOver has a
    // graphic.
    const TPicture& picture = up && mouseInside_ && b.ImageOver.HasGraphic() ? b.ImageOver : b.Image;
    const QImage image = ShownPicture(picture, true);
    // A pressed sliding button moves picture and caption 2 pixels right and down.
    const int O = !up && b.Slide ? 2 : 0;
    const TFont& font = isEnabled() && up && mouseInside_ ? b.FontOver : b.Font;
    p.setFont(font.ToQFont());
    const QFontMetrics fm(p.font());
    const QString caption = text();
    TImageButtonMetrics m;
    m.W = width();
    m.H = height();
    m.M = b.Margin;
    m.S = b.Space;
    m.R = rect();
    // An empty caption measures 0x0, so the layouts reserve no room for it beyond S.
    m.TW = caption.isEmpty() ? 0 : fm.horizontalAdvance(caption);
    m.TH = caption.isEmpty() ? 0 : fm.height();
    m.HasPicture = !image.isNull();
    m.GW = image.width();
    m.GH = image.height();
    m.Layout = b.Layout;
    m.O = O;
    const TImageButtonPlacement at = ImageButtonLayout(m);
    // O is added here for the natural-size picture; StretchRect carries it already.
    if (at.DrawPicture) p.drawImage(at.IX + O, at.IY + O, image);
    if (m.HasPicture && b.Layout == ilCenterStretch) p.drawImage(at.StretchRect, image);
    if (caption.isEmpty()) return;
    p.save();
    p.setClipRect(at.TextClip);
    p.setPen(font.QtColor());
    // The text rectangle is the caption's exact size; the clip cuts whatever runs past the
    // margins.
    p.drawText(QRect(at.TX + O, at.TY + O, m.TW, m.TH), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
    p.restore();
}

QRect ImageDestRect(int w, int h, int cw, int ch, bool stretch, bool proportional, bool center) {
    QRect r;
    // Proportional alone only shrinks a picture larger than the area, never enlarges one; an empty
    // picture stretched falls to the last branch and fills the area.
    if (!stretch && !(proportional && (w > cw || h > ch))) {
        r = QRect(0, 0, w, h);
    } else if (proportional && w > 0 && h > 0) {
        // Example: a 200x100 picture in 80x60 gives ratio 2, dw=80, dh=40, which fits; a square
        // picture takes the else branch, fitting height first.
        const double ratio = double(w) / double(h);
        int dw, dh;
        if (w > h) {
            dw = cw;
            dh = int(std::trunc(cw / ratio));
            if (dh > ch) {
                dh = ch;
                dw = int(std::trunc(ch * ratio));
            }
        } else {
            dh = ch;
            dw = int(std::trunc(ch * ratio));
            if (dw > cw) {
                dw = cw;
                dh = int(std::trunc(cw / ratio));
            }
        }
        r = QRect(0, 0, dw, dh);
    } else {
        r = QRect(0, 0, cw, ch);
    }
    // Halves divide toward zero; a natural-size picture larger than the area gets a negative
    // offset, so its middle shows, e.g. 120 wide in 100 moves it by -10.
    if (center) r.translate((cw - r.width()) / 2, (ch - r.height()) / 2);
    return r;
}

TZxImage::TZxImage(QWidget* parent) : TZxWidget(parent) {}

TZxImage::~TZxImage() {
    // Cuts the movie's connections before the members go, so no frame repaints a widget being
    // destroyed.
    if (movie_) movie_->disconnect();
}

void TZxImage::ApplyProperties() { pictureChanged(); }

void TZxImage::StoreProperties() {
    // what was drawn on the canvas becomes the picture
    if (canvas_) Properties<TZxImageBlock>().Picture.SetGraphic(GraphicFromImage(TGraphicClass::Bitmap, *canvas_));
}

QImage TZxImage::currentImage() const {
    // The canvas wins over the movie, and the movie over the stored picture.
    if (canvas_) return *canvas_;
    if (movie_) return movie_->currentImage();
    const auto& b = Properties<TZxImageBlock>();
    return ShownPicture(b.Picture, b.Transparent);
}

QRect TZxImage::DestRect() const {
    const auto& b = Properties<TZxImageBlock>();
    const QImage image = currentImage();
    return ImageDestRect(image.width(), image.height(), width(), height(), b.Stretch, b.Proportional, b.Center);
}

void TZxImage::pictureChanged() {
    auto& b = Properties<TZxImageBlock>();
    // Drawing on the canvas not yet stored by StoreProperties is lost here.
    canvas_.reset();
    movie_.reset();
    const TGraphic* g = b.Picture.Graphic();
    // Only an animated GIF gets a movie, and each of its frames repaints the control.
    if (g && !g->Empty() && g->GraphicClass() == TGraphicClass::GIFImage && g->Animate) {
        movie_ = g->CreateMovie();
        connect(movie_.get(), &QMovie::frameChanged, this, [this] { update(); });
        movie_->start();
    }
    applyAutoSize();
    update();
}

void TZxImage::applyAutoSize() {
    // autoSizing_ stops the resize below from sizing again through resizeEvent.
    if (autoSizing_ || !ZxObject || !ZxObject->Properties || !Properties<TZxImageBlock>().AutoSize) return;
    const QImage image = currentImage();
    if (image.width() <= 0 || image.height() <= 0) return;
    // the side an alignment fills stays as it is
    const TAlign align = ControlAlign(this);
    // Example: aligned to the top, the width stays the control's and only the height follows the
    // picture.
    const int w = align == alNone || align == alLeft || align == alRight ? image.width() : width();
    const int h = align == alNone || align == alTop || align == alBottom ? image.height() : height();
    if (size() == QSize(w, h)) return;
    autoSizing_ = true;
    resize(w, h);
    autoSizing_ = false;
}

void TZxImage::resizeEvent(QResizeEvent* e) {
    TZxWidget::resizeEvent(e);
    applyAutoSize();
}

void TZxImage::SetPicture(const TPicture& picture) {
    Properties<TZxImageBlock>().Picture = picture;
    pictureChanged();
}

bool TZxImage::Animating() const { return movie_ && movie_->state() == QMovie::Running; }

QImage& TZxImage::Canvas() {
    auto& b = Properties<TZxImageBlock>();
    if (canvas_) return *canvas_;
    const TGraphic* g = b.Picture.Graphic();
    if (!g) {
        // At least 1x1, so a control of zero size still gets a bitmap.
        QImage blank(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
        blank.fill(Qt::white);
        b.Picture.SetGraphic(GraphicFromImage(TGraphicClass::Bitmap, blank));
        g = b.Picture.Graphic();
    }
    if (g->GraphicClass() != TGraphicClass::Bitmap)
        throw EInvalidOperation(QStringLiteral("Can only modify an image if it contains a bitmap"));
    // The canvas is a copy; the picture changes only when StoreProperties writes it back.
    canvas_ = g->Image().convertToFormat(QImage::Format_RGB32);
    return *canvas_;
}

void TZxImage::paintEvent(QPaintEvent*) {
    if (!ZxObject || !ZxObject->Properties) return;
    QImage image = currentImage();
    const QRect dest = DestRect();
    // a metafile is drawn by its figures at the size it is shown, not scaled
    // as pixels; its ground stays clear whatever Transparent says
    const TGraphic* g = Properties<TZxImageBlock>().Picture.Graphic();
    // Only a metafile shown from the stored picture is rendered again at the destination size.
    if (!canvas_ && !movie_ && g && g->GraphicClass() == TGraphicClass::Metafile && !image.isNull())
        image = g->ImageAt(dest.size());
    {
        // The painter ends with this block, before DrawDesignFrame paints the widget.
        QPainter p(this);
        if (!image.isNull()) p.drawImage(dest, image);
        if (DesignLook && IsRepImage) drawCornerBrackets(p);
    }
    if (DesignLook && !IsRepImage) DrawDesignFrame(*this);
}

void TZxImage::drawCornerBrackets(QPainter& p) const {
    // each bracket is two strokes through its corner; a stroke stops one
    // pixel short of its end point
    const int L = 0, T = 0, R = width(), B = height();
    const auto stroke = [&](QPoint from, QPoint to) {
        // Each axis steps by -1, 0 or 1; the top-left bracket paints (0,3) to (0,1), then (0,0) to
        // (3,0), so its corner comes from the second stroke.
        const QPoint step((to.x() > from.x()) - (to.x() < from.x()), (to.y() > from.y()) - (to.y() < from.y()));
        for (QPoint at = from; at != to; at += step) p.fillRect(QRect(at, QSize(1, 1)), Qt::black);
    };
    const auto bracket = [&](QPoint a, QPoint corner, QPoint b) {
        stroke(a, corner);
        stroke(corner, b);
    };
    bracket({L, T + 3}, {L, T}, {L + 4, T});
    bracket({R - 4, T}, {R - 1, T}, {R - 1, T + 4});
    bracket({R - 1, B - 4}, {R - 1, B - 1}, {R - 5, B - 1});
    bracket({L + 3, B - 1}, {L, B - 1}, {L, B - 5});
}
