// The two row groups of the fading kinds: the text effect of the label and
// the text (angle, spray, blur, noise, mirrors, outline, gradient, texture,
// shadow) and the fade settings of every fading kind (rest alpha, fade
// steps, mouse alphas).

#include "property_grid/property_pane.h"
#include "property_grid/pages/pages.h"
#include "controls/fading_controls.h"
#include "model/kinds/fading.h"

#include <algorithm>

namespace {
using K = TKindBlock;

// The text effect of a label or text block.
TAAEffect& effectIn(K& b) {
    // Label blocks are tried first; any other block must be a text block, or the reference
    // dynamic_cast throws std::bad_cast.
    if (auto* label = dynamic_cast<TZxLabelBlock*>(&b)) return label->Effect;
    return dynamic_cast<TZxTextBlock&>(b).Effect;
}

// Null when the page's control is not a fading part.
TFadingPart* fadingPart(const TKindPage& page) { return dynamic_cast<TFadingPart*>(page.Control()); }

// An effect field as a row maker takes it.
template <typename M> auto effectField(M TAAEffect::*member) {
    // The lambda returns a reference, so one accessor serves the row maker for both reading and
    // writing the effect member.
    return [member](K& b) -> auto& { return effectIn(b).*member; };
}

// The shadow and gradient colours of the swatches follow the effect.
void keepEffectColors(TKindPage& page) {
    // The inspector keeps its own copies of the two colours; each swatch reads these copies, so
    // they must be refreshed after every effect change.
    const TAAEffect& effect = effectIn(page.Block<K>());
    page.Inspector.FontEffectGradientColor = effect.Gradual.EndColor;
    page.Inspector.FontEffectShadowColor = effect.Shadow.Color;
}

// The getter and setter reach the colour through field; setting it edits the block, refreshes the
// inspector copies and repaints.
TPropertyRow effectColorRow(TKindPage& page, const QString& key, TColor TPropertyInspector::*shown,
                            TColor& (*field)(TAAEffect&)) {
    TPropertyRow row = ColorRow(
        key, [&page, field] { return field(effectIn(page.Block<K>())); },
        [&page, field](TColor c) {
            page.Edit<K>([&](K& b) { field(effectIn(b)) = c; });
            keepEffectColors(page);
            page.Changed(TRepaint::Yes);
        });
    // The swatch reads the inspector member named by shown, not the block, which is why
    // keepEffectColors runs in the setter.
    row.SwatchColor = [&inspector = page.Inspector, shown] { return inspector.*shown; };
    return row;
}

// Index 0 means the gradient is off; index i above 0 stands for style i - 1, e.g. "TopToBottom" at
// index 3 is style 2.
const QStringList kGradientWords = {QStringLiteral("None"),        QStringLiteral("LeftToRight"),
                                    QStringLiteral("RightToLeft"), QStringLiteral("TopToBottom"),
                                    QStringLiteral("BottomToTop"), QStringLiteral("CenterToLeftRight"),
                                    QStringLiteral("CenterToTopBottom")};

// "Alpha (%)": shown at once whatever it was; a new rest alpha is also the
// target and the fade's state, and marks the page.
TPropertyRow alphaRow(TKindPage& page) {
    TPropertyRow row;
    row.Key = QStringLiteral("Alpha (%)");
    row.Value = QString::number(FadeParamIn(page.Block<K>()).NormalAlpha);
    row.Validate = [&page](QString& text) {
        // Only whole numbers from 0 to 100 are accepted.
        const auto value = StringToInt(text, {100, 0});
        if (!value) {
            // Rejected text is replaced by the stored rest alpha.
            text = QString::number(FadeParamIn(page.Block<K>()).NormalAlpha);
            return false;
        }
        auto alpha = static_cast<int32_t>(*value);
        TFadingPart* part = fadingPart(page);
        // Only labels and texts carry an effect alpha.
        const bool textKind = page.Object.ObjectType == otLabel || page.Object.ObjectType == otText;
        // what is drawn first: the text effect's alpha, or the picture's alpha scale
        if (textKind) page.Edit<K>([alpha](K& b) { effectIn(b).Alpha = alpha; });
        // Engine.Apply is optional and is called only when set.
        if (part && part->Engine.Apply) part->Engine.Apply(alpha);
        // For a fading image the control's AlphaBlend result replaces the typed value, so the
        // stored alpha can differ from what was entered.
        if (auto* image = dynamic_cast<TFadeImageControl*>(page.Control())) alpha = image->AlphaBlend();
        if (part) part->SetAlpha(alpha);
        TFadeParam& stored = FadeParamIn(page.Block<K>());
        if (alpha != stored.NormalAlpha) {
            // The null entry for a missing fading part is skipped; block and control receive the
            // same three values.
            for (TFadeParam* p : {&stored, part ? &part->FadeParam : nullptr})
                if (p) p->NormalAlpha = p->FadeAlpha = p->FadeTarget = alpha;
            page.Changed(TRepaint::Yes);
        }
        // The cell shows the stored value, which may be the image's own alpha rather than the
        // typed one.
        text = QString::number(stored.NormalAlpha);
        return true;
    };
    return row;
}

// A fade field set on the block and on the control's live settings alike;
// the control's fade timer is left alone.
template <typename T> void setFadeField(TKindPage& page, T TFadeParam::*field, T value) {
    // Edits the block directly, not through Edit, and marks the page without repainting.
    FadeParamIn(page.Block<K>()).*field = value;
    if (TFadingPart* part = fadingPart(page)) part->FadeParam.*field = value;
    page.Changed(TRepaint::No);
}

// The 32-bit field is read and written through the row's 64-bit value; the bounds passed in keep
// it in range.
TPropertyRow fadeStep(TKindPage& page, const QString& key, int32_t TFadeParam::*field, const TIntBounds& bounds) {
    return IntRow(
        key, [&page, field]() -> int64_t { return FadeParamIn(page.Block<K>()).*field; },
        [&page, field](int64_t v) { setFadeField(page, field, static_cast<int32_t>(v)); }, bounds);
}

TPropertyRow fadeSwitch(TKindPage& page, const QString& key, bool TFadeParam::*field) {
    // The switch's initial state is read once, when the row is built.
    return BoolRow(key, FadeParamIn(page.Block<K>()).*field,
                   [&page, field](bool v) { setFadeField(page, field, v); });
}
} // namespace

