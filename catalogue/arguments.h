#pragma once
// Reading method arguments and writing method results. Every method of the
// catalogue goes through these, so all methods accept the same kinds of
// values, treat omitted arguments alike and report type errors in the same
// words.
//
// An argument is a variable of the running application or a raw constant
// (vtRaw, the argument line's text in StringValue); a nil slot or the raw
// constant "~" is an omitted argument. Readers return true when the output
// holds a value; writers return true when the value was stored. Wrong types
// and unconvertible constants are reported through RaiseActionError: on the
// desktop that throws, in a web player it returns and the routine gives false.

#include "model/variable.h"
#include "platform/colors.h"
#include "platform/vcl_types.h"

#include <QtCore/QString>
#include <cstdint>

// In a script-syntax project a text of two or more characters enclosed in a
// pair of double or single quotes loses that one pair; otherwise the text is
// returned unchanged.
QString UnquoteScriptString(const QString& text);

// True when the slot is nil or holds the raw constant "~".
bool IsArgumentOmitted(const TVariable* v);

// Readers. Accepted types: string vtString; integer vtInteger; float
// vtInteger and vtFloat; colour vtColor; date-time vtDateTime (days since
// 30 December 1899); Boolean vtBoolean; object vtPointer (whose value may be
// nil). A raw constant is converted (the object reader takes none).
bool GetStringArgument(const TVariable* v, QString& text);
bool GetIntegerArgument(const TVariable* v, int32_t& value);
bool GetFloatArgument(const TVariable* v, double& value);
bool GetColorArgument(const TVariable* v, TColor& color);
bool GetDateTimeArgument(const TVariable* v, double& dateTime);
bool GetBooleanArgument(const TVariable* v, bool& value);
bool GetObjectArgument(const TVariable* v, TPointerValue& object);

// Writers. A nil slot and a raw constant (an omitted result among them)
// receive nothing, silently. A vtNil variable takes the writer's type; a
// variable of another type than the writer's is an error, except that an
// integer result goes into a float variable (which stays a float).
bool SetStringResult(TVariable* v, const QString& text);
bool SetIntegerResult(TVariable* v, int32_t value);
bool SetFloatResult(TVariable* v, double value);
bool SetColorResult(TVariable* v, TColor color);
bool SetDateTimeResult(TVariable* v, double dateTime);
bool SetBooleanResult(TVariable* v, bool value);
bool SetObjectResult(TVariable* v, const TPointerValue& object);

// The number conversions of raw constants: the platform's own parsers
// (platform/format.h), with their fixed number format, so a constant means
// the same on every machine whatever its locale.
bool TryParseInteger(const QString& text, int32_t& value);
bool TryParseFloat(const QString& text, double& value);

// Alignment names of the property rows: "None,Top,Bottom,Left,Right,Client".
QString GetAlignNamesText();
// The alignment of a name, compared exactly; alNone for any other name.
TAlign GetAlignFromName(const QString& name);
// The name of alignments 0 to 5; '' for other values.
QString GetAlignName(int value);

// The cursor names offered to the user (8 in web projects, else 22), joined by ",".
QString GetCursorNamesText();

// Cursors of web pages. A desktop cursor without a web counterpart shows
// the automatic cursor; a web cursor without a desktop one maps to the
// default desktop cursor (0).
enum class TWebCursor : uint8_t { crAuto, crDefault, crCrossHair, crPointer, crHandPoint, crMove, crText, crWait, crHelp };
TCursor WebCursorToCursor(TWebCursor cursor);
TWebCursor CursorToWebCursor(int cursor);
