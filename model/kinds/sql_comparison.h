#pragma once
// What a value put into a statement is compared with, as SQLite reads it.
// SQLite compares a text with a number by kind (every number is less than
// every text) unless one side is a column, whose type converts the other
// side; an expression such as "score * 1" or "abs(x)" converts nothing. A
// value that reads as a number must then be bound as a number to compare as
// one, while beside a column it is bound as the text typed, which the column
// reads as its own type (a TEXT column keeps "3.50", a numeric one takes 3.5).

#include <QtCore/QString>
#include <QtCore/QStringView>
#include <QtCore/QVariant>

struct TSqlQuoting {
    bool BracketsQuoteNames = false;  // [name]
    bool BackticksQuoteNames = false; // `name`
};

// Whether the value standing at sql[start, end) (outside quotes) is compared
// with, or computed into, a number that no column's type converts: the other
// side of its comparison (=, <, IS, IN (...), BETWEEN ... AND ...) is an
// arithmetic expression, a number written in the statement, a numeric
// function or a CAST to a numeric type, or the value itself is a term of
// arithmetic. False beside a column, a text, a text function, and wherever
// the statement shows no comparison (VALUES, SET a =, a function's
// argument), where the value's own text is right.
bool ComparedWithNumber(QStringView sql, qsizetype start, qsizetype end, const TSqlQuoting& quoting);

// A value that reads as a number the way SQLite reads a text it converts:
// blanks around it, a sign, digits with a decimal point and an exponent
// ("3.50", "+3", " 3", "3e0", ".5"). Null when it is no number.
QVariant SqliteNumberOf(const QString& value);
