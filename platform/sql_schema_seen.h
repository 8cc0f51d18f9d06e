#pragma once
// What an SQLite file's schema said at the schema versions a data set read
// its records at, so that a write to a table without a key can tell another
// program's schema change that left every row where it was (an index, a
// table or a view made or dropped, a column added) from a VACUUM, which may
// number the rows of such a table anew. Every statement that changes the
// schema raises its version by one, and so does VACUUM, which leaves what the
// schema says as it was: a version one past the one read, under a schema that
// says something else, was raised by that change alone.

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <map>
#include <optional>

class TSqliteSchemaSeen {
public:
    // Notes the schema at its present version.
    void Note(const QSqlDatabase& db);
    // The present schema version, where the rows still have the row ids they
    // had at version read; none where they may have been numbered anew since
    // (or the schema at version read was not noted).
    std::optional<QVariant> RowIdsKeptSince(const QSqlDatabase& db, const QVariant& read);
    void Clear() { schemas_.clear(); }

private:
    // The schema version and what the schema says, read by one statement.
    static std::optional<std::pair<qint64, QString>> present(const QSqlDatabase& db);
    void keep(qint64 version, const QString& schema);
    std::map<qint64, QString> schemas_;  // by version, the latest few
};
