// The pages of the range kinds: track bar, progress bar and scroll bar. The
// Qt controls clamp silently, so these rows check the ranges themselves
// before setting: the track bar keeps its value, the progress bar and the
// scroll bar refuse with an error box; either way the control stays as it was.

#include "property_grid/property_pane.h"
#include "property_grid/pages/pages.h"
#include "model/kinds/range.h"
#include "platform/dialogs.h"

#include <algorithm>

namespace {
// Shared by the track bar and progress bar pages. A row shows the word whose value matches the
// stored orientation, and the picked index maps back through this same list.
const TWords<TTrackBarOrientation> kOrientations = {{QStringLiteral("Horizontal"), trHorizontal},
                                                    {QStringLiteral("Vertical"), trVertical}};

// A range row: check(block, value) decides whether the value may be set.
template <typename B, typename F>
TPropertyRow rangeRow(TKindPage& page, const QString& key, F field, std::function<bool(const B&, int32_t)> check) {
    // The getter reads the field from the page's current block on every call, so the row follows
    // edits made elsewhere. The setter narrows the 64-bit row value to 32 bits once, so the check
    // sees exactly the value that would be stored. A failing check returns before Edit and
    // Changed, leaving the block and the surface untouched.
    return IntRow(
        key, [&page, field]() -> int64_t { return std::invoke(field, page.Block<B>()); },
        [&page, field, check](int64_t v) {
            if (!check(page.Block<B>(), static_cast<int32_t>(v))) return;
            page.Edit<B>([&](B& b) { std::invoke(field, b) = static_cast<int32_t>(v); });
            page.Changed(TRepaint::Yes);
        });
}

// The position stays within the range.
template <typename B> TPropertyRow positionRow(TKindPage& page) {
    return IntRow(
        QStringLiteral("Position"), [&page]() -> int64_t { return page.Block<B>().Position; },
        [&page](int64_t v) {
            page.Edit<B>([v](B& b) {
                // Clamps against the ordered pair of bounds, so a reversed Min and Max still give
                // a usable range: with Min 10, Max 0 and a typed 15, the bounds are 0 and 10 and
                // Position becomes 10. The clamp is done in 64 bits before narrowing, so a typed
                // value beyond int32 lands on a bound instead of wrapping.
                b.Position = static_cast<int32_t>(std::clamp<int64_t>(v, std::min(b.Min, b.Max), std::max(b.Min, b.Max)));
            });
            page.Changed(TRepaint::Yes);
        });
}

// Shows the error and returns false, so a check written as ok || refused(text) reports and rejects
// in one expression. By short-circuit, the box appears only when ok is false.
bool refused(const QString& text) {
    MessageDlg(QStringLiteral("Error"), text, mtError);
    return false;
}

// The object turns a quarter: its width and height change places.
void swapSides(TZxObject& object) {
    // The stored sides are swapped first. If the object has a live control, its widget is resized
    // to the swapped size and the stored size is then read back from the widget, because a
    // widget's size limits can keep it from taking the exact size. Without a control the stored
    // swap stands.
    std::swap(object.Width, object.Height);
    if (TObjectControl* control = ObjectControlOf(object)) {
        QWidget* w = control->Widget();
        w->resize(w->height(), w->width());
        object.Width = w->width();
        object.Height = w->height();
    }
}

// The orientation row; turning may swap the object's sides.
template <typename B, typename F, typename T>
TPropertyRow kindRow(TKindPage& page, const TWords<T>& words, F field, bool swap) {
    QStringList list;
    for (const auto& [word, value] : words) list << word;
    // The row shows the word for the stored value, with no extra words. The callback compares the
    // old value with the picked one before editing, so the sides swap only on a real turn. Picking
    // Vertical on a bar that is already vertical rewrites the same value and leaves the size
    // alone. A negative index skips the edit but still signals a change.
    return PickRow(QStringLiteral("Kind"), list, TKindPage::ShownWord(words, {}, std::invoke(field, page.Block<B>())),
                   [&page, words, field, swap](int i) {
                       if (i >= 0) {
                           const bool turns = std::invoke(field, page.Block<B>()) != words[size_t(i)].second;
                           page.Edit<B>([&](B& b) { std::invoke(field, b) = words[size_t(i)].second; });
                           if (turns && swap) swapSides(page.Object);
                       }
                       page.Changed(TRepaint::Yes);
                   });
}
} // namespace

