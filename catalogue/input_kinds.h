#pragma once
// The object kinds that take one value: edit (42), mask edit (47), spin edit
// (48), date-time picker (49), check box (43) and radio button (44). Slot 0
// is the control; a receiver of another class, or none, does nothing. The
// mask edit, spin edit and date-time picker do nothing in a web page.

#include "catalogue/catalogue.h"

void EditGetMethodNames(QStringList& list, bool isWeb);
void EditGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void EditExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void MaskEditGetMethodNames(QStringList& list, bool isWeb);
void MaskEditGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void MaskEditExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void SpinEditGetMethodNames(QStringList& list, bool isWeb);
void SpinEditGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void SpinEditExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void DateTimePickerGetMethodNames(QStringList& list, bool isWeb);
void DateTimePickerGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void DateTimePickerExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void CheckBoxGetMethodNames(QStringList& list, bool isWeb);
void CheckBoxGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void CheckBoxExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void RadioButtonGetMethodNames(QStringList& list, bool isWeb);
void RadioButtonGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void RadioButtonExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

// The value a spin edit takes for "SetValue": below the minimum gives the
// minimum, else above the maximum the maximum; equal bounds limit nothing.
int32_t LimitSpinValue(int32_t value, int32_t minValue, int32_t maxValue);
