/*
 * Converts menu shortcuts between their numeric form and the text the menu editor shows, and
 * supplies the fixed list of texts offered for choosing. The key sits in the low byte and is named
 * through the shared key table. The modifier bits are spelled out before it in one fixed order,
 * and the parser accepts that order, so a text from ShortCutToText reads back to the same value.
 */
#include "dialogs/shortcut_text.h"

#include "platform/shortcut_keys.h"

namespace {
constexpr TShortCut kShift = kShortCutShift, kCtrl = kShortCutCtrl, kAlt = kShortCutAlt;

QString keyName(int code) {
    const TShortCutKey* key = ShortCutKeyOfCode(code);
    return key ? key->Name : QString();
}

int keyOfName(const QString& name) {
    const TShortCutKey* key = ShortCutKeyNamed(name);
    return key ? key->Code : 0;
}
} // namespace

// The low byte picks the key: Ctrl and Alt set with the key named "F1" give "Ctrl+Alt+F1". When
// that byte has no name, the modifiers are dropped too and the result is empty.
QString ShortCutToText(TShortCut shortCut) {
    const QString key = keyName(shortCut & 0xFF);
    if (key.isEmpty()) return {};
    QString text;
    if (shortCut & kShift) text += QStringLiteral("Shift+");
    if (shortCut & kCtrl) text += QStringLiteral("Ctrl+");
    if (shortCut & kAlt) text += QStringLiteral("Alt+");
    return text + key;
}

TShortCut TextToShortCut(const QString& text) {
    QString rest = text.trimmed();
    TShortCut mods = 0;
    // Each pass tries all three prefixes in turn, case-insensitively and in any order, until a
    // pass strips none. "ctrl+shift+F1" loses "Ctrl+" and then "shift+", leaving "F1" with both
    // bits set. A repeated prefix only sets its bit again.
    for (;;) {
        bool found = false;
        for (const auto& [prefix, bit] : {std::pair{QStringLiteral("Shift+"), kShift}, std::pair{QStringLiteral("Ctrl+"), kCtrl},
                                          std::pair{QStringLiteral("Alt+"), kAlt}}) {
            // a lone "+" after the modifiers is the key itself only when named; "Ctrl++" is none here
            if (rest.size() > prefix.size() && rest.startsWith(prefix, Qt::CaseInsensitive)) {
                mods |= bit;
                rest = rest.mid(prefix.size());
                found = true;
            }
        }
        if (!found) break;
    }
    // An unknown name gives 0 even when modifiers were found.
    const int vk = keyOfName(rest);
    return vk == 0 ? TShortCut(0) : TShortCut(mods | vk);
}

const QStringList& ShortCutChoices() {
    // Built once on first use: 26 Ctrl letters, 26 Ctrl+Alt letters, 48 function keys under four
    // prefixes and 8 editing keys, 108 in all. "Shift+Ctrl+" follows ShortCutToText's order, so
    // each entry reads back unchanged.
    static const QStringList choices = [] {
        QStringList list;
        for (char c = 'A'; c <= 'Z'; ++c) list << QStringLiteral("Ctrl+%1").arg(QChar(c));
        for (char c = 'A'; c <= 'Z'; ++c) list << QStringLiteral("Ctrl+Alt+%1").arg(QChar(c));
        for (const QString& prefix : {QString(), QStringLiteral("Ctrl+"), QStringLiteral("Shift+"), QStringLiteral("Shift+Ctrl+")})
            for (int f = 1; f <= 12; ++f) list << QStringLiteral("%1F%2").arg(prefix).arg(f);
        list << QStringLiteral("Ins") << QStringLiteral("Shift+Ins") << QStringLiteral("Ctrl+Ins") << QStringLiteral("Del")
             << QStringLiteral("Shift+Del") << QStringLiteral("Ctrl+Del") << QStringLiteral("Alt+BkSp")
             << QStringLiteral("Shift+Alt+BkSp");
        return list;
    }();
    return choices;
}
