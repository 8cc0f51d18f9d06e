#pragma once
// Stored properties of the range kinds and the calendar: track bar, progress
// bar, scroll bar and month calendar. Their blocks report site code 0.

#include "model/kind_block.h"
#include "platform/datetime.h"

enum TTrackBarOrientation : uint8_t { trHorizontal, trVertical };
enum TTickMark : uint8_t { tmBottomRight, tmTopLeft, tmBoth };
enum TTickStyle : uint8_t { tsNone, tsAuto, tsManual };
enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };

// The blocks keep what they read; the controls show positions clamped to
// their ranges.
class TZxTrackBarBlock final : public TKindBlockOf<TZxTrackBarBlock, otTrackBar, 0, 0, 0> {
public:
    int32_t BorderWidth = 0;
    int32_t Frequency = 1;  // distance between tick marks
    int32_t LineSize = 1;   // step of the arrow keys
    int32_t Max = 10;
    int32_t Min = 0;
    TTrackBarOrientation Orientation = trHorizontal;
    int32_t PageSize = 2;  // step of Page Up and Page Down
    int32_t Position = 0;
    int32_t SelEnd = 0;
    int32_t SelStart = 0;
    bool SliderVisible = true;
    bool TabStop = true;
    int32_t ThumbLength = 20;
    TTickMark TickMarks = tmBottomRight;
    TTickStyle TickStyle = tsAuto;
    TZxActionsGroup CustomEvents = SingleEventGroup(QStringLiteral("OnChange"));

    template <typename Io> void Fields(Io& io) {
        io.Int32(BorderWidth);
        io.Int32(Frequency);
        io.Int32(LineSize);
        io.Int32(Max);
        io.Int32(Min);
        io.Enum(Orientation, 2);
        io.Int32(PageSize);
        io.Int32(Position);
        io.Int32(SelEnd);
        io.Int32(SelStart);
        io.Bool(SliderVisible);
        io.Bool(TabStop);
        io.Int32(ThumbLength);
        io.Enum(TickMarks, 3);
        io.Enum(TickStyle, 3);
        io.Group(CustomEvents);  // last in the block
    }
};

class TZxProgressBarBlock final : public TKindBlockOf<TZxProgressBarBlock, otProgressBar, 0, 0, 0> {
public:
    int32_t BorderWidth = 0;
    int32_t Max = 100;
    int32_t Min = 0;
    TTrackBarOrientation Orientation = trHorizontal;
    int32_t Position = 10;  // a new bar shows a little progress
    bool Smooth = false;
    int32_t Step = 10;
    bool TabStop = false;

    template <typename Io> void Fields(Io& io) {
        io.Int32(BorderWidth);
        io.Int32(Max);
        io.Int32(Min);
        io.Enum(Orientation, 2);
        io.Int32(Position);
        io.Bool(Smooth);
        io.Int32(Step);
        io.Bool(TabStop);
    }
};

// The values of the inner scroll bar, and the host's tab stop.
class TZxScrollBarBlock final : public TKindBlockOf<TZxScrollBarBlock, otScrollBar, 0, 0, 0> {
public:
    TScrollBarKind Kind = sbHorizontal;
    int32_t LargeChange = 10;  // 16-bit steps stored in four bytes
    int32_t Max = 100;
    int32_t Min = 0;
    int32_t PageSize = 0;
    int32_t Position = 0;
    int32_t SmallChange = 1;
    bool TabStop = false;
    TZxActionsGroup CustomEvents = SingleEventGroup(QStringLiteral("OnChange"));

    template <typename Io> void Fields(Io& io) {
        io.Enum(Kind, 2);
        io.Int32(LargeChange);
        if constexpr (Io::Reading) LargeChange &= 0xFFFF;  // only the low 16 bits are a step
        io.Int32(Max);
        io.Int32(Min);
        io.Int32(PageSize);
        io.Int32(Position);
        io.Int32(SmallChange);
        if constexpr (Io::Reading) SmallChange &= 0xFFFF;
        io.Bool(TabStop);
        io.Group(CustomEvents);  // last in the block
    }
};

class TZxMonthCalendarBlock final : public TKindBlockOf<TZxMonthCalendarBlock, otMonthCalendar, 0, 0, 0> {
public:
    // Where a new calendar takes today's date from; tests fix it.
    static inline TDateTime (*Clock)() = &DateTimeNow;

    TZxMonthCalendarBlock();
    TDateTime Date;  // the selected date, a whole day
    bool TabStop = true;

    template <typename Io> void Fields(Io& io) {
        io.Double(Date);
        if constexpr (Io::Reading) CheckDate(Date);
        io.Bool(TabStop);
    }
    // A date that is no number or lies outside the years 1 to 9999 is refused.
    static void CheckDate(TDateTime date);
};
