#pragma once
// Stored properties of the report elements placed on the bands of a report:
// texts, data fields, sums, system values, shapes, memos, rich text,
// pictures and containers that print a chart or panel of the page.

#include "model/kinds/report.h"

// What the text-like elements share.
struct TReportTextFields {
    uint8_t Alignment = raLeftJustify;
    bool AlignToBand = false;
    bool AutoSize = false;  // new elements keep their size
    bool AutoStretch = false;
    TColor Color = clWhite;
    TFont Font;
    TReportFrame Frame;
    bool Transparent = false;
    bool WordWrap = true;
};

class TZxRepLabelBlock final : public TKindBlockOf<TZxRepLabelBlock, otRepLabel, 0, 4023, 4024>,
                               public TReportTextFields {
public:
    QString Caption;

    template <typename Io> void Fields(Io& io) {
        io.Byte(Alignment);
        io.Bool(AlignToBand);
        io.Bool(AutoSize);
        io.Bool(AutoStretch);
        io.String(Caption);
        io.Color(Color);
        io.Font(Font);
        Frame.Fields(io);
        io.Bool(Transparent);
        io.Bool(WordWrap);
    }
};

class TZxRepDBTextBlock final : public TKindBlockOf<TZxRepDBTextBlock, otRepDBText, 0, 4021, 4022>,
                                public TReportTextFields {
public:
    QString Caption;
    QString DataField;
    QString DataSetName;
    QString Mask;  // the display format of numbers and dates

    template <typename Io> void Fields(Io& io) {
        io.Byte(Alignment);
        io.Bool(AlignToBand);
        io.Bool(AutoSize);
        io.Bool(AutoStretch);
        io.String(Caption);
        io.String(DataField);
        io.String(DataSetName);
        io.String(Mask);
        io.Color(Color);
        io.Font(Font);
        Frame.Fields(io);
        io.Bool(Transparent);
        io.Bool(WordWrap);
    }
};

class TZxRepSysDataBlock final : public TKindBlockOf<TZxRepSysDataBlock, otRepSysData, 0, 4019, 4020>,
                                 public TReportTextFields {
public:
    uint8_t Data = rsTime;
    QString Text;  // printed before the value

    template <typename Io> void Fields(Io& io) {
        io.Byte(Alignment);
        io.Bool(AlignToBand);
        io.Bool(AutoSize);
        io.Byte(Data);
        io.Color(Color);
        io.Font(Font);
        Frame.Fields(io);
        io.String(Text);
        io.Bool(Transparent);
    }
};

class TZxRepShapeBlock final : public TKindBlockOf<TZxRepShapeBlock, otRepShape, 0, 4017, 4018> {
public:
    TColor BrushColor = clWhite;
    uint8_t BrushStyle = rbsSolid;
    TReportFrame Frame;
    TColor PenColor = clBlack;
    uint8_t PenMode = kReportPenModeCopy;
    uint8_t PenStyle = rpsSolid;
    int32_t PenWidth = 1;
    uint8_t Shape = rsRectangle;

    template <typename Io> void Fields(Io& io) {
        io.Color(BrushColor);
        io.Byte(BrushStyle);
        Frame.Fields(io);
        io.Color(PenColor);
        io.Byte(PenMode);
        io.Byte(PenStyle);
        io.Int32(PenWidth);
        io.Byte(Shape);
    }
};

// A sum over a field of a table or query: "SUM(object.field)".
class TZxRepExprBlock final : public TKindBlockOf<TZxRepExprBlock, otRepExpr, 0, 4013, 4014>,
                              public TReportTextFields {
public:
    QString DataSetName;
    QString DataFieldName;
    QString Mask;
    // What the element shows while no data set gives it its sum: a new
    // element starts with the empty sum "SUM()". Not stored.
    QString Expression;

    template <typename Io> void Fields(Io& io) {
        io.String(DataSetName);
        io.String(DataFieldName);
        io.String(Mask);
        io.Byte(Alignment);
        io.Bool(AlignToBand);
        io.Bool(AutoSize);
        io.Bool(AutoStretch);
        io.Color(Color);
        io.Font(Font);
        Frame.Fields(io);
        io.Bool(Transparent);
        io.Bool(WordWrap);
    }
};