void ShowTrackBarProperties(TKindPage& page) {
    using B = TZxTrackBarBlock;
    // true: turning a track bar swaps its width and height.
    page.Add(kindRow<B>(page, kOrientations, &B::Orientation, true));
    // a maximum below the minimum, or a minimum above the maximum, is ignored
    page.Add(rangeRow<B>(page, QStringLiteral("Max"), &B::Max, [](const B& b, int32_t v) { return v >= b.Min; }));
    // With Max 100, setting Min to 150 is dropped without a message, and the cell shows the old
    // Min again.
    page.Add(rangeRow<B>(page, QStringLiteral("Min"), &B::Min, [](const B& b, int32_t v) { return v <= b.Max; }));
    page.Add(positionRow<B>(page));
    page.Add(page.Int<B>(QStringLiteral("PageSize"), &B::PageSize));
    page.Add(page.Int<B>(QStringLiteral("LineSize"), &B::LineSize));
    page.Add(page.Int<B>(QStringLiteral("Frequency"), &B::Frequency));
    page.Add(page.Int<B>(QStringLiteral("ThumbLength"), &B::ThumbLength));
    page.Add(page.Pick<B>(QStringLiteral("TickMarks"),
                          TWords<TTickMark>{{QStringLiteral("BottomRight"), tmBottomRight},
                                            {QStringLiteral("TopLeft"), tmTopLeft},
                                            {QStringLiteral("Both"), tmBoth}},
                          &B::TickMarks));
    page.Add(page.Bool<B>(QStringLiteral("TabStop"), &B::TabStop));
}

void ShowProgressBarProperties(TKindPage& page) {
    using B = TZxProgressBarBlock;
    const QString outOfRange = QStringLiteral("Progress bar property out of range");
    // false: the progress bar keeps its size when it turns.
    page.Add(kindRow<B>(page, kOrientations, &B::Orientation, false));
    page.Add(rangeRow<B>(page, QStringLiteral("Max"), &B::Max,
                         [outOfRange](const B& b, int32_t v) { return v >= b.Min || refused(outOfRange); }));
    page.Add(rangeRow<B>(page, QStringLiteral("Min"), &B::Min,
                         [outOfRange](const B& b, int32_t v) { return v <= b.Max || refused(outOfRange); }));
    page.Add(positionRow<B>(page));
    page.Add(page.Bool<B>(QStringLiteral("TabStop"), &B::TabStop));
}

void ShowScrollBarProperties(TKindPage& page) {
    using B = TZxScrollBarBlock;
    const QString outOfRange = QStringLiteral("Scrollbar property out of range");
    page.Add(kindRow<B>(page,
                        TWords<TScrollBarKind>{{QStringLiteral("Horizontal"), sbHorizontal},
                                               {QStringLiteral("Vertical"), sbVertical}},
                        &B::Kind, true));
    page.Add(rangeRow<B>(page, QStringLiteral("Max"), &B::Max, [outOfRange](const B& b, int32_t v) {
        // Max must also reach the page size: with Min 0 and PageSize 20, a Max of 10 is refused
        // even though it is above Min.
        return (v >= b.Min && v >= b.PageSize) || refused(outOfRange);
    }));
    page.Add(rangeRow<B>(page, QStringLiteral("Min"), &B::Min,
                         [outOfRange](const B& b, int32_t v) { return v <= b.Max || refused(outOfRange); }));
    // the bar holds its step sizes in 16 bits
    auto step = [&page](const QString& key, int32_t B::*field) {
        return IntRow(
            key, [&page, field]() -> int64_t { return page.Block<B>().*field; },
            [&page, field](int64_t v) {
                // Keeps only the low 16 bits of the typed value, with no message: 70000 (0x11170)
                // is stored as 4464 (0x1170), and -1 as 65535.
                page.Edit<B>([&](B& b) { b.*field = static_cast<int32_t>(v & 0xFFFF); });
                page.Changed(TRepaint::Yes);
            });
    };
    page.Add(step(QStringLiteral("LargeChange"), &B::LargeChange));
    page.Add(step(QStringLiteral("SmallChange"), &B::SmallChange));
    page.Add(positionRow<B>(page));
    page.Add(page.Bool<B>(QStringLiteral("TabStop"), &B::TabStop));
}
