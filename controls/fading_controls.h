#pragma once
// Controls of the fading kinds. The image kinds (fade button, shape,
// balloon, note, slide show) render their look into a source image, show a
// copy whose alpha is scaled by AlphaBlend and fade it on a 25 ms timer; the
// text kinds (label, text) draw anti-aliased text whose effect alpha fades
// the same way. The image kinds change their alpha on mouse enter and leave
// when the object's mouse alphas are on; the page form does that for the
// text kinds, sets the mouse-down alphas of all of them and puts pending
// content in place at the turning point of a fade (OnFadeOver).

#include "model/aa_text.h"
#include "controls/object_control.h"
#include "model/fade_engine.h"
#include "model/kinds/fading.h"
#include "model/shape_renderers.h"

#include <QtCore/QTimer>
#include <QtGui/QImage>

// What a fading control holds for the turning point of a fade-circulate:
// the page form's fade-over handler puts it in place and clears the flags.
struct TFadePending {
    bool LoadFile = false;
    QString LoadFileName;
    bool ShowText = false;
    QString ShowTextString;
    bool ChangePicture = false;
    TPicture PictureForChange;
};

// The fade every fading control shares: the settings, the engine and its
// timer. Apply shows an applied alpha; OnFadeOver runs at the turning point.
class TFadingPart {
public:
    TFadingPart();
    virtual ~TFadingPart() = default;
    TFadeParam FadeParam;
    TFadeEngine Engine{FadeParam};
    QTimer Timer;  // 25 ms, on from creation; off while Fade is off
    TFadePending Pending;
    TObjectControl::TNotify OnFadeOver;
    bool IsMouseOver = false;
    QWidget* Owner = nullptr;  // the control, sender of OnFadeOver
    // Sets the caption (the text's lines) at once, re-rendering the image
    // kinds: what a caption change does without a fade, and what the page
    // form does with a pending one.
    std::function<void(const QString&)> ShowPendingText;
    // A caption or text change behind a fade: with Fade on and the shown
    // alpha not 0 it is held for the turning point of a fade-circulate,
    // otherwise set at once.
    void ChangeTextFaded(const QString& text, int32_t shownAlpha);

    int32_t Alpha() const { return Engine.Alpha(); }
    void SetAlpha(int32_t a) { Engine.SetAlpha(a); }
    bool Fade() const { return FadeParam.Fade; }
    void SetFade(bool fade);
    void DoFadeCirculate(bool forward) { Engine.DoFadeCirculate(forward); }
};

class TFadeImageControl : public TZxWidget<QWidget>, public TFadingPart {
public:
    explicit TFadeImageControl(QWidget* parent = nullptr);
    int32_t AlphaBlend() const { return alphaBlend_; }
    void SetAlphaBlend(int32_t value);
    const QImage& PNGObject() const { return source_; }
    const QImage& ShownImage() const { return shown_; }
    // Renders the look into the source and shows it with the alpha scale.
    void BuildImage();
    int BuildCount() const { return builds_; }
    // The mouse handling of the object (enter and leave call these).
    void MouseEnter();
    void MouseLeave();

protected:
    virtual QImage Render(int w, int h) const = 0;
    // After the block was applied: the rest alpha at once, then a rendering.
    void ShowRest();
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool created_ = false;

private:
    QImage source_, shown_;
    int32_t alphaBlend_ = 100;
    QSize oldSize_;
    int builds_ = 0;
};

class TZxFadeButton : public TFadeImageControl {
public:
    explicit TZxFadeButton(QWidget* parent = nullptr);
    void ApplyProperties() override;
    void StoreProperties() override;
    void TakeNewObjectDefaults() override { newObject_ = true; }
    // The caption through its setter: re-renders the background.
    void SetCaption(const QString& caption);
    QString Caption() const { return look_.Caption; }

protected:
    QImage Render(int w, int h) const override;
    void paintEvent(QPaintEvent* e) override;

private:
    TZxFadeButtonBlock look_;
    bool newObject_ = false;
};

class TZxShape : public TFadeImageControl {
public:
    explicit TZxShape(QWidget* parent = nullptr);
    void ApplyProperties() override;
    void StoreProperties() override;
    void SetCaption(const QString& caption);
    QString Caption() const { return look_.Caption; }
    const TFrameLook& Look() const { return look_; }
    // Takes the picture (an empty one clears it) and re-renders.
    void SetPicture(const TPicture& picture);

protected:
    QImage Render(int w, int h) const override;

private:
    TFrameLook look_;
};

