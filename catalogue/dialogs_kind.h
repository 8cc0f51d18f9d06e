#pragma once
// The Dialogs kind (-4): the file, colour, font and folder dialogs and the
// message box of the desktop, and a message in the browser on the web. No
// receiver: slot 0 is the first argument. Every dialog goes through the
// dialog service (platform/dialogs.h).

#include "catalogue/catalogue.h"

void DialogsGetMethodNames(QStringList& list, bool isWeb);
void DialogsGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void DialogsExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
