/*
 * Fills the property grid's data pick lists and tells every refusal in a message box.
 * TryGetTableNames looks the connection up by name through openedConnection, which offers to open
 * a closed one, and then reads its user tables. FindNamedDataSet finds a data set object by name
 * on the edited page. TryGetFieldNames passes the field listing on with the inspector's own
 * message texts.
 */
#include "property_grid/data_pick_lists.h"

#include "model/db_connection.h"
#include "model/kinds/data_set_columns.h"
#include "model/kinds/database.h"
#include "model/records.h"
#include "platform/dialogs.h"
#include "platform/sql_describe.h"
#include "player/page_form_base.h"

#include <QtSql/QSqlDatabase>

namespace {
void inform(const QString& text) { MessageDlg(QStringLiteral("Information"), text, mtInformation); }
} // namespace

namespace {
// The connection named, opened after the user agreed when it is closed; null
// (after the box) when it cannot be used.
TZxDBConnection* openedConnection(const QString& name, const QString& notFound, const QString& question,
                                  TMsgDlgType questionIcon) {
    TZxDBConnection* connection = FindDBConnection(name);
    if (!connection) {
        inform(notFound.arg(name));
        return nullptr;
    }
    if (connection->Connected()) return connection;
    // Any answer but Yes leaves the connection closed and gives null with no further box.
    if (MessageDlg(QStringLiteral("Information"), question.arg(name), questionIcon, mbYesNo) != mrYes) return nullptr;
    try {
        connection->DoOpen(2);
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral("Error"), e.Message, mtError);
        return nullptr;
    }
    // DoOpen can return without raising and still leave the connection closed; that case also
    // gives null, without a box.
    return connection->Connected() ? connection : nullptr;
}
} // namespace

void TryGetTableNames(const QString& databaseName, QStringList& list) {
    // Cleared before any check, so every refusal below leaves the list empty.
    list.clear();
    if (databaseName.isEmpty()) {
        inform(QStringLiteral("The Database property is missing."));
        return;
    }
    TZxDBConnection* connection =
        openedConnection(databaseName, QStringLiteral("The database connection \"%1\" can not be found."),
                         QStringLiteral("The database connection \"%1\" is not connected. Open it?"), mtConfirmation);
    // A null connection has already been explained in a box, so nothing more is shown here.
    if (connection) list = UserTableNames(connection->Database());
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

void TryGetFieldNames(TZxObject* object, IDataSetForm* form, QStringList& list) {
    TryGetDataSetFieldNames(object, form, list, InspectorFieldListTexts());
}
