#pragma once
// Stored records of variables, actions, action lists, groups of lists, menu
// items and status panels, and the ACTIONS STRING that carries an action list
// inside a menu item's hint. Every writer and reader returns a success flag,
// reports a caught failure once with its site code and stops at the first
// failure; a failure of a nested record ends the outer one without a second box.

#include "model/actions.h"
#include "model/variable.h"
#include "platform/menus.h"
#include "platform/streams.h"

#include <QtCore/QString>

// Version of the ACTIONS record this system writes.
constexpr int32_t kActionsVersion = 1;
// Least byte sizes of the records, for bounding stored counts.
constexpr int64_t kMinVariableBytes = 4 + 4 + 1 + 4 + 8 + 4 + 4;
constexpr int64_t kMinActionsBytes = 4;
constexpr int64_t kMinMenuItemBytes = 4 + 4 + 4 + 2 + 7 + 4 + 4;
constexpr int64_t kMinStatusPanelBytes = 4 + 1 + 4 + 4;

bool WriteVariable(TStream& stream, const TVariable& variable);
bool ReadVariable(TStream& stream, TVariable& variable);
// Disposes the list's variables, then reads an int32 count and that many
// VARIABLE records into it (each allocated before it is read).
bool ReadVariableList(TStream& stream, std::vector<PVariable>& variables);
bool WriteAction(TStream& stream, const TZxAction& action);
bool ReadAction(TStream& stream, TZxAction& action);
bool WriteActions(TStream& stream, const TZxActions& actions);
// Reads a list in any of its three stored forms. Only actions read completely
// are kept: a failed read never leaves half-read actions in the list.
bool ReadActions(TStream& stream, TZxActions& actions);
// Reads lists (at most six) stored one after another, each into a place made
// on demand: a list stored empty (byte for byte as WriteActions writes one)
// leaves its place without a list. The common case, all of them stored
// empty, is settled with one comparison.
bool ReadLazyActionsRun(TStream& stream, TLazyActions* const* lists, int count);
bool WriteActionsGroup(TStream& stream, const TZxActionsGroup& group);
bool ReadActionsGroup(TStream& stream, TZxActionsGroup& group);
bool WriteMenuItem(TStream& stream, const TMenuItem& item);
// Reads a menu item into item (or reads and drops it when item is null); new
// sub-items get manual hot keys and onClick as their click handler.
bool ReadMenuItem(TStream& stream, TMenuItem* item, const TMenuItem::ClickHandler& onClick);
bool WriteStatusPanel(TStream& stream, const TStatusPanel& panel);
bool ReadStatusPanel(TStream& stream, TStatusPanel* panel);

// Packs a list into an ACTIONS STRING: name, the character with code 1, then
// as many code units as the ACTIONS record has bytes, the bytes in the first
// half of their memory and zeros after. False when no list is given.
bool ActionsToString(const QString& name, const TZxActions* actions, QString& text);
// Unpacks an ACTIONS STRING into a list; a text without the character with
// code 1 is taken whole as the record part. False when no list is given.
bool StringToActions(const QString& text, TZxActions* actions);
// The name part: the text before the first character with code 1; '' when there is none.
QString GetActionsStringName(const QString& text);
// Whether an ACTIONS STRING carries a list: something after the character
// with code 1 (the whole text when it has none). A menu item without one
// has no click actions.
bool HasActionsRecord(const QString& text);
