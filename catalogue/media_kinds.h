#pragma once
// The media kinds: the PDF reader (69) and the Flash player (68), desktop
// only; the media player (56) and the web browser (55). File names and
// addresses given as arguments go through the relative-path rule.

#include "catalogue/catalogue.h"

void PDFReaderGetMethodNames(QStringList& list, bool isWeb);
void PDFReaderGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void PDFReaderExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void FlashPlayerGetMethodNames(QStringList& list, bool isWeb);
void FlashPlayerGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void FlashPlayerExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void MediaPlayerGetMethodNames(QStringList& list, bool isWeb);
void MediaPlayerGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void MediaPlayerExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void WebBrowserGetMethodNames(QStringList& list, bool isWeb);
void WebBrowserGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void WebBrowserExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
