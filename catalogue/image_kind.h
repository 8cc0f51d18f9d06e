#pragma once
// Methods of the image object (8): load and save its picture, move and size
// it, copy its picture to the clipboard.

#include "catalogue/catalogue.h"
#include "platform/graphics.h"

void ImageGetMethodNames(QStringList& list, bool isWeb);
void ImageGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void ImageExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
