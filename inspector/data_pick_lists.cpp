/*
 * Looks up what a data property names for the inspector's pick lists: the tables of a named
 * database connection, or a named object on a page. Each failure shows a message and leaves an
 * empty result, either an empty list or null, so callers only check the result.
 */
#include "inspector/data_pick_lists.h"

#include "model/db_connection.h"
#include "platform/dialogs.h"
#include "player/page_form_base.h"

#include <QtSql/QSqlDatabase>

namespace {
void inform(const QString& text) { MessageDlg(QStringLiteral("Information"), text, mtInformation); }
} // namespace

void TryGetTableNames(const QString& databaseName, QStringList& list) {
    list.clear();
    if (databaseName.isEmpty()) {
        inform(QStringLiteral("The Database property is missing."));
        return;
    }
    TZxDBConnection* connection = FindDBConnection(databaseName);
    if (!connection) {
        inform(QStringLiteral("The database connection \"%1\" can not be found.").arg(databaseName));
        return;
    }
    if (!connection->Connected()) {
        if (MessageDlg(QStringLiteral("Information"),
                       QStringLiteral("The database connection \"%1\" is not connected. Open it?").arg(databaseName),
                       mtConfirmation, mbYesNo) != mrYes)
            return;
        // Opening may throw; its message is shown and the list stays empty.
        try {
            connection->DoOpen(2);
        } catch (const Exception& e) {
            MessageDlg(QStringLiteral("Error"), e.Message, mtError);
            return;
        }
        // An open that throws nothing but still fails also leaves the list empty.
        if (!connection->Connected()) return;
    }
    // QSql::Tables lists only the tables visible to the user, without views or system tables.
    list = connection->Database().tables(QSql::Tables);
}

TZxObject* FindNamedDataSet(const TPageFormBase& page, const QString& name, const QString& property) {
    if (name.isEmpty()) {
        inform(QStringLiteral("The %1 propery is missing.").arg(property));
        return nullptr;
    }
    TZxObject* object = page.GetZxObjectFromName(name);
    if (!object) inform(QStringLiteral("The %1 \"%2\" can not be found.").arg(property, name));
    return object;
}
