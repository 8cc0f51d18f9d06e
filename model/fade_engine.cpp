/*
 * Keeps three alphas apart: alpha_ is the wanted value, param_.FadeAlpha the one last applied, and
 * param_.FadeTarget where the ticks are heading. While fading is on, the setters move only the
 * target, and Tick walks the applied alpha toward it; reaching a target other than alpha_ is the
 * turning point, after which the target returns to alpha_.
 */
#include "model/fade_engine.h"

#include <algorithm>

// Apply may be unset; every shown change passes through here and is then dropped.
void TFadeEngine::apply(int32_t a) {
    if (Apply) Apply(a);
}

void TFadeEngine::SetAlpha(int32_t value) {
    alpha_ = ClampAlpha(value);
    if (!param_.Fade) {
        apply(alpha_);
        param_.FadeAlpha = alpha_;
    }
    param_.FadeTarget = alpha_;
}

void TFadeEngine::SetFade(bool fade) {
    if (fade == param_.Fade) return;
    param_.Fade = fade;
    if (!fade) {
        param_.FadeTarget = param_.FadeAlpha = alpha_;
        apply(alpha_);
    }
}

void TFadeEngine::DoFadeCirculate(bool forward) { param_.FadeTarget = forward ? 100 : 0; }

bool TFadeEngine::Tick() {
    int32_t a = param_.FadeAlpha;
    const int32_t t = param_.FadeTarget;
    if (a == t) {
        // Arrived at a target other than alpha_, the far end of a circulate: aim back at alpha_
        // and report the turning point; true keeps the timer running although nothing was applied.
        if (t == alpha_) return false;
        param_.FadeTarget = alpha_;
        if (OnFadeOver) OnFadeOver();
        return true;
    }
    // a step of 0 or less would never arrive: at least one point per tick
    if (a < t) a = std::min(t, a + std::max(1, param_.FadeInStep));
    else a = std::max(t, a - std::max(1, param_.FadeOutStep));
    apply(a);
    param_.FadeAlpha = a;
    return true;
}

void TFadeEngine::ShowRestAlpha() {
    alpha_ = ClampAlpha(param_.NormalAlpha);
    param_.FadeTarget = param_.FadeAlpha = alpha_;
    apply(alpha_);
}

QImage ApplyAlphaBlend(const QImage& source, int32_t alphaBlend) {
    const int k = std::clamp(alphaBlend, 0, 100);
    QImage out = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            // Alpha 200 with k 33 becomes 200 * 33 / 100 = 66.
            line[x] = (p & 0x00FFFFFF) | (uint32_t(qAlpha(p) * k / 100) << 24);
        }
    }
    return out;
}
