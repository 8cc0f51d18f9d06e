#pragma once
// The date-time picker's display format: the classic picker's format letters
// (d, M, y, h, H, m, s, t, g and quoted text), as the text they show and as
// the nearest Qt date-time format, which the picker edits with.

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QString>

// Letters that mean nothing to the classic picker are literal text and come
// out quoted; the era (g) has no Qt counterpart and is left out. A one-digit
// year (y) shows two digits; "t" (one-letter AM/PM) shows Qt's "AM"/"PM", and
// "h" without an AM/PM field counts 0 to 23: a Qt format has no one-letter
// AM/PM and no 12-hour clock without one.
QString PickerFormatToQt(const QString& format);

// The text the picker shows for at, letter for letter: "h" is the 12-hour
// clock and "H" the 24-hour one, "t" the first letter of the AM/PM text and
// "tt" all of it, and two runs of one letter stay two fields however they
// were separated. Names of days and months come from locale.
QString PickerFormatText(const QString& format, const QDateTime& at, const QLocale& locale);
