#pragma once
// Text helpers of the action script: trimming, splitting the text into
// lines, and finding delimiters outside string constants. A constant starts
// with "'" or a double quote and ends at the next occurrence of the same
// character.

#include "model/stream_primitives.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

// Without leading and trailing blanks, tabs and other control characters.
QStringView TrimScript(QStringView text);
QString TrimmedScript(QStringView text);

// The lines of a text; a line ends with CR LF, LF or CR.
QStringList SplitScriptLines(const QString& text);

// Finds, from position from on, the first occurrence outside constants of
// each of the delimiters: first[i] is the index of delimiters[i], or -1.
// False when a delimiter was not found and the text ends inside a constant
// (the caller reports "Unterminated string!").
bool FindScriptDelimiters(QStringView text, QStringView delimiters, qsizetype* first, qsizetype from = 0);
// The same for one delimiter.
bool FindScriptDelimiter(QStringView text, QChar delimiter, qsizetype& position, qsizetype from = 0);

// How deep blocks may nest below the outermost one: every list the parser
// builds can be stored and read back.
constexpr int kMaxScriptNesting = kMaxRecordNesting - 1;
// The writer's and the parser's message for deeper nesting.
QString ScriptNestingMessage();
