/*
 * Drives the fading controls: each one's TFadingPart ticks its fade engine from a timer, and the
 * engine's Apply callback takes each alpha, which the image kinds route into SetAlphaBlend and the
 * text kinds into their text effect's alpha. The image kinds keep two images: Render draws the
 * look at the current size into source_, and the alpha-scaled copy shown_ is what paintEvent
 * draws, so a look change needs BuildImage while an alpha change only rescales. ApplyProperties
 * copies the block into the control's own look and fade settings and, except for a new fade
 * button, ends with ShowRest; StoreProperties writes both back. The text kinds render their lines
 * on each paint, only for the repainted part, and AutoSize refits them when the caption, the block
 * or the size changes.
 */
#include "controls/fading_controls.h"

#include "controls/shown_picture.h"
#include "model/object_text.h"
#include "model/shape_renderers.h"

#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>

TFadingPart::TFadingPart() {
    Timer.setInterval(25);
    // Each timeout advances the engine one step.
    QObject::connect(&Timer, &QTimer::timeout, [this] { Engine.Tick(); });
    // the page form's handler puts the pending content in place
    Engine.OnFadeOver = [this] {
        // Passed on only when a handler is set and Owner is, which the control constructors do
        // after this part is built.
        if (OnFadeOver && Owner) OnFadeOver(Owner);
    };
    // Started here; only SetFade stops or restarts it.
    Timer.start();
}

void TFadingPart::ChangeTextFaded(const QString& text, int32_t shownAlpha) {
    // At alpha 0 nothing is visible to fade out, so the text goes in at once; otherwise Pending
    // holds it until the fade-circulate reaches its turning point.
    if (Fade() && shownAlpha != 0) {
        Pending.ShowText = true;
        Pending.ShowTextString = text;
        DoFadeCirculate(false);
    } else if (ShowPendingText) {
        ShowPendingText(text);
    }
}

void TFadingPart::SetFade(bool fade) {
    // An unchanged setting leaves the engine and timer as they are.
    if (fade == FadeParam.Fade) return;
    Engine.SetFade(fade);
    if (fade) Timer.start();
    else Timer.stop();
}

// ---- the image kinds

TFadeImageControl::TFadeImageControl(QWidget* parent) : TZxWidget<QWidget>(parent) {
    Owner = this;
    // A translucent background lets the shown image's alpha reveal what lies beneath.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    // The engine's alpha becomes the AlphaBlend scale of the shown image.
    Engine.Apply = [this](int32_t a) { SetAlphaBlend(a); };
    resize(192, 192);
}

void TFadeImageControl::SetAlphaBlend(int32_t value) {
    // An equal value neither re-blends nor repaints.
    if (value == alphaBlend_) return;
    alphaBlend_ = value;
    // Always blended from source_, never from shown_, so successive changes do not compound: 50
    // then 100 gives back the full image.
    shown_ = ApplyAlphaBlend(source_, alphaBlend_);
    update();
}

void TFadeImageControl::BuildImage() {
    // Render is virtual and pure here, so each kind's constructor calls BuildImage itself, after
    // setting created_.
    source_ = Render(width(), height());
    shown_ = ApplyAlphaBlend(source_, alphaBlend_);
    // Remembered so resizeEvent re-renders only on a real change of size.
    oldSize_ = size();
    ++builds_;
    update();
}

void TFadeImageControl::ShowRest() {
    Engine.ShowRestAlpha();
    SetAlphaBlend(ClampAlpha(FadeParam.NormalAlpha));
    // From now on resizes re-render.
    created_ = true;
    BuildImage();
}

void TFadeImageControl::MouseEnter() {
    // A disabled control ignores entering entirely, while MouseLeave still restores the normal
    // alpha, so a control disabled under the mouse does not stay at the mouse-over alpha.
    if (!isEnabled()) return;
    if (FadeParam.MouseAlphaEnabled) SetAlpha(FadeParam.MouseOverAlpha);
    if (OnMouseEnter) OnMouseEnter(this);
}

