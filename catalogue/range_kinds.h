#pragma once
// Methods of the colour box (50), track bar (51), progress bar (52), image
// list (57), timer (58), scroll bar (59) and month calendar (60). Desktop
// only: every executor does nothing in a web page.

#include "catalogue/catalogue.h"

void ColorBoxGetMethodNames(QStringList& list, bool isWeb);
void ColorBoxGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void ColorBoxExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void TrackBarGetMethodNames(QStringList& list, bool isWeb);
void TrackBarGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void TrackBarExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void ProgressBarGetMethodNames(QStringList& list, bool isWeb);
void ProgressBarGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void ProgressBarExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void ScrollBarGetMethodNames(QStringList& list, bool isWeb);
void ScrollBarGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void ScrollBarExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void MonthCalendarGetMethodNames(QStringList& list, bool isWeb);
void MonthCalendarGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void MonthCalendarExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void TimerGetMethodNames(QStringList& list, bool isWeb);
void TimerGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void TimerExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

// The image list lists nothing at all, not even its receiver, in a web project.
void ImageListGetMethodNames(QStringList& list, bool isWeb);
void ImageListGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void ImageListExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);
