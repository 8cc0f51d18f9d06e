#pragma once
// The built-in kind "Font" (-3): a font held in an object variable, a
// TFontReceiver on the desktop and a TWebFontReceiver in a web application.
// A receiver of another class is an action error.

#include "catalogue/catalogue.h"

void FontGetMethodNames(QStringList& list, bool isWeb);
void FontGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void FontExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
