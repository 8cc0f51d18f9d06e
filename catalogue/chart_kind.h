#pragma once
// The chart (28): actions add, delete, clear and change the points of a
// series named by its title. Listed and run in desktop and web projects alike.

#include "catalogue/catalogue.h"

void DBChartGetMethodNames(QStringList& list, bool isWeb);
void DBChartGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void DBChartExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

// An X or Y value: a raw constant as a number or else as a date-time (its
// day number); an integer, float or date-time variable, also one reached
// through a pointer. Omitted or unreadable constants give false silently;
// a nil pointer and any other type are action errors.
bool GetChartNumberArgument(const TVariable* v, double& value);
