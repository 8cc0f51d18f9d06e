#include "dialogs/shortcut_text.h"

namespace {
constexpr TShortCut kShift = 0x2000, kCtrl = 0x4000, kAlt = 0x8000;

struct TKeyName {
    int vk;
    const char* name;
};

// Named keys other than digits, letters and F1 to F24.
constexpr TKeyName kKeyNames[] = {
    {0x08, "BkSp"},  {0x09, "Tab"},   {0x0D, "Enter"}, {0x1B, "Esc"},    {0x20, "Space"}, {0x21, "PgUp"},
    {0x22, "PgDn"},  {0x23, "End"},   {0x24, "Home"},  {0x25, "Left"},   {0x26, "Up"},    {0x27, "Right"},
    {0x28, "Down"},  {0x2D, "Ins"},   {0x2E, "Del"},   {0x6A, "Num *"},  {0x6B, "Num +"}, {0x6D, "Num -"},
    {0x6F, "Num /"}, {0xBA, ";"},     {0xBB, "="},     {0xBC, ","},      {0xBD, "-"},     {0xBE, "."},
    {0xBF, "/"},     {0xC0, "`"},     {0xDB, "["},     {0xDC, "\\"},     {0xDD, "]"},     {0xDE, "'"},
};

QString keyName(int vk) {
    if ((vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A)) return QString(QChar(vk));
    if (vk >= 0x60 && vk <= 0x69) return QStringLiteral("Num %1").arg(vk - 0x60);
    if (vk >= 0x70 && vk <= 0x87) return QStringLiteral("F%1").arg(vk - 0x70 + 1);
    for (const TKeyName& k : kKeyNames)
        if (k.vk == vk) return QString::fromLatin1(k.name);
    return {};
}

int keyOfName(const QString& name) {
    for (int vk = 1; vk <= 0xFF; ++vk)
        if (const QString n = keyName(vk); !n.isEmpty() && n.compare(name, Qt::CaseInsensitive) == 0) return vk;
    return 0;
}
} // namespace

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
    const int vk = keyOfName(rest);
    return vk == 0 ? TShortCut(0) : TShortCut(mods | vk);
}

const QStringList& ShortCutChoices() {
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
