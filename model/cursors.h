#pragma once
// Names of the mouse cursor shapes, as object records and the method
// catalogue name them.

#include <QtCore/QString>
#include <QtCore/QStringList>

// The name of a cursor number; '' for a number without one.
QString GetCursorName(int cursor);
// The number whose name equals Name exactly (case-sensitive); 0 for anything else.
int GetCursorFromName(const QString& name);
// Appends the names offered to the user: 8 for a web project, else 22.
void GetCursorNames(QStringList& list);
