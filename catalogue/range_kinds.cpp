/*
 * Gives the range, colour box, calendar, timer and image-list kinds their method names, editor
 * rows and execution. Names come from a table per kind. Argument rows are the kind's receiver row
 * followed by the method's own rows. Execution takes the receiver from slot 0 and reads or writes
 * slot 1. The three range controls share one table and one executor, differing only in how they
 * reach the position. Every executor acts on desktop controls only.
 */
#include "catalogue/range_kinds.h"

#include "catalogue/arguments.h"
#include "catalogue/host.h"
#include "catalogue/method_rows.h"
#include "controls/choice_controls.h"
#include "controls/range_controls.h"
#include "controls/timer_image_list_controls.h"

#include <array>

namespace {
// Shared by TrackBar, ProgressBar and ScrollBar.
const std::array<TMethodRows, 2> kPositionMethods = {{
    {"SetPosition", {"ior:~~Position"}},
    {"GetPosition", {"vior:~~Position"}},
}};
const std::array<TMethodRows, 2> kCalendarMethods = {{
    {"SetDate", {"dor:~~Date"}},
    {"GetDate", {"vdor:~~Date"}},
}};
const std::array<TMethodRows, 2> kColorBoxMethods = {{
    {"SetSelectedColor", {"cor:~~SelectedColor"}},
    {"GetSelectedColor", {"vcor:~~SelectedColor"}},
}};
const std::array<TMethodRows, 4> kTimerMethods = {{
    {"SetEnabled", {"bor:~~Enabled"}},
    {"GetEnabled", {"vbor:~~Enabled"}},
    {"SetInterval", {"ior:~~Interval"}},
    {"GetInterval", {"vior:~~Interval"}},
}};
// TrayIconShowBalloonHint has no rows because it reads no argument.
const std::array<TMethodRows, 7> kImageListMethods = {{
    {"TrayIconSetVisible", {"bor:~~Visible(Bool)"}},
    {"TrayIconSetIconIndex", {"ior:~~Index(Int)"}},
    {"TrayIconShowBalloonHint", {}},
    {"TrayIconSetBalloonHint", {"sor:~~Hint(String)"}},
    {"TrayIconSetBalloonTitle", {"sor:~~Title(String)"}},
    {"TrayIconSetAnimate", {"bor:~~Animate(Bool)"}},
    {"TrayIconSetAnimateInterval", {"ior:~~Interval(Int)"}},
}};

// The receiver row goes first even when m names no method, so an unknown method gets that row
// alone.
template <typename Table>
void appendRows(QStringList& rows, const char* receiver, const Table& table, const QString& m) {
    rows << QLatin1String(receiver);
    if (const TMethodRows* method = FindMethodRows(table, m)) AppendMethodRows(rows, *method);
}

// The receiver of a desktop-only kind: none in a web page.
template <typename Control> Control* receiverOf(TMethodArgs& args, int count, bool isWeb) {
    // In a web page the receiver is always null, so every executor below does nothing there.
    return isWeb ? nullptr : ReceiverAs<Control>(MethodSlot(args, count, 0));
}

// SetPosition and GetPosition of the three range controls.
template <typename Control, typename Get, typename Set>
void executePosition(const QString& m, TMethodArgs& args, int count, bool isWeb, Get get, Set set) {
    Control* c = receiverOf<Control>(args, count, isWeb);
    if (!c) return;
    // Set reads slot 1 and Get writes into slot 1, because slot 0 holds the receiver; any other
    // name does nothing.
    if (m == QLatin1String("SetPosition")) {
        int32_t position = 0;
        // An unreadable argument leaves the position unchanged.
        if (GetIntegerArgument(MethodSlot(args, count, 1), position)) set(*c, position);
    } else if (m == QLatin1String("GetPosition")) {
        SetIntegerResult(MethodSlot(args, count, 1), get(*c));
    }
}
} // namespace

// The name and row lists are the same in web and desktop projects, but execution acts only on
// desktop.
void ColorBoxGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kColorBoxMethods); }
void ColorBoxGetMethodArguments(QStringList& rows, const QString& m, bool) {
    appendRows(rows, "vor:~i72~~ColorBox", kColorBoxMethods, m);
}
void ColorBoxExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    auto* box = receiverOf<TZxColorBox>(args, count, isWeb);
    if (!box) return;
    // The colour goes in or out through slot 1, as with the position methods.
    if (m == QLatin1String("SetSelectedColor")) {
        TColor color = 0;
        if (GetColorArgument(MethodSlot(args, count, 1), color)) box->SetSelected(color);
    } else if (m == QLatin1String("GetSelectedColor")) {
        SetColorResult(MethodSlot(args, count, 1), box->Selected());
    }
}

void TrackBarGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kPositionMethods); }
void TrackBarGetMethodArguments(QStringList& rows, const QString& m, bool) {
    appendRows(rows, "vor:~i73~~TrackBar", kPositionMethods, m);
}
void TrackBarExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    // Track bar and progress bar report value() and change the position through their own
    // SetPosition.
    executePosition<TZxTrackBar>(
        m, args, count, isWeb, [](TZxTrackBar& c) { return c.value(); },
        [](TZxTrackBar& c, int32_t p) { c.SetPosition(p); });
}

void ProgressBarGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kPositionMethods); }
void ProgressBarGetMethodArguments(QStringList& rows, const QString& m, bool) {
    appendRows(rows, "vor:~i74~~ProgressBar", kPositionMethods, m);
}
void ProgressBarExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    executePosition<TZxProgressBar>(
        m, args, count, isWeb, [](TZxProgressBar& c) { return c.value(); },
        [](TZxProgressBar& c, int32_t p) { c.SetPosition(p); });
}

void ScrollBarGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kPositionMethods); }
void ScrollBarGetMethodArguments(QStringList& rows, const QString& m, bool) {
    appendRows(rows, "vor:~i81~~ScrollBar", kPositionMethods, m);
}
void ScrollBarExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    // the inner scroll bar holds the position
    executePosition<TZxScrollBar>(
        m, args, count, isWeb, [](TZxScrollBar& c) { return c.ScrollBar()->value(); },
        [](TZxScrollBar& c, int32_t p) { c.ScrollBar()->setValue(p); });
}

void MonthCalendarGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kCalendarMethods); }
void MonthCalendarGetMethodArguments(QStringList& rows, const QString& m, bool) {
    appendRows(rows, "vor:~i82~~MonthCalendar", kCalendarMethods, m);
}
void MonthCalendarExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    auto* calendar = receiverOf<TZxMonthCalendar>(args, count, isWeb);
    if (!calendar) return;
    if (m == QLatin1String("SetDate")) {
        double date = 0;
        // The date is read into a double through the date-time reader, and an unreadable argument
        // leaves the calendar unchanged.
        if (GetDateTimeArgument(MethodSlot(args, count, 1), date)) calendar->SetDate(date);
    } else if (m == QLatin1String("GetDate")) {
        SetDateTimeResult(MethodSlot(args, count, 1), calendar->Date());
    }
}

void TimerGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kTimerMethods); }
void TimerGetMethodArguments(QStringList& rows, const QString& m, bool) {
    appendRows(rows, "vor:~i80~~Timer", kTimerMethods, m);
}
void TimerExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    auto* timer = receiverOf<TZxTimer>(args, count, isWeb);
    if (!timer) return;
    // Every timer method uses slot 1, either as its argument or as its result.
    TVariable* slot = MethodSlot(args, count, 1);
    if (m == QLatin1String("SetEnabled")) {
        bool enabled = false;
        if (GetBooleanArgument(slot, enabled)) timer->SetTimerEnabled(enabled);
    } else if (m == QLatin1String("GetEnabled")) {
        SetBooleanResult(slot, timer->TimerEnabled());
    } else if (m == QLatin1String("SetInterval")) {
        int32_t interval = 0;
        if (GetIntegerArgument(slot, interval)) timer->SetInterval(interval);
    } else if (m == QLatin1String("GetInterval")) {
        SetIntegerResult(slot, timer->Interval());
    }
}

// In a web project the image list offers no methods and no rows, not even the receiver row.
void ImageListGetMethodNames(QStringList& list, bool isWeb) {
    if (!isWeb) AppendMethodNames(list, kImageListMethods);
}
void ImageListGetMethodArguments(QStringList& rows, const QString& m, bool isWeb) {
    if (!isWeb) appendRows(rows, "vor:~i79~~ImageList", kImageListMethods, m);
}
void ImageListExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    auto* list = receiverOf<TZxImageList>(args, count, isWeb);
    if (!list) return;
    // All seven methods share slot 1 and these locals; only the branch that matches m reads or
    // writes them.
    TVariable* slot = MethodSlot(args, count, 1);
    bool flag = false;
    int32_t number = 0;
    QString text;
    if (m == QLatin1String("TrayIconSetVisible")) {
        if (GetBooleanArgument(slot, flag)) list->TraySetVisible(flag);
    } else if (m == QLatin1String("TrayIconSetIconIndex")) {
        if (GetIntegerArgument(slot, number)) list->TraySetIconIndex(number);
    } else if (m == QLatin1String("TrayIconShowBalloonHint")) {
        // Ignores slot 1.
        list->TrayShowBalloonHint();
    } else if (m == QLatin1String("TrayIconSetBalloonHint")) {
        if (GetStringArgument(slot, text)) list->TraySetBalloonHint(text);
    } else if (m == QLatin1String("TrayIconSetBalloonTitle")) {
        if (GetStringArgument(slot, text)) list->TraySetBalloonTitle(text);
    } else if (m == QLatin1String("TrayIconSetAnimate")) {
        if (GetBooleanArgument(slot, flag)) list->TraySetAnimate(flag);
    } else if (m == QLatin1String("TrayIconSetAnimateInterval")) {
        if (GetIntegerArgument(slot, number)) list->TraySetAnimateInterval(number);
    }
}
