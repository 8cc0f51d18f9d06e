/*
 * Describes every action command in one constexpr table indexed by the command's ordinal. Each row
 * gives the display name, icon, chooser offer bits, summary form and an operator or function word.
 * Names, reverse lookup, icons and summaries read the table directly. The chooser lists are fixed
 * arrays made of a core and a per-list tail. Static asserts check at compile time that each list
 * holds exactly the commands the table's offer bits give it, so the table and the lists cannot
 * drift apart.
 */
#include "editors/script/command_table.h"

#include "catalogue/method_kinds.h"
#include "editors/script/if_conditions.h"
#include "editors/script/method_call.h"
#include "model/block_io.h"

#include <array>

namespace {
using S = TSummaryForm;
// Short aliases keep the rows readable; All means every chooser kind but carries no list-only bit.
constexpr uint8_t P = coProject, W = coWeb, D = coDesktop, L = coListOnly;
constexpr uint8_t All = P | W | D;

// Rows must follow the command ordinals. A row whose Offers is 0 still has a name, icon and
// summary form but appears in no chooser. Binary rows carry the operator and Function rows the
// function word used in the summary.
constexpr std::array<TCommandInfo, kCommandTypeCount> kCommands = {{
    {ctClosePage, "CloseForm", 2, W | D | L, S::Empty, nullptr},
    {ctExit, "Exit", 23, All | L, S::Empty, nullptr},
    {ctShowPage, "ShowForm", 2, P | D | L, S::P1, nullptr},
    {ctShowPageModal, "ShowFormModal", 2, All | L, S::P1, nullptr},
    {ctGoToPage, "GoToForm", 2, W | D | L, S::P1, nullptr},
    {ctNextPage, "NextForm", 2, W | D | L, S::Empty, nullptr},
    {ctPreviousPage, "PreviousForm", 2, W | D | L, S::Empty, nullptr},
    {ctFirstPage, "FirstForm", 2, W | D | L, S::Empty, nullptr},
    {ctLastPage, "LastForm", 2, W | D | L, S::Empty, nullptr},
    {ctShowFullScreenBackground, "ShowFullScreenBackground", 2, P | D | L, S::P1, nullptr},
    {ctSetWindowState, "SetWindowState", 2, D | L, S::WindowState, nullptr},
    {ctApplicationMinimize, "ApplicationMinimize", 23, D | L, S::Empty, nullptr},
    {ctApplicationRestore, "ApplicationRestore", 23, D | L, S::Empty, nullptr},
    {ctMessage, "ShowMessage", 23, All | L, S::Message, nullptr},
    {ctOpenDatabase, "OpenDatabase", 29, D | L, S::P1, nullptr},
    {ctCloseDatabase, "CloseDatabase", 29, D | L, S::P1, nullptr},
    {ctOpenDataSet, "OpenDataSet", 29, W | D | L, S::P1, nullptr},
    {ctCloseDataSet, "CloseDataSet", 29, W | D | L, S::P1, nullptr},
    {ctDataSetFirst, "DataSetFirst", 29, W | D | L, S::P1, nullptr},
    {ctDataSetLast, "DataSetLast", 29, W | D | L, S::P1, nullptr},
    {ctDataSetPrior, "DataSetPrior", 29, W | D | L, S::P1, nullptr},
    {ctDataSetNext, "DataSetNext", 29, W | D | L, S::P1, nullptr},
    {ctDataSetEdit, "DataSetEdit", 29, W | D | L, S::P1, nullptr},
    {ctDataSetAppend, "DataSetAppend", 29, W | D | L, S::P1, nullptr},
    {ctDataSetInsert, "DataSetInsert", 29, W | D | L, S::P1, nullptr},
    {ctDataSetDelete, "DataSetDelete", 29, W | D | L, S::P1, nullptr},
    {ctDataSetPost, "DataSetPost", 29, W | D | L, S::P1, nullptr},
    {ctDataSetCancel, "DataSetCancel", 29, W | D | L, S::P1, nullptr},
    {ctDataSetRefresh, "DataSetRefresh", 29, W | D | L, S::P1, nullptr},
    {ctPreviewPreport, "PreviewPreport", 46, D | L, S::P1, nullptr},
    {ctPrintReport, "PrintReport (or ExportReport)", 46, D | L, S::P1, nullptr},
    {ctPrinterSetup, "PrinterSetup", 46, D | L, S::P1, nullptr},
    {ctPrintChart, "PrintChart", 46, D | L, S::P1, nullptr},
    {ctExecuteSQL, "ExecuteSQL", 29, W | D | L, S::P1, nullptr},
    {ctShellExecute, "ShellExecute", 23, P | D | L, S::P1, nullptr},
    {ctDBGridNextPage, "DBGridNextPage", 69, W | L, S::P1, nullptr},
    {ctDBGridPriorPage, "DBGridPriorPage", 69, W | L, S::P1, nullptr},
    {ctIfThenElse, "IfThenElse", 70, All, S::If, nullptr},
    {ctSetObjectEnabled, "SetObjectEnabled", 4, W | D | L, S::P2, nullptr},
    {ctSetObjectVisible, "SetObjectVisible", 4, W | D | L, S::P2, nullptr},
    {ctSetObjectFont, "SetObjectFont", 4, W | D | L, S::P2, nullptr},
    {ctSetObjectColor, "SetObjectColor", 4, W | D | L, S::P2, nullptr},
    {ctSetObjectText, "SetObjectText", 4, W | D | L, S::P2, nullptr},
    {ctSetObjectImage, "SetObjectImage", 4, W | D | L, S::P2, nullptr},
    {ctSetObjectSelected, "SetObjectSelected", 4, W | D | L, S::P2, nullptr},
    {ctSetObjectUnselected, "SetObjectUnselected", 4, W | D | L, S::P2, nullptr},
    {ctSetDataSetFieldValue, "SetDataSetFieldValue", 29, W | D | L, S::P2, nullptr},
    {ctSetModalResult, "SetModalResult", 2, D | L, S::ModalResult, nullptr},
    {ctDataSetLocate, "DataSetLocate", 29, W | D | L, S::P2, nullptr},
    {ctCallObjectMethod, "CallObjectMethod", 70, W | D, S::ObjectCall, nullptr},
    {ctCallMethod, "CallMethod", 70, All, S::KindCall, nullptr},
    {ctWhileDo, "WhileDoLoop", 70, 0, S::Empty, nullptr},
    {ctCallCustomMethod, "CallCustomMethod", 70, All, S::CustomCall, nullptr},
    {ctLoop, "Loop", 70, All, S::Loop, nullptr},
    {ctAssign, "= (Assign)", 71, All, S::Binary, nullptr},
    {ctAdd, "+ (Addition)", 71, All, S::Binary, " + "},
    {ctSub, "- (Subtraction)", 71, All, S::Binary, " - "},
    {ctMul, "* (Multiplication)", 71, All, S::Binary, " * "},
    {ctDiv, "/ (Division)", 71, All, S::Binary, " / "},
    {ctNot, "! (Not, Negation)", 71, All, S::Not, nullptr},
    {ctAnd, "& (And, Conjunction)", 71, All, S::Binary, " & "},
    {ctOr, "| (Or, Disjunction)", 71, All, S::Binary, " | "},
    {ctEqu, "== (Equality)", 71, All, S::Binary, " == "},
    {ctInequ, "<> (Inequality)", 71, All, S::Binary, " <> "},
    {ctLess, "< (LessThan)", 71, All, S::Binary, " < "},
    {ctGreater, "> (GreaterThan)", 71, All, S::Binary, " > "},
    {ctLessOrEqu, "<= (LessThanOrEqualTo)", 71, All, S::Binary, " <= "},
    {ctGreaterOrEqu, ">= (GreaterThanOrEqualTo)", 71, All, S::Binary, " >= "},
    {ctReferenceTo, "@ (ReferenceTo)", 71, 0, S::Empty, nullptr},
    {ctReferenceAssign, "^ (ReferenceAssign)", 71, 0, S::Empty, nullptr},
    {ctTrunc, "TruncFloat", 71, All, S::Function1, "Trunc"},
    {ctIntToStr, "IntToStr", 71, All, S::Function1, "IntegerToString"},
    {ctFloatToStr, "FloatToStr", 71, All, S::Function1, "FloatToString"},
    {ctDateTimeToStr, "DateTimeToStr", 71, All, S::Function1, "DateTimeToString"},
    {ctDateToStr, "DateToStr", 71, All, S::Function1, "DateToString"},
    {ctTimeToStr, "TimeToStr", 71, All, S::Function1, "TimeToString"},
    {ctStrToInt, "StrToInt", 71, All, S::Function2, "StringToInteger"},
    {ctStrToFloat, "StrToFloat", 71, All, S::Function2, "StringToFloat"},
    {ctStrToDateTime, "StrToDateTime", 71, All, S::Function2, "StringToDateTime"},
    {ctArraySetCount, "ArraySetCount", 71, 0, S::Empty, nullptr},
    {ctArrayGetCount, "ArrayGetCount", 71, 0, S::Empty, nullptr},
    {ctArrayGetElement, "ArrayGetElement", 71, 0, S::Empty, nullptr},
}};

// Checks that row i holds command i, which FindCommandInfo relies on when it indexes the table
// directly; a misplaced row fails the build below.
constexpr bool RowsInOrder() {
    for (size_t i = 0; i < kCommands.size(); ++i)
        if (static_cast<size_t>(kCommands[i].Command) != i) return false;
    return true;
}
static_assert(RowsInOrder(), "the command table is indexed by the command's ordinal");

// The head every chooser starts with (page lists put CallObjectMethod first).
constexpr std::array<TCommandType, 27> kCore = {
    ctCallMethod, ctCallCustomMethod, ctIfThenElse, ctLoop, ctAssign, ctAdd, ctSub, ctMul, ctDiv, ctNot, ctAnd,
    ctOr, ctEqu, ctInequ, ctLess, ctGreater, ctLessOrEqu, ctGreaterOrEqu, ctTrunc, ctIntToStr, ctFloatToStr,
    ctDateTimeToStr, ctDateToStr, ctTimeToStr, ctStrToInt, ctStrToFloat, ctStrToDateTime,
};
// The tails offered with list syntax only.
constexpr std::array<TCommandType, 6> kProjectTail = {
    ctShowPageModal, ctShowPage, ctShowFullScreenBackground, ctMessage, ctShellExecute, ctExit,
};
// Web page lists with list syntax; this set and the desktop set must agree with the coWeb and
// coListOnly bits, as the asserts below check.
constexpr std::array<TCommandType, 35> kWebTail = {
    ctShowPageModal, ctGoToPage, ctNextPage, ctPreviousPage, ctFirstPage, ctLastPage, ctClosePage,
    ctOpenDataSet, ctCloseDataSet, ctDataSetFirst, ctDataSetLast, ctDataSetPrior, ctDataSetNext, ctDataSetEdit,
    ctDataSetAppend, ctDataSetInsert, ctDataSetDelete, ctDataSetPost, ctDataSetCancel, ctDataSetRefresh,
    ctExecuteSQL, ctSetDataSetFieldValue, ctDataSetLocate, ctDBGridNextPage, ctDBGridPriorPage,
    ctSetObjectEnabled, ctSetObjectVisible, ctSetObjectFont, ctSetObjectColor, ctSetObjectText,
    ctSetObjectImage, ctSetObjectSelected, ctSetObjectUnselected, ctMessage, ctExit,
};
// Desktop page lists with list syntax; the order here is the order the chooser shows.
constexpr std::array<TCommandType, 46> kDesktopTail = {
    ctShowPageModal, ctSetModalResult, ctShowPage, ctShowFullScreenBackground, ctGoToPage, ctNextPage,
    ctPreviousPage, ctFirstPage, ctLastPage, ctSetWindowState, ctClosePage, ctOpenDatabase, ctCloseDatabase,
    ctOpenDataSet, ctCloseDataSet, ctDataSetFirst, ctDataSetLast, ctDataSetPrior, ctDataSetNext, ctDataSetEdit,
    ctDataSetAppend, ctDataSetInsert, ctDataSetDelete, ctDataSetPost, ctDataSetCancel, ctDataSetRefresh,
    ctExecuteSQL, ctSetDataSetFieldValue, ctDataSetLocate, ctPreviewPreport, ctPrintReport, ctPrinterSetup,
    ctPrintChart, ctSetObjectEnabled, ctSetObjectVisible, ctSetObjectFont, ctSetObjectColor, ctSetObjectText,
    ctSetObjectImage, ctSetObjectSelected, ctSetObjectUnselected, ctApplicationMinimize, ctApplicationRestore,
    ctMessage, ctShellExecute, ctExit,
};

// Each chooser holds exactly the commands whose row offers them to its list:
// the core those without the list-syntax mark, the tail those with it.
template <size_t N>
constexpr bool Holds(const std::array<TCommandType, N>& list, TCommandType c) {
    // Linear search; the arrays are short and the search runs at compile time in the asserts.
    for (TCommandType x : list)
        if (x == c) return true;
    return false;
}
// For every row, the command must be in the core, or be the object call when page lists add it,
// exactly when the row offers this list without the list-only bit. It must be in the tail exactly
// when it is offered with that bit. Example: ctExit offers All | L, so it belongs in each tail and
// not in the core.
template <size_t N>
constexpr bool ChooserMatchesTable(uint8_t bit, bool withObjectCall, const std::array<TCommandType, N>& tail) {
    for (const TCommandInfo& info : kCommands) {
        const bool inCore = Holds(kCore, info.Command) || (withObjectCall && info.Command == ctCallObjectMethod);
        const bool offered = (info.Offers & bit) != 0;
        const bool listOnly = (info.Offers & coListOnly) != 0;
        if (inCore != (offered && !listOnly)) return false;
        if (Holds(tail, info.Command) != (offered && listOnly)) return false;
    }
    return true;
}
// The project list gets no CallObjectMethod, matching ChooserCommands, and its row has no
// coProject bit.
static_assert(ChooserMatchesTable(coProject, false, kProjectTail));
static_assert(ChooserMatchesTable(coWeb, true, kWebTail));
static_assert(ChooserMatchesTable(coDesktop, true, kDesktopTail));

// Any kind other than Project or WebPage maps to the desktop bit.
uint8_t OfferBit(TChooserKind kind) {
    switch (kind) {
    case TChooserKind::Project: return coProject;
    case TChooserKind::WebPage: return coWeb;
    default: return coDesktop;
    }
}

template <size_t N>
void Append(std::vector<TCommandType>& out, const std::array<TCommandType, N>& commands) {
    out.insert(out.end(), commands.begin(), commands.end());
}

// Names and words in the table are narrow literals read as Latin-1.
QString Latin(const char* text) { return QString::fromLatin1(text); }
} // namespace

