#pragma once
// The built-in kind "FileAndDir" (-9): folders, files, special folders and ini
// files, for desktop projects. No receiver; a web project gets no methods and
// no rows (and the frame never calls the executor there). Paths are taken as
// written, with "\" read as a separator; a relative path is relative to the
// process's current folder.

#include "catalogue/catalogue.h"

void FileAndDirGetMethodNames(QStringList& list, bool isWeb);
void FileAndDirGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void FileAndDirExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
