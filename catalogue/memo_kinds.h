#pragma once
// The memo (10) and the rich text (11). Slot 0 is the control; a receiver of
// another class, or none, does nothing. The rich text has no methods in web
// projects and does nothing in a web page.
//
// A memo's lines are its text split at CR LF, a lone CR or a lone LF; a
// break at the very end starts no further line. Its text reads with CR LF
// between lines. Files: see catalogue/text_file.h.

#include "catalogue/catalogue.h"

void MemoGetMethodNames(QStringList& list, bool isWeb);
void MemoGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void MemoExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void RichTextGetMethodNames(QStringList& list, bool isWeb);
void RichTextGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void RichTextExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
