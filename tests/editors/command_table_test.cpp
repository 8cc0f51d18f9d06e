// The command table: names both ways, the chooser lists and the summaries.

#include "editors/script/command_table.h"
#include "tests/support/scripted_dialogs.h"

#include <QtCore/QSet>
#include <gtest/gtest.h>

namespace {
// Sets only the command, the three parameters and OptionInt, and leaves every other field at its
// default.
TZxAction Act(TCommandType c, const QString& p1 = {}, const QString& p2 = {}, const QString& p3 = {}, int option = 0) {
    TZxAction a;
    a.Command = c;
    a.Param1 = p1;
    a.Param2 = p2;
    a.Param3 = p3;
    a.OptionInt = option;
    return a;
}
} // namespace

// Every command value has a non-empty name that no other command shares, and the name maps back to
// the same value. Lookup is case-sensitive: "loop" gives ctClosePage, the same result as an
// unknown name.
TEST(CommandTable, NamesMapBothWaysExactlyAndOnlyExactly) {
    QSet<QString> seen;
    for (int c = 0; c < kCommandTypeCount; ++c) {
        const QString name = GetCommandName(static_cast<TCommandType>(c));
        ASSERT_FALSE(name.isEmpty()) << c;
        EXPECT_FALSE(seen.contains(name)) << name.toStdString();
        seen.insert(name);
        EXPECT_EQ(GetCommandType(name), c) << name.toStdString();
    }
    // Type value 82 has no name, so an empty string is returned.
    EXPECT_EQ(GetCommandName(static_cast<TCommandType>(82)), QString());
    EXPECT_EQ(GetCommandType("Loop"), ctLoop);
    EXPECT_EQ(GetCommandType("loop"), ctClosePage);
    EXPECT_EQ(GetCommandType("no such command"), ctClosePage);
    EXPECT_EQ(GetCommandName(ctOr), "| (Or, Disjunction)");
    EXPECT_EQ(GetCommandName(ctPrintReport), "PrintReport (or ExportReport)");
    EXPECT_EQ(GetCommandName(ctWhileDo), "WhileDoLoop");
}

// Each group pairs one icon index with the command values that use it, and every value from
// ctAssign to ctArrayGetElement uses icon 71. The counter must reach kCommandTypeCount, so the
// total of all listed entries has to match the number of commands.
TEST(CommandTable, GroupIcons) {
    const std::vector<std::pair<int, std::vector<int>>> groups = {
        {2, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 47}},
        {23, {1, 11, 12, 13, 34}},
        {29, {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 33, 46, 48}},
        {46, {29, 30, 31, 32}},
        {69, {35, 36}},
        {70, {37, 49, 50, 51, 52, 53}},
        {4, {38, 39, 40, 41, 42, 43, 44, 45}},
    };
    int counted = 0;
    for (const auto& [icon, commands] : groups)
        for (int c : commands) {
            EXPECT_EQ(GetActionImageIndex(static_cast<TCommandType>(c)), icon) << c;
            ++counted;
        }
    for (int c = ctAssign; c <= ctArrayGetElement; ++c, ++counted)
        EXPECT_EQ(GetActionImageIndex(static_cast<TCommandType>(c)), 71) << c;
    EXPECT_EQ(counted, kCommandTypeCount);
}