void TFadeImageControl::MouseLeave() {
    if (FadeParam.MouseAlphaEnabled) SetAlpha(FadeParam.NormalAlpha);
    if (isEnabled() && OnMouseLeave) OnMouseLeave(this);
}

void TFadeImageControl::paintEvent(QPaintEvent*) {
    {
        // The painter lives in its own scope so it has ended before DrawDesignFrame paints the
        // same widget.
        QPainter p(this);
        p.drawImage(0, 0, shown_);
    }
    if (DesignLook) DrawDesignFrame(*this);
}

void TFadeImageControl::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Resizes before created_ (the constructor's own resize) render nothing.
    if (created_ && size() != oldSize_) BuildImage();
}

void TFadeImageControl::enterEvent(QEnterEvent* e) {
    QWidget::enterEvent(e);
    MouseEnter();
}

void TFadeImageControl::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    MouseLeave();
}

TZxFadeButton::TZxFadeButton(QWidget* parent) : TFadeImageControl(parent) {
    ShowPendingText = [this](const QString& t) { SetCaption(t); };
    // Until a block is applied the fade settings are those of the default look.
    FadeParam = look_.FadeParam;
    SetAlphaBlend(10);  // Alpha stays 100 until a block is read
    created_ = true;
    resize(193, 49);
    BuildImage();
}

void TZxFadeButton::ApplyProperties() {
    look_ = Properties<TZxFadeButtonBlock>();
    FadeParam = look_.FadeParam;
    if (newObject_) {
        // a new button shows its rest alpha while Alpha stays 100
        SetAlphaBlend(ClampAlpha(FadeParam.NormalAlpha));
        BuildImage();
    } else {
        ShowRest();
    }
}

void TZxFadeButton::StoreProperties() {
    auto& b = Properties<TZxFadeButtonBlock>();
    b = look_;
    // Written after the block copy because the control's FadeParam may have changed since the look
    // was read, while look_.FadeParam still holds the old one.
    b.FadeParam = FadeParam;
}

void TZxFadeButton::SetCaption(const QString& caption) {
    look_.Caption = caption;
    BuildImage();
}

// Only background and border go through the alpha scale; caption and picture are drawn over them
// in paintEvent at full strength.
QImage TZxFadeButton::Render(int w, int h) const { return BuildFadeButtonImage(look_.BackColor, look_.BorderColor, w, h); }

void TZxFadeButton::paintEvent(QPaintEvent* e) {
    {
        QPainter p(this);
        p.drawImage(0, 0, ShownImage());
        // the picture drawn transparent, as the image button draws its own
        const QImage pic = ShownPicture(look_.Picture, true);
        const bool has = !pic.isNull();
        // m keeps everything off the edges and s separates picture from text: with ilLeft, a 193 x
        // 49 button, m 4, s 2 and a 16 x 16 picture, the picture goes to (4, 16) and the text to
        // the rect from (22, 4) to (189, 45).
        const int W = width(), H = height(), m = look_.Margin, s = look_.Space;
        const int L = 0, T = 0, R = W, B = H;
        const int pw = has ? pic.width() : 0, ph = has ? pic.height() : 0;
        // The same rect as ltrb(m, m, W - m, H - m), kept when Layout matches no case.
        QRect text(QPoint(L + m, T + m), QPoint(R - m - 1, B - m - 1));
        TAlignment align = taCenter;
        TTextLayout layout = tlCenter;
        auto ltrb = [](int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); };
        switch (look_.Layout) {
        case ilLeft:
            if (has) p.drawImage(L + m, (H - ph) / 2, pic);
            text = ltrb(has ? L + m + pw + s : L + m, T + m, R - m, B - m);
            align = taLeftJustify;
            break;
        case ilTop:
            if (has) p.drawImage((W - pw) / 2, T + m, pic);
            text = ltrb(L + m, has ? T + m + ph + s : T + m, R - m, B - m);
            layout = tlTop;
            break;
        case ilRight:
            if (has) p.drawImage(R - m - pw, (H - ph) / 2, pic);
            text = ltrb(L + m, T + m, has ? R - m - pw - s : R - m, B - m);
            align = taRightJustify;
            break;
        case ilBottom:
            if (has) p.drawImage((W - pw) / 2, H - m - ph, pic);
            text = ltrb(L + m, T + m, R - m, has ? H - m - ph - s : B - m);
            layout = tlBottom;
            break;
        case ilCenter:
            if (has) p.drawImage((W - pw) / 2, (H - ph) / 2, pic);
            text = ltrb(L + m, T + m, R - m, B - m);
            break;
        case ilCenterStretch:
            // The picture is scaled into the margin rect and the caption drawn over it.
            if (has) p.drawImage(ltrb(L + m, T + m, R - m, B - m), pic);
            text = ltrb(L + m, T + m, R - m, B - m);
            break;
        }
        DrawObjectText(p, look_.Caption, look_.Font, align, layout, true, text, layoutDirection() == Qt::RightToLeft);
    }
    if (DesignLook) DrawDesignFrame(*this);
    (void)e;
}

