/*
 * Tests the player's variable commands by running each row of a table through
 * ExecuteVariableCommand in list and script syntax, in normal, check-only and web-player modes.
 * For each run, a fresh TFixture builds named locals, one page variable and one project variable,
 * and snapshots all of them. InSyntax rewrites the row's "@" and "@@" names into the syntax under
 * test, and Execute records whether the command returned or raised. Render prints the variable
 * being checked so it can be compared with the row's expected text, and Changed proves that errors
 * and check-only runs leave every variable untouched. The tests set the global
 * Project.AppScriptType, Project.ApplicationType and IsDesigner for each run and restore them in
 * TearDown. Separate tests cover operand lookup order, web session variables, weak references,
 * array shrinking and quoted-string detection.
 */
#include "player/variable_commands.h"

#include "model/action_error.h"
#include "model/web_session.h"
#include "platform/format.h"
#include "player/name_lookup.h"
#include "player/page_form_base.h"
#include "tests/model/fixtures.h"
#include "tests/player/action_builders.h"

#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <map>

namespace {

// Run executes the command and expects its assignments. Check passes checkOnly and sets
// IsDesigner, so no variable may change. A "!" error is then returned instead of raised; only "^"
// errors still raise.
enum class Mode { Run, Check };
// Both runs a row twice, list syntax first and then script. List or Script keeps a row to the one
// syntax where the result differs, such as quote removal or "~" versus "~~".
enum class Syntax { Both, List, Script };

// One row of the command table. Parameters and expected texts name variables
// as "@x" (a local or page variable: "~x" in list syntax, "x" in script
// syntax) or "@@x" (a project variable: "~~x" or "x"). The target "t" is
// created afresh for every row with the row's type and that type's zero value.
// expected:
//   "Int:5"            the command succeeds and t reads so afterwards (Render)
//   "ok=Bool:true"     ... and the variable ok reads so
//   "ok"               the command succeeds (check-only rows)
//   "!message"         an error: raised in normal mode, returned in check-only mode
//   "^message"         an error raised in both modes
// canonical: for check-only rows, the parameters afterwards, "p1|p2|p3".
struct Row {
    // The command under test; rows with non-variable commands check that nothing is assigned.
    TCommandType command;
    // Type and zero value of the fresh target "t". vtNil makes "t" a not-assigned variable, which
    // some commands fill and others reject.
    TVariableType target;
    // Param1 to Param3 before InSyntax rewriting. A lone "~" has no "@", so it passes through
    // unchanged as the omitted mark in both syntaxes.
    const char* p1;
    const char* p2;
    const char* p3;
    // Read by CommandTable after the same InSyntax rewriting, so variable names inside messages
    // match the syntax of the run.
    const char* expected;
    Mode mode = Mode::Run;
    Syntax syntax = Syntax::Both;
    // Compared only for Check rows and only when set. Parameters are joined with "|", so an empty
    // Param3 leaves a trailing "|".
    const char* canonical = nullptr;
};

// Short aliases so that table rows can write Check, Run, Both, List and Script unqualified.
constexpr auto Check = Mode::Check;
constexpr auto Run = Mode::Run;
constexpr auto Both = Syntax::Both;
constexpr auto List = Syntax::List;
constexpr auto Script = Syntax::Script;

// Prints a variable as "Type:value", the form used in the table's expected column. Floats and
// date-times go through FloatToStr, colours print their integer, and arrays print only their
// length.
QString Render(const TVariable& v, bool nested = false) {
    switch (v.VarType) {
    case vtNil: return QStringLiteral("Nil");
    case vtString: return QStringLiteral("Str:") + v.StringValue;
    case vtInteger: return QStringLiteral("Int:") + QString::number(v.IntValue);
    case vtFloat: return QStringLiteral("Float:") + FloatToStr(v.FloatValue);
    case vtDateTime: return QStringLiteral("Date:") + FloatToStr(v.FloatValue);
    case vtColor: return QStringLiteral("Color:") + QString::number(v.IntValue);
    case vtBoolean: return v.BoolValue() ? QStringLiteral("Bool:true") : QStringLiteral("Bool:false");
    // A live weak reference prints its target's name and value, e.g. oi gives "Obj:i(Int:7)" and
    // an unnamed array element gives "Obj:(Int:30)". With nested set, an inner reference prints
    // "..." instead of recursing, so a chain of references stops one level down.
    case vtPointer:
        if (const auto* w = std::get_if<std::weak_ptr<TVariable>>(&v.PointerValue))
            if (const PVariable p = w->lock())
                return QStringLiteral("Obj:%1(%2)").arg(p->VarName, nested ? QStringLiteral("...") : Render(*p, true));
        // A QObject reference prints "Obj:object" only while the QPointer still tracks a live
        // object.
        if (const auto* q = std::get_if<QPointer<QObject>>(&v.PointerValue); q && *q) return QStringLiteral("Obj:object");
        // Reached for an empty or expired weak reference, a null QPointer, or any other
        // PointerValue alternative.
        return QStringLiteral("Obj:nil");
    case vtArray: return QStringLiteral("Array:") + QString::number(v.ArrayValue.size());
    case vtRaw: return QStringLiteral("Raw");
    }
    // Returned for a VarType value outside the cases above.
    return {};
}

// The texts of the table in one syntax.
QString InSyntax(const char* text, bool script) {
    // Static, so the pattern is compiled once for all rows. "@@?" tries the longer mark first, so
    // "@@pj" is captured with "@@" and not as "@" followed by "@pj".
    static const QRegularExpression ref(QStringLiteral("(@@?)([A-Za-z0-9_]+)"));
    QString s = QString::fromUtf8(text);
    QString out;
    qsizetype last = 0;
    auto it = ref.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies the text between the previous match and this one before appending the rewritten
        // name.
        out += s.mid(last, m.capturedStart() - last);
        out += script ? m.captured(2) : (m.captured(1) == u"@@" ? QStringLiteral("~~") : QStringLiteral("~")) + m.captured(2);
        last = m.capturedEnd();
    }
    // Appends whatever follows the last match; when nothing matches, this is the whole text.
    return out + s.mid(last);
}

// Gives the address a pointer variable refers to, or null. Changed uses it to notice a reference
// that was re-aimed, and it is only ever compared, never dereferenced.
const void* PointerTargetOf(const TVariable& v) {
    if (const auto* w = std::get_if<std::weak_ptr<TVariable>>(&v.PointerValue)) return w->lock().get();
    if (const auto* q = std::get_if<QPointer<QObject>>(&v.PointerValue)) return q->data();
    return nullptr;
}

