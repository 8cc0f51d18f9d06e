#pragma once
// The "Color" method kind (-10): a colour's red, green and blue parts.

#include "catalogue/catalogue.h"

void ColorGetMethodNames(QStringList& list, bool isWeb);
void ColorGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void ColorExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