// The script syntax chooser is the 27 core names, and both page kinds put CallObjectMethod in
// front. In the non-script lists the page kinds start with CallObjectMethod and the 27 core names,
// which is 28 entries, and then add 35 more for web pages and 46 more for desktop pages.
TEST(CommandTable, ChooserListsInBothSyntaxes) {
    const QStringList core = {"CallMethod", "CallCustomMethod", "IfThenElse", "Loop", "= (Assign)", "+ (Addition)",
                              "- (Subtraction)", "* (Multiplication)", "/ (Division)", "! (Not, Negation)",
                              "& (And, Conjunction)", "| (Or, Disjunction)", "== (Equality)", "<> (Inequality)",
                              "< (LessThan)", "> (GreaterThan)", "<= (LessThanOrEqualTo)",
                              ">= (GreaterThanOrEqualTo)", "TruncFloat", "IntToStr", "FloatToStr", "DateTimeToStr",
                              "DateToStr", "TimeToStr", "StrToInt", "StrToFloat", "StrToDateTime"};
    EXPECT_EQ(ChooserNames(TChooserKind::Project, true), core);
    EXPECT_EQ(ChooserNames(TChooserKind::Project, true).size(), 27);
    EXPECT_EQ(ChooserNames(TChooserKind::WebPage, true), QStringList{"CallObjectMethod"} + core);
    EXPECT_EQ(ChooserNames(TChooserKind::DesktopPage, true), QStringList{"CallObjectMethod"} + core);

    EXPECT_EQ(ChooserNames(TChooserKind::Project, false),
              core + QStringList({"ShowFormModal", "ShowForm", "ShowFullScreenBackground", "ShowMessage",
                                  "ShellExecute", "Exit"}));
    const QStringList web = ChooserNames(TChooserKind::WebPage, false);
    ASSERT_EQ(web.size(), 28 + 35);
    EXPECT_EQ(web.mid(28, 8), (QStringList{"ShowFormModal", "GoToForm", "NextForm", "PreviousForm", "FirstForm",
                                           "LastForm", "CloseForm", "OpenDataSet"}));
    EXPECT_EQ(web.mid(48, 5), (QStringList{"ExecuteSQL", "SetDataSetFieldValue", "DataSetLocate", "DBGridNextPage",
                                           "DBGridPriorPage"}));
    EXPECT_EQ(web.last(), "Exit");
    const QStringList desktop = ChooserNames(TChooserKind::DesktopPage, false);
    ASSERT_EQ(desktop.size(), 28 + 46);
    EXPECT_EQ(desktop.mid(28, 4), (QStringList{"ShowFormModal", "SetModalResult", "ShowForm", "ShowFullScreenBackground"}));
    EXPECT_EQ(desktop.mid(57, 4), (QStringList{"PreviewPreport", "PrintReport (or ExportReport)", "PrinterSetup", "PrintChart"}));
    EXPECT_EQ(desktop.mid(69), (QStringList{"ApplicationMinimize", "ApplicationRestore", "ShowMessage", "ShellExecute", "Exit"}));
    EXPECT_FALSE(desktop.contains("DBGridNextPage"));

    // Both arguments true give Project. A false first argument gives WebPage when the second is
    // true and DesktopPage when it is false.
    EXPECT_EQ(ChooserKindFor(true, true), TChooserKind::Project);
    EXPECT_EQ(ChooserKindFor(false, true), TChooserKind::WebPage);
    EXPECT_EQ(ChooserKindFor(false, false), TChooserKind::DesktopPage);

    // positions; stored-only commands have none
    EXPECT_EQ(GetCommandComboIndex(ctCallObjectMethod, TChooserKind::DesktopPage, true), 0);
    // CallObjectMethod is missing from the Project chooser, so it has no position there.
    EXPECT_EQ(GetCommandComboIndex(ctCallObjectMethod, TChooserKind::Project, true), -1);
    EXPECT_EQ(GetCommandComboIndex(ctLoop, TChooserKind::Project, true), 3);
    EXPECT_EQ(GetCommandComboIndex(ctExit, TChooserKind::Project, true), -1);
    // Non-script Project places the 27 core names at 0 to 26, followed by ShowFormModal at 27,
    // ShowForm, ShowFullScreenBackground, ShowMessage and ShellExecute, so Exit lands at 32.
    EXPECT_EQ(GetCommandComboIndex(ctExit, TChooserKind::Project, false), 32);
    for (TCommandType never : {ctWhileDo, ctReferenceTo, ctReferenceAssign, ctArraySetCount, ctArrayGetCount,
                               ctArrayGetElement})
        for (TChooserKind kind : {TChooserKind::Project, TChooserKind::WebPage, TChooserKind::DesktopPage})
            EXPECT_EQ(GetCommandComboIndex(never, kind, false), -1) << never;
}

