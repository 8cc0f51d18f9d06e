#pragma once
// The two blocks every fading object embeds in its class block: the fade
// settings (rest, mouse-over and mouse-down alphas, steps) and the text
// effect of the anti-aliased text kinds. Both keep every value as read;
// ranges are applied where the values are used.

#include "model/block_io.h"
#include "model/kind_block.h"
#include "platform/colors.h"
#include "platform/graphics.h"

#include <algorithm>

struct TFadeParam {
    static constexpr int32_t kVersion = 0;
    static constexpr int kWriteSite = 5201;
    static constexpr int kReadSite = 5202;

    int32_t NormalAlpha = 100;
    bool MouseAlphaEnabled = false;
    int32_t MouseOverAlpha = 100;
    int32_t MouseDownAlpha = 50;
    bool Fade = true;
    int32_t FadeInStep = 10;
    int32_t FadeOutStep = 10;
    // Run-time state of a fading control, not stored.
    int32_t FadeTarget = 100;
    int32_t FadeAlpha = 100;

    // The stored fields after the version. The falling step is stored twice;
    // reading takes the second copy.
    template <typename Io> void Fields(Io& io) {
        io.Int32(NormalAlpha);
        io.Bool(MouseAlphaEnabled);
        io.Int32(MouseOverAlpha);
        io.Bool(Fade);
        io.Int32(FadeInStep);
        io.Int32(FadeOutStep);
        io.Int32(MouseDownAlpha);
        io.Int32(FadeOutStep);
    }
    bool SaveToStream(TStream& stream) const;
    bool LoadFromStream(TStream& stream);
};

// An alpha percentage as it acts: clamped to 0..100.
constexpr int ClampAlpha(int32_t alpha) { return std::clamp<int32_t>(alpha, 0, 100); }

enum TGradualStyle : uint8_t { gsLeftToRight, gsRightToLeft, gsTopToBottom, gsBottomToTop, gsCenterToLR, gsCenterToTB };
constexpr int kGradualStyleCount = 6;
enum TTextureMode : uint8_t { tmTiled, tmStretched, tmCenter, tmNormal };
constexpr int kTextureModeCount = 4;

struct TAAGradual {
    bool Enabled = false;
    TColor StartColor = clWindowText;
    TColor EndColor = clWhite;
    TGradualStyle Style = gsLeftToRight;
};
struct TAAShadow {
    int32_t Alpha = 70;   // 0..100
    int32_t Blur = 50;    // 0..100
    TColor Color = clBlack;
    bool Enabled = true;
    int32_t OffsetX = 2;  // -20..20
    int32_t OffsetY = 2;  // -20..20
};
struct TAATexture {
    bool Enabled = true;
    TTextureMode Mode = tmTiled;
    TPicture Picture;
};

// The look of anti-aliased text: alpha, rotation, blur, noise, spray,
// outline, mirrors, a colour gradient, a shadow and a texture.
struct TAAEffect {
    static constexpr int kWriteSite = 5203;
    static constexpr int kReadSite = 5204;

    int32_t Alpha = 100;  // 0..100
    int32_t Angle = 0;    // -360..360
    int32_t Blur = 0;     // 0..100
    bool HorzMirror = false;
    int32_t Noise = 0;  // 0..255
    bool Outline = false;
    int32_t Spray = 0;  // 0..100
    bool VertMirror = false;
    TAAGradual Gradual;
    TAAShadow Shadow;
    TAATexture Texture;

    template <typename Io> void Fields(Io& io) {
        io.Int32(Alpha);
        io.Int32(Angle);
        io.Int32(Blur);
        io.Bool(HorzMirror);
        io.Int32(Noise);
        io.Bool(Outline);
        io.Int32(Spray);
        io.Bool(VertMirror);
        io.Bool(Gradual.Enabled);
        io.Color(Gradual.EndColor);
        io.Color(Gradual.StartColor);
        io.Enum(Gradual.Style, kGradualStyleCount);
        io.Int32(Shadow.Alpha);
        io.Int32(Shadow.Blur);
        io.Color(Shadow.Color);
        io.Bool(Shadow.Enabled);
        io.Int32(Shadow.OffsetX);
        io.Int32(Shadow.OffsetY);
        io.Bool(Texture.Enabled);
        io.Enum(Texture.Mode, kTextureModeCount);
        io.Picture(Texture.Picture);
    }
    // No version: the fields, then the texture's picture.
    bool SaveToStream(TStream& stream) const;
    bool LoadFromStream(TStream& stream);
};

// A class block whose fields enclose nested blocks (the two above). The
// derived block lists its parts once in `template <typename P> void
// Parts(P& p)`, calling p.Fields(lambda taking an Io) for plain fields and
// p.Nested(block) for an embedded block. Fields() visits every field,
// nested ones too; the stored form writes each nested block through its own
// writer and reader, so their failures report their own site codes.
template <typename Io> struct TFieldParts {
    Io& io;
    template <typename F> void Fields(F&& f) { f(io); }
    template <typename B> void Nested(B& b) { b.Fields(io); }
};
struct TWriteParts {
    TStream& s;
    template <typename F> void Fields(F&& f) {
        TBlockWriter w(s);
        f(w);
    }
    template <typename B> void Nested(B& b) {
        if (!b.SaveToStream(s)) throw ENestedFailure{};
    }
};
struct TReadParts {
    TStream& s;
    int32_t version;
    template <typename F> void Fields(F&& f) {
        TBlockReader r(s, version);
        f(r);
    }
    template <typename B> void Nested(B& b) {
        if (!b.LoadFromStream(s)) throw ENestedFailure{};
    }
};

template <typename Derived, TObjectType K, int32_t Version, int WriteSite, int ReadSite>
class TNestedKindBlockOf : public TKindBlockOf<Derived, K, Version, WriteSite, ReadSite> {
public:
    template <typename Io> void Fields(Io& io) {
        TFieldParts<Io> p{io};
        static_cast<Derived&>(*this).Parts(p);
    }
    bool SaveToStream(TStream& s) const override {
        return RunBlock(WriteSite, [&] {
            s.WriteInt32(Version);
            TWriteParts p{s};
            const_cast<Derived&>(static_cast<const Derived&>(*this)).Parts(p);
        });
    }
    bool LoadFromStream(TStream& s) override {
        const bool ok = RunBlock(ReadSite, [&] {
            const auto v = ReadBlockVersion(s, Version);
            if (!v) throw ENestedFailure{};
            TReadParts p{s, *v};
            static_cast<Derived&>(*this).Parts(p);
        });
        if (ok) static_cast<Derived&>(*this).AfterLoad();
        return ok;
    }
};