// The variables of one row: locals of every type, a page variable "pv" and a
// project variable "pj", and the target "t".
class TFixture {
public:
    // "t" is added first with the row's type. The referenced variables i, arr, zero and b are
    // added before the pointers that refer to them, because those pointers look them up in
    // byName_.
    explicit TFixture(TVariableType targetType) {
        Add("t", targetType);
        Add("s", vtString)->StringValue = QStringLiteral("abc");
        Add("up", vtString)->StringValue = QStringLiteral("ABC");
        Add("sq", vtString)->StringValue = QStringLiteral("'abc'");
        Add("s12", vtString)->StringValue = QStringLiteral("12");
        Add("sf", vtString)->StringValue = QStringLiteral("1.5");
        Add("sd", vtString)->StringValue = QStringLiteral("3/15/2023");
        Add("i", vtInteger)->IntValue = 7;
        Add("j", vtInteger)->IntValue = 3;
        Add("zero", vtInteger)->IntValue = 0;
        // max and min drive the 32-bit wrap rows, e.g. max + 1 gives -2147483648 and max * 2 gives
        // -2.
        Add("max", vtInteger)->IntValue = std::numeric_limits<int32_t>::max();
        Add("min", vtInteger)->IntValue = std::numeric_limits<int32_t>::min();
        Add("f", vtFloat)->FloatValue = 2.5;
        Add("g", vtFloat)->FloatValue = 3.0;
        Add("fneg", vtFloat)->FloatValue = -2.7;
        // Truncation of 3e9 wraps: 3000000000 - 4294967296 = -1294967296, the value the ctTrunc
        // row expects.
        Add("f3e9", vtFloat)->FloatValue = 3e9;
        // fbig, fnan and finf cannot be truncated to an integer; the table expects their
        // FloatToStr texts "1E20", "NAN" and "INF" in the error messages.
        Add("fbig", vtFloat)->FloatValue = 1e20;
        Add("fnan", vtFloat)->FloatValue = std::numeric_limits<double>::quiet_NaN();
        Add("finf", vtFloat)->FloatValue = std::numeric_limits<double>::infinity();
        // The table expects 45000.5 to print as 3/15/2023 12:00:00 PM, the half day giving noon.
        // ctStrToDateTime of sd yields 45000.
        Add("d", vtDateTime)->FloatValue = 45000.5;
        Add("dbad", vtDateTime)->FloatValue = 1e20;
        Add("c", vtColor)->IntValue = 255;
        Add("b", vtBoolean)->SetBool(true);
        Add("nb", vtBoolean)->SetBool(false);
        // ok starts false, so a row expecting "ok=Bool:true" shows that the command set it.
        Add("ok", vtBoolean)->SetBool(false);
        Add("n", vtNil);
        Add("r", vtRaw);
        auto arr = Add("arr", vtArray);
        // Elements are unnamed integers 10, 20 and 30. An element reference therefore renders with
        // an empty name, as in "Obj:(Int:30)".
        for (int v : {10, 20, 30}) arr->ArrayValue.push_back(IntVar(QString(), v));
        // o has no target, so it reads as "Obj:nil" and is rejected by the array commands as nil.
        Add("o", vtPointer);
        // oi and oi2 refer to the same variable i, so ctEqu on them is true; oi against ozero is
        // false.
        Add("oi", vtPointer)->PointerValue = std::weak_ptr<TVariable>(byName_["i"]);
        Add("oi2", vtPointer)->PointerValue = std::weak_ptr<TVariable>(byName_["i"]);
        Add("oarr", vtPointer)->PointerValue = std::weak_ptr<TVariable>(arr);
        Add("ozero", vtPointer)->PointerValue = std::weak_ptr<TVariable>(byName_["zero"]);
        Add("ob", vtPointer)->PointerValue = std::weak_ptr<TVariable>(byName_["b"]);
        // oq refers to a plain QObject and not to a variable. It gives "Obj:object" and the error
        // that the object variable does not refer to a variable.
        Add("oq", vtPointer)->PointerValue = QPointer<QObject>(&object_);

        // pv lives only on the page and pj only in the global project list. Both are kept in
        // byName_ but not in locals, so they are reachable only through the page and project
        // scopes.
        auto pv = IntVar(QStringLiteral("pv"), 100);
        page.Variables.push_back(pv);
        byName_["pv"] = pv;
        auto pj = IntVar(QStringLiteral("pj"), 1000);
        Project.Variables.push_back(pj);
        byName_["pj"] = pj;

        // Taken after all setup, so Changed reports only what the command did. Each entry holds
        // the shared handle, a copy of the value and the pointer target at that moment.
        for (const auto& [name, v] : byName_) snapshot_.emplace_back(v, *v, PointerTargetOf(*v));
    }
    // Removes pj from the global project list so that the next row's fixture starts with the same
    // project variables. pv goes with page.
    ~TFixture() { std::erase(Project.Variables, byName_["pj"]); }

    // Appends to locals in call order and records the variable under its creation name; byName_
    // keeps it alive as well.
    PVariable Add(const char* name, TVariableType type) {
        auto v = NewVariable(QString::fromLatin1(name), type);
        locals.ArrayValue.push_back(v);
        byName_[name] = v;
        return v;
    }
    // The variable created under that name (it may have been renamed since).
    TVariable& operator[](const std::string& name) { return *byName_.at(name); }

    // Names of the variables that differ from their first state.
    QStringList Changed() const {
        // Reports each changed variable under its name before the command ran. A variable counts
        // as changed when its stored value differs or its reference now points elsewhere.
        QStringList changed;
        for (const auto& [v, before, target] : snapshot_)
            if (!SameStoredValue(*v, before) || PointerTargetOf(*v) != target) changed << before.VarName;
        return changed;
    }

    // The locals scope: an array variable whose elements are the local variables, passed as the
    // last argument of ExecuteVariableCommand.
    TVariable locals{QString(), vtArray};
    // Holds the page variables; passed as the page argument, so "~pv" and "pv" resolve here.
    TPageFormBase page;

private:
    // Target of oq's QPointer. As a member, it lives exactly as long as the fixture.
    QObject object_;
    // Creation name to variable. Renames made by a command do not change the key, and the shared
    // handles keep variables alive even if a command drops them from locals.
    std::map<std::string, PVariable> byName_;
    std::vector<std::tuple<PVariable, TVariable, const void*>> snapshot_;
};

// result is the command's return value, raised is true when an EActionError escaped, and message
// comes from whichever of the two paths was taken.
struct TOutcome {
    bool result = false;
    bool raised = false;
    QString message;
};

// On a throw, result stays false and the exception message is recorded; on a return, the
// out-parameter message is kept, even if empty.
TOutcome Execute(TZxAction& action, TFixture& fx, bool checkOnly) {
    TOutcome o;
    QString message;
    try {
        // Runs with the fixture's page, no web form and no session, so lookups go through locals,
        // page and project only.
        o.result = ExecuteVariableCommand(action, &fx.page, nullptr, nullptr, &fx.locals, checkOnly, message);
        o.message = message;
    } catch (const EActionError& e) {
        o.raised = true;
        o.message = e.Message;
    }
    return o;
}


