#pragma once
// The built-in kind "App" (-1): opens pages, answers questions about the
// running program and ends it. No receiver: slot 0 is the first argument.
// "Exit" is the one method of the catalogue that runs with no argument.

#include "catalogue/catalogue.h"

void AppGetMethodNames(QStringList& list, bool isWeb);
void AppGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void AppExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

// The index of the project's first page whose name equals name after both
// are lower-cased; -1 when none.
int FindPageByName(const QString& name);