// The cast to size_t turns a negative value into a huge one, so it fails the same bound check as a
// value past the end.
const TCommandInfo* FindCommandInfo(TCommandType command) {
    return static_cast<size_t>(command) < kCommands.size() ? &kCommands[command] : nullptr;
}

QString GetCommandName(TCommandType command) {
    const TCommandInfo* info = FindCommandInfo(command);
    return info ? Latin(info->Name) : QString();
}

// Linear, exact and case-sensitive match on display names. An unknown name yields ctClosePage,
// which cannot be told apart from a real "CloseForm".
TCommandType GetCommandType(const QString& name) {
    for (const TCommandInfo& info : kCommands)
        if (name == QLatin1String(info.Name)) return info.Command;
    return ctClosePage;
}

int GetActionImageIndex(TCommandType command) {
    const TCommandInfo* info = FindCommandInfo(command);
    return info ? info->Icon : -1;
}

// A project action gets the project list whatever isWeb says.
TChooserKind ChooserKindFor(bool projectAction, bool isWeb) {
    if (projectAction) return TChooserKind::Project;
    return isWeb ? TChooserKind::WebPage : TChooserKind::DesktopPage;
}

// Page lists start with CallObjectMethod, then the shared core; list syntax adds the kind's tail.
// Example sizes: web 1 + 27 + 35 = 63, desktop 1 + 27 + 46 = 74, project 27 + 6 = 33; script
// syntax gives 28 or 27.
std::vector<TCommandType> ChooserCommands(TChooserKind kind, bool scriptSyntax) {
    std::vector<TCommandType> out;
    if (kind != TChooserKind::Project) out.push_back(ctCallObjectMethod);
    Append(out, kCore);
    if (scriptSyntax) return out;
    switch (kind) {
    case TChooserKind::Project: Append(out, kProjectTail); break;
    case TChooserKind::WebPage: Append(out, kWebTail); break;
    case TChooserKind::DesktopPage: Append(out, kDesktopTail); break;
    }
    return out;
}