// clang-format off
const Row kRows[] = {
    // ---- ctAssign: integer target
    {ctAssign, vtInteger, "@t", "12", "", "Int:12"},
    {ctAssign, vtInteger, "@t", "$10", "", "Int:16"},
    {ctAssign, vtInteger, "@t", "012", "", "ok", Check, Both, "t|12|"},
    {ctAssign, vtInteger, "@t", "1.5", "", "!The value is not integer: \"1.5\"."},
    {ctAssign, vtInteger, "@t", "1.5", "", "!Incompatible type: \"1.5\".", Check},
    {ctAssign, vtInteger, "@t", "@i", "", "Int:7"},
    {ctAssign, vtInteger, "@t", "@c", "", "Int:255"},
    {ctAssign, vtInteger, "@t", "@pv", "", "Int:100"},
    {ctAssign, vtInteger, "@t", "@@pj", "", "Int:1000"},
    {ctAssign, vtInteger, "@t", "@f", "", "!Incompatible type: \"@f\"."},
    {ctAssign, vtInteger, "@t", "@f", "", "!Incompatible type: \"f\".", Check},
    {ctAssign, vtInteger, "@t", "@n", "", "!The variable is not assigned(maybe dynamic array element): \"n\"."},
    {ctAssign, vtInteger, "@t", "@n", "", "!The variable is not assigned(maybe dynamic array element): \"n\".", Check},
    {ctAssign, vtInteger, "@t", "~", "", "^Argument can not be ignored."},
    {ctAssign, vtInteger, "@t", "~", "", "^Argument can not be ignored.", Check},
    {ctAssign, vtInteger, "~", "1", "", "^Argument can not be ignored.", Check},
    {ctAssign, vtInteger, "@zz", "1", "", "!Variable can not be found: \"@zz\"."},
    {ctAssign, vtInteger, "@zz", "1", "", "!Variable can not be found: \"@zz\".", Check},
    {ctAssign, vtInteger, "@i", "@j", "", "ok", Check, Both, "i|j|"},
    // float and date-time targets
    {ctAssign, vtFloat, "@t", "@i", "", "Float:7"},
    {ctAssign, vtFloat, "@t", "@d", "", "Float:45000.5"},
    {ctAssign, vtFloat, "@t", "1e3", "", "Float:1000"},
    {ctAssign, vtFloat, "@t", "1e3", "", "ok", Check, Both, "t|1000|"},
    {ctAssign, vtFloat, "@t", "1,5", "", "!The value is not float value: \"1,5\"."},
    {ctAssign, vtFloat, "@t", "abc", "", "!Incompatible type: \"abc\".", Check},
    {ctAssign, vtFloat, "@t", "@s", "", "!The variable types are not matched: \"@s\"."},
    {ctAssign, vtFloat, "@t", "@s", "", "!Incompatible type: \"s\".", Check},
    {ctAssign, vtDateTime, "@t", "45000.25", "", "Date:45000.25"},
    {ctAssign, vtDateTime, "@t", "@f", "", "Date:2.5"},
    {ctAssign, vtDateTime, "@t", "3/15/2023", "", "!The value is not datetime value: \"3/15/2023\"."},
    {ctAssign, vtDateTime, "@t", "@c", "", "!The variable types are not matched: \"@c\"."},
    // colour
    {ctAssign, vtColor, "@t", "@i", "", "Color:7"},
    {ctAssign, vtColor, "@t", "$FF", "", "Color:255"},
    {ctAssign, vtColor, "@t", "$FF", "", "ok", Check, Both, "t|255|"},
    {ctAssign, vtColor, "@t", "@f", "", "!The variable types are not matched: \"@f\"."},
    {ctAssign, vtColor, "@t", "red", "", "!The value is not color value: \"red\"."},
    {ctAssign, vtColor, "@t", "red", "", "!Incompatible type: \"red\".", Check},
    // Boolean
    {ctAssign, vtBoolean, "@t", "TRUE", "", "Bool:true"},
    {ctAssign, vtBoolean, "@b", "false", "", "b=Bool:false"},
    {ctAssign, vtBoolean, "@t", "@b", "", "Bool:true"},
    {ctAssign, vtBoolean, "@t", "tRuE", "", "ok", Check, Both, "t|True|"},
    {ctAssign, vtBoolean, "@t", "yes", "", "!The value is not boolean value: \"yes\"."},
    {ctAssign, vtBoolean, "@t", "yes", "", "!Incompatible type: \"yes\".", Check},
    {ctAssign, vtBoolean, "@t", "@i", "", "!The variable types are not matched: \"@i\"."},
    // object
    {ctAssign, vtPointer, "@oi", "NIL", "", "oi=Obj:nil"},
    {ctAssign, vtPointer, "@oi", "nil", "", "ok", Check, Both, "oi|Nil|"},
    {ctAssign, vtPointer, "@t", "@oi", "", "Obj:i(Int:7)"},
    {ctAssign, vtPointer, "@t", "@i", "", "!The variable types are not matched: \"@i\"."},
    {ctAssign, vtPointer, "@t", "@i", "", "!The variable types are not matched: \"i\".", Check},
    {ctAssign, vtPointer, "@t", "x", "", "!Variable can not be found: \"x\"."},
    // array, raw and not-assigned targets
    {ctAssign, vtArray, "@t", "@i", "", "!Invalid variable type for assign: \"@t\"."},
    {ctAssign, vtArray, "@t", "@i", "", "!Invalid variable type for assign: \"t\".", Check},
    {ctAssign, vtRaw, "@t", "x", "", "Raw"},
    {ctAssign, vtNil, "@t", "@i", "", "Int:7"},
    {ctAssign, vtNil, "@t", "@oi", "", "Obj:i(Int:7)"},
    {ctAssign, vtNil, "@t", "5", "", "Nil"},
    {ctAssign, vtNil, "@t", "@arr", "", "!The variable type can not be array: \"@arr\"."},
    {ctAssign, vtNil, "@t", "@arr", "", "!Incompatible type: \"arr\".", Check},
    // string: quotes are removed in script syntax only
    {ctAssign, vtString, "@t", "'abc'", "", "Str:abc", Run, Script},
    {ctAssign, vtString, "@t", "\"abc\"", "", "Str:abc", Run, Script},
    {ctAssign, vtString, "@t", "'abc'", "", "Str:'abc'", Run, List},
    {ctAssign, vtString, "@t", "abc", "", "Str:abc", Run, Script},
    {ctAssign, vtString, "@t", "'abc'", "", "ok", Check, Script, "t|'abc'|"},
    {ctAssign, vtString, "@t", "abc", "", "!Invalid string format('xxxx' or \"xxxx\"): \"abc\"!", Check, Script},
    {ctAssign, vtString, "@t", "'abc\"", "", "!Invalid string format('xxxx' or \"xxxx\"): \"'abc\"\"!", Check, Script},
    {ctAssign, vtString, "@t", "@s", "", "Str:abc"},
    {ctAssign, vtString, "@t", "@i", "", "!Incompatible type: \"@i\"."},

    // ---- ctAdd, ctSub, ctMul, ctDiv: integers wrap at 32 bits
    {ctAdd, vtInteger, "@t", "@i", "@j", "Int:10"},
    {ctAdd, vtInteger, "@t", "@max", "1", "Int:-2147483648"},
    {ctSub, vtInteger, "@t", "@min", "1", "Int:2147483647"},
    {ctMul, vtInteger, "@t", "@max", "2", "Int:-2"},
    {ctMul, vtInteger, "@t", "@min", "-1", "Int:-2147483648"},
    {ctSub, vtInteger, "@t", "0", "@min", "Int:-2147483648"},
    {ctAdd, vtInteger, "@t", "@i", "$10", "Int:23"},
    {ctAdd, vtInteger, "@t", "@i", "012", "ok", Check, Both, "t|i|12"},
    {ctAdd, vtInteger, "@t", "@i", "1.5", "!The value is not a integer value: \"1.5\"."},
    {ctAdd, vtInteger, "@t", "@i", "1.5", "!Incompatible type: \"1.5\".", Check},
    {ctAdd, vtInteger, "@t", "@i", "@c", "!The variable types are not matched: \"@c\"."},
    {ctAdd, vtInteger, "@t", "@c", "@i", "!Incompatible type: \"c\".", Check},
    {ctAdd, vtInteger, "@t", "@i", "~", "^Argument can not be ignored."},
    {ctAdd, vtInteger, "@t", "@i", "~", "^Argument can not be ignored.", Check},
    // float
    {ctAdd, vtFloat, "@t", "@f", "@i", "Float:9.5"},
    {ctSub, vtFloat, "@t", "@f", "1", "Float:1.5"},
    {ctMul, vtFloat, "@t", "@f", "@f", "Float:6.25"},
    {ctDiv, vtFloat, "@t", "@i", "@f", "Float:2.8"},
    {ctDiv, vtFloat, "@t", "1", "0", "!Floating point division by zero: \"0\"."},
    {ctDiv, vtFloat, "@t", "@f", "@zero", "!Floating point division by zero: \"@zero\"."},
    {ctDiv, vtFloat, "@t", "1", "0", "ok", Check, Both, "t|1|0"},
    {ctAdd, vtFloat, "@t", "@f", "1.50", "ok", Check, Both, "t|f|1.5"},
    {ctAdd, vtFloat, "@t", "@f", "@d", "!The variable types are not matched: \"@d\"."},
    {ctAdd, vtFloat, "@t", "@f", "@d", "!Incompatible type: \"d\".", Check},
    {ctAdd, vtFloat, "@t", "@f", "x", "!The value is not a float or integer value: \"x\"."},
    {ctMul, vtFloat, "@t", "x", "@f", "!Incompatible type: \"x\".", Check},
    // string
    {ctAdd, vtString, "@t", "'ab'", "\"cd\"", "Str:abcd", Run, Script},
    {ctAdd, vtString, "@t", "'ab'", "cd", "Str:'ab'cd", Run, List},
    {ctAdd, vtString, "@t", "@s", "@s", "Str:abcabc"},
    {ctAdd, vtString, "@t", "@s", "cd", "Str:abccd", Run, Script},
    {ctAdd, vtString, "@t", "@s", "cd", "!Invalid string format('xxxx' or \"xxxx\"): \"cd\"!", Check, Script},
    {ctAdd, vtString, "@t", "@s", "'cd'", "ok", Check, Script, "t|s|'cd'"},
    {ctAdd, vtString, "@t", "@s", "@i", "!The variable types are not matched: \"@i\"."},
    {ctAdd, vtString, "@t", "@s", "@i", "!Incompatible type: \"i\".", Check},
    // target types
    {ctAdd, vtDateTime, "@t", "@d", "1", "!Invalid variable type for \"+\": \"@t\"."},
    {ctAdd, vtDateTime, "@t", "@d", "1", "!Invalid variable type: \"t\".", Check},
    {ctAdd, vtColor, "@t", "@c", "1", "!Invalid variable type for \"+\": \"@t\"."},
    {ctAdd, vtBoolean, "@t", "@b", "@b", "!Invalid variable type for \"+\": \"@t\"."},
    {ctAdd, vtPointer, "@t", "@o", "@o", "!Invalid variable type for \"+\": \"@t\"."},
    {ctAdd, vtArray, "@t", "1", "1", "!Invalid variable type for \"+\": \"@t\"."},
    {ctSub, vtString, "@t", "@s", "@s", "!Invalid variable type for \"-\": \"@t\"."},
    {ctSub, vtString, "@t", "@s", "@s", "!Incompatible type: \"t\".", Check},
    {ctMul, vtBoolean, "@t", "1", "1", "!Invalid variable type for \"*\": \"@t\"."},
    {ctDiv, vtInteger, "@t", "@i", "@j", "!Invalid variable type for \"/\", the result should be a float value: \"@t\"."},
    {ctDiv, vtInteger, "@t", "@i", "@j", "!Incompatible type: \"t\".", Check},
    {ctAdd, vtRaw, "@t", "1", "1", "Raw"},
    // not-assigned and missing variables
    {ctAdd, vtNil, "@t", "1", "1", "!The variable is not assigned(maybe dynamic array element): \"t\"."},
    {ctAdd, vtNil, "@t", "1", "1", "!The variable is not assigned(maybe dynamic array element): \"t\".", Check},
    {ctSub, vtNil, "@t", "1", "1", "^The variable is not assigned(maybe dynamic array element): \"t\".", Check},
    {ctAdd, vtInteger, "@t", "@n", "1", "!The variable is not assigned(maybe dynamic array element): \"n\"."},
    {ctAdd, vtInteger, "@t", "@n", "1", "!The variable is not assigned(maybe dynamic array element): \"@n\".", Check},
    {ctMul, vtInteger, "@t", "1", "@n", "^The variable is not assigned(maybe dynamic array element): \"n\".", Check},
    {ctDiv, vtFloat, "@t", "@n", "1", "^The variable is not assigned(maybe dynamic array element): \"n\".", Check},
    {ctAdd, vtInteger, "@zz", "1", "1", "!Variable can not be found: \"@zz\"."},
    {ctAdd, vtInteger, "@zz", "1", "1", "!Variable can not be found: \"@zz\".", Check},
    {ctSub, vtInteger, "@zz", "1", "1", "!Incompatible type: \"@zz\".", Check},

    // ---- Boolean operators
    {ctNot, vtBoolean, "@t", "@b", "", "Bool:false"},
    {ctNot, vtNil, "@t", "@nb", "", "Bool:true"},
    {ctAnd, vtBoolean, "@t", "@b", "@nb", "Bool:false"},
    {ctAnd, vtBoolean, "@t", "@b", "@b", "Bool:true"},
    {ctOr, vtBoolean, "@t", "@b", "@nb", "Bool:true"},
    {ctOr, vtBoolean, "@t", "@nb", "@nb", "Bool:false"},
    {ctAnd, vtBoolean, "@t", "@b", "@nb", "ok", Check, Both, "t|b|nb"},
    {ctNot, vtBoolean, "@t", "true", "", "!Variable can not be found: \"true\"."},
    {ctNot, vtBoolean, "@t", "true", "", "!Variable can not be found: \"true\".", Check},
    {ctNot, vtBoolean, "@t", "@i", "", "!The argument is not a boolean variable: \"i\"."},
    {ctNot, vtBoolean, "@t", "@i", "", "!Incompatible type: \"i\".", Check},
    {ctOr, vtBoolean, "@t", "@b", "@s", "!The argument is not a boolean variable: \"s\"."},
    {ctNot, vtInteger, "@t", "@b", "", "!The argument is not a boolean variable: \"t\"."},
    {ctNot, vtInteger, "@t", "@b", "", "!Incompatible type: \"t\".", Check},
    {ctNot, vtInteger, "@zz", "@b", "", "!Variable can not be found: \"@zz\"."},

    // ---- equality
    {ctEqu, vtBoolean, "@t", "@j", "3.0", "Bool:true"},
    {ctEqu, vtBoolean, "@t", "@j", "3.0", "ok", Check, Both, "t|j|3"},
    {ctEqu, vtBoolean, "@t", "@f", "2.50", "ok", Check, Both, "t|f|2.5"},
    {ctEqu, vtNil, "@t", "@j", "@g", "Bool:true"},
    {ctInequ, vtBoolean, "@t", "@i", "@j", "Bool:true"},
    {ctEqu, vtBoolean, "@t", "@i", "x", "!The value is not float or integer value: \"x\"."},
    {ctEqu, vtBoolean, "@t", "@i", "x", "!Incompatible type: \"x\".", Check},
    {ctEqu, vtBoolean, "@t", "@c", "@i", "!The variable types are not matched: \"c\" and \"i\"."},
    {ctEqu, vtBoolean, "@t", "@c", "@i", "!Incompatible type: \"i\".", Check},
    {ctEqu, vtBoolean, "@t", "@d", "@f", "!The variable types are not matched: \"d\" and \"f\"."},
    {ctEqu, vtBoolean, "@t", "@s", "@up", "Bool:false"},
    {ctEqu, vtBoolean, "@t", "@s", "@s", "Bool:true"},
    {ctEqu, vtBoolean, "@t", "@sq", "@s", "Bool:true", Run, Script},
    {ctEqu, vtBoolean, "@t", "@sq", "@s", "Bool:false", Run, List},
    {ctEqu, vtBoolean, "@t", "@sq", "'abc'", "Bool:true"},
    {ctEqu, vtBoolean, "@t", "@s", "abc", "Bool:true"},
    {ctEqu, vtBoolean, "@t", "@s", "abc", "!Invalid string format('xxxx' or \"xxxx\"): \"abc\"!", Check, Script},
    {ctEqu, vtBoolean, "@t", "@d", "45000.5", "Bool:true"},
    {ctEqu, vtBoolean, "@t", "@d", "x", "!The value is not datetime value: \"x\"."},
    {ctEqu, vtBoolean, "@t", "@c", "$FF", "Bool:true"},
    {ctEqu, vtBoolean, "@t", "@c", "1.5", "!The value is not color value: \"1.5\"."},
    {ctEqu, vtBoolean, "@t", "@b", "True", "Bool:true"},
    {ctEqu, vtBoolean, "@t", "@nb", "TRUE", "Bool:false"},
    {ctEqu, vtBoolean, "@t", "@b", "true", "ok", Check, Both, "t|b|True"},
    {ctEqu, vtBoolean, "@t", "@b", "maybe", "!The value is not boolean value: \"maybe\"."},
    {ctEqu, vtBoolean, "@t", "@b", "@nb", "Bool:false"},
    {ctEqu, vtBoolean, "@t", "@o", "NIL", "Bool:true"},
    {ctEqu, vtBoolean, "@t", "@oi", "nil", "Bool:false"},
    {ctInequ, vtBoolean, "@t", "@oi", "Nil", "Bool:true"},
    {ctEqu, vtBoolean, "@t", "@o", "nil", "ok", Check, Both, "t|o|Nil"},
    {ctEqu, vtBoolean, "@t", "@oi", "@oi2", "Bool:true"},
    {ctEqu, vtBoolean, "@t", "@oi", "@ozero", "Bool:false"},
    {ctEqu, vtBoolean, "@t", "@o", "x", "!The value is not object value: \"x\"."},
    {ctEqu, vtBoolean, "@t", "@arr", "1", "!The argument is not string, integer, float, color, boolean or datetime variable: \"arr\"."},
    {ctEqu, vtBoolean, "@t", "@arr", "1", "!Incompatible type: \"arr\".", Check},
    {ctEqu, vtBoolean, "@t", "@i", "@arr", "!The argument is not string, integer, float, color, boolean or datetime variable: \"arr\"."},
    {ctEqu, vtBoolean, "@t", "@zz", "1", "!Variable can not be found: \"@zz\"."},
    {ctEqu, vtString, "@t", "@i", "1", "!The argument is not a boolean variable: \"t\"."},

    // ---- order
    {ctLess, vtBoolean, "@t", "@j", "@i", "Bool:true"},
    {ctGreater, vtBoolean, "@t", "@j", "@f", "Bool:true"},
    {ctLessOrEqu, vtBoolean, "@t", "@j", "3", "Bool:true"},
    {ctGreaterOrEqu, vtNil, "@t", "@f", "2.6", "Bool:false"},
    {ctLess, vtBoolean, "@t", "@d", "45001", "Bool:true"},
    {ctLess, vtBoolean, "@t", "@fnan", "1", "Bool:false"},
    {ctLess, vtBoolean, "@t", "@j", "03", "ok", Check, Both, "t|j|3"},
    {ctLess, vtBoolean, "@t", "@d", "@i", "!The variable types are not matched: \"d\" and \"i\"."},
    {ctLess, vtBoolean, "@t", "@d", "@i", "!Incompatible type: \"i\".", Check},
    {ctLess, vtBoolean, "@t", "@d", "x", "!The value is not datetime value: \"x\"."},
    {ctLess, vtBoolean, "@t", "@i", "x", "!The value is not integer or float value: \"x\"."},
    {ctLess, vtBoolean, "@t", "@i", "x", "!Incompatible type: \"x\".", Check},
    {ctLess, vtBoolean, "@t", "@s", "1", "!The argument is not integer, float or datetime variable: \"s\"."},
    {ctLess, vtBoolean, "@t", "@s", "1", "!Incompatible type: \"s\".", Check},
    {ctLess, vtBoolean, "@t", "@i", "@c", "!The argument is not integer, float or datetime variable: \"c\"."},
    {ctLess, vtBoolean, "@t", "@zz", "1", "!Variable can not be found: \"@zz\"."},
    {ctGreater, vtFloat, "@t", "@i", "1", "!The argument is not a boolean variable: \"t\"."},

    // ---- references
    {ctReferenceTo, vtPointer, "@t", "@i", "", "Obj:i(Int:7)"},
    {ctReferenceTo, vtNil, "@t", "@arr", "", "Obj:arr(Array:3)"},
    {ctReferenceTo, vtInteger, "@t", "@i", "", "!The argument is not an object variable: \"t\"."},
    {ctReferenceTo, vtPointer, "@t", "@zz", "", "!Variable can not be found: \"@zz\"."},
    {ctReferenceTo, vtPointer, "@t", "@i", "", "ok", Check},
    {ctReferenceAssign, vtPointer, "@t", "@oi", "", "Obj:i(Int:7)"},
    {ctReferenceAssign, vtPointer, "@t", "@oq", "", "Obj:object"},
    {ctReferenceAssign, vtPointer, "@t", "@i", "", "!The argument is not an object variable: \"i\"."},

    // ---- conversions to integer and text
    {ctTrunc, vtInteger, "@t", "@fneg", "", "Int:-2"},
    {ctTrunc, vtNil, "@t", "@f", "", "Int:2"},
    {ctTrunc, vtInteger, "@t", "@f3e9", "", "Int:-1294967296"},
    {ctTrunc, vtInteger, "@t", "@fnan", "", "!The float value can not be truncated to an integer: \"NAN\"."},
    {ctTrunc, vtInteger, "@t", "@finf", "", "!The float value can not be truncated to an integer: \"INF\"."},
    {ctTrunc, vtInteger, "@t", "@fbig", "", "!The float value can not be truncated to an integer: \"1E20\"."},
    {ctTrunc, vtInteger, "@t", "@fnan", "", "ok", Check, Both, "t|fnan|"},
    {ctTrunc, vtString, "@t", "@f", "", "!The argument is not a integer variable: \"t\"."},
    {ctTrunc, vtString, "@t", "@f", "", "!Incompatible type: \"@t\".", Check},
    {ctTrunc, vtInteger, "@t", "@i", "", "!The argument is not a float variable: \"i\"."},
    {ctTrunc, vtInteger, "@t", "@i", "", "!Incompatible type: \"i\".", Check},
    {ctTrunc, vtInteger, "@t", "@zz", "", "!Variable can not be found: \"@zz\"."},
    {ctIntToStr, vtString, "@t", "@min", "", "Str:-2147483648"},
    {ctIntToStr, vtNil, "@t", "@i", "", "Str:7"},
    {ctIntToStr, vtString, "@t", "@f", "", "!The argument is not a integer variable: \"f\"."},
    {ctIntToStr, vtInteger, "@t", "@i", "", "!The argument is not a string variable: \"t\"."},
    {ctIntToStr, vtInteger, "@t", "@i", "", "!Incompatible type: \"t\".", Check},
    {ctFloatToStr, vtString, "@t", "@f", "", "Str:2.5"},
    {ctFloatToStr, vtString, "@t", "@fbig", "", "Str:1E20"},
    {ctFloatToStr, vtString, "@t", "@fnan", "", "Str:NAN"},
    {ctFloatToStr, vtString, "@t", "@i", "", "!The argument is not a float variable: \"i\"."},
    {ctDateTimeToStr, vtString, "@t", "@d", "", "Str:3/15/2023 12:00:00 PM"},
    {ctDateToStr, vtString, "@t", "@d", "", "Str:3/15/2023"},
    {ctTimeToStr, vtNil, "@t", "@d", "", "Str:12:00:00 PM"},
    {ctDateToStr, vtString, "@t", "@f", "", "!The argument is not a datetime variable: \"f\"."},
    {ctDateToStr, vtString, "@t", "@f", "", "!Incompatible type: \"f\".", Check},
    {ctDateTimeToStr, vtString, "@t", "@dbad", "", "!The datetime value is out of range: \"1E20\"."},
    {ctTimeToStr, vtString, "@t", "@zz", "", "!Variable can not be found: \"@zz\".", Check},

    // ---- conversions from text
    {ctStrToInt, vtInteger, "@t", "@s12", "~", "Int:12"},
    {ctStrToInt, vtNil, "@t", "@s12", "@ok", "Int:12"},
    {ctStrToInt, vtNil, "@t", "@s12", "@ok", "ok=Bool:true"},
    {ctStrToInt, vtInteger, "@t", "@s", "@ok", "ok=Bool:false"},
    {ctStrToInt, vtInteger, "@t", "@s", "@ok", "Int:0"},
    {ctStrToInt, vtInteger, "@t", "@s12", "@n", "n=Bool:true"},
    {ctStrToInt, vtInteger, "@t", "@s", "~", "!Can not convert the string to integer value: \"abc\"."},
    {ctStrToInt, vtInteger, "@t", "@s", "~", "ok", Check, Both, "t|s|~"},
    {ctStrToInt, vtInteger, "@t", "@s", "@ok", "ok", Check, Both, "t|s|ok"},
    {ctStrToInt, vtFloat, "@t", "@s12", "~", "!The argument is not a integer variable: \"t\"."},
    {ctStrToInt, vtFloat, "@t", "@s12", "~", "!Incompatible type: \"t\".", Check},
    {ctStrToInt, vtInteger, "@t", "@i", "~", "!The argument is not a string variable: \"i\"."},
    {ctStrToInt, vtInteger, "@t", "@i", "~", "!Incompatible type: \"i\".", Check},
    {ctStrToInt, vtInteger, "@t", "@zz", "~", "!Variable can not be found: \"@zz\"."},
    {ctStrToInt, vtInteger, "@t", "@zz", "~", "!Incompatible type: \"@zz\".", Check},
    {ctStrToInt, vtInteger, "@t", "@s12", "@i", "!Variable is not boolean type: \"i\"."},
    {ctStrToInt, vtInteger, "@t", "@s12", "@i", "!Incompatible type: \"i\".", Check},
    {ctStrToInt, vtInteger, "@t", "@s12", "@zz", "!Variable can not be found: \"@zz\"."},
    {ctStrToInt, vtInteger, "@t", "@s12", "@zz", "!Incompatible type: \"@zz\".", Check},
    {ctStrToFloat, vtFloat, "@t", "@sf", "~", "Float:1.5"},
    {ctStrToFloat, vtNil, "@t", "@s12", "~", "Float:12"},
    {ctStrToFloat, vtFloat, "@t", "@s", "~", "!Can not convert the string to float value: \"abc\"."},
    {ctStrToFloat, vtInteger, "@t", "@sf", "~", "!The argument is not a float variable: \"t\"."},
    {ctStrToFloat, vtFloat, "@t", "@zz", "~", "!Variable can not be found: \"@zz\".", Check},
    {ctStrToDateTime, vtDateTime, "@t", "@sd", "~", "Date:45000"},
    {ctStrToDateTime, vtDateTime, "@t", "@s", "~", "!Can not convert the string to datetime value: \"abc\"."},
    {ctStrToDateTime, vtDateTime, "@t", "@s", "@ok", "ok=Bool:false"},
    {ctStrToDateTime, vtString, "@t", "@sd", "~", "!The argument is not a datetime variable: \"t\"."},

    // ---- arrays
    {ctArraySetCount, vtNil, "@arr", "5", "", "arr=Array:5"},
    {ctArraySetCount, vtNil, "@arr", "@j", "", "arr=Array:3"},
    {ctArraySetCount, vtNil, "@arr", "1", "", "arr=Array:1"},
    {ctArraySetCount, vtNil, "@arr", "@oi", "", "arr=Array:7"},
    {ctArraySetCount, vtNil, "@n", "0", "", "n=Array:0"},
    {ctArraySetCount, vtNil, "@oarr", "2", "", "arr=Array:2"},
    {ctArraySetCount, vtNil, "@arr", "2", "", "ok", Check},
    {ctArraySetCount, vtNil, "@o", "2", "", "!The object variable is nil or not assigned: \"@o\"."},
    {ctArraySetCount, vtNil, "@oq", "2", "", "!The object variable does not refer to a variable: \"@oq\"."},
    {ctArraySetCount, vtNil, "@i", "2", "", "!The argument is not a array variable: \"i\"."},
    {ctArraySetCount, vtNil, "@arr", "x", "", "!Variable can not be found or the value is not a integer value: \"x\"."},
    {ctArraySetCount, vtNil, "@arr", "@s", "", "!Variable is not integer type: \"s\"."},
    {ctArraySetCount, vtNil, "@arr", "-1", "", "!The array length can not be negative: \"-1\"."},
    {ctArraySetCount, vtNil, "@zz", "1", "", "!Variable can not be found: \"@zz\"."},
    {ctArrayGetCount, vtInteger, "@t", "@arr", "", "Int:3"},
    {ctArrayGetCount, vtNil, "@t", "@oarr", "", "Int:3"},
    {ctArrayGetCount, vtString, "@t", "@arr", "", "!The argument is not a integer variable: \"t\"."},
    {ctArrayGetCount, vtInteger, "@t", "@i", "", "!The argument is not an array variable: \"i\"."},
    {ctArrayGetCount, vtInteger, "@t", "@o", "", "!The object variable is nil or not assigned: \"@o\"."},
    {ctArrayGetCount, vtInteger, "@t", "@zz", "", "!Variable can not be found: \"@zz\"."},
    {ctArrayGetElement, vtPointer, "@t", "@arr", "2", "Obj:(Int:30)"},
    {ctArrayGetElement, vtNil, "@t", "@arr", "@zero", "Obj:(Int:10)"},
    {ctArrayGetElement, vtNil, "@t", "@oarr", "@ozero", "Obj:(Int:10)"},
    {ctArrayGetElement, vtPointer, "@t", "@arr", "3", "!Out of the array bound: \"3\"."},
    {ctArrayGetElement, vtPointer, "@t", "@arr", "-1", "!Out of the array bound: \"-1\"."},
    {ctArrayGetElement, vtPointer, "@t", "@arr", "@oi", "!Out of the array bound: \"7\"."},
    {ctArrayGetElement, vtPointer, "@t", "@arr", "@s", "!Variable is not integer or object type: \"s\"."},
    {ctArrayGetElement, vtPointer, "@t", "@arr", "@ob", "!Variable is not integer type: \"b\"."},
    {ctArrayGetElement, vtPointer, "@t", "@arr", "@o", "!The object variable is nil or not assigned: \"@o\"."},
    {ctArrayGetElement, vtPointer, "@t", "@arr", "x", "!Variable can not be found or the value is not a integer value: \"x\"."},
    {ctArrayGetElement, vtInteger, "@t", "@arr", "0", "!The argument is not an object variable: \"t\"."},
    {ctArrayGetElement, vtPointer, "@t", "@i", "0", "!The argument is not an array variable: \"i\"."},
    {ctArrayGetElement, vtPointer, "@t", "@zz", "0", "!Variable can not be found: \"@zz\"."},
    {ctArrayGetElement, vtPointer, "@t", "@arr", "1", "ok", Check},

    // ---- commands that are not variable commands do nothing
    {ctExit, vtInteger, "@t", "1", "", "Int:0"},
    {ctMessage, vtInteger, "@t", "1", "", "ok", Check, Both, "@t|1|"},
};
// clang-format on

