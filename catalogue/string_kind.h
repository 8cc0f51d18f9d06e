#pragma once
// The "String" method kind (-8): texts held in variables, edited in place.

#include "catalogue/catalogue.h"

void StringGetMethodNames(QStringList& list, bool isWeb);
void StringGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void StringExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