TZxShape::TZxShape(QWidget* parent) : TFadeImageControl(parent) {
    ShowPendingText = [this](const QString& t) { SetCaption(t); };
    // Set before the first rendering so that later resizes re-render.
    created_ = true;
    resize(193, 193);
    BuildImage();
}

void TZxShape::ApplyProperties() {
    const auto& b = Properties<TZxShapeBlock>();
    look_ = b.Look;
    FadeParam = b.FadeParam;
    ShowRest();
}

void TZxShape::StoreProperties() {
    auto& b = Properties<TZxShapeBlock>();
    b.Look = look_;
    b.FadeParam = FadeParam;
}

void TZxShape::SetCaption(const QString& caption) {
    look_.Caption = caption;
    BuildImage();
}

void TZxShape::SetPicture(const TPicture& picture) {
    look_.Picture = picture;
    BuildImage();
}

QImage TZxShape::Render(int w, int h) const { return BuildShapeImage(look_, w, h); }

TZxBalloon::TZxBalloon(QWidget* parent) : TFadeCaptionControl(parent) {
    // The balloon cannot be sized below 40 x 40.
    setMinimumSize(40, 40);
    created_ = true;
    resize(193, 65);
    BuildImage();
}

TZxNote::TZxNote(QWidget* parent) : TFadeCaptionControl(parent) {
    created_ = true;
    resize(193, 193);
    BuildImage();
}

// ---- the text kinds

TFadeTextControl::TFadeTextControl(QWidget* parent) : TZxWidget<QWidget>(parent) {
    Owner = this;
    setAttribute(Qt::WA_TranslucentBackground);
    // The text kinds keep no rendered image: an alpha change only stores the new alpha and
    // repaints.
    Engine.Apply = [this](int32_t a) {
        effect_.Alpha = a;
        update();
    };
}

QImage TFadeTextControl::TextImage() const { return RenderAAText(size(), shownLines(), textFont(), effect_, textLayout()); }

QImage TFadeTextControl::TextImage(const QRect& shown) const {
    // Lays the text out for the whole control but renders only the given part.
    return RenderAAText(size(), shown, shownLines(), textFont(), effect_, textLayout());
}

void TFadeTextControl::ShowRest() {
    Engine.ShowRestAlpha();
    // Unlike the image kinds there is nothing to rebuild; the next paint uses the new alpha.
    effect_.Alpha = ClampAlpha(FadeParam.NormalAlpha);
    update();
}

void TFadeTextControl::fitAutoSize() { KeepAutoSize(*this, autoSize(), autoSizeAt(size())); }

void TFadeTextControl::resizeEvent(QResizeEvent* e) {
    TZxWidget<QWidget>::resizeEvent(e);
    // the side the rows wrap at may have changed
    if (autoSize() && e->size() != e->oldSize()) fitAutoSize();
}