class VariableCommands : public ModelTest {
protected:
    // Saves the global script type and designer flag, which the tests overwrite for every run.
    void SetUp() override {
        ModelTest::SetUp();
        savedScript_ = Project.AppScriptType;
        savedDesigner_ = IsDesigner;
    }
    // Restores the saved globals. ApplicationType is reset to atNormal because the web runs switch
    // it to atWebStandAlone.
    void TearDown() override {
        Project.AppScriptType = savedScript_;
        Project.ApplicationType = atNormal;
        IsDesigner = savedDesigner_;
        ModelTest::TearDown();
    }
    // Script syntax is apstScript; list syntax is apstNone.
    static void UseSyntax(bool script) { Project.AppScriptType = script ? apstScript : apstNone; }

private:
    TAppScriptType savedScript_ = apstNone;
    bool savedDesigner_ = false;
};

// Every row in each of its syntaxes; normal-mode rows also in a web player,
// where errors are silent and the command stops without assigning.
TEST_F(VariableCommands, CommandTable) {
    for (const Row& row : kRows) {
        // false means list syntax, so Both rows run in list syntax first and then in script
        // syntax.
        const QList<bool> syntaxes = row.syntax == Both ? QList<bool>{false, true} : QList<bool>{row.syntax == Script};
        const bool check = row.mode == Check;
        for (const bool script : syntaxes) {
            // Check rows run only off the web. Run rows also run as a standalone web application,
            // where errors are returned and not raised.
            for (const bool web : check ? QList<bool>{false} : QList<bool>{false, true}) {
                SCOPED_TRACE(std::string("command ") + std::to_string(int(row.command)) + " (" + row.p1 + ", " +
                             row.p2 + ", " + row.p3 + "), target type " + std::to_string(int(row.target)) +
                             (script ? ", script syntax" : ", list syntax") + (check ? ", check-only" : "") +
                             (web ? ", web player" : ""));
                UseSyntax(script);
                // Check-only runs set IsDesigner; normal runs clear it.
                IsDesigner = check;
                Project.ApplicationType = web ? atWebStandAlone : atNormal;
                // A fresh fixture per run, so an assignment made by one row or syntax never leaks
                // into the next.
                TFixture fx(row.target);
                TZxAction action =
                    Action(row.command, InSyntax(row.p1, script), InSyntax(row.p2, script), InSyntax(row.p3, script));
                const TOutcome o = Execute(action, fx, check);

                // Expected texts are rewritten like the parameters, so a message quoting "@zz"
                // expects "~zz" in list syntax and "zz" in script syntax.
                const QString expected = InSyntax(row.expected, script);
                if (expected.startsWith(u'!') || expected.startsWith(u'^')) {
                    // Whether the error must escape. Normal mode raises "!" and "^" errors,
                    // check-only mode raises only "^", and the web player raises neither. For
                    // example, "^Argument can not be ignored." in a check row is raised, while
                    // "!Incompatible type..." in a check row is returned.
                    const bool raised = !web && (!check || expected.startsWith(u'^'));
                    EXPECT_FALSE(o.result);
                    EXPECT_EQ(o.raised, raised);
                    // The message is compared without its leading "!" or "^" marker.
                    EXPECT_EQ(o.message, expected.mid(1));
                    EXPECT_EQ(fx.Changed(), QStringList()) << "an error assigns nothing";
                } else {
                    EXPECT_TRUE(o.result) << o.message.toStdString();
                    EXPECT_FALSE(o.raised) << o.message.toStdString();
                    if (expected != u"ok") {
                        // Splits "ok=Bool:true" into the variable name "ok" and the text
                        // "Bool:true". Without "=", eq is -1, so the name is "t" and mid(0) keeps
                        // the whole text.
                        const qsizetype eq = expected.indexOf(u'=');
                        const std::string name = eq < 0 ? "t" : expected.left(eq).toStdString();
                        EXPECT_EQ(Render(fx[name]), expected.mid(eq + 1));
                    }
                }
                // Check rows must also leave every variable untouched when they succeed, and may
                // rewrite the parameters into the canonical form, e.g. "012" becomes "12", "tRuE"
                // becomes "True" and "1.50" becomes "1.5".
                if (check) {
                    EXPECT_EQ(fx.Changed(), QStringList()) << "check-only mode changes no variable";
                    // Canonical texts without "@" are expected identically in both syntaxes, so a
                    // list-syntax "~t" is expected back as "t". The ctMessage row keeps "@t", so
                    // its parameters must come back as given.
                    if (row.canonical) {
                        EXPECT_EQ(QStringList({action.Param1, action.Param2, action.Param3}).join(u'|'),
                                  InSyntax(row.canonical, script));
                    }
                }
            }
        }
    }
}

