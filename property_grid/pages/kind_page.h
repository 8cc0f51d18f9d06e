#pragma once
// What a kind's page builder works with: the selected object, its kind
// block and live control, the rows appended so far, and makers of the rows
// that recur on many pages. A row reads the kind block; applying a value
// takes the control's live state into the block, changes the block, shows
// it on the control again, marks the edited page changed and, where the row
// says so, repaints the design surface.

#include "property_grid/row_kinds.h"
#include "controls/object_control.h"
#include "model/records.h"
#include "platform/graphics.h"

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

class TPropertyInspector;

// Whether applying a row repaints the design surface.
enum class TRepaint { Yes, No };

// A word shown or offered by a pick row and the stored value it stands for.
template <typename T> using TWords = std::vector<std::pair<QString, T>>;

class TKindPage {
public:
    TKindPage(TPropertyInspector& inspector, TZxObject& object, std::vector<TPropertyRow>& rows)
        : Inspector(inspector), Object(object), rows_(rows) {}

    TPropertyInspector& Inspector;
    TZxObject& Object;

    // The number the next appended row gets.
    int NextRow() const { return static_cast<int>(rows_.size()) + 1; }
    void Add(TPropertyRow row) { rows_.push_back(std::move(row)); }
    class TMainForm& Main() const;
    TObjectControl* Control() const { return ObjectControlOf(Object); }
    template <typename B> B& Block() const { return static_cast<B&>(*Object.Properties); }

    // Marks the edited page changed and repaints the surface when asked.
    void Changed(TRepaint repaint) const;
    // Runs work with the surface's repaints held: those that Changed asks
    // for meanwhile come once at its end, so that a row which shows its
    // control again after applying is pictured once the control is whole.
    void HoldingRepaints(const std::function<void()>& work) const;
    // Takes the control's state into the block, changes it, shows it again.
    template <typename B> void Edit(const std::function<void(B&)>& change) const {
        TObjectControl* control = Control();
        if (control) control->StoreProperties();
        change(Block<B>());
        if (control) control->ApplyProperties();
    }

    // Makers of recurring rows over a field of block B, given as a member
    // pointer or as a callable returning a reference into the block.
    template <typename B, typename F> TPropertyRow Text(const QString& key, F field, TRepaint repaint = TRepaint::Yes) {
        return TypedRow(key, std::invoke(field, Block<B>()), [this, field, repaint](const QString& t) {
            Edit<B>([&](B& b) { std::invoke(field, b) = t; });
            Changed(repaint);
        });
    }
    template <typename B, typename F> TPropertyRow Bool(const QString& key, F field, TRepaint repaint = TRepaint::Yes) {
        return PickRow(key, {QStringLiteral("False"), QStringLiteral("True")},
                       BooleanToStr(std::invoke(field, Block<B>())), [this, field, repaint](int i) {
                           if (i >= 0) Edit<B>([&](B& b) { std::invoke(field, b) = i == 1; });
                           Changed(repaint);
                       });
    }
    // A pick row over an enumeration: shown words may hold more than the
    // offered ones; a stored value no word names shows an empty cell.
    template <typename B, typename F, typename T>
    TPropertyRow Pick(const QString& key, const TWords<T>& offered, F field, TRepaint repaint = TRepaint::Yes,
                      const TWords<T>& shownExtra = {}) {
        QStringList words;
        for (const auto& [word, value] : offered) words << word;
        return PickRow(key, words, ShownWord(offered, shownExtra, std::invoke(field, Block<B>())),
                       [this, offered, field, repaint](int i) {
                           if (i >= 0) Edit<B>([&](B& b) { std::invoke(field, b) = offered[size_t(i)].second; });
                           Changed(repaint);
                       });
    }
    template <typename B, typename F> TPropertyRow Color(const QString& key, F field, TRepaint repaint = TRepaint::Yes) {
        return ColorRow(
            key, [this, field] { return TColor(std::invoke(field, Block<B>())); },
            [this, field, repaint](TColor c) {
                Edit<B>([&](B& b) { std::invoke(field, b) = c; });
                Changed(repaint);
            });
    }
    template <typename B, typename F> TPropertyRow Font(const QString& key, F field, TRepaint repaint = TRepaint::Yes) {
        return FontRow(
            key, [this, field] { return TFont(std::invoke(field, Block<B>())); },
            [this, field, repaint](const TFont& f) {
                Edit<B>([&](B& b) { std::invoke(field, b) = f; });
                Changed(repaint);
            });
    }
    template <typename B, typename F>
    TPropertyRow FontColor(const QString& key, F font, TRepaint repaint = TRepaint::Yes) {
        return Color<B>(key, [font](B& b) -> TColor& { return std::invoke(font, b).Color; }, repaint);
    }
    // A picture row: "[" type name "]"; the button opens the image editor.
    template <typename B, typename F>
    TPropertyRow Picture(const QString& key, F field, TRepaint repaint = TRepaint::Yes,
                         std::function<void()> after = {}) {
        return ButtonRow(key, PictureText(std::invoke(field, Block<B>())),
                         [this, field, repaint, after](QString& cell) {
                             TPicture picture = std::invoke(field, Block<B>());
                             if (!EditImageOf(picture)) return false;
                             Edit<B>([&](B& b) { std::invoke(field, b) = picture; });
                             cell = PictureText(std::invoke(field, Block<B>()));
                             if (after) after();
                             Changed(repaint);
                             return true;
                         });
    }
    // A whole number applied when its cell is left, when it differs.
    template <typename B, typename F>
    TPropertyRow Int(const QString& key, F field, const TIntBounds& bounds = {}, TRepaint repaint = TRepaint::Yes,
                     std::function<void()> after = {}) {
        return IntRow(
            key, [this, field]() -> int64_t { return std::invoke(field, Block<B>()); },
            [this, field, repaint, after](int64_t v) {
                Edit<B>([&](B& b) { std::invoke(field, b) = static_cast<std::remove_reference_t<decltype(std::invoke(field, b))>>(v); });
                if (after) after();
                Changed(repaint);
            },
            bounds);
    }
    // "True" for a single border, "False" for none.
    template <typename B, typename F> TPropertyRow Border(const QString& key, F field) {
        return Pick<B>(key, TWords<TBorderStyle>{{QStringLiteral("False"), bsNone}, {QStringLiteral("True"), bsSingle}},
                       field, TRepaint::Yes, TWords<TBorderStyle>{{QStringLiteral("True"), bsSizeable},
                                                                  {QStringLiteral("True"), bsDialog},
                                                                  {QStringLiteral("True"), bsToolWindow},
                                                                  {QStringLiteral("True"), bsSizeToolWin}});
    }
    // A record field (not the control's): "WindowTitleBar" writes MoveHandle.
    TPropertyRow WindowTitleBar();

    static QString PictureText(const TPicture& picture) {
        return QStringLiteral("[%1]").arg(GetGraphicTypeName(picture.Graphic()));
    }
    template <typename T> static QString ShownWord(const TWords<T>& offered, const TWords<T>& extra, T value) {
        for (const auto& list : {&offered, &extra})
            for (const auto& [word, v] : *list)
                if (v == value) return word;
        return {};
    }

private:
    mutable bool holding_ = false;
    mutable bool held_ = false;
    static bool EditImageOf(TPicture& picture);
    std::vector<TPropertyRow>& rows_;
};

// A kind's page builder: appends the kind's own rows after "Name".
using TKindPageBuilder = void (*)(TKindPage& page);
// The builder of a kind, or null for a kind without rows of its own.
TKindPageBuilder KindPageBuilder(TObjectType kind);
