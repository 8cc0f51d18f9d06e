/*
 * Rules for the rows of the method arguments editor, kept free of widgets. Each row is described
 * by a key string: flag letters, then ":~~", then the row's shown name. FixedArgumentKeys supplies
 * these keys for the variable operations. NarrowingSourceRow, FindArgumentVariable, NarrowedFlags
 * and NarrowedKey work together to rebuild an operand row's key from the type of the variable
 * named in an earlier row. The pick list, read-only and "Select..." rules read only a row's flags
 * and state, plus the scope for variable names.
 */
#include "editors/argument_rows.h"

#include "player/name_lookup.h"
#include "player/page_form_base.h"

#include <map>

// The keys come in row order Arg1, Arg2, Arg3; the shared strings are defined once for the
// commands that repeat them.
QStringList FixedArgumentKeys(TCommandType command) {
    const QString boolResult = QStringLiteral("vbr:~~Arg1(Result, boolean variable)");
    const QString boolArg2 = QStringLiteral("vbr:~~Arg2(Boolean variable)");
    const QString stringResult = QStringLiteral("vsr:~~Arg1(Result, string variable)");
    const QString objectResult = QStringLiteral("vor:~~Arg1(Result, object variable)");
    const QString success = QStringLiteral("vb:~~Arg3(Success, boolean variable)");
    switch (command) {
    case ctAssign: return {"visfbdcor:~~Arg1(Result)", "vr:~~Arg2"};
    case ctAdd: return {"visfr:~~Arg1(Result)", "vr:~~Arg2", "vr:~~Arg3"};
    case ctSub:
    case ctMul: return {"vifr:~~Arg1(Result)", "vr:~~Arg2", "vr:~~Arg3"};
    case ctDiv: return {"vfr:~~Arg1(Result)", "ifr:~~Arg2", "ifr:~~Arg3"};
    case ctNot: return {boolResult, boolArg2};
    case ctAnd:
    case ctOr: return {boolResult, boolArg2, "vbr:~~Arg3(Boolean variable)"};
    case ctEqu:
    case ctInequ:
        return {boolResult, "vsifcdbr:~~Arg2(String, integer, float, color, boolean or datetime)",
                "vr:~~Arg3(String, integer, float, color, boolean or datetime)"};
    case ctLess:
    case ctGreater:
    case ctLessOrEqu:
    case ctGreaterOrEqu:
        return {boolResult, "vifdr:~~Arg2(Integer, float, datetime variable)", "vr:~~Arg3(Variable or value)"};
    case ctReferenceTo: return {objectResult, "vsifcdbar:~~Arg2(Variable)"};
    case ctReferenceAssign: return {objectResult, "vor:~~Arg2(Object variable)"};
    case ctTrunc: return {"vir:~~Arg1(Result, integer variable)", "vfr:~~Arg2(Float variable)"};
    case ctIntToStr: return {stringResult, "vir:~~Arg2(Integer variable)"};
    case ctFloatToStr: return {stringResult, "vfr:~~Arg2(Float variable)"};
    case ctDateTimeToStr:
    case ctDateToStr:
    case ctTimeToStr: return {stringResult, "vdr:~~Arg2(DateTime variable)"};
    case ctStrToInt: return {"vir:~~Arg1(Result, integer variable)", "vsr:~~Arg2(String variable)", success};
    case ctStrToFloat: return {"vfr:~~Arg1(Result, float variable)", "vsr:~~Arg2(String variable)", success};
    case ctStrToDateTime:
        return {"vdr:~~Arg1(Result, datetime variable)", "vsr:~~Arg2(String variable)", success};
    // the Count row's name has no closing parenthesis, as the stored projects know it
    case ctArraySetCount: return {"vaor:~~Arg1(Array variable)", "ior:~~Arg2(Count, integer variable"};
    case ctArrayGetCount: return {"vior:~~Arg1(Result, integer variable)", "vaor:~~Arg2(Array variable)"};
    case ctArrayGetElement:
        return {objectResult, "vaor:~~Arg2(Array variable)", "ior:~~Arg3(Element Index)"};
    default: return {};
    }
}

// For example, ctAdd narrows rows 1 and 2 by the variable in row 0, and the comparisons narrow row
// 2 by row 1. No command narrows row 0.
std::optional<int> NarrowingSourceRow(TCommandType command, int row) {
    switch (command) {
    case ctAssign:
        if (row == 1) return 0;
        break;
    case ctAdd:
    case ctSub:
    case ctMul:
        if (row == 1 || row == 2) return 0;
        break;
    case ctEqu:
    case ctInequ:
    case ctLess:
    case ctGreater:
    case ctLessOrEqu:
    case ctGreaterOrEqu:
        if (row == 2) return 1;
        break;
    default: break;
    }
    return std::nullopt;
}

