#pragma once
// The report kinds' methods: the report (29) previews, prints, sets up its
// printer and exports; the report label (32) and memo (37) take a new text
// before the report is produced.

#include "catalogue/catalogue.h"

void ReportGetMethodNames(QStringList& list, bool isWeb);
void ReportGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void ReportExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void RepLabelGetMethodNames(QStringList& list, bool isWeb);
void RepLabelGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void RepLabelExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void RepMemoGetMethodNames(QStringList& list, bool isWeb);
void RepMemoGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void RepMemoExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
