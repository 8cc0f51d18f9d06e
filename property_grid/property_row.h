#pragma once
// One row of the property grid: its key, the value text of its cell, how the
// cell is edited and what happens when it changes. A page of the grid is a
// list of these rows; the row number is the position in the list, counted
// from 1 (the title row is 0).

#include "platform/colors.h"
#include "platform/font.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <optional>

// How a value cell is edited: typed text, typed text or a button, or a
// drop-down list. A row whose pick list has entries is a drop-down row.
enum class TEditStyle { Plain, Ellipsis, PickList };

struct TPropertyRow {
    QString Key;
    QString Value;
    TEditStyle EditStyle = TEditStyle::Plain;
    // The cell's text cannot be typed; a read-only drop-down still takes a
    // choice from its list.
    bool ReadOnly = false;
    QStringList PickList;
    // False for a greyed row: read-only, no button, no list, drawn "Disabled".
    bool Enabled = true;
    // Typed text is never shown back (the login password).
    bool Secret = false;
    // The icon drawn before the key (an image of the designer's image list), or -1.
    int Icon = -1;
    // Shown when the pointer rests on the row: what the value does, where
    // the key alone may mislead.
    QString Hint;

    // Applies the cell text on every change of it (each keystroke, each choice).
    std::function<void(const QString& text)> Change;
    // Applies the cell text when a changed cell is left. It may rewrite the
    // text (the stored or clamped value); false when the text was refused.
    std::function<bool(QString& text)> Validate;
    // The row's button: opens its editor on the current value; true when
    // something changed, text then holds the new display text.
    std::function<bool(QString& text)> Edit;
    // The list of a row that fills it only when the list is needed.
    std::function<QStringList()> OnDemandList;
    // A colour row shows a swatch of this colour; a font row its name in this font.
    std::function<TColor()> SwatchColor;
    std::function<TFont()> ShownFont;

    bool HasButton() const { return Enabled && EditStyle == TEditStyle::Ellipsis; }
    bool HasList() const { return Enabled && (!PickList.isEmpty() || OnDemandList); }
    bool Typable() const { return Enabled && !ReadOnly; }
};
