#pragma once
// The 82 action commands as the action editors show them: each command's
// display name, group icon, the chooser lists that offer it and the form of
// its one-line settings summary. One table drives the names, the reverse
// lookup, the chooser lists and the summaries.

#include "model/actions.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <vector>

class TScriptContext;

// Which chooser lists offer a command (bits of TCommandInfo::Offers).
enum TCommandOffer : uint8_t {
    coProject = 1,   // lists that run without a page
    coWeb = 2,       // page lists of web projects
    coDesktop = 4,   // page lists of desktop projects
    coListOnly = 8,  // only in projects with list syntax
};

// How a command's settings summary is made.
enum class TSummaryForm : uint8_t {
    Empty,        // nothing
    P1,           // Param1
    P2,           // Param2
    Message,      // "[" P2 "] " P1
    WindowState,  // the window state named by OptionInt
    ModalResult,  // the modal result named by OptionInt
    If,           // the Boolean test or the condition kind's name
    ObjectCall,   // receiver.method(arguments after the receiver)
    KindCall,     // [kind].method(arguments)
    CustomCall,   // "Call " P1
    Loop,         // "Loop " body " Count [" P1 "] Break [" P2 "]"
    Binary,       // P1 " = " P2 Extra P3
    Not,          // P1 " = ! " P2
    Function1,    // P1 " = " Extra "(" P2 ")"
    Function2,    // P1 " = " Extra "(" P2 ", " P3 ")"
};

struct TCommandInfo {
    TCommandType Command;
    const char* Name;
    int Icon;
    uint8_t Offers;
    TSummaryForm Summary;
    const char* Extra;  // the operator or function word of the summary
};

// The chooser list an action list gets.
enum class TChooserKind : uint8_t { Project, WebPage, DesktopPage };

// The row of a command; null outside 0..81.
const TCommandInfo* FindCommandInfo(TCommandType command);

// The display name; '' outside 0..81.
QString GetCommandName(TCommandType command);
// The command whose display name equals name exactly (case matters);
// ctClosePage when none does.
TCommandType GetCommandType(const QString& name);
// The group icon (an index into the designer's shared image list); -1 outside 0..81.
int GetActionImageIndex(TCommandType command);

// The chooser for a list: one without a page, a page list of a web project,
// or a page list of a desktop project.
TChooserKind ChooserKindFor(bool projectAction, bool isWeb);
// The commands the chooser offers, in its order; the tail for projects with
// list syntax only when scriptSyntax is false.
std::vector<TCommandType> ChooserCommands(TChooserKind kind, bool scriptSyntax);
// Their display names, in the same order.
QStringList ChooserNames(TChooserKind kind, bool scriptSyntax);
// The command's position in the chooser; -1 when it is not offered.
int GetCommandComboIndex(TCommandType command, TChooserKind kind, bool scriptSyntax);

// The cell text of a nested list: its name, else "[Actions]" or "[None]".
QString ActionsCellText(const TZxActions& actions);
// The settings summary of an action (the list's "Settings" column). With a
// context a call's arguments read as the script page writes them.
QString GetActionSummary(const TZxAction& action, const TScriptContext* context = nullptr,
                         const TVariable* locals = nullptr);
