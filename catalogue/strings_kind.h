#pragma once
// The "Strings" method kind (-12): the lines of a string list held in an object variable.

#include "catalogue/catalogue.h"

void StringsGetMethodNames(QStringList& list, bool isWeb);
void StringsGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void StringsExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
