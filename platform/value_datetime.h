#pragma once
// A data set value read as a date-time (platform/data_set.cpp, where
// TField::AsDateTime reads its values the same way).

#include "platform/datetime.h"

#include <QtCore/QVariant>

// Date, time and date-time values, texts in ISO form or the fixed date
// format, numbers as day counts. False for null and for what does not read.
bool TryValueToDateTime(const QVariant& value, TDateTime& out);