// Pairs each action with its expected summary, and the covered set proves that every command type
// is checked. The first group has an empty summary, the next shows Param1, and the one after shows
// Param2.
TEST(CommandTable, OneSummaryPerCommand) {
    TZxActions nested;
    nested.Actions.push_back(Act(ctExit));
    std::vector<std::pair<TZxAction, QString>> cases;
    auto add = [&](const TZxAction& a, const QString& summary) { cases.emplace_back(a, summary); };
    for (TCommandType c : {ctClosePage, ctExit, ctNextPage, ctPreviousPage, ctFirstPage, ctLastPage,
                           ctApplicationMinimize, ctApplicationRestore, ctWhileDo, ctReferenceTo, ctReferenceAssign,
                           ctArraySetCount, ctArrayGetCount, ctArrayGetElement})
        add(Act(c, "a", "b", "c"), "");
    for (int c : {2, 3, 4, 9, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36})
        add(Act(static_cast<TCommandType>(c), "one", "two"), "one");
    for (int c : {38, 39, 40, 41, 42, 43, 44, 45, 46, 48})
        add(Act(static_cast<TCommandType>(c), "one", "two"), "two");
    // A message shows Param2 in brackets before Param1.
    add(Act(ctMessage, "Hello", "Hi"), "[Hi] Hello");
    // SetWindowState option 2 reads "Maximized" and option 3 gives nothing. For SetModalResult,
    // option 1 reads "OK" and option -1 gives nothing.
    add(Act(ctSetWindowState, {}, {}, {}, 2), "Maximized");
    add(Act(ctSetWindowState, {}, {}, {}, 3), "");
    add(Act(ctSetModalResult, {}, {}, {}, 1), "OK");
    add(Act(ctSetModalResult, {}, {}, {}, -1), "");
    // With a variable condition, a non-empty then-list shows "[Actions]" and an else-list with a
    // StringParam shows that name. Option 3 names a dataset check instead, and option 9 gives
    // "Unknown".
    TZxAction ifVar = Act(ctIfThenElse, "done", {}, {}, -1);
    ifVar.Actions1 = nested;
    ifVar.Actions2.Edit().StringParam = "Named";
    add(ifVar, "If done Then [Actions] Else Named");
    add(Act(ctIfThenElse, "Query1", {}, {}, 3), "DataSetRecordExists");
    add(Act(ctIfThenElse, {}, {}, {}, 9), "Unknown");
    // Param3 holds the arguments one per line, separated by CRLF. The first line is the receiver
    // and is dropped, and the rest are joined with ", " inside the parentheses.
    add(Act(ctCallObjectMethod, "Button1", "Click", "Button1\r\n"), "Button1.Click()");
    add(Act(ctCallObjectMethod, "Form", "SetCaption", "Form\r\n'Hi'\r\nx\r\n"), "Form.SetCaption('Hi', x)");
    // For CallMethod, OptionInt -4 gives the "[Dialogs]" receiver and -1 gives "[App]".
    add(Act(ctCallMethod, {}, "MessageDialog", "'a'\r\n~\r\n", -4), "[Dialogs].MessageDialog('a', ~)");
    add(Act(ctCallMethod, {}, "Exit", {}, -1), "[App].Exit()");
    add(Act(ctCallCustomMethod, "Tick"), "Call Tick");
    TZxAction loop = Act(ctLoop, "count", "~");
    // An empty nested list shows as "[None]", followed by the count variable and the break value
    // in brackets.
    add(loop, "Loop [None] Count [count] Break [~]");
    // Assign shows only Param1 and Param2, so Param3 is ignored.
    add(Act(ctAssign, "x", "5", "ignored"), "x = 5");
    const std::vector<std::pair<TCommandType, QString>> ops = {
        {ctAdd, " + "}, {ctSub, " - "}, {ctMul, " * "}, {ctDiv, " / "}, {ctAnd, " & "}, {ctOr, " | "},
        {ctEqu, " == "}, {ctInequ, " <> "}, {ctLess, " < "}, {ctGreater, " > "}, {ctLessOrEqu, " <= "},
        {ctGreaterOrEqu, " >= "}};
    for (const auto& [c, op] : ops) add(Act(c, "x", "a", "b"), "x = a" + op + "b");
    add(Act(ctNot, "x", "a"), "x = ! a");
    const std::vector<std::pair<TCommandType, QString>> functions = {
        {ctTrunc, "Trunc"}, {ctIntToStr, "IntegerToString"}, {ctFloatToStr, "FloatToString"},
        {ctDateTimeToStr, "DateTimeToString"}, {ctDateToStr, "DateToString"}, {ctTimeToStr, "TimeToString"}};
    for (const auto& [c, f] : functions) add(Act(c, "x", "a", "b"), "x = " + f + "(a)");
    // The string conversions pass Param3 as a second argument even when it is empty, which gives
    // "s, )".
    add(Act(ctStrToInt, "x", "s", "~"), "x = StringToInteger(s, ~)");
    add(Act(ctStrToFloat, "x", "s", "ok"), "x = StringToFloat(s, ok)");
    add(Act(ctStrToDateTime, "x", "s", ""), "x = StringToDateTime(s, )");

    QSet<int> covered;
    for (const auto& [action, summary] : cases) {
        EXPECT_EQ(GetActionSummary(action), summary) << GetCommandName(action.Command).toStdString();
        covered.insert(action.Command);
    }
    EXPECT_EQ(covered.size(), kCommandTypeCount);
    // An empty action list renders as "[None]", the text the editor's nested-list cells show.
    EXPECT_EQ(ActionsCellText(TZxActions{}), "[None]");
}
