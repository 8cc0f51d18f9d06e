#pragma once
// How a report text element lays out its text: the lines it shows, broken at
// its line breaks and, with word wrap on, where a line reaches the element's
// width. The preview, the printer, the PDF and the metafile all draw these
// lines, and a stretching element is as tall as they are.

#include "report/display_list.h"

#include <QtCore/QStringList>
#include <QtGui/QFont>

// The font a report text is measured and drawn in: its size in points of
// the page's coordinates.
QFont ReportTextFont(const TFont& font);

// The lines of a text in an element of the given width. Wrapping breaks a
// line where the font's line breaking allows, but never inside a word (a run
// of characters between spaces) that holds a digit: such a word (a number, a
// date, a code) goes whole onto a line of its own, and runs on past the
// element's edge when that line is too short for it.
QStringList ReportTextLines(const QString& text, const QFont& font, double width, bool wrap);

// The lines of a text item as it is drawn.
QStringList ReportTextLines(const TReportItem& item);

// Whether one of the lines is a word with a digit that runs on past the width.
bool ReportTextRunsOn(const QStringList& lines, const QFont& font, double width);
