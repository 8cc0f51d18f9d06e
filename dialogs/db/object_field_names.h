#pragma once
// The field names a dialog offers as it opens for a table or query object:
// those of its data set, a closed one's columns when its connection is open;
// none for another kind. No box is shown.

#include <QtCore/QStringList>

class TPageFormBase;
struct TZxObject;

// page: the page whose objects supply a query's parameters (none: a query
// with parameters lists nothing while closed).
QStringList ObjectFieldNames(const TZxObject* object, const TPageFormBase* page = nullptr);
