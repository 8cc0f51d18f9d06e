#pragma once
// The name rule of script syntax, applied to the names of variables, custom
// methods, pages and objects in projects with script syntax.

#include <QtCore/QString>

// A letter a to z (either case), then letters, digits and "_", and none of the
// script's reserved words in any case.
bool IsValidName(const QString& name);
