#pragma once
// The "Random" method kind (-11): random integers and floats, drawn from the
// per-thread generator of platform/random.h.

#include "catalogue/catalogue.h"
#include "platform/random.h"

#include <cstdint>

void RandomGetMethodNames(QStringList& list, bool isWeb);
void RandomGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void RandomExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
