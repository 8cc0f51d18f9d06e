#pragma once
// The fading kinds: fade button (63), label (61, "FadeLabel"), text (62),
// shape (64), balloon (65) and note (66). Each sets and reads its caption or
// text and its alpha; a caption change of a fading object may run through
// a fade. A receiver of another class, or a web page, makes a call do
// nothing.

#include "catalogue/catalogue.h"

void FadeButtonGetMethodNames(QStringList& list, bool isWeb);
void FadeButtonGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void FadeButtonExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void FadeLabelGetMethodNames(QStringList& list, bool isWeb);
void FadeLabelGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void FadeLabelExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void TextGetMethodNames(QStringList& list, bool isWeb);
void TextGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void TextExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void ShapeGetMethodNames(QStringList& list, bool isWeb);
void ShapeGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void ShapeExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void BalloonGetMethodNames(QStringList& list, bool isWeb);
void BalloonGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void BalloonExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void NoteGetMethodNames(QStringList& list, bool isWeb);
void NoteGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void NoteExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
