#pragma once
// Makers of the row styles every page uses: typed text, typed whole numbers
// with bounds (applied when the cell is left), pick rows of fixed words,
// Boolean rows, colour and font rows, and button rows.

#include "property_grid/property_row.h"
#include "property_grid/value_text.h"

#include <functional>

// Text applied on every change.
TPropertyRow TypedRow(const QString& key, const QString& value, std::function<void(const QString&)> apply);

// A whole number applied when its cell is left: parsed and clamped to bounds;
// refused text gives the not-a-valid-value message and the current value
// again. apply runs only when the number differs from get(); the cell then
// shows get() (the value actually stored).
TPropertyRow IntRow(const QString& key, std::function<int64_t()> get, std::function<void(int64_t)> apply,
                    const TIntBounds& bounds = {});

// Fixed words; a choice is compared exactly with each word and applies the
// index of the matching one (-1 when none matched).
TPropertyRow PickRow(const QString& key, const QStringList& words, const QString& value,
                     std::function<void(int index)> apply);

// "False" / "True".
TPropertyRow BoolRow(const QString& key, bool value, std::function<void(bool)> apply);

// A read-only row with the "..." button.
TPropertyRow ButtonRow(const QString& key, const QString& value, std::function<bool(QString& text)> edit);

// A colour row: the colour's name beside a swatch; the button opens the colour
// picker and applies a changed colour.
TPropertyRow ColorRow(const QString& key, std::function<TColor()> get, std::function<void(TColor)> apply);

// A font row: the font's name drawn in the font; the button opens the font
// dialog and applies the chosen font.
TPropertyRow FontRow(const QString& key, std::function<TFont()> get, std::function<void(const TFont&)> apply);
