#pragma once
// A connection of the shared form to a new, empty SQLite file, for the
// dialogs that find a data set's connection by name.

#include "dialogs/db/db_connections_form.h"
#include "model/db_connection.h"
#include "model/general_form.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

// The file is made in dir; GeneralForm must exist. Not connected yet.
inline TZxDBConnection& AddEmptyDatabaseConnection(const QTemporaryDir& dir, const QString& name = QStringLiteral("Main")) {
    const QString file = dir.filePath(name + QStringLiteral(".db"));
    EXPECT_EQ(CreateEmptyDatabase(file), std::nullopt);
    auto c = std::make_unique<TZxDBConnection>();
    c->DBConnectionName = name;
    c->DBConnectionString = file;
    GeneralForm->DBConnections.push_back(std::move(c));
    return *GeneralForm->DBConnections.back();
}
