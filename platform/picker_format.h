#pragma once
// The date-time picker's display format: the classic picker's format letters
// (d, M, y, h, H, m, s, t, g and quoted text) written as a Qt date-time
// format, so a picker shows what its stored format asks for.

#include <QtCore/QString>

// Letters that mean nothing to the classic picker are literal text and come
// out quoted; the era (g) has no Qt counterpart and is left out. A one-digit
// year (y) shows two digits; "t" (one-letter AM/PM) shows Qt's "AM"/"PM".
QString PickerFormatToQt(const QString& format);