// A not-assigned target takes over the source's name, type and value. fx["t"] still finds it by
// its creation name even though VarName now reads "i".
TEST_F(VariableCommands, AssigningToANotAssignedVariableTakesOverTheSourcesNameAndType) {
    for (const bool script : {false, true}) {
        UseSyntax(script);
        TFixture fx(vtNil);
        TZxAction a = Action(ctAssign, InSyntax("@t", script), InSyntax("@i", script));
        EXPECT_TRUE(Execute(a, fx, false).result);
        EXPECT_EQ(fx["t"].VarName, QStringLiteral("i"));
        EXPECT_EQ(fx["t"].VarType, vtInteger);
        EXPECT_EQ(fx["t"].IntValue, 7);
    }
}

// Through a const action, a check-only run validates without rewriting: "012" stays as given,
// unlike the non-const check rows. The upper-case "T" still finds "t" because script syntax
// compares names without case.
TEST_F(VariableCommands, CheckOnlyThroughAConstActionValidatesWithoutRewriting) {
    UseSyntax(true);
    TFixture fx(vtInteger);
    const TZxAction a = Action(ctAssign, QStringLiteral("T"), QStringLiteral("012"));
    QString message;
    EXPECT_TRUE(ExecuteVariableCommand(a, &fx.page, nullptr, nullptr, &fx.locals, true, message));
    EXPECT_EQ(a.Param1, QStringLiteral("T"));
    EXPECT_EQ(a.Param2, QStringLiteral("012"));
    // Check-only mode leaves the integer target at its zero value.
    EXPECT_EQ(fx["t"].IntValue, 0);
    const TZxAction bad = Action(ctAssign, QStringLiteral("t"), QStringLiteral("1.5"));
    // A failing check returns false and fills message without raising; an escaping exception would
    // fail the test.
    EXPECT_FALSE(ExecuteVariableCommand(bad, &fx.page, nullptr, nullptr, &fx.locals, true, message));
    EXPECT_EQ(message, QStringLiteral("Incompatible type: \"1.5\"."));
}

