#pragma once
// The built-in kind "System" (-16): which operating system version the
// application runs on. Desktop projects only.

#include "catalogue/catalogue.h"
#include "model/globals.h"

void SystemGetMethodNames(QStringList& list, bool isWeb);
void SystemGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void SystemExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

// The first three numbers of a release text ("6.1.0-18-amd64" gives 6, 1 and
// 0), joined by dots; a missing number, or one too large, is 0.
TOSVersionInfo VersionNumbers(QStringView release);
// The running kernel's version: VersionNumbers of its release text.
TOSVersionInfo KernelVersionInfo();
// The version "GetOSVersion" answers: OSVersionInfo once start-up has filled
// it (its major version is not 0), else the kernel's version.
TOSVersionInfo CurrentOSVersionInfo();
