#pragma once
// Stored properties of the kinds that show text or a plain shape: memo, rich
// text, simple text (a label), standard button and bevel.

#include "model/kind_block.h"
#include "platform/menus.h"
#include "platform/vcl_types.h"

#include <QtCore/QByteArray>

class TZxMemoBlock final : public TKindBlockOf<TZxMemoBlock, otMemo, 2, 4071, 4072> {
public:
    TZxActionsGroup CustomEvents = SingleEventGroup(QStringLiteral("OnChange"));
    bool ReadOnly = false;
    // The whole text as the memo holds it: lines separated by CR LF, with a
    // break after the last line only when the text ends with one.
    QString Lines;
    TFont Font;
    TAlignment Alignment = taLeftJustify;
    bool WordWrap = true;
    TScrollStyle ScrollBars = ssVertical;
    TColor Color = clWindow;
    TBorderStyle BorderStyle = bsSingle;
    bool TabStop = true;

    template <typename Io> void Fields(Io& io) {
        io.Group(CustomEvents, 2);
        io.Bool(ReadOnly, 1);
        io.String(Lines);
        io.Font(Font);
        io.Enum(Alignment, kAlignmentCount);
        io.Bool(WordWrap);
        io.Enum(ScrollBars, kScrollStyleCount);
        io.Color(Color);
        io.Enum(BorderStyle, kBorderStyleCount);
        io.Bool(TabStop);
    }
};

// The rich text is read-only for the user of the application: its text
// changes only through its methods, so read-only is not stored.
class TZxRichTextBlock final : public TKindBlockOf<TZxRichTextBlock, otRichText, 0, 4069, 4070> {
public:
    // A new rich text holds an empty RTF document, also when it is stored
    // before any control has shown it.
    TZxRichTextBlock() : Content(EmptyRichTextContent()) {}

    // The content as the control saves it: an RTF document while PlainText is
    // off, plain text while it is on. Kept byte for byte until the text changes.
    QByteArray Content;
    TFont Font;
    TAlignment Alignment = taLeftJustify;
    bool WordWrap = true;
    bool PlainText = false;
    TScrollStyle ScrollBars = ssVertical;
    TColor Color = clWindow;
    TBorderStyle BorderStyle = bsSingle;
    bool TabStop = false;

    template <typename Io> void Fields(Io& io) {
        io.Bytes(Content);
        // content that loads neither as RTF nor as plain text fails the block here
        if constexpr (Io::Reading) CheckContent();
        io.Font(Font);
        io.Enum(Alignment, kAlignmentCount);
        io.Bool(WordWrap);
        io.Bool(PlainText);
        io.Enum(ScrollBars, kScrollStyleCount);
        io.Color(Color);
        io.Enum(BorderStyle, kBorderStyleCount);
        io.Bool(TabStop);
    }
    // Throws EInvalidData when Content is a malformed RTF document.
    void CheckContent() const;
    // The RTF form of an empty document, made once.
    static QByteArray EmptyRichTextContent();
};

class TZxSimpleTextBlock final : public TKindBlockOf<TZxSimpleTextBlock, otSimpleText, 0, 4073, 4074> {
public:
    QString Caption;
    TFont Font;
    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlTop;
    TColor Color = clBtnFace;
    bool Transparent = true;

    template <typename Io> void Fields(Io& io) {
        io.String(Caption);
        io.Font(Font);
        io.Enum(Alignment, kAlignmentCount);
        io.Enum(Layout, kTextLayoutCount);
        io.Color(Color);
        io.Bool(Transparent);
    }
};

class TZxStandardButtonBlock final
    : public TKindBlockOf<TZxStandardButtonBlock, otStandardButton, 0, 4077, 4078> {
public:
    QString Caption;
    TFont Font;
    bool Cancel = false;   // Esc presses the button
    bool Default = false;  // Enter presses the button
    bool TabStop = true;
    bool WordWrap = false;

    template <typename Io> void Fields(Io& io) {
        io.String(Caption);
        io.Font(Font);
        io.Bool(Cancel);
        io.Bool(Default);
        io.Bool(TabStop);
        io.Bool(WordWrap);
    }
};

// Which colour goes to the top and left edges of a bevel.
enum TBevelStyle : uint8_t { bsLowered, bsRaised };
constexpr int kBevelStyleCount = 2;
// What a bevel draws.
enum TBevelShape : uint8_t { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
constexpr int kBevelShapeCount = 7;

class TZxBevelBlock final : public TKindBlockOf<TZxBevelBlock, otBevel, 0, 4065, 4066> {
public:
    TBevelStyle Style = bsLowered;
    TBevelShape Shape = bsBox;
    TColor HighlightColor = clBtnHighlight;
    TColor ShadowColor = clBtnShadow;

    template <typename Io> void Fields(Io& io) {
        io.Enum(Style, kBevelStyleCount);
        io.Enum(Shape, kBevelShapeCount);
        io.Color(HighlightColor);
        io.Color(ShadowColor);
    }
};
