/*
 * Builds the row kinds the pages share; each TPropertyRow's handlers hold copies of the caller's
 * get and apply functions. Typed rows apply on every change, number rows apply through Validate
 * when the cell is left, and pick and Boolean rows map a chosen word to its index. Colour and font
 * rows wrap ButtonRow with a dialog that applies the new value and rewrites the cell text from
 * get().
 */
#include "property_grid/row_kinds.h"

#include "editors/editor_service.h"
#include "model/kinds/choice.h"
#include "platform/dialogs.h"

TPropertyRow TypedRow(const QString& key, const QString& value, std::function<void(const QString&)> apply) {
    TPropertyRow row;
    row.Key = key;
    row.Value = value;
    row.Change = std::move(apply);
    return row;
}

TPropertyRow IntRow(const QString& key, std::function<int64_t()> get, std::function<void(int64_t)> apply,
                    const TIntBounds& bounds) {
    TPropertyRow row;
    row.Key = key;
    row.Value = QString::number(get());
    // Refused and clamped text both end showing the stored value: with Up 100, typed "250" becomes
    // 100, apply runs only if get() was not already 100, the cell shows "100" and true is
    // returned; "abc" shows the message, leaves the value and returns false.
    row.Validate = [get, apply, bounds](QString& text) {
        const auto value = StringToInt(text, bounds);
        if (value && *value != get()) apply(*value);
        text = QString::number(get());
        return value.has_value();
    };
    return row;
}

TPropertyRow PickRow(const QString& key, const QStringList& words, const QString& value,
                     std::function<void(int index)> apply) {
    TPropertyRow row;
    row.Key = key;
    row.Value = value;
    row.EditStyle = TEditStyle::PickList;
    // Read-only so the cell takes only words from the list; Change maps the word to its position,
    // -1 when the text matches none.
    row.ReadOnly = true;
    row.PickList = words;
    row.Change = [words, apply](const QString& text) { apply(static_cast<int>(words.indexOf(text))); };
    return row;
}

TPropertyRow BoolRow(const QString& key, bool value, std::function<void(bool)> apply) {
    return PickRow(key, {QStringLiteral("False"), QStringLiteral("True")}, BooleanToStr(value),
                   [apply](int index) {
                       // Index 0 is "False" and 1 is "True"; the -1 of an unmatched text applies
                       // nothing.
                       if (index >= 0) apply(index == 1);
                   });
}

TPropertyRow ButtonRow(const QString& key, const QString& value, std::function<bool(QString& text)> edit) {
    TPropertyRow row;
    row.Key = key;
    row.Value = value;
    row.EditStyle = TEditStyle::Ellipsis;
    row.ReadOnly = true;
    row.Edit = std::move(edit);
    return row;
}

TPropertyRow ColorRow(const QString& key, std::function<TColor()> get, std::function<void(TColor)> apply) {
    TPropertyRow row = ButtonRow(key, GetColorName(get()), [get, apply](QString& text) {
        TColor color = get();
        // A cancelled picker or an unchanged colour returns false, so no change is reported and
        // the cell text stays.
        if (!Editors().SelectColor(color) || color == get()) return false;
        apply(color);
        text = GetColorName(get());
        return true;
    });
    row.SwatchColor = get;
    return row;
}

TPropertyRow FontRow(const QString& key, std::function<TFont()> get, std::function<void(const TFont&)> apply) {
    TPropertyRow row = ButtonRow(key, get().Name, [get, apply](QString& text) {
        TFont font = get();
        // Unlike the colour row, an accepted dialog always applies and reports a change, even for
        // the same font.
        if (!Editors().GetFont(font)) return false;
        apply(font);
        text = get().Name;
        return true;
    });
    row.ShownFont = get;
    return row;
}