// A fading picture of a caption, drawn from its block by build: the balloon
// and the note.
template <typename Block, QImage (*build)(const Block&, int, int)>
class TFadeCaptionControl : public TFadeImageControl {
public:
    explicit TFadeCaptionControl(QWidget* parent) : TFadeImageControl(parent) {
        ShowPendingText = [this](const QString& t) { SetCaption(t); };
    }
    void ApplyProperties() override {
        look_ = this->template Properties<Block>();
        FadeParam = look_.FadeParam;
        ShowRest();
    }
    void StoreProperties() override {
        auto& b = this->template Properties<Block>();
        b = look_;
        b.FadeParam = FadeParam;
    }
    void SetCaption(const QString& caption) {
        look_.Caption = caption;
        BuildImage();
    }
    QString Caption() const { return look_.Caption; }

protected:
    QImage Render(int w, int h) const override { return build(look_, w, h); }

private:
    Block look_;
};

class TZxBalloon : public TFadeCaptionControl<TZxBalloonBlock, &BuildBalloonImage> {
public:
    explicit TZxBalloon(QWidget* parent = nullptr);
};

class TZxNote : public TFadeCaptionControl<TZxNoteBlock, &BuildNoteImage> {
public:
    explicit TZxNote(QWidget* parent = nullptr);
};

// The label and text: anti-aliased text whose effect alpha fades.
class TFadeTextControl : public TZxWidget<QWidget>, public TFadingPart {
public:
    explicit TFadeTextControl(QWidget* parent = nullptr);
    const TAAEffect& FontEffect() const { return effect_; }
    // The text as drawn now.
    QImage TextImage() const;
    // The part of TextImage() that lies in shown.
    QImage TextImage(const QRect& shown) const;
    // An AutoSize text's rows wrap at its stored side, also before it shows.
    void BoundsApplied() override { fitAutoSize(); }

protected:
    virtual QStringList shownLines() const = 0;
    virtual TAATextLayout textLayout() const = 0;
    virtual const TFont& textFont() const = 0;
    // The ground painted under the text; none (invalid) when transparent.
    virtual QColor groundColor() const { return {}; }
    virtual int32_t border() const { return 0; }
    // AutoSize: whether it is on, and the size the text asks for, turned by
    // its angle, in a control of the given size (a side below 0 stays free).
    virtual bool autoSize() const = 0;
    virtual QSize autoSizeAt(QSize size) const = 0;
    void fitAutoSize();
    void ShowRest();
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    TAAEffect effect_;
};

class TZxLabel : public TFadeTextControl {
public:
    explicit TZxLabel(QWidget* parent = nullptr);
    void ApplyProperties() override;
    void StoreProperties() override;
    QString Caption() const { return look_.Caption; }
    void SetCaption(const QString& caption);

protected:
    QStringList shownLines() const override { return {look_.Caption}; }
    TAATextLayout textLayout() const override;
    const TFont& textFont() const override { return look_.Font; }
    // an opaque label has no colour of its own: it takes its parent's
    QColor groundColor() const override;
    int32_t border() const override { return look_.Border; }
    // the caption on one row
    bool autoSize() const override { return look_.AutoSize; }
    QSize autoSizeAt(QSize size) const override;

private:
    TZxLabelBlock look_;
};

class TZxText : public TFadeTextControl {
public:
    explicit TZxText(QWidget* parent = nullptr);
    void ApplyProperties() override;
    void StoreProperties() override;
    const QStringList& Lines() const { return look_.Lines; }
    // Splits the text at line breaks.
    void SetText(const QString& text);

protected:
    QStringList shownLines() const override { return look_.Lines; }
    TAATextLayout textLayout() const override;
    const TFont& textFont() const override { return look_.Font; }
    QColor groundColor() const override;
    int32_t border() const override { return look_.Border; }
    // the height of the lines wrapped at the width (turned upright: the
    // width of the lines wrapped at the height)
    bool autoSize() const override { return look_.AutoSize; }
    QSize autoSizeAt(QSize size) const override;

private:
    TZxTextBlock look_;
};
