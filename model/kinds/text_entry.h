#pragma once
// Stored properties of the text-entry kinds: edit, mask edit, spin edit and
// date-time picker. Each lists its class block once in Fields(); newer fields
// come first, tagged with the version that added them.

#include "model/kind_block.h"
#include "platform/vcl_types.h"

// What the edit, mask edit and spin edit share: the text box itself.
struct TTextBoxFields {
    QString Text;
    TFont Font;
    bool AutoSize = true;
    TEditCharCase CharCase = ecNormal;
    uint16_t PasswordChar = 0;  // one UTF-16 code unit; 0 = none
    int32_t MaxLength = 0;      // 0 = no limit
    TColor Color = clWindow;
    TBorderStyle BorderStyle = bsSingle;
    bool TabStop = true;

    template <typename Io> void TextBox(Io& io) {
        io.String(Text);
        io.Font(Font);
        io.Bool(AutoSize);
        io.Enum(CharCase, kEditCharCaseCount);
        io.UInt16(PasswordChar);
        io.Int32(MaxLength);
        io.Color(Color);
        io.Enum(BorderStyle, kBorderStyleCount);
        io.Bool(TabStop);
    }
};

class TZxEditBlock final : public TKindBlockOf<TZxEditBlock, otEdit, 1, 4129, 4130>, public TTextBoxFields {
public:
    TZxActionsGroup CustomEvents = SingleEventGroup(QStringLiteral("OnChange"));
    int32_t AllowRetry = 0;
    QString ErrorMessage = QStringLiteral("Invalid text, please retry.");
    QString ErrorCaption = QStringLiteral("Invalid");
    QString CanNotRetryMessage = QStringLiteral("Invalid text, can not retry.");
    QString CanNotRetryCaption = QStringLiteral("Invalid");
    QString AccurateText;

    template <typename Io> void Fields(Io& io) {
        io.Group(CustomEvents, 1);
        TextBox(io);
        io.Int32(AllowRetry);
        io.String(ErrorMessage);
        io.String(ErrorCaption);
        io.String(CanNotRetryMessage);
        io.String(CanNotRetryCaption);
        io.String(AccurateText);
    }
};

class TZxMaskEditBlock final : public TKindBlockOf<TZxMaskEditBlock, otMaskEdit, 1, 4115, 4116>,
                               public TTextBoxFields {
public:
    TZxActionsGroup CustomEvents = SingleEventGroup(QStringLiteral("OnChange"));
    QString EditMask;

    template <typename Io> void Fields(Io& io) {
        io.Group(CustomEvents, 1);
        io.String(EditMask);  // the mask comes before the text it shapes
        TextBox(io);
    }
};

class TZxSpinEditBlock final : public TKindBlockOf<TZxSpinEditBlock, otSpinEdit, 1, 4117, 4118>,
                               public TTextBoxFields {
public:
    TZxActionsGroup CustomEvents = SingleEventGroup(QStringLiteral("OnChange"));
    // The value is kept as stored, even outside the bounds.
    int32_t Value = 0;
    int32_t MaxValue = 0;
    int32_t MinValue = 0;

    template <typename Io> void Fields(Io& io) {
        io.Group(CustomEvents, 1);
        TextBox(io);
        io.Int32(Value);
        io.Int32(MaxValue);
        io.Int32(MinValue);
    }
};

enum TDTDateFormat : uint8_t { dfShort, dfLong };
enum TDTDateMode : uint8_t { dmComboBox, dmUpDown };
enum TDateTimeKind : uint8_t { dtkDate, dtkTime };

class TZxDateTimePickerBlock final
    : public TKindBlockOf<TZxDateTimePickerBlock, otDateTimePicker, 1, 4119, 4120> {
public:
    TZxActionsGroup CustomEvents = SingleEventGroup(QStringLiteral("OnChange"));
    TColor Color = clWindow;
    TDTDateFormat DateFormat = dfShort;
    TDTDateMode DateMode = dmComboBox;
    TFont Font;
    QString Format;  // custom display format; empty = the usual one
    TDateTimeKind Kind = dtkDate;
    bool SetNow = true;
    double DateTime = 0.0;  // days since 30 December 1899
    QString ValueFormat;

    template <typename Io> void Fields(Io& io) {
        io.Group(CustomEvents, 1);
        io.Color(Color);
        io.Enum(DateFormat, 2);
        io.Enum(DateMode, 2);
        io.Font(Font);
        io.String(Format);
        io.Enum(Kind, 2);
        io.Bool(SetNow);
        io.Double(DateTime);
        io.String(ValueFormat);
    }
    // After a complete load with SetNow the picker shows the time of the load.
    void AfterLoad();
};
