#pragma once
// The fade of a fading object, without widgets: the wanted alpha, the
// animation toward it one step per tick, and the turning point of a
// fade-circulate (out to 0 or up to 100, then back to the wanted alpha),
// where the caller swaps the object's content. A control drives Tick() from
// a 25 ms timer; tests call it directly.

#include "model/kinds/fade_blocks.h"

#include <QtGui/QImage>
#include <functional>

class TFadeEngine {
public:
    // param: the object's fade settings (its run-time target and applied
    // alpha live there too); it must outlive the engine.
    explicit TFadeEngine(TFadeParam& param) : param_(param) {}

    // Shows an applied alpha (the image's scale, the text effect's alpha).
    std::function<void(int32_t)> Apply;
    // The turning point of a fade-circulate.
    std::function<void()> OnFadeOver;

    int32_t Alpha() const { return alpha_; }
    // Clamps to 0..100; without fading applied at once; the target follows.
    void SetAlpha(int32_t value);
    bool Fade() const { return param_.Fade; }
    // Switching off snaps to the wanted alpha.
    void SetFade(bool fade);
    // Target 100 (forward) or 0; the ticks do the rest.
    void DoFadeCirculate(bool forward);
    // One step of the animation; false when there was nothing to do.
    bool Tick();
    // After a block was read: the rest alpha (clamped) is wanted, applied and
    // the target at once, without a fade.
    void ShowRestAlpha();
    bool AtRest() const { return param_.FadeAlpha == param_.FadeTarget && param_.FadeTarget == alpha_; }

private:
    void apply(int32_t a);
    TFadeParam& param_;
    int32_t alpha_ = 100;
};

// The shown copy of a source image: every alpha byte times k / 100
// (truncated), k the scale clamped to 0..100; colours untouched.
QImage ApplyAlphaBlend(const QImage& source, int32_t alphaBlend);
