#pragma once
// The built-in kind "StatusBarPanel" (-7): a panel of a page's status bar,
// handed in as a TStatusPanelReceiver. Desktop only.

#include "catalogue/catalogue.h"

void StatusBarPanelGetMethodNames(QStringList& list, bool isWeb);
void StatusBarPanelGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void StatusBarPanelExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
