#pragma once
// Menu shortcuts as the menu editor shows them: modifiers in the order
// "Shift+", "Ctrl+", "Alt+", then the key's name ("A", "F1", "Ins", "Del",
// "BkSp", ...). Codes and names come from the key table the player's menus
// bind (platform/shortcut_keys.h).

#include "platform/menus.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

// "" for 0 or a key without a name.
QString ShortCutToText(TShortCut shortCut);
// 0 for a text that is no shortcut.
TShortCut TextToShortCut(const QString& text);
// The 108 texts the "Shot Cut:" list offers.
const QStringList& ShortCutChoices();
