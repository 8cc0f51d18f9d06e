#pragma once
// Methods of the panel and the scroll box (the same five) and of the
// variable list, which also takes a sub-list held in an object variable.

#include "catalogue/catalogue.h"

void PanelGetMethodNames(QStringList& list, bool isWeb);
void PanelGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void PanelExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void ScrollBoxGetMethodNames(QStringList& list, bool isWeb);
void ScrollBoxGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void ScrollBoxExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void VariableListGetMethodNames(QStringList& list, bool isWeb);
void VariableListGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void VariableListExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
