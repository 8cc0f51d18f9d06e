#pragma once
// The lists that the data rows of the database, data-aware and report kinds
// fill when the cell is entered or its list opened: the table names of a
// connection (asking to open a closed one first) and the data set object a
// row names. Every refusal is told in a box and leaves the list empty.

#include <QtCore/QStringList>

class TPageFormBase;
class IDataSetForm;
struct TZxObject;

// The table names (system tables left out) of the project's connection
// named databaseName, the Database property of a table object. Empties list
// first. No name: "The Database property is missing."; no such connection:
// "The database connection "<name>" can not be found."; a closed one asks
// "The database connection "<name>" is not connected. Open it?" and is
// opened on Yes (a failure to open ends in the error box).
void TryGetTableNames(const QString& databaseName, QStringList& list);

// The object of the edited page that a data row names in its property
// (such as "DataSet", "MasterDataSet", "ListDataSet"); null, after "The
// <property> propery is missing." or "The <property> "<name>" can not be
// found.", when the name is empty or names no object of the page.
TZxObject* FindNamedDataSet(const TPageFormBase& page, const QString& name, const QString& property);

// The field names of a table or query object (none for any other kind or
// null). Empties list first. No database name: "The Database property of
// DataSet is missing."; no such connection: "The database connection
// "<name>" (Database property of the DataSet) can not be found."; a closed
// one is opened on Yes to "... (Database property of the DataSet) is not
// connected. Open it?". An open data set, or one with persistent fields,
// lists its fields; a closed one the columns its table or statement has.
void TryGetFieldNames(TZxObject* object, IDataSetForm* form, QStringList& list);
