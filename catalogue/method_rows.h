#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <initializer_list>

// A built-in kind's method table: each method's name and the argument rows the
// action editor shows for it. The lookups below serve every kind's
// GetMethodNames/GetMethodArguments pair.
struct TMethodRows {
    const char* name;
    std::initializer_list<const char*> rows;
};

template <typename Table>
void AppendMethodNames(QStringList& list, const Table& methods) {
    for (const TMethodRows& method : methods) list << QLatin1String(method.name);
}

// The named method's entry, or nullptr when the kind has no such method.
template <typename Table>
const TMethodRows* FindMethodRows(const Table& methods, const QString& methodName) {
    for (const TMethodRows& method : methods)
        if (methodName == QLatin1String(method.name)) return &method;
    return nullptr;
}

inline void AppendMethodRows(QStringList& rows, const TMethodRows& method) {
    for (const char* row : method.rows) rows << QLatin1String(row);
}
