/*
 * Works out the field names a table or query object offers. dataSetBlockOf keeps only the data-set
 * block of a table or query object. TryGetDataSetFieldNames checks the connection name, finds the
 * connection, opens it on request through a box and then calls DataSetFieldNames.
 * QuietDataSetFieldNames follows the same path but gives up wherever a box would be needed.
 * DataSetFieldNames takes the data set's own fields first, then the table's columns, then the
 * query statement's columns, which are either described or read from an empty subquery.
 */
#include "model/kinds/data_set_columns.h"

#include "model/db_connection.h"
#include "model/kinds/database.h"
#include "model/records.h"
#include "platform/exceptions.h"
#include "platform/sql_describe.h"
#include "platform/sql_names.h"
#include "platform/sql_rows.h"

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

namespace {
QStringList recordNames(const QSqlRecord& record) {
    QStringList names;
    for (int i = 0; i < record.count(); ++i) names << record.fieldName(i);
    return names;
}

// Yields null for a null object, for any other kind, and for a block that is not a
// TZxDataSetBlock.
TZxDataSetBlock* dataSetBlockOf(const TZxObject* object) {
    if (!object || (object->ObjectType != otDBQuery && object->ObjectType != otDBTable)) return nullptr;
    return dynamic_cast<TZxDataSetBlock*>(object->Properties.get());
}

void informBox(const QString& text) { MessageDlg(QStringLiteral("Information"), text, mtInformation); }
} // namespace

QStringList DataSetFieldNames(TZxDataSetBlock& block, IDataSetForm* form, const QSqlDatabase& db, int errorMessage) {
    const TSqlDataSet& set = block.DataSet();
    // An open data set, or one that already has fields, answers from itself without touching db.
    if (set.Active() || set.FieldCount() > 0) return set.FieldNames();
    if (auto* table = dynamic_cast<TZxDBTableBlock*>(&block)) return SqlTableColumnNames(db, table->Table.TableName);
    auto* query = dynamic_cast<TZxDBQueryBlock*>(&block);
    if (!query) return {};
    // the parameters are put in as this database reads them; the closed
    // query keeps the connection it had
    const QSqlDatabase previous = query->Query.Connection();
    // Parameters are put in through db only for this call. The query's own connection is put back
    // before anything else happens.
    query->Query.SetConnection(db);
    const bool bound = query->DoSQL(form, errorMessage);
    query->Query.SetConnection(previous);
    if (!bound) return {};
    // the statement is prepared, never run: listing names must not carry out
    // an UPDATE, DELETE, INSERT or DROP that the query holds
    if (const std::optional<QStringList> names = DescribeStatementColumns(db, query->Query.SQL)) return *names;
    // a database that cannot describe a statement: a SELECT read inside a
    // subquery that gives no row; any other statement gives no names
    if (!LooksLikeSelect(query->Query.SQL)) return {};
    QSqlQuery statement(db);
    statement.setForwardOnly(true);
    // Wraps the statement as a subquery named q. WHERE 1 = 0 lets it run without giving any row,
    // while the result still carries its columns.
    if (!statement.prepare(QStringLiteral("SELECT * FROM %1 q WHERE 1 = 0").arg(SqlInParentheses(query->Query.SQL)))) return {};
    // Binds the query's parameters by position, in the order of Parameters.
    for (const QVariant& value : query->Query.Parameters) statement.addBindValue(value);
    if (!statement.exec()) return {};
    // After exec, the record holds the column names even though no row came back.
    return recordNames(statement.record());
}

// NotActive is left empty, so a closed data set is still listed.
TFieldListTexts EditorFieldListTexts() {
    return {QStringLiteral("Database property of the DataSet is missing."),
            QStringLiteral("Database connection \"%1\" can not be found."),
            QStringLiteral("The database connection \"%1\" is not connected. Open it?"), mtInformation, {}};
}

// Same as the editor texts, apart from the wording that names the Database property.
TFieldListTexts InspectorFieldListTexts() {
    return {QStringLiteral("The Database property of DataSet is missing."),
            QStringLiteral("The database connection \"%1\" (Database property of the DataSet) can not be found."),
            QStringLiteral("The database connection \"%1\" (Database property of the DataSet) is not connected. Open it?"),
            mtInformation, {}};
}

// The checks run in order: the block, the name, the connection, NotActive, and then the question
// to open. Each failure shows at most one box and returns false with list empty.
bool TryGetDataSetFieldNames(const TZxObject* object, IDataSetForm* form, QStringList& list, const TFieldListTexts& texts) {
    list.clear();
    TZxDataSetBlock* block = dataSetBlockOf(object);
    if (!block) return false;
    const QString& name = block->DatabaseName;
    if (name.isEmpty()) {
        informBox(texts.NoDatabase);
        return false;
    }
    TZxDBConnection* connection = FindDBConnection(name);
    if (!connection) {
        informBox(texts.NotFound.arg(name));
        return false;
    }
    // Checked before the question, so when NotActive is set a closed data set never prompts to
    // open the connection.
    if (!texts.NotActive.isEmpty() && !block->DataSet().Active()) {
        informBox(texts.NotActive);
        return false;
    }
    if (!connection->Connected()) {
        if (MessageDlg(QStringLiteral("Information"), texts.Question.arg(name), texts.QuestionIcon, mbYesNo) != mrYes)
            return false;
        try {
            connection->DoOpen(2);
        } catch (const Exception& e) {
            MessageDlg(QStringLiteral("Error"), e.Message, mtError);
            return false;
        }
        // DoOpen can return without throwing and still leave the connection closed.
        if (!connection->Connected()) return false;
    }
    list = DataSetFieldNames(*block, form, connection->Database());
    return true;
}

// Passes 0 as errorMessage, where TryGetDataSetFieldNames uses the default of 1.
QStringList QuietDataSetFieldNames(const TZxObject* object, IDataSetForm* form) {
    TZxDataSetBlock* block = dataSetBlockOf(object);
    if (!block) return {};
    if (block->DataSet().Active() || block->DataSet().FieldCount() > 0) return block->DataSet().FieldNames();
    TZxDBConnection* connection = FindDBConnection(block->DatabaseName);
    if (block->DatabaseName.isEmpty() || !connection || !connection->Connected()) return {};
    return DataSetFieldNames(*block, form, connection->Database(), 0);
}