// The command picks a table and the variable type picks an entry. For example, ctSub with an
// integer variable gives "ir", while ctSub with a string variable has no entry and gives "vr". The
// same "vr" comes back for a command without a table or when there is no type.
QString NarrowedFlags(TCommandType command, std::optional<TVariableType> type) {
    using Table = std::map<TVariableType, const char*>;
    // The tables are static, so each is built once on first use.
    static const Table assign = {{vtString, "sr"}, {vtInteger, "ir"}, {vtFloat, "ifr"}, {vtDateTime, "dr"},
                                 {vtColor, "cr"},  {vtBoolean, "br"}, {vtPointer, "or"}};
    static const Table add = {{vtString, "sr"}, {vtInteger, "ir"}, {vtFloat, "ifr"}, {vtPointer, "sifr"}};
    static const Table arithmetic = {{vtInteger, "ir"}, {vtFloat, "ifr"}, {vtPointer, "ifr"}};
    static const Table equal = {{vtString, "sr"}, {vtInteger, "ifr"}, {vtFloat, "ifr"},
                                {vtDateTime, "dr"}, {vtColor, "cr"},  {vtBoolean, "br"}};
    static const Table order = {{vtInteger, "ifr"}, {vtFloat, "ifr"}, {vtDateTime, "dr"}};
    const Table* table = nullptr;
    switch (command) {
    case ctAssign: table = &assign; break;
    case ctAdd: table = &add; break;
    case ctSub:
    case ctMul: table = &arithmetic; break;
    case ctEqu:
    case ctInequ: table = &equal; break;
    case ctLess:
    case ctGreater:
    case ctLessOrEqu:
    case ctGreaterOrEqu: table = &order; break;
    default: break;
    }
    if (table && type) {
        if (const auto it = table->find(*type); it != table->end()) return QString::fromLatin1(it->second);
    }
    return QStringLiteral("vr");
}

// Example: flags "ifr" with name "Arg2" give "ifr:~~Arg2".
QString NarrowedKey(const QString& flags, const QString& displayName) {
    return flags + QStringLiteral(":~~") + displayName;
}

// The first match wins: a local variable hides a page variable of the same name, and a page
// variable hides a project one. A list without a page skips the page step.
PVariable FindArgumentVariable(const TArgumentScope& scope, const QString& reference) {
    if (PVariable v = FindLocalVariable(scope.Locals, reference)) return v;
    if (scope.Form)
        if (PVariable v = scope.Form->GetVariable(reference)) return v;
    return FindProjectVariable(reference);
}

QStringList ArgumentPickList(const TSignatureRow& row, bool nilOffered, bool receiverRow, const TArgumentScope& scope) {
    QStringList list;
    if (row.Disabled || receiverRow) return list;
    // The fixed entries come first, ahead of all variable names, in the order that the header
    // states.
    if (nilOffered && row.IsObject()) list << QStringLiteral("Nil");
    if (!row.IsRequest()) list << QStringLiteral("~");
    if (row.IsBoolean() && !row.IsVariable()) list << QStringLiteral("True") << QStringLiteral("False");
    list << row.Choices;
    // object variables only for a row that takes no other kind of variable
    const bool objects = row.IsObject() && !row.IsString() && !row.IsInteger() && !row.IsFloat() &&
                         !row.IsDateTime() && !row.IsColor() && !row.IsBoolean() && !row.IsArray();
    // The objects flag tells each of the three lookups whether to include object variables as
    // well.
    GetLocalVariableNames(list, row.Flags, objects, scope.Locals);
    if (scope.Form) scope.Form->GetVariableNames(list, row.Flags, objects);
    GetProjectVariableNames(list, row.Flags, objects);
    return list;
}

bool ArgumentReadOnly(const TSignatureRow& row) {
    // Example: a constant colour row is read-only, so its value comes from its list or from
    // "Select...".
    return row.Disabled || row.IsVariable() || row.IsBoolean() || row.IsColor() || row.IsDateTime() || row.IsArray();
}

bool ArgumentSelectEnabled(const TSignatureRow& row) {
    // Example: a constant colour row without the string flag enables "Select...", while the same
    // row marked as variable does not.
    return !row.IsVariable() && (row.IsColor() || row.IsDateTime()) && !row.Disabled && !row.IsString();
}
