#pragma once
// One argument signature row of the method catalogue, as the script's
// argument check and the method arguments editor read it. The key is
// flag letters, ":", decorations, "~~" and the display name:
//   flags        the text before the first ":" (none without a ":"):
//                s i f c d b a (value kinds), o (object variables),
//                v (must be a variable), r (required)
//   decorations  the text between that ":" and the first "~~":
//                "~i" and digits (the row's icon), "~d" (a disabled row),
//                "~e" and choices separated by "," (always last)
// A key without "~~" has no decorations and its whole text as name.

#include "model/variable.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

struct TSignatureRow {
    QString Key;
    QString Flags;
    int Icon = -1;  // -1: none
    bool Disabled = false;
    QStringList Choices;  // the "~e" list, trimmed, empty pieces dropped
    QString Name;

    static TSignatureRow Parse(const QString& key);

    bool Has(char16_t flag) const { return Flags.contains(QChar(flag)); }
    bool IsString() const { return Has(u's'); }
    bool IsInteger() const { return Has(u'i'); }
    bool IsFloat() const { return Has(u'f'); }
    bool IsColor() const { return Has(u'c'); }
    bool IsDateTime() const { return Has(u'd'); }
    bool IsBoolean() const { return Has(u'b'); }
    bool IsObject() const { return Has(u'o'); }
    bool IsArray() const { return Has(u'a'); }
    bool IsVariable() const { return Has(u'v'); }
    bool IsRequest() const { return Has(u'r'); }

    // Whether a variable of that type may be given for this row.
    bool AcceptsVariableType(TVariableType type) const;
};

// The rows of a method of a method kind, as the catalogue gives them.
std::vector<TSignatureRow> MethodSignatureRows(int32_t kind, const QString& methodName, bool isWeb);
