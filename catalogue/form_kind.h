#pragma once
// The built-in kind "Form" (-2): a page form, the player's page window or a
// web application's page. Slot 0's object must be a page form
// (ICataloguePage); any other receiver, or none, makes every method do
// nothing.

#include "catalogue/catalogue.h"

void FormGetMethodNames(QStringList& list, bool isWeb);
void FormGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void FormExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
