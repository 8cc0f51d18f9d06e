#pragma once
// The running application as a whole.

#include <QtCore/QString>

// The application's title: the caption of a box that names none. Window
// titles and box captions are never extended with it: each window shows
// exactly its own caption.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// Stands in for the page-switching commands (go to, next, previous, first,
// last) when they run inside the designer: there they do nothing.
void SkipInDesigner();
