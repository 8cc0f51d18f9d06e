#pragma once
// What a statement gives, as one text to compare: its rows, each row's
// columns joined by "|" and the rows by ",", or "error: " and the first
// line of the database's message.

#include "tests/support/sql_rows.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <string>
#include <vector>

inline std::string SqlRowsText(const QSqlDatabase& db, const QString& sql, const std::vector<QVariant>& values = {}) {
    QSqlQuery q(db);
    const auto error = [&] { return "error: " + q.lastError().databaseText().section(u'\n', 0, 0).toStdString(); };
    if (!q.prepare(sql)) return error();
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) return error();
    return RowsText(q, QStringLiteral(","));
}
