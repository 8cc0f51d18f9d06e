#pragma once
// The field names a table or query object offers where a field is chosen
// (the inspector's field rows, the chart series editor's field lists).

#include <QtCore/QStringList>

class IDataSetForm;
class QSqlDatabase;
class TZxDataSetBlock;

// An open data set's fields, or a closed one's persistent fields; without
// them the columns its table has, or its statement gives (its parameters put
// in through DoSQL with form), read from db without opening the data set, so
// no event runs. Empty when the statement does not run.
QStringList DataSetFieldNames(TZxDataSetBlock& block, IDataSetForm* form, const QSqlDatabase& db);
