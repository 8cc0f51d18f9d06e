#pragma once
// What the manual's reference pages say of each command, method and method
// argument: the texts are kept here, beside the command table and the method
// catalogue they describe, and read by the page makers of method_reference.h
// and by the tests that check that nothing is left undescribed.

#include "editors/script/signature_row.h"
#include "model/actions.h"

#include <QtCore/QString>
#include <cstdint>
#include <vector>

// A command's settings, as the action editor's panel names them, and what it does.
struct TCommandText {
    TCommandType Command;
    const char* Settings;  // "" for a command without settings
    const char* Text;
};
// The text of a command; null outside 0..81.
const TCommandText* FindCommandText(TCommandType command);

// What a method of a kind does; empty when the manual has no text for it.
// A text given for the kind itself wins over one given for every kind with
// a method of that name.
QString MethodDescription(int32_t kind, const QString& method);

// What a method does with one of its arguments.
enum class TArgumentRole : uint8_t {
    Receiver,          // the object the method acts on
    Reads,             // a value it reads
    Receives,          // a variable that receives a result
    ReadsAndReceives,  // a variable whose value it reads and that receives the result
    Unused,            // a row the web leaves out, kept so later arguments keep their places
};
// The role of row `row` (0-based, the receiver row included) of a method:
// the receiver row is the receiver; a disabled row is unused; otherwise a
// row that must be a variable receives a result and any other row is read,
// unless the argument is one of the exceptions the manual lists (a variable
// that is read, such as a chart point's X value, or read and written back,
// such as the text the String methods change in place, or an object row that
// receives one).
TArgumentRole ArgumentRole(int32_t kind, const QString& method, int row, const TSignatureRow& signature);
// The role in the manual's words.
QString ArgumentRoleText(TArgumentRole role);

// The exceptions, for the test that checks that each names an argument the
// catalogue has: the method, the argument's display name and its role.
struct TRoleException {
    const char* Method;
    const char* Argument;
    TArgumentRole Role;
};
std::vector<TRoleException> ArgumentRoleExceptions();
