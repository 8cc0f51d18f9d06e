#pragma once
// Stored properties of the panel: the plain container of a page, whose
// background (colour, picture, gradient, caption, border) is painted by its
// background painter. The painter's fields form a block of their own, with
// its own version and site codes, nested inside the panel's block.

#include "model/kind_block.h"
#include "platform/menus.h"
#include "platform/vcl_types.h"

// How a background picture is placed.
enum TPictureStyle : uint8_t { psNormal, psCenter, psStretch, psTile, psAutoSize };
constexpr int kPictureStyleCount = 5;

enum TGradientStyle : uint8_t {
    gsNone,
    gsTopBottom,
    gsBottomTop,
    gsLeftRight,
    gsRightLeft,
    gsMiddleTopBottom,
    gsMiddleLeftRight,
    gsTopBottomMiddle,
    gsLeftRightMiddle,
};
constexpr int kGradientStyleCount = 9;

// The shape of the painter's border and its relief.
enum TPanelBackBorder : uint8_t {
    pbbNone,
    pbbBox,
    pbbFrame,
    pbbLeftLine,
    pbbTopLine,
    pbbRightLine,
    pbbBottomLine,
};
constexpr int kPanelBackBorderCount = 7;
enum TPanelBackBorderStyle : uint8_t { pbbsFlat, pbbsLowered, pbbsRaised };
constexpr int kPanelBackBorderStyleCount = 3;

// The background painter's stored fields, with their creation defaults.
// The design grid switch is the painter's live state and is not stored.
struct TPanelBackFields {
    static constexpr int32_t kVersion = 0;
    static constexpr int kWriteSite = 4087;
    static constexpr int kReadSite = 4088;

    TPicture Picture;
    TPictureStyle BackImageStyle = psStretch;
    TGradientStyle GradientStyle = gsNone;
    TColor GradientColor = 0;  // the second gradient colour; the first is the panel's colour
    TPanelBackBorder Border = pbbBox;
    TPanelBackBorderStyle BorderStyle = pbbsRaised;
    TColor HighlightColor = clBtnHighlight;
    TColor ShadowColor = clBtnShadow;
    TAlignment Alignment = taCenter;
    TTextLayout Layout = tlCenter;
    QString Caption = QStringLiteral("Panel");

    template <typename Io> void Fields(Io& io) {
        io.Picture(Picture);
        io.String(Caption);
        io.Enum(Alignment, kAlignmentCount);
        io.Enum(Layout, kTextLayoutCount);
        io.Enum(BackImageStyle, kPictureStyleCount);
        io.Enum(GradientStyle, kGradientStyleCount);
        io.Color(GradientColor);
        io.Enum(Border, kPanelBackBorderCount);
        io.Enum(BorderStyle, kPanelBackBorderStyleCount);
        io.Color(HighlightColor);
        io.Color(ShadowColor);
    }

    // The painter's own block: its version, then the fields above. Each
    // reports its own site code on failure.
    bool SaveToStream(TStream& stream) const;
    bool LoadFromStream(TStream& stream);
};

class TZxPanelBlock final : public TKindBlockOf<TZxPanelBlock, otPanel, 0, 4089, 4090> {
public:
    TPanelBackFields Back;
    TColor Color = clBtnFace;  // also the background and the first gradient colour
    TBorderStyle BorderStyle = bsNone;
    TFont Font;

    // Every field in block order, for whatever visits all of them; the stored
    // form puts the painter's fields inside a block of their own (below).
    template <typename Io> void Fields(Io& io) {
        Back.Fields(io);
        PanelFields(io);
    }
    // The fields that follow the painter block.
    template <typename Io> void PanelFields(Io& io) {
        io.Color(Color);
        io.Enum(BorderStyle, kBorderStyleCount);
        io.Font(Font);
    }

    // The version, the painter block, then the panel's own fields. A failing
    // painter block has reported itself and ends the panel's block quietly.
    bool SaveToStream(TStream& stream) const override;
    bool LoadFromStream(TStream& stream) override;
};
