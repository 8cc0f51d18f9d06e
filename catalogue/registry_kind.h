#pragma once
// The built-in kind "Registry" (-17): keys and values of the registry, kept
// in the per-user store of catalogue/registry_store.h. Desktop projects only.

#include "catalogue/catalogue.h"

void RegistryGetMethodNames(QStringList& list, bool isWeb);
void RegistryGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void RegistryExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
