#pragma once
// Methods of the query (13) and table (14) objects: open and close their
// data set, move through it, edit, insert, delete and post records, read and
// write field values, search, filter, load and save blob fields, and for a
// query change and run its statement. On a web page the receiver is the
// object's twin and the methods work on the data set of the session's page,
// opening and running statements silently; the blob methods are neither
// listed nor run there.

#include "catalogue/catalogue.h"

void DBTableGetMethodNames(QStringList& list, bool isWeb);
void DBTableGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void DBTableExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void DBQueryGetMethodNames(QStringList& list, bool isWeb);
void DBQueryGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void DBQueryExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
