/*
 * Implements the shared argument readers and result writers, along with the alignment-name and
 * cursor tables. Each reader first checks for an omitted slot. It then parses a raw constant with
 * the platform parsers, or checks the variable's type, and reports failures through
 * RaiseActionError before returning false. Each writer asks AcceptsResult whether the target may
 * receive a value, stores the value and then sets VarType, which turns a vtNil variable into the
 * writer's type. The two tables at the end map alignment numbers to names and desktop cursor
 * numbers to web cursors in both directions.
 */
#include "catalogue/arguments.h"

#include "model/action_error.h"
#include "model/cursors.h"
#include "model/globals.h"
#include "platform/format.h"

#include <array>

QString UnquoteScriptString(const QString& text) {
    // Only script-syntax projects unquote. A text shorter than two characters cannot hold a pair,
    // so a lone quote comes back unchanged.
    if (Project.AppScriptType != apstScript || text.size() < 2) return text;
    const QChar first = text.front();
    // The two quotes must be the same character: "'ab'" gives ab, while a text that opens with a
    // single quote and closes with a double one is kept whole.
    if ((first == u'"' || first == u'\'') && text.back() == first) return text.mid(1, text.size() - 2);
    return text;
}

namespace {
// prefix, then the text in double quotes and a full stop
QString QuotedMessage(const char* prefix, const QString& text) {
    // For example, prefix "Invalid integer value: " and text 12a give: Invalid integer value:
    // "12a".
    return QLatin1String(prefix) + u'"' + text + u'"' + u'.';
}

bool ReportInvalidType(const QString& name) {
    RaiseActionError(QuotedMessage("Invalid variable type: ", name));
    // Returns false so that readers and writers can return its result directly.
    return false;
}

// A raw constant other than "~": parse it, or report it with the reader's message.
template <typename T, typename Parse>
bool ConvertConstant(const QString& text, T& out, Parse parse, const char* message) {
    // On failure the message quotes the constant's text, since a constant has no variable name.
    if (parse(text, out)) return true;
    RaiseActionError(QuotedMessage(message, text));
    return false;
}

// A writer's target: false for a nil slot and for raw constants, silently;
// an error for a type the writer does not accept.
bool AcceptsResult(const TVariable* v, std::initializer_list<TVariableType> types) {
    // Raw targets, "~" among them, are refused without an error, while a vtNil variable is
    // accepted so that the writer gives it its type.
    if (!v || v->VarType == vtRaw) return false;
    if (v->VarType == vtNil) return true;
    for (const auto t : types)
        if (v->VarType == t) return true;
    return ReportInvalidType(v->VarName);
}


} // namespace

bool TryParseInteger(const QString& text, int32_t& value) {
    return TryStrToInt(text, value);
}

bool TryParseFloat(const QString& text, double& value) {
    return TryStrToFloat(text, value);
}

bool IsArgumentOmitted(const TVariable* v) {
    // Only a raw "~" counts as omitted; a string variable whose value is "~" is an ordinary
    // argument.
    return !v || (v->VarType == vtRaw && v->StringValue == u"~");
}

bool GetStringArgument(const TVariable* v, QString& text) {
    if (IsArgumentOmitted(v)) return false;
    if (v->VarType == vtRaw) {
        // Raw texts lose their script quotes, while variable strings are taken as stored.
        text = UnquoteScriptString(v->StringValue);
        return true;
    }
    if (v->VarType != vtString) return ReportInvalidType(v->VarName);
    text = v->StringValue;
    return true;
}

bool GetIntegerArgument(const TVariable* v, int32_t& value) {
    if (IsArgumentOmitted(v)) return false;
    if (v->VarType == vtRaw) return ConvertConstant(v->StringValue, value, TryParseInteger, "Invalid integer value: ");
    if (v->VarType != vtInteger) return ReportInvalidType(v->VarName);
    value = v->IntValue;
    return true;
}

bool GetFloatArgument(const TVariable* v, double& value) {
    if (IsArgumentOmitted(v)) return false;
    if (v->VarType == vtRaw) return ConvertConstant(v->StringValue, value, TryParseFloat, "Invalid float value: ");
    // An integer variable widens to double, so 7 is read as 7.0.
    if (v->VarType == vtInteger) {
        value = v->IntValue;
        return true;
    }
    if (v->VarType != vtFloat) return ReportInvalidType(v->VarName);
    value = v->FloatValue;
    return true;
}

bool GetColorArgument(const TVariable* v, TColor& color) {
    if (IsArgumentOmitted(v)) return false;
    // Colour constants use the integer parser but report failure with the colour message.
    if (v->VarType == vtRaw) return ConvertConstant(v->StringValue, color, TryParseInteger, "Invalid color value: ");
    if (v->VarType != vtColor) return ReportInvalidType(v->VarName);
    color = v->IntValue;
    return true;
}

bool GetDateTimeArgument(const TVariable* v, double& dateTime) {
    if (IsArgumentOmitted(v)) return false;
    // a constant is the day count, never a date text
    if (v->VarType == vtRaw) return ConvertConstant(v->StringValue, dateTime, TryParseFloat, "Invalid datetime value: ");
    if (v->VarType != vtDateTime) return ReportInvalidType(v->VarName);
    dateTime = v->FloatValue;
    return true;
}

