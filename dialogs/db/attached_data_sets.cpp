/*
 * Finds the data set blocks, at any depth below an object, whose QSqlDatabase is valid and has the
 * same connection name as the given connection, so that they can be counted or closed and cut
 * loose. Matching is by connection name only.
 */
#include "dialogs/db/attached_data_sets.h"

#include "model/db_connection.h"
#include "model/kinds/database.h"
#include "model/records.h"
#include "platform/sql_data_set.h"

namespace {
// Depth first: each child is tested, then its own children are walked. Nothing is visited when
// parent is null or the connection is not connected.
template <typename Visit> void forEachAttached(const TZxObject* parent, const TZxDBConnection& c, Visit visit) {
    if (!parent || !c.Connected()) return;
    const QString name = c.Database().connectionName();
    for (const auto& child : parent->Objects) {
        if (auto* block = dynamic_cast<TZxDataSetBlock*>(child->Properties.get())) {
            const QSqlDatabase db = block->DataSet().Connection();
            if (db.isValid() && db.connectionName() == name) visit(*block);
        }
        forEachAttached(child.get(), c, visit);
    }
}
} // namespace

int CountAttachedDataSets(const TZxObject* root, const TZxDBConnection& connection) {
    int count = 0;
    forEachAttached(root, connection, [&](TZxDataSetBlock&) { ++count; });
    return count;
}

void DetachDataSets(TZxObject* root, const TZxDBConnection& connection) {
    forEachAttached(root, connection, [](TZxDataSetBlock& block) {
        block.DataSet().Close();
        // A default QSqlDatabase is not valid, so a later walk no longer matches this block.
        block.DataSet().SetConnection(QSqlDatabase());
    });
}
