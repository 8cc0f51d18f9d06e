// What an SQLite file keeps of an exact decimal (a currency field). SQLite
// has no decimal type: a column declared CURRENCY, DECIMAL or NUMERIC turns
// every value that reads as a number into an INTEGER (exact to 64 bits) or
// a REAL (a double, of which SQLite writes 15 significant digits), also a
// value bound as text. Storing the digits some other way (a text column, a
// count of ten-thousandths) would change what the column holds for every
// other program and for SQL that compares or orders it, so a value a REAL
// cannot give back, or a whole number past 64 bits, is refused instead of
// being rounded without a word.

#include "platform/sql_data_set.h"

#include "platform/decimal_text.h"

#include <QtSql/QSqlDriver>

QString TSqlDataSet::InternalDecimalNotKept(const QString& plain) const {
    if (!rows_.Sqlite()) return {};
    if (!plain.contains(u'.')) {
        // whole: an INTEGER of 64 bits; past them SQLite makes a REAL of it
        bool ok = false;
        plain.toLongLong(&ok);
        if (ok) return {};
        return QStringLiteral("%1 has more digits than SQLite keeps of a whole number (-9223372036854775808 to "
                              "9223372036854775807)")
            .arg(plain);
    }
    constexpr int kRealDigits = 15;
    if (SignificantDigits(plain) <= kRealDigits) return {};
    return QStringLiteral("%1 has more digits than SQLite keeps of a number with decimals (%2)").arg(plain).arg(kRealDigits);
}
