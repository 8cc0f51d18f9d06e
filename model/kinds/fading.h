/*
 * Declares the stored property blocks of the fading kinds, each built on TNestedKindBlockOf with
 * its kind constant and version 0. Each block's Parts template is the single description of its
 * stored layout, handed a part visitor P. p.Fields takes a lambda that receives a field io, and
 * p.Nested hands over an embedded block. The order of these calls is the order in the stream. The
 * same Parts serves both directions, since io's type says at compile time whether it is reading.
 */
#pragma once
// Stored properties of the fading kinds: the anti-aliased label and text,
// the fade button, the shape, the balloon, the note and the slide show. Each
// class block embeds the fade-settings block, the text kinds also the text
// effect.

#include "model/kinds/fade_blocks.h"
#include "model/kinds/image.h"
#include "platform/menus.h"
#include "platform/vcl_types.h"

class TZxLabelBlock final : public TNestedKindBlockOf<TZxLabelBlock, otLabel, 0, 5415, 5416> {
public:
    // The effect's gradual start colour is copied from the font's colour once, at construction, so
    // a later change to Font.Color does not move it.
    TZxLabelBlock() { Effect.Gradual.StartColor = Font.Color; }

    TAlignment Alignment = taLeftJustify;
    bool AutoSize = false;
    TTextLayout Layout = tlCenter;
    bool Transparent = true;
    int32_t Border = 0;
    QString Caption = QStringLiteral("New Label");
    TFont Font;
    TAAEffect Effect;
    TFadeParam FadeParam;

    // The plain fields go in one Fields call, then the effect block, then the fade block. Changing
    // this order changes the stored layout and breaks reading of existing streams.
    template <typename P> void Parts(P& p) {
        p.Fields([&](auto& io) {
            // Each enum is given the number of values of its type alongside the field.
            io.Enum(Alignment, kAlignmentCount);
            io.Bool(AutoSize);
            io.Enum(Layout, kTextLayoutCount);
            io.Bool(Transparent);
            io.Int32(Border);
            io.String(Caption);
            io.Font(Font);
        });
        p.Nested(Effect);
        p.Nested(FadeParam);
    }
};

class TZxTextBlock final : public TNestedKindBlockOf<TZxTextBlock, otText, 0, 5413, 5414> {
public:
    // As with the label, the start colour is taken from the font's colour at construction only.
    TZxTextBlock() { Effect.Gradual.StartColor = Font.Color; }

    // A new text starts with one line.
    QStringList Lines = {QStringLiteral("New Text")};
    TAlignment Alignment = taLeftJustify;
    bool AutoSize = false;
    bool Transparent = true;
    TColor Color = clBtnFace;
    TFont Font;
    int32_t RowPitch = 0;  // -100..150; stored as int32, its low 16 bits count
    int32_t Border = 0;
    TAAEffect Effect;
    TFadeParam FadeParam;

    template <typename P> void Parts(P& p) {
        p.Fields([&](auto& io) {
            // The lines come first in the text's layout, ahead of the alignment, unlike the label,
            // which has no lines field.
            io.Lines(Lines);
            io.Enum(Alignment, kAlignmentCount);
            io.Bool(AutoSize);
            uint8_t reserved = 0;  // always written 0, whatever stands there is skipped
            // The byte holds a position in the layout only; the local is dropped after each call,
            // so no member keeps it.
            io.Byte(reserved);
            io.Bool(Transparent);
            io.Color(Color);
            io.Font(Font);
            io.Int32(RowPitch);
            // Reading is a compile-time flag of the io type, so this truncation exists only in the
            // reader's instantiation. A stored 0x0001FF9C keeps 0xFF9C, which is -100 as int16_t.
            if constexpr (std::remove_reference_t<decltype(io)>::Reading)
                RowPitch = static_cast<int16_t>(RowPitch & 0xFFFF);
            io.Int32(Border);
        });
        p.Nested(Effect);
        p.Nested(FadeParam);
    }
};

class TZxFadeButtonBlock final : public TNestedKindBlockOf<TZxFadeButtonBlock, otFadeButton, 0, 5481, 5482> {
public:
    // Only the fade button changes the fade defaults at construction: it starts at a low normal
    // alpha, with mouse alphas switched on and set for hover and press. These are creation values
    // only.
    TZxFadeButtonBlock() {
        FadeParam.NormalAlpha = 10;
        FadeParam.MouseAlphaEnabled = true;
        FadeParam.MouseOverAlpha = 50;
        FadeParam.MouseDownAlpha = 30;
    }

    QString Caption;
    TFont Font;
    TPicture Picture;
    int32_t Margin = 5;
    TImageLayout Layout = ilLeft;
    int32_t Space = 5;
    TColor BackColor = 0xFFC080;
    TColor BorderColor = 0xFFEEDD;
    TFadeParam FadeParam;