class TZxRepMemoBlock final : public TKindBlockOf<TZxRepMemoBlock, otRepMemo, 0, 4011, 4012>,
                              public TReportTextFields {
public:
    QStringList Lines;

    template <typename Io> void Fields(Io& io) {
        io.Byte(Alignment);
        io.Bool(AlignToBand);
        io.Bool(AutoSize);
        io.Bool(AutoStretch);
        io.Lines(Lines);
        io.Color(Color);
        io.Font(Font);
        Frame.Fields(io);
        io.Bool(Transparent);
        io.Bool(WordWrap);
    }
};

class TZxRepDBRichTextBlock final
    : public TKindBlockOf<TZxRepDBRichTextBlock, otRepDBRichText, 0, 4009, 4010> {
public:
    QString DataSetName;
    QString DataField;
    uint8_t Alignment = raLeftJustify;
    bool AutoStretch = false;
    TColor Color = clWhite;
    TFont Font;
    TReportFrame Frame;

    template <typename Io> void Fields(Io& io) {
        io.String(DataSetName);
        io.String(DataField);
        io.Byte(Alignment);
        io.Bool(AutoStretch);
        io.Color(Color);
        io.Font(Font);
        Frame.Fields(io);
    }
};

// The text as rich-text (RTF) bytes, kept as read while the text is unchanged.
class TZxRepRichTextBlock final : public TKindBlockOf<TZxRepRichTextBlock, otRepRichText, 0, 4007, 4008> {
public:
    TZxRepRichTextBlock();
    QByteArray Rtf;
    uint8_t Alignment = raLeftJustify;
    bool AutoStretch = false;
    TColor Color = clWhite;
    TFont Font;
    TReportFrame Frame;

    // The plain text of the element, and a new text (stored as rich text).
    QString PlainText() const;
    void SetPlainText(const QString& text);

    template <typename Io> void Fields(Io& io) {
        io.Bytes(Rtf);
        io.Byte(Alignment);
        io.Bool(AutoStretch);
        io.Color(Color);
        io.Font(Font);
        Frame.Fields(io);
    }
};

class TZxRepDBImageBlock final : public TKindBlockOf<TZxRepDBImageBlock, otRepDBImage, 0, 4005, 4006> {
public:
    QString DataSetName;
    QString DataField;
    bool Center = true;
    bool Stretch = false;
    TReportFrame Frame;

    template <typename Io> void Fields(Io& io) {
        io.String(DataSetName);
        io.String(DataField);
        io.Bool(Center);
        io.Bool(Stretch);
        Frame.Fields(io);
    }
};

class TZxRepImageBlock final : public TKindBlockOf<TZxRepImageBlock, otRepImage, 0, 4003, 4004> {
public:
    TPicture Picture;
    bool AutoSize = false;
    bool Center = false;
    bool Stretch = false;

    template <typename Io> void Fields(Io& io) {
        io.Picture(Picture);
        io.Bool(AutoSize);
        io.Bool(Center);
        io.Bool(Stretch);
    }
};

// Prints the current look of a chart or panel of the page.
class TZxRepContainerBlock final
    : public TKindBlockOf<TZxRepContainerBlock, otRepContainer, 0, 4003, 4004> {
public:
    QString ContainedObject;
    bool AutoSize = false;
    bool Center = false;
    bool Stretch = false;

    template <typename Io> void Fields(Io& io) {
        io.String(ContainedObject);
        io.Bool(AutoSize);
        io.Bool(Center);
        io.Bool(Stretch);
    }
};
