#pragma once
// Rows into and out of a test's database as text: a table filled with
// numbered rows in the words of SQLite or PostgreSQL, and the rows a query
// gives, to compare with what a test expects.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <string>

// The statement that inserts count rows into table, each of values: an
// expression of the row's number i, 1 to count.
inline QString NumberedInsert(bool sqlite, const QString& table, const QString& values, int count) {
    return sqlite ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                   " INSERT INTO %2 SELECT %3 FROM n")
                        .arg(count)
                        .arg(table, values)
                  : QStringLiteral("INSERT INTO %2 SELECT %3 FROM generate_series(1, %1) AS i").arg(count).arg(table, values);
}

// The rows still to come of a query run, each as its columns joined by "|",
// the rows joined by separator.
inline std::string RowsText(QSqlQuery& q, const QString& separator = QStringLiteral(", ")) {
    QStringList out;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i) row << q.value(i).toString();
        out << row.join(u'|');
    }
    return out.join(separator).toStdString();
}
