#pragma once
// A test table g(id, tag, v) whose rows a test counts by tag, and the data
// set's own write of the record it stands on.

#include "platform/sql_data_set.h"

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <map>

// How often g holds each tag now.
inline std::map<int, int> TagCounts(const QSqlDatabase& db) {
    std::map<int, int> out;
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT tag, COUNT(*) FROM g GROUP BY tag")));
    while (q.next()) out[q.value(0).toInt()] = q.value(1).toInt();
    return out;
}

enum class TOwnTagWrite { Edit, Insert, Delete };

// The data set's own write where it stands: its v changed to 7, a record of
// its tag inserted with id, or a delete.
inline void WriteOwnTag(TSqlDataSet& set, TOwnTagWrite own, int id) {
    TField* tag = set.FieldByName(QStringLiteral("tag"));
    switch (own) {
    case TOwnTagWrite::Edit:
        set.Edit();
        set.FieldByName(QStringLiteral("v"))->SetAsInteger(7);
        set.Post();
        break;
    case TOwnTagWrite::Insert: {
        const int t = tag->AsInteger();
        set.Insert();
        set.FieldByName(QStringLiteral("id"))->SetAsInteger(id);
        tag->SetAsInteger(t);
        set.FieldByName(QStringLiteral("v"))->SetAsInteger(0);
        set.Post();
        break;
    }
    case TOwnTagWrite::Delete: set.Delete(); break;
    }
}