bool GetBooleanArgument(const TVariable* v, bool& value) {
    if (IsArgumentOmitted(v)) return false;
    if (v->VarType == vtRaw) {
        const auto parse = [](const QString& text, bool& out) {
            // The match ignores case, so "TRUE" and "False" are accepted; "1" is rejected.
            if (text.compare(u"true", Qt::CaseInsensitive) == 0) out = true;
            else if (text.compare(u"false", Qt::CaseInsensitive) == 0) out = false;
            else return false;
            return true;
        };
        // a Boolean constant that is neither word is reported as an integer
        return ConvertConstant(v->StringValue, value, parse, "Invalid integer value: ");
    }
    if (v->VarType != vtBoolean) return ReportInvalidType(v->VarName);
    value = v->BoolValue();
    return true;
}

bool GetObjectArgument(const TVariable* v, TPointerValue& object) {
    if (IsArgumentOmitted(v)) return false;
    // A constant object is reported with an empty name: Invalid variable type: "".
    if (v->VarType == vtRaw) return ReportInvalidType(QString());  // constants carry no name
    if (v->VarType != vtPointer) return ReportInvalidType(v->VarName);
    object = v->PointerValue;
    return true;
}

bool SetStringResult(TVariable* v, const QString& text) {
    if (!AcceptsResult(v, {vtString})) return false;
    v->StringValue = text;
    v->VarType = vtString;
    return true;
}

bool SetIntegerResult(TVariable* v, int32_t value) {
    if (!AcceptsResult(v, {vtInteger, vtFloat})) return false;
    // A float variable keeps its type, so the integer 5 is stored as 5.0 and VarType stays
    // vtFloat.
    if (v->VarType == vtFloat) {
        v->FloatValue = value;
        return true;
    }
    v->IntValue = value;
    v->VarType = vtInteger;
    return true;
}

bool SetFloatResult(TVariable* v, double value) {
    if (!AcceptsResult(v, {vtFloat})) return false;
    v->FloatValue = value;
    v->VarType = vtFloat;
    return true;
}

bool SetColorResult(TVariable* v, TColor color) {
    if (!AcceptsResult(v, {vtColor})) return false;
    v->IntValue = color;
    v->VarType = vtColor;
    return true;
}

bool SetDateTimeResult(TVariable* v, double dateTime) {
    if (!AcceptsResult(v, {vtDateTime})) return false;
    v->FloatValue = dateTime;
    v->VarType = vtDateTime;
    return true;
}

bool SetBooleanResult(TVariable* v, bool value) {
    if (!AcceptsResult(v, {vtBoolean})) return false;
    v->SetBool(value);
    v->VarType = vtBoolean;
    return true;
}

bool SetObjectResult(TVariable* v, const TPointerValue& object) {
    if (!AcceptsResult(v, {vtPointer})) return false;
    v->PointerValue = object;
    v->VarType = vtPointer;
    return true;
}

namespace {
// Each name's index is cast straight to TAlign, so this order must follow the enumeration's
// values.
constexpr std::array<const char*, 6> kAlignNames = {"None", "Top", "Bottom", "Left", "Right", "Client"};

// Desktop cursor numbers that have a web counterpart.
struct TCursorPair {
    TCursor desktop;
    TWebCursor web;
};
// Every desktop number and every web value appears only once, so both lookups are one-to-one;
// crAuto and crHandPoint have no pair.
constexpr std::array<TCursorPair, 7> kCursorPairs = {{
    {-3, TWebCursor::crCrossHair},  // cross
    {-2, TWebCursor::crDefault},    // arrow
    {-21, TWebCursor::crPointer},   // hand point
    {-22, TWebCursor::crMove},      // size
    {-4, TWebCursor::crText},       // I-beam
    {-11, TWebCursor::crWait},      // hour glass
    {-20, TWebCursor::crHelp},      // help
}};
} // namespace

QString GetAlignNamesText() {
    QStringList names;
    for (const char* name : kAlignNames) names << QLatin1String(name);
    return names.join(u',');
}

TAlign GetAlignFromName(const QString& name) {
    for (size_t i = 0; i < kAlignNames.size(); ++i)
        if (name == QLatin1String(kAlignNames[i])) return static_cast<TAlign>(i);
    return alNone;
}

QString GetAlignName(int value) {
    // Values outside 0 to 5, such as -1 or 6, give an empty text.
    if (value < 0 || value >= static_cast<int>(kAlignNames.size())) return {};
    return QLatin1String(kAlignNames[static_cast<size_t>(value)]);
}

QString GetCursorNamesText() {
    QStringList names;
    GetCursorNames(names);
    return names.join(u',');
}

TCursor WebCursorToCursor(TWebCursor cursor) {
    for (const auto& pair : kCursorPairs)
        if (pair.web == cursor) return pair.desktop;
    // A web cursor with no pair, such as crHandPoint, gives 0, while crPointer gives -21.
    return 0;
}

TWebCursor CursorToWebCursor(int cursor) {
    for (const auto& pair : kCursorPairs)
        if (pair.desktop == cursor) return pair.web;
    // Desktop numbers with no pair, 0 among them, give crAuto, while -21 gives crPointer.
    return TWebCursor::crAuto;
}