// Kinds are tried in order; a block that is none of the first six must be a slide show, or the
// reference dynamic_cast throws std::bad_cast.
TFadeParam& FadeParamIn(TKindBlock& b) {
    if (auto* x = dynamic_cast<TZxLabelBlock*>(&b)) return x->FadeParam;
    if (auto* x = dynamic_cast<TZxTextBlock*>(&b)) return x->FadeParam;
    if (auto* x = dynamic_cast<TZxFadeButtonBlock*>(&b)) return x->FadeParam;
    if (auto* x = dynamic_cast<TZxShapeBlock*>(&b)) return x->FadeParam;
    if (auto* x = dynamic_cast<TZxBalloonBlock*>(&b)) return x->FadeParam;
    if (auto* x = dynamic_cast<TZxNoteBlock*>(&b)) return x->FadeParam;
    return dynamic_cast<TZxSlideShowBlock&>(b).FadeParam;
}

void ShowFontEffectProperties(TKindPage& page) {
    // Records where the effect group starts before any row of it is added.
    page.Inspector.FontEffectRow = page.NextRow();
    // Fills the inspector colour copies before the swatch rows below read them.
    keepEffectColors(page);
    page.Add(page.Int<K>(QStringLiteral("TextAngle"), effectField(&TAAEffect::Angle), {360, -360}));
    page.Add(page.Int<K>(QStringLiteral("Spray (%)"), effectField(&TAAEffect::Spray), {100, 0}));
    page.Add(page.Int<K>(QStringLiteral("Blur (%)"), effectField(&TAAEffect::Blur), {100, 0}));
    // noise is held as a byte and shown as a percentage of it
    page.Add(IntRow(
        QStringLiteral("Noise (%)"),
        [&page]() -> int64_t { return ByteToPercent(uint8_t(std::clamp(effectIn(page.Block<K>()).Noise, 0, 255))); },
        [&page](int64_t v) {
            page.Edit<K>([v](K& b) { effectIn(b).Noise = PercentToByte(uint8_t(v)); });
            page.Changed(TRepaint::Yes);
        },
        {100, 0}));
    page.Add(page.Bool<K>(QStringLiteral("HorzMirror"), effectField(&TAAEffect::HorzMirror)));
    page.Add(page.Bool<K>(QStringLiteral("VertMirror"), effectField(&TAAEffect::VertMirror)));
    page.Add(page.Bool<K>(QStringLiteral("Outline"), effectField(&TAAEffect::Outline)));
    const TAAGradual& gradual = effectIn(page.Block<K>()).Gradual;
    const QString gradientShown =
        !gradual.Enabled ? kGradientWords[0] : gradual.Style < kGradualStyleCount ? kGradientWords[gradual.Style + 1] : QString();
    page.Add(PickRow(QStringLiteral("GradientStyle"), kGradientWords, gradientShown, [&page](int i) {
        // A negative index leaves the block as it was, yet the page is still marked changed and
        // repainted.
        if (i >= 0)
            page.Edit<K>([i](K& b) {
                // "None" switches the gradient off and keeps its style
                TAAGradual& g = effectIn(b).Gradual;
                g.Enabled = i > 0;
                if (i > 0) g.Style = static_cast<TGradualStyle>(i - 1);
            });
        page.Changed(TRepaint::Yes);
    }));
    page.Add(effectColorRow(page, QStringLiteral("GradientColor"), &TPropertyInspector::FontEffectGradientColor,
                            [](TAAEffect& e) -> TColor& { return e.Gradual.EndColor; }));
    page.Add(page.Picture<K>(QStringLiteral("TextureImage"),
                             [](K& b) -> TPicture& { return effectIn(b).Texture.Picture; }));
    page.Add(page.Pick<K>(QStringLiteral("TextureStyle"),
                          TWords<TTextureMode>{{QStringLiteral("Tile"), tmTiled},
                                               {QStringLiteral("Stretch"), tmStretched},
                                               {QStringLiteral("Center"), tmCenter},
                                               {QStringLiteral("Normal"), tmNormal}},
                          [](K& b) -> TTextureMode& { return effectIn(b).Texture.Mode; }));
    page.Add(page.Bool<K>(QStringLiteral("Shadow"), [](K& b) -> bool& { return effectIn(b).Shadow.Enabled; }));
    page.Add(effectColorRow(page, QStringLiteral("ShadowColor"), &TPropertyInspector::FontEffectShadowColor,
                            [](TAAEffect& e) -> TColor& { return e.Shadow.Color; }));
    page.Add(page.Int<K>(QStringLiteral("ShadowAlpha (%)"), [](K& b) -> int32_t& { return effectIn(b).Shadow.Alpha; },
                         {100, 0}));
    page.Add(page.Int<K>(QStringLiteral("ShadowBlur (%)"), [](K& b) -> int32_t& { return effectIn(b).Shadow.Blur; },
                         {100, 0}));
    // The shadow offsets take any whole number; no bounds are passed.
    page.Add(page.Int<K>(QStringLiteral("ShadowXOff"), [](K& b) -> int32_t& { return effectIn(b).Shadow.OffsetX; }));
    page.Add(page.Int<K>(QStringLiteral("ShadowYOff"), [](K& b) -> int32_t& { return effectIn(b).Shadow.OffsetY; }));
}

void ShowFadeParamProperties(TKindPage& page) {
    // Records where the fade group starts, before the alpha row.
    page.Inspector.AlphaRow = page.NextRow();
    page.Add(alphaRow(page));
    page.Add(fadeSwitch(page, QStringLiteral("Fade"), &TFadeParam::Fade));
    // Fade steps must be at least 1, while the mouse alphas below may be 0.
    page.Add(fadeStep(page, QStringLiteral("FadeInStep (%)"), &TFadeParam::FadeInStep, {100, 1}));
    page.Add(fadeStep(page, QStringLiteral("FadeOutStep (%)"), &TFadeParam::FadeOutStep, {100, 1}));
    page.Add(fadeSwitch(page, QStringLiteral("MouseAlphaEnabled"), &TFadeParam::MouseAlphaEnabled));
    page.Add(fadeStep(page, QStringLiteral("MouseOverAlpha"), &TFadeParam::MouseOverAlpha, {100, 0}));
    page.Add(fadeStep(page, QStringLiteral("MouseDownAlpha"), &TFadeParam::MouseDownAlpha, {100, 0}));
}
