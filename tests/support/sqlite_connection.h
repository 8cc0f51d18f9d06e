#pragma once
// A project's database connection to an SQLite file that a test makes.

#include "model/db_connection.h"
#include "model/general_form.h"
#include "tests/support/sqlite_db.h"

#include <memory>

// A connection named name to the SQLite file at path, added to the project's
// connections (GeneralForm must exist).
inline TZxDBConnection& AddSqliteConnection(const QString& name, const QString& path) {
    auto c = std::make_unique<TZxDBConnection>();
    c->DBConnectionName = name;
    c->DBConnectionType = dctAccess;
    c->DBConnectionString = path;
    GeneralForm->DBConnections.push_back(std::move(c));
    return *GeneralForm->DBConnections.back();
}