// Locals hide page variables, page variables hide project variables; list
// syntax tells "~" from "~~" exactly, script syntax compares without case.
TEST_F(VariableCommands, OperandLookupOrder) {
    // expected holds 1 for the local, 2 for the page variable and 3 for the project variable. In
    // list syntax, "~X" finds nothing because case must match, bare "x" finds nothing without a
    // mark, "~y" falls back to the page, and "~z" never reaches the project. In script syntax,
    // "~x" finds nothing.
    const struct {
        bool script;
        const char* source;
        int expected;  // 0: not found
    } cases[] = {
        {false, "~x", 1},  {false, "~~x", 3}, {false, "~X", 0},   {false, "x", 0},    {false, "~y", 2},
        {false, "~~y", 3}, {false, "~z", 0},  {false, "~~z", 3},  {true, "x", 1},     {true, "X", 1},
        {true, "Y", 2},    {true, "z", 3},    {true, "~x", 0},
    };
    // One local x; the page adds x and y; the project adds x, y and z, so each name is visible in
    // a different set of scopes.
    TVariable locals(QString(), vtArray);
    locals.ArrayValue.push_back(IntVar("x", 1));
    TPageFormBase page;
    page.Variables = {IntVar("x", 2), IntVar("y", 2)};
    // The global project list is swapped for the cases and restored at the end.
    const auto savedProject = Project.Variables;
    Project.Variables = {IntVar("x", 3), IntVar("y", 3), IntVar("z", 3)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        UseSyntax(c.script);
        // true means the argument must be given; the omitted-mark checks below show the
        // difference.
        const PVariable v = FindArgumentVariable(QString::fromLatin1(c.source), true, &page, nullptr, nullptr, &locals);
        EXPECT_EQ(v ? v->IntValue : 0, c.expected);
    }
    // without a page the project variables follow the locals
    UseSyntax(false);
    // With locals but no page, "~y" finds nothing because no local y exists and "~" does not reach
    // the project.
    EXPECT_EQ(FindArgumentVariable(QStringLiteral("~y"), true, nullptr, nullptr, nullptr, &locals), nullptr);
    // With no scopes at all, "~~y" still reaches the project variable y, which holds 3.
    EXPECT_EQ(FindArgumentVariable(QStringLiteral("~~y"), true, nullptr, nullptr, nullptr, nullptr)->IntValue, 3);
    // the omitted mark: an error when it must be given, else simply no variable
    EXPECT_EQ(FindArgumentVariable(QStringLiteral("~"), false, &page, nullptr, nullptr, &locals), nullptr);
    // Must throw, because the argument may not be omitted here.
    try {
        FindArgumentVariable(QStringLiteral("~"), true, &page, nullptr, nullptr, &locals);
        ADD_FAILURE() << "no error";
    } catch (const EActionError& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Argument can not be ignored."));
    }
    Project.Variables = savedProject;
}

