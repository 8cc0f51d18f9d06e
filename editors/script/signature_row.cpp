/*
 * Turns catalogue key strings into argument rows and tells which variable types a row accepts.
 * Parse splits a key into flags, decorations and name. MethodSignatureRows asks the catalogue for
 * a method's keys and parses each one, keeping the catalogue's order.
 */
#include "editors/script/signature_row.h"

#include "catalogue/catalogue.h"

TSignatureRow TSignatureRow::Parse(const QString& key) {
    TSignatureRow row;
    row.Key = key;
    const qsizetype colon = key.indexOf(u':');
    // The flags end at the first colon even when it lies inside the name; such a colon then keeps
    // the decorations from being read below.
    if (colon >= 0) row.Flags = key.left(colon);
    const qsizetype names = key.indexOf(QStringLiteral("~~"));
    if (names < 0) {
        row.Name = key;
        return row;
    }
    row.Name = key.mid(names + 2);
    if (colon < 0 || colon > names) return row;
    const QString decorations = key.mid(colon + 1, names - colon - 1);
    // The scan steps one character at a time, so "sir:~i12~d~~Count" gives flags "sir", icon 12, a
    // disabled row and the name "Count".
    for (qsizetype i = 0; i + 1 < decorations.size(); ++i) {
        if (decorations[i] != u'~') continue;
        const QChar tag = decorations[i + 1];
        if (tag == u'e') {
            // the choices run to the end of the decorations
            for (const QString& piece : decorations.mid(i + 2).split(u',')) {
                const QString choice = piece.trimmed();
                if (!choice.isEmpty()) row.Choices << choice;
            }
            break;
        }
        if (tag == u'd') {
            row.Disabled = true;
        } else if (tag == u'i') {
            // Icon digits run to the next "~" or the end; text that is not a number leaves Icon at
            // -1.
            qsizetype end = decorations.indexOf(u'~', i + 2);
            if (end < 0) end = decorations.size();
            bool ok = false;
            const int icon = decorations.mid(i + 2, end - i - 2).toInt(&ok);
            if (ok) row.Icon = icon;
        }
    }
    return row;
}

bool TSignatureRow::AcceptsVariableType(TVariableType type) const {
    switch (type) {
    case vtString: return IsString();
    case vtInteger: return IsInteger();
    case vtFloat: return IsFloat();
    case vtDateTime: return IsDateTime();
    case vtColor: return IsColor();
    case vtBoolean: return IsBoolean();
    // A pointer variable is taken where the row allows objects.
    case vtPointer: return IsObject();
    case vtArray: return IsArray();
    default: return false;
    }
}

std::vector<TSignatureRow> MethodSignatureRows(int32_t kind, const QString& methodName, bool isWeb) {
    QStringList keys;
    GetMethodArguments(keys, kind, methodName, isWeb);
    std::vector<TSignatureRow> rows;
    rows.reserve(static_cast<size_t>(keys.size()));
    for (const QString& key : keys) rows.push_back(TSignatureRow::Parse(key));
    return rows;
}
