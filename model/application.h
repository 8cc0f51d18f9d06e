#pragma once
// The running application as a whole.

#include <QtCore/QString>

// The application's title, shown by the desktop beside its windows.
void SetApplicationTitle(const QString& title);

// Stands in for the page-switching commands (go to, next, previous, first,
// last) when they run inside the designer: there they do nothing.
void SkipInDesigner();
