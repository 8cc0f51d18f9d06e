#pragma once
// The built-in kind "MenuItem" (-6): an item of a page's menu or popup menu,
// handed in as a TMenuItemReceiver. Desktop only. The frame adds its generic
// methods, which act on the item's Enabled and Visible.

#include "catalogue/catalogue.h"

void MenuItemGetMethodNames(QStringList& list, bool isWeb);
void MenuItemGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void MenuItemExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