QStringList ChooserNames(TChooserKind kind, bool scriptSyntax) {
    QStringList names;
    for (TCommandType c : ChooserCommands(kind, scriptSyntax)) names << GetCommandName(c);
    return names;
}

// Example: ctAssign is at 5 in a page list (after CallObjectMethod, CallMethod, CallCustomMethod,
// IfThenElse and Loop) and at 4 in the project list.
int GetCommandComboIndex(TCommandType command, TChooserKind kind, bool scriptSyntax) {
    const TCommandInfo* info = FindCommandInfo(command);
    // only what the table offers to this list can stand in its chooser
    if (!info || !(info->Offers & OfferBit(kind)) || (scriptSyntax && (info->Offers & coListOnly))) return -1;
    const std::vector<TCommandType> commands = ChooserCommands(kind, scriptSyntax);
    for (size_t i = 0; i < commands.size(); ++i)
        if (commands[i] == command) return static_cast<int>(i);
    return -1;
}

// A non-empty name wins even when the list holds no actions.
QString ActionsCellText(const TZxActions& actions) {
    if (!actions.StringParam.isEmpty()) return actions.StringParam;
    return actions.Actions.empty() ? QStringLiteral("[None]") : QStringLiteral("[Actions]");
}

// The row's summary form picks the layout; unknown commands and Empty forms give an empty string.
QString GetActionSummary(const TZxAction& a, const TScriptContext* context, const TVariable* locals) {
    const TCommandInfo* info = FindCommandInfo(a.Command);
    if (!info) return {};
    const QString eq = QStringLiteral(" = ");
    switch (info->Summary) {
    case S::Empty: return {};
    case S::P1: return a.Param1;
    case S::P2: return a.Param2;
    // Example: Param2 "Info" and Param1 "Hi" give "[Info] Hi".
    case S::Message: return u'[' + a.Param2 + QStringLiteral("] ") + a.Param1;
    case S::WindowState: {
        static const QStringList names = {QStringLiteral("Normal"), QStringLiteral("Minimized"),
                                          QStringLiteral("Maximized")};
        // QStringList::value yields an empty string for an OptionInt outside 0..2.
        return names.value(a.OptionInt);
    }
    case S::ModalResult: {
        static const QStringList names = {QStringLiteral("None"), QStringLiteral("OK"), QStringLiteral("Cancel")};
        return names.value(a.OptionInt);
    }
    case S::If:
        // A non-negative OptionInt names a condition kind; a negative one shows the Boolean test
        // in Param1 with both nested lists.
        if (a.OptionInt >= 0) return GetIfConditionName(a.OptionInt);
        return QStringLiteral("If ") + a.Param1 + QStringLiteral(" Then ") + ActionsCellText(*a.Actions1) +
               QStringLiteral(" Else ") + ActionsCellText(*a.Actions2);
    case S::ObjectCall:
        // The argument list starts at index 1, so the receiver shown before the dot is not
        // repeated inside the parentheses.
        return a.Param1 + u'.' + a.Param2 + u'(' + ScriptCallArguments(a, 1, context, locals).join(QStringLiteral(", ")) +
               u')';
    case S::KindCall:
        return u'[' + GetMethodKindName(a.OptionInt) + QStringLiteral("].") + a.Param2 + u'(' +
               ScriptCallArguments(a, 0, context, locals).join(QStringLiteral(", ")) + u')';
    case S::CustomCall: return QStringLiteral("Call ") + a.Param1;
    case S::Loop:
        return QStringLiteral("Loop ") + ActionsCellText(*a.Actions1) + QStringLiteral(" Count [") + a.Param1 +
               QStringLiteral("] Break [") + a.Param2 + u']';
    // Assign has no operator word and reads "P1 = P2". Example: Add with x, a, b reads "x = a +
    // b".
    case S::Binary:
        return info->Extra ? a.Param1 + eq + a.Param2 + Latin(info->Extra) + a.Param3 : a.Param1 + eq + a.Param2;
    case S::Not: return a.Param1 + QStringLiteral(" = ! ") + a.Param2;
    // Example: IntToStr with s and n reads "s = IntegerToString(n)".
    case S::Function1: return a.Param1 + eq + Latin(info->Extra) + u'(' + a.Param2 + u')';
    case S::Function2:
        return a.Param1 + eq + Latin(info->Extra) + u'(' + a.Param2 + QStringLiteral(", ") + a.Param3 + u')';
    }
    // Reached only for a summary value outside the enumerators handled above.
    return {};
}
