#pragma once
// Stored properties of the picture kinds: the image button and the image.

#include "model/kind_block.h"
#include "platform/colors.h"

enum TButtonStyle : uint8_t { bsNormal, bsNormalFlat, bsThemes, bsThemesFlat, bsTransparent };
constexpr int kButtonStyleCount = 5;
enum TImageLayout : uint8_t { ilLeft, ilTop, ilRight, ilBottom, ilCenter, ilCenterStretch };
constexpr int kImageLayoutCount = 6;

// The blue of the caption while the mouse is over an image button.
constexpr TColor kFontOverColor = 0xFF0000;

class TZxImageButtonBlock final : public TKindBlockOf<TZxImageButtonBlock, otImageButton, 0, 4001, 4002> {
public:
    TZxImageButtonBlock() { FontOver.Color = kFontOverColor; }

    QString Caption = QStringLiteral("New ImageButton");
    TFont Font;
    TFont FontOver;
    TPicture Image;
    TPicture ImageOver;  // shown while the mouse is over the button
    // The button's own hint and cursor; the object record's are shown.
    QString Hint;
    int16_t Cursor = 0;
    TButtonStyle ButtonStyle = bsThemes;
    int32_t Margin = 10;
    TImageLayout Layout = ilLeft;
    int32_t Space = 5;
    bool Slide = true;

    template <typename Io> void Fields(Io& io) {
        io.String(Caption);
        io.Font(Font);
        io.Font(FontOver);
        io.Picture(Image);
        io.Picture(ImageOver);
        io.String(Hint);
        io.Int16(Cursor);
        io.Enum(ButtonStyle, kButtonStyleCount);
        io.Int32(Margin);
        io.Enum(Layout, kImageLayoutCount);
        io.Int32(Space);
        io.Bool(Slide);
    }
};

class TZxImageBlock final : public TKindBlockOf<TZxImageBlock, otImage, 1, 4075, 4076> {
public:
    bool Proportional = false;
    TPicture Picture;
    bool AutoSize = false;
    bool Center = false;
    bool Stretch = false;
    bool Transparent = false;

    template <typename Io> void Fields(Io& io) {
        io.Bool(Proportional, 1);
        io.Picture(Picture);
        io.Bool(AutoSize);
        io.Bool(Center);
        io.Bool(Stretch);
        io.Bool(Transparent);
    }
};