    template <typename P> void Parts(P& p) {
        p.Fields([&](auto& io) {
            io.String(Caption);
            io.Font(Font);
            io.Picture(Picture);
            io.Int32(Margin);
            io.Enum(Layout, kImageLayoutCount);
            io.Int32(Space);
            io.Color(BackColor);
            io.Color(BorderColor);
        });
        // The fade button embeds no text effect, so its fade block follows its own fields
        // directly.
        p.Nested(FadeParam);
    }
};

// The look of a drawn frame: the shape's stored fields, which the slide
// show keeps at fixed values of its own.
struct TFrameLook {
    TColor Color = clYellow;
    int32_t Gradient = 0;
    TColor GradientColor = 0;
    int32_t Round = 30;
    int32_t Shape = 0;
    int32_t BorderWidth = 4;
    TColor BorderColor = 0x02C5FD;
    QString Caption;
    TFont Font;
    TAlignment Alignment = taCenter;
    TTextLayout Layout = tlCenter;
    int32_t Margin = 10;
    // The shape stores this picture after its fade block, not with the other look fields.
    TPicture Picture;
};

class TZxShapeBlock final : public TNestedKindBlockOf<TZxShapeBlock, otShape, 0, 5411, 5412> {
public:
    TFrameLook Look;
    TFadeParam FadeParam;

    // The stored order is the look fields except the picture, then the fade block, then the
    // picture in a second Fields call. A reader has to follow the same three steps.
    template <typename P> void Parts(P& p) {
        p.Fields([&](auto& io) {
            io.Color(Look.Color);
            io.Int32(Look.Gradient);
            io.Color(Look.GradientColor);
            io.Int32(Look.Round);
            io.Int32(Look.Shape);
            io.Int32(Look.BorderWidth);
            io.Color(Look.BorderColor);
            io.String(Look.Caption);
            io.Font(Look.Font);
            io.Enum(Look.Alignment, kAlignmentCount);
            io.Enum(Look.Layout, kTextLayoutCount);
            io.Int32(Look.Margin);
        });
        p.Nested(FadeParam);
        p.Fields([&](auto& io) { io.Picture(Look.Picture); });
    }
};

class TZxBalloonBlock final : public TNestedKindBlockOf<TZxBalloonBlock, otBalloon, 0, 5409, 5410> {
public:
    TFont Font;
    QString Caption = QStringLiteral("New Balloon");
    TAlignment Alignment = taCenter;
    TTextLayout Layout = tlCenter;
    int32_t Margin = 12;
    int32_t Arrow = 7;
    TColor BorderColor = clBlack;
    TColor Color = 0x02C5FD;
    TFadeParam FadeParam;

    // The balloon stores its font ahead of its caption, the reverse of the label's order.
    template <typename P> void Parts(P& p) {
        p.Fields([&](auto& io) {
            io.Font(Font);
            io.String(Caption);
            io.Enum(Alignment, kAlignmentCount);
            io.Enum(Layout, kTextLayoutCount);
            io.Int32(Margin);
            io.Int32(Arrow);
            io.Color(BorderColor);
            io.Color(Color);
        });
        p.Nested(FadeParam);
    }
};

class TZxNoteBlock final : public TNestedKindBlockOf<TZxNoteBlock, otNote, 0, 5407, 5408> {
public:
    TFont Font;
    QString Caption;
    TAlignment Alignment = taLeftJustify;
    int32_t Margin = 20;
    int32_t Graphic = 13;
    int32_t Round = 3;
    TColor BackColor = 0xFF3E00;
    bool Flat = false;
    bool Shadow = true;
    TFadeParam FadeParam;

    // The note, like the balloon, puts the font first and then the fade block after all of its own
    // fields.
    template <typename P> void Parts(P& p) {
        p.Fields([&](auto& io) {
            io.Font(Font);
            io.String(Caption);
            io.Enum(Alignment, kAlignmentCount);
            io.Int32(Margin);
            io.Int32(Graphic);
            io.Int32(Round);
            io.Color(BackColor);
            io.Bool(Flat);
            io.Bool(Shadow);
        });
        p.Nested(FadeParam);
    }
};

// The slide show passes 0 for both of its last template arguments, where the other kinds pass a
// distinct pair.
class TZxSlideShowBlock final : public TNestedKindBlockOf<TZxSlideShowBlock, otSlideShow, 0, 0, 0> {
public:
    QString Folder;
    int32_t Interval = 2000;  // milliseconds
    bool Play = true;
    bool Loop = true;
    TFadeParam FadeParam;
    // A new slide show starts with a group holding the single event OnChange.
    TZxActionsGroup CustomEvents = SingleEventGroup(QStringLiteral("OnChange"));

    template <typename P> void Parts(P& p) {
        p.Fields([&](auto& io) {
            io.String(Folder);
            io.Int32(Interval);
            io.Bool(Play);
            io.Bool(Loop);
        });
        p.Nested(FadeParam);
        // The event group comes after the fade block, in its own Fields call.
        p.Fields([&](auto& io) { io.Group(CustomEvents); });
    }
};
