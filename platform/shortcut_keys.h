#pragma once
// The keys a stored menu shortcut (TShortCut) can name: its low byte is the
// key's virtual-key code, 0x2000 adds Shift, 0x4000 Ctrl and 0x8000 Alt. One
// table serves the player's menus, which bind the Qt key, and the menu
// editor, which shows and reads the name, so every shortcut the player binds
// can be shown and typed.

#include <QtCore/QString>
#include <QtCore/qnamespace.h>
#include <vector>

constexpr int kShortCutShift = 0x2000, kShortCutCtrl = 0x4000, kShortCutAlt = 0x8000;

struct TShortCutKey {
    int Code;      // the virtual-key code, 1..255
    Qt::Key Key;   // the key the player binds
    bool Keypad;   // bound with Qt's keypad modifier
    QString Name;  // as the menu editor shows it: "A", "F1", "Num 5", "Del", "Pause", ...
};

// Every named key, by code.
const std::vector<TShortCutKey>& ShortCutKeys();
// The key of a code (the low byte of a shortcut), or none.
const TShortCutKey* ShortCutKeyOfCode(int code);
// The key of a name, compared without case, or none.
const TShortCutKey* ShortCutKeyNamed(const QString& name);
