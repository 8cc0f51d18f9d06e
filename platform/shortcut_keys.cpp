/*
 * Builds a table of named keys once, each with its code, Qt key, keypad flag and display name, and
 * looks keys up in it by code or by name. The table is made on the first call to ShortCutKeys and
 * sorted by code, so ShortCutKeyOfCode can binary-search it while ShortCutKeyNamed scans it.
 * Returned pointers point into that static vector and stay valid for the program's life.
 */
#include "platform/shortcut_keys.h"

#include <algorithm>

const std::vector<TShortCutKey>& ShortCutKeys() {
    // A function-local static, so the lambda runs once, on first use, and later calls share the
    // result.
    static const std::vector<TShortCutKey> keys = [] {
        std::vector<TShortCutKey> k;
        const auto add = [&k](int code, Qt::Key key, bool keypad, const QString& name) {
            k.push_back({code, key, keypad, name});
        };
        const struct {
            int code;
            Qt::Key key;
            bool keypad;
            const char* name;
        } named[] = {
            {0x08, Qt::Key_Backspace, false, "BkSp"}, {0x09, Qt::Key_Tab, false, "Tab"},
            {0x0D, Qt::Key_Return, false, "Enter"},   {0x13, Qt::Key_Pause, false, "Pause"},
            {0x1B, Qt::Key_Escape, false, "Esc"},     {0x20, Qt::Key_Space, false, "Space"},
            {0x21, Qt::Key_PageUp, false, "PgUp"},    {0x22, Qt::Key_PageDown, false, "PgDn"},
            {0x23, Qt::Key_End, false, "End"},        {0x24, Qt::Key_Home, false, "Home"},
            {0x25, Qt::Key_Left, false, "Left"},      {0x26, Qt::Key_Up, false, "Up"},
            {0x27, Qt::Key_Right, false, "Right"},    {0x28, Qt::Key_Down, false, "Down"},
            {0x2C, Qt::Key_Print, false, "Print"},    {0x2D, Qt::Key_Insert, false, "Ins"},
            {0x2E, Qt::Key_Delete, false, "Del"},     {0x2F, Qt::Key_Help, false, "Help"},
            {0x6A, Qt::Key_Asterisk, true, "Num *"},  {0x6B, Qt::Key_Plus, true, "Num +"},
            {0x6D, Qt::Key_Minus, true, "Num -"},     {0x6E, Qt::Key_Period, true, "Num ."},
            {0x6F, Qt::Key_Slash, true, "Num /"},     {0xBA, Qt::Key_Semicolon, false, ";"},
            {0xBB, Qt::Key_Equal, false, "="},        {0xBC, Qt::Key_Comma, false, ","},
            {0xBD, Qt::Key_Minus, false, "-"},        {0xBE, Qt::Key_Period, false, "."},
            {0xBF, Qt::Key_Slash, false, "/"},        {0xC0, Qt::Key_QuoteLeft, false, "`"},
            {0xDB, Qt::Key_BracketLeft, false, "["},  {0xDC, Qt::Key_Backslash, false, "\\"},
            {0xDD, Qt::Key_BracketRight, false, "]"}, {0xDE, Qt::Key_Apostrophe, false, "'"},
        };
        for (const auto& n : named) add(n.code, n.key, n.keypad, QString::fromLatin1(n.name));
        // Each digit goes in twice with the same Qt key; only Keypad and the name differ. For
        // example, i=5 gives code 0x35 "5" and code 0x65 "Num 5", both Qt::Key_5.
        for (int i = 0; i < 10; ++i) {
            add(0x30 + i, Qt::Key(Qt::Key_0 + i), false, QString::number(i));
            add(0x60 + i, Qt::Key(Qt::Key_0 + i), true, QStringLiteral("Num %1").arg(i));
        }
        for (int i = 0; i < 26; ++i) add(0x41 + i, Qt::Key(Qt::Key_A + i), false, QString(QChar(u'A' + i)));
        // F1 to F24 take codes 0x70 to 0x87.
        for (int i = 0; i < 24; ++i) add(0x70 + i, Qt::Key(Qt::Key_F1 + i), false, QStringLiteral("F%1").arg(i + 1));
        // The entries are pushed out of code order (the named list first, then the loops), and
        // lower_bound below needs them ascending by Code.
        std::sort(k.begin(), k.end(), [](const TShortCutKey& a, const TShortCutKey& b) { return a.Code < b.Code; });
        return k;
    }();
    return keys;
}

const TShortCutKey* ShortCutKeyOfCode(int code) {
    const auto& keys = ShortCutKeys();
    // Finds the first entry whose Code is not below code; the equality test then rejects a gap,
    // such as 0x2A.
    const auto it = std::lower_bound(keys.begin(), keys.end(), code,
                                     [](const TShortCutKey& k, int c) { return k.Code < c; });
    return it != keys.end() && it->Code == code ? &*it : nullptr;
}

const TShortCutKey* ShortCutKeyNamed(const QString& name) {
    // Case-insensitive, so "del" finds "Del"; the first match in code order wins.
    for (const TShortCutKey& k : ShortCutKeys())
        if (k.Name.compare(name, Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}
