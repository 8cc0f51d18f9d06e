#pragma once
// The field names of a table or query object: those of its open data set;
// none while it is closed or for another kind.

#include <QtCore/QStringList>

struct TZxObject;

QStringList ObjectFieldNames(const TZxObject* object);
