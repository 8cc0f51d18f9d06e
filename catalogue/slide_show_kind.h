#pragma once
// The slide show (70): play, stop and step it, change its folder and pace,
// load one picture into it. Web projects list and run none of its methods.

#include "catalogue/catalogue.h"

void SlideShowGetMethodNames(QStringList& list, bool isWeb);
void SlideShowGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void SlideShowExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