void TFadeTextControl::paintEvent(QPaintEvent* e) {
    {
        QPainter p(this);
        // An invalid colour means no fill, leaving the translucent background.
        if (const QColor ground = groundColor(); ground.isValid()) p.fillRect(rect(), ground);
        // only the part being painted is drawn, with room for the effects
        // around it: a text grown large by AutoSize shows little of itself
        const QRect part = e->rect()
                               .adjusted(-AATextEffectReach, -AATextEffectReach, AATextEffectReach, AATextEffectReach)
                               .intersected(rect());
        // The part is grown by the effect reach on each side and clipped to the control, so
        // effects spilling in from just outside the repainted area still show.
        p.drawImage(part.topLeft(), TextImage(part));
        if (border() > 0) {
            // The border takes the font's colour, one pixel wide, inside the control's edge.
            p.setPen(QPen(ColorToQColor(textFont().Color), 1));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    if (DesignLook) DrawDesignFrame(*this);
}

TZxLabel::TZxLabel(QWidget* parent) : TFadeTextControl(parent) {
    ShowPendingText = [this](const QString& t) { SetCaption(t); };
    effect_ = look_.Effect;
    resize(97, 17);
}

void TZxLabel::ApplyProperties() {
    look_ = Properties<TZxLabelBlock>();
    effect_ = look_.Effect;
    FadeParam = look_.FadeParam;
    // The size is fitted before ShowRest so the first paint at rest alpha already has its final
    // size.
    fitAutoSize();
    ShowRest();
}

void TZxLabel::StoreProperties() {
    auto& b = Properties<TZxLabelBlock>();
    b = look_;
    b.FadeParam = FadeParam;
}

void TZxLabel::SetCaption(const QString& caption) {
    look_.Caption = caption;
    fitAutoSize();
    update();
}

QColor TZxLabel::groundColor() const {
    if (look_.Transparent) return {};
    // A label with no parent falls back to its own palette.
    const QWidget* from = parentWidget() ? parentWidget() : this;
    return from->palette().color(QPalette::Window);
}

QSize TZxLabel::autoSizeAt(QSize) const {
    // A width of 1 << 20 leaves the caption room enough to stay on one row; the size is then
    // turned by the angle.
    return TurnedAATextSize(MeasureAAText(1 << 20, shownLines(), look_.Font, textLayout()), effect_.Angle);
}

TAATextLayout TZxLabel::textLayout() const {
    TAATextLayout l;
    l.Alignment = look_.Alignment;
    l.Layout = look_.Layout;
    return l;
}

TZxText::TZxText(QWidget* parent) : TFadeTextControl(parent) {
    ShowPendingText = [this](const QString& t) { SetText(t); };
    effect_ = look_.Effect;
    resize(193, 193);
}

void TZxText::ApplyProperties() {
    look_ = Properties<TZxTextBlock>();
    effect_ = look_.Effect;
    FadeParam = look_.FadeParam;
    fitAutoSize();
    ShowRest();
}

void TZxText::StoreProperties() {
    auto& b = Properties<TZxTextBlock>();
    b = look_;
    b.FadeParam = FadeParam;
}

void TZxText::SetText(const QString& text) {
    look_.Lines = SplitStoredLines(text);
    fitAutoSize();
    update();
}

QColor TZxText::groundColor() const {
    return look_.Transparent || look_.Color == clNone ? QColor() : ColorToQColor(look_.Color);
}

QSize TZxText::autoSizeAt(QSize size) const {
    // the rows wrap at the side they run along, which stays; the other side
    // takes the turned lines
    const bool upright = AATextRunsUpright(effect_.Angle);
    const QSize turned =
        TurnedAATextSize(AATextBox(size, look_.Lines, look_.Font, textLayout(), effect_.Angle), effect_.Angle);
    // Only the side across the rows is given; the -1 leaves the side the rows wrap at as it is.
    return upright ? QSize(turned.width(), -1) : QSize(-1, turned.height());
}

TAATextLayout TZxText::textLayout() const {
    TAATextLayout l;
    l.Alignment = look_.Alignment;
    // The text wraps its words; the label's layout leaves wrapping unset.
    l.WordWrap = true;
    l.RowPitch = look_.RowPitch;
    return l;
}
