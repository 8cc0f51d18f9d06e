#pragma once
// The filter of a data set: "Name = 'Smith' and (Price >= 10 or Code like 'A*')".
// Comparisons (=, <>, !=, <, >, <=, >=, like) of a field with a literal
// ('text' with '' for a quote, a number, #date#, null) or another field,
// joined by and, or, not and parentheses. Numbers compare as numbers of
// their fields' types (platform/field_number.h): whole numbers and exact
// decimals digit for digit. Text compares without regard to case; like takes * or % for any run of characters and _ or ? for one.
// The filter is evaluated on records already read, never sent to a database,
// so no filter text can change a statement.

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>
#include <memory>
#include <utility>

class TField;

class TFilterExpression {
public:
    struct TNode;
    // The field and its value in the record being tested; raises for an
    // unknown field name.
    using TFieldValue = std::function<std::pair<const TField*, QVariant>(const QString& name)>;
    bool Matches(const TFieldValue& value) const;
    std::shared_ptr<const TNode> Root;
};

// Reads a filter; EDatabaseError naming the position when it does not read.
TFilterExpression ParseFilter(const QString& text);
