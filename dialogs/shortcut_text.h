#pragma once
// Menu shortcuts as the menu editor shows them: modifiers in the order
// "Shift+", "Ctrl+", "Alt+", then the key's name ("A", "F1", "Ins", "Del",
// "BkSp", ...). The codes are those the player's menus turn into key
// sequences: the key's virtual-key code in the low byte, 0x2000 Shift,
// 0x4000 Ctrl and 0x8000 Alt.

#include "platform/menus.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

// "" for 0 or a key without a name.
QString ShortCutToText(TShortCut shortCut);
// 0 for a text that is no shortcut.
TShortCut TextToShortCut(const QString& text);
// The 108 texts the "Shot Cut:" list offers.
const QStringList& ShortCutChoices();