// Serves session-level variables from its own list, looked up with the "~~" mark in the current
// name syntax.
class TTestSession : public TIWUserSession {
public:
    PVariable GetGlobalVariable(const QString& variableName) override {
        return FindVariableIn(Variables, variableName, u"~~", TNameSyntax::Current());
    }
    std::vector<PVariable> Variables;
};

// Only its Variables take part in these lookups; loading always reports failure.
class TTestWebForm : public IWebPageForm {
public:
    bool LoadFromStream(TStream&) override { return false; }
};

// A web page looks operands up on the web page and in the session's copy of
// the project variables, never in the project's own.
TEST_F(VariableCommands, WebPageAndSessionVariables) {
    // p exists both in the project (1) and in the session (2). "~~p" reading 2 shows that the web
    // lookup uses the session copy, not Project.Variables.
    IsDesigner = false;
    Project.ApplicationType = atWebStandAlone;
    const auto savedProject = Project.Variables;
    Project.Variables = {IntVar("p", 1)};
    TTestSession session;
    session.Variables = {IntVar("p", 2), IntVar("s", 20)};
    TTestWebForm webForm;
    // s exists on the web form (31) and in the session (20). "~s" and script "s" read 31, and
    // "~~s" reads 20.
    webForm.Variables = {IntVar("w", 30), IntVar("s", 31)};
    TVariable locals(QString(), vtArray);
    locals.ArrayValue.push_back(IntVar("t", 0));
    const struct {
        bool script;
        const char* source;
        int expected;
        bool performed;
    } cases[] = {
        {false, "~~p", 2, true}, {false, "~w", 30, true}, {false, "~s", 31, true}, {false, "~~s", 20, true},
        {true, "P", 2, true},    {true, "s", 31, true},   {false, "~q", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        UseSyntax(c.script);
        // Resets the target before each case, so a case that assigns nothing leaves 0.
        locals.ArrayValue[0]->IntValue = 0;
        TZxAction a = Action(ctAssign, c.script ? QStringLiteral("t") : QStringLiteral("~t"),
                             QString::fromLatin1(c.source));
        QString message;
        // No page; the web form and session take its place. "~q" names no variable, so it is read
        // as a literal integer, which fails without raising and leaves the target at 0.
        EXPECT_EQ(ExecuteVariableCommand(a, nullptr, &webForm, &session, &locals, false, message), c.performed);
        EXPECT_EQ(locals.ArrayValue[0]->IntValue, c.expected);
        if (!c.performed) {
            EXPECT_EQ(message, QStringLiteral("The value is not integer: \"~q\"."));
        }
    }
    Project.Variables = savedProject;
}

// References are weak: once the variable or array element referred to is
// gone, the reference reads as nil.
TEST_F(VariableCommands, ReferencesToDeadVariablesReadAsNil) {
    // List syntax throughout, so names carry "~".
    UseSyntax(false);
    TFixture fx(vtPointer);
    auto run = [&](TCommandType c, const char* p1, const char* p2, const char* p3 = "") {
        TZxAction a = Action(c, QString::fromLatin1(p1), QString::fromLatin1(p2), QString::fromLatin1(p3));
        return Execute(a, fx, false);
    };
    // a reference to an array element dies with the element
    ASSERT_TRUE(run(ctArrayGetElement, "~t", "~arr", "2").result);
    EXPECT_EQ(Render(fx["t"]), QStringLiteral("Obj:(Int:30)"));
    // Shrinking to one element frees element 2, so t's weak reference now reads as nil.
    ASSERT_TRUE(run(ctArraySetCount, "~arr", "1").result);
    EXPECT_EQ(Render(fx["t"]), QStringLiteral("Obj:nil"));
    // A dead reference compares equal to nil.
    ASSERT_TRUE(run(ctEqu, "~b", "~t", "nil").result);
    EXPECT_TRUE(fx["b"].BoolValue());
    // growing again makes new elements, the old reference stays dead
    ASSERT_TRUE(run(ctArraySetCount, "~arr", "3").result);
    EXPECT_EQ(Render(fx["t"]), QStringLiteral("Obj:nil"));
    EXPECT_EQ(Render(*fx["arr"].ArrayValue[2]), QStringLiteral("Nil"));
    EXPECT_EQ(fx["arr"].ArrayValue[2]->VarName, QString());

    // a reference to a local dies with the local; a copied reference too
    PVariable local = IntVar("x", 5);
    fx.locals.ArrayValue.push_back(local);
    ASSERT_TRUE(run(ctReferenceTo, "~t", "~x").result);
    // o receives a copy of t's reference; both are weak, so both die with x.
    ASSERT_TRUE(run(ctReferenceAssign, "~o", "~t").result);
    EXPECT_EQ(Render(fx["o"]), QStringLiteral("Obj:x(Int:5)"));
    fx.locals.ArrayValue.pop_back();
    local.reset();
    EXPECT_EQ(Render(fx["t"]), QStringLiteral("Obj:nil"));
    EXPECT_EQ(Render(fx["o"]), QStringLiteral("Obj:nil"));
    ASSERT_TRUE(run(ctEqu, "~b", "~t", "~o").result);
    EXPECT_TRUE(fx["b"].BoolValue()) << "two dead references both refer to nothing";
    // Counting through a dead reference raises, just as for a nil object variable.
    const TOutcome o = run(ctArrayGetCount, "~i", "~t");
    EXPECT_TRUE(o.raised);
    EXPECT_EQ(o.message, QStringLiteral("The object variable is nil or not assigned: \"~t\"."));
}

// Script syntax, so "arr" names the array without a mark.
TEST_F(VariableCommands, ShrinkingAnArrayDisposesTheRemovedElementsAndTheirElements) {
    UseSyntax(true);
    TFixture fx(vtNil);
    TVariable& arr = fx["arr"];
    auto inner = NewVariable(QString(), vtArray);
    auto leaf = IntVar("leaf", 1);
    std::weak_ptr<TVariable> watchLeaf = leaf;
    // After the move, only inner holds leaf.
    inner->ArrayValue.push_back(std::move(leaf));
    arr.ArrayValue.push_back(inner);
    std::weak_ptr<TVariable> watchInner = inner;
    // After this reset, only arr holds inner, as its fourth element at index 3.
    inner.reset();
    std::weak_ptr<TVariable> watchFirst = arr.ArrayValue[0];
    // Shrinking to 1 drops elements 1 to 3. The nested inner array and its leaf expire because
    // nothing else holds them.
    TZxAction a = Action(ctArraySetCount, QStringLiteral("arr"), QStringLiteral("1"));
    ASSERT_TRUE(Execute(a, fx, false).result);
    EXPECT_TRUE(watchInner.expired());
    EXPECT_TRUE(watchLeaf.expired());
    EXPECT_FALSE(watchFirst.expired()) << "elements below the new length stay";
    EXPECT_EQ(arr.ArrayValue.size(), 1u);
}

// A string counts as quoted only when it has at least two characters and starts and ends with the
// same quote, single or double. Empty quotes count; a lone quote, mixed quotes or a quote at one
// end only do not.
TEST(VariableCommandHelpers, QuotedStrings) {
    const struct {
        const char* text;
        bool quoted;
    } cases[] = {{"'a'", true}, {"\"a\"", true}, {"''", true}, {"\"\"", true}, {"'", false}, {"\"", false},
                 {"", false},   {"'a\"", false}, {"a'", false}, {"'a", false}, {"abc", false}};
    for (const auto& c : cases) EXPECT_EQ(IsQuotedString(QString::fromLatin1(c.text)), c.quoted) << c.text;
}

} // namespace
