#pragma once
// The object kinds with items: list box (45) and combo box (46). Slot 0 is
// the control; a receiver of another class, or none, does nothing. The item
// methods are the "Strings" kind's, run on the control's items, which never
// touch the objects' value lists.

#include "catalogue/catalogue.h"

void ListBoxGetMethodNames(QStringList& list, bool isWeb);
void ListBoxGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void ListBoxExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

// "SetText" is listed for desktop projects only.
void ComboBoxGetMethodNames(QStringList& list, bool isWeb);
void ComboBoxGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void ComboBoxExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
