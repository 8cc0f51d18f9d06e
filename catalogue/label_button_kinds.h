#pragma once
// The simple text (9, method kind "Label") and the standard button (6,
// "Button"). Both check the receiver before the method name: a receiver of
// another class, or none, is an action error ("The object is not label
// object.", "The object is not button object.").
//
// Besides their listed methods both answer "SetProperties" and
// "GetProperties", which set or read many properties in one call, slot k
// holding position k of the kind's property sheet. The lists do not offer
// them; stored actions that name them reach them.

#include "catalogue/catalogue.h"

void LabelGetMethodNames(QStringList& list, bool isWeb);
void LabelGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void LabelExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void ButtonGetMethodNames(QStringList& list, bool isWeb);
void ButtonGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void ButtonExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
