#pragma once
// The method catalogue: for every method kind one routine that lists its
// method names, one that gives the signature rows of a method's arguments
// and one that executes a method on argument variables, and the three
// dispatchers that select a kind's routine. The frame adds the generic
// methods "SetEnabled", "GetEnabled", "SetVisible" and "GetVisible" to most
// kinds.
//
// Signature row: flag letters, ":", decorations, "~~", display name. Flags:
// s string, i integer, f float, d date-time, c colour, b Boolean, a array, o
// object variables accepted, v must be a variable, r required. Decorations,
// in this order: "~i" and an icon number, "~d" (disabled row), "~e" and
// choices separated by ",". A receiver row has the flags "vor".
//
// Arguments: slot 0 is the receiver (its PointerValue) for kinds that have
// one, else the first argument; a slot may be null (omitted). Executors get
// a count no larger than the array; they read slot k only through
// MethodSlot, which gives null past the count.

#include "catalogue/method_kinds.h"
#include "model/variable.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

using TMethodArgs = std::vector<PVariable>;

// Slot k of a call, or null when k is not below count.
inline TVariable* MethodSlot(const TMethodArgs& args, int count, int k) {
    return k >= 0 && k < count && static_cast<size_t>(k) < args.size() ? args[static_cast<size_t>(k)].get() : nullptr;
}

// Appends the kind's method names to list (not cleared). projectAction tells
// whether the action belongs to the project rather than to a page; no kind
// uses it. isWeb is true in a web project.
void GetMethodNames(int32_t kind, QStringList& list, bool projectAction, bool isWeb);
// Appends the signature rows of one method: the receiver row, then one row
// per argument slot. The argument editor shows each row with an empty value.
void GetMethodArguments(QStringList& rows, int32_t kind, const QString& methodName, bool isWeb);
// Runs the method on the first count slots of args; results are written into
// argument variables. Errors travel as RaiseActionError does.
void ExecuteMethod(int32_t kind, const QString& methodName, TMethodArgs& args, int count, bool isWeb);

// A kind's three routines. List and argument routines that make no
// difference between web and desktop projects ignore isWeb.
//  - The list routine appends the kind's method names in a fixed order,
//    leaving out for a web project the methods that the web cannot use.
//  - The argument routine appends the receiver row (if the kind has one)
//    whatever the name, then the named method's rows in slot order.
//  - The executor performs the first method whose name equals methodName
//    exactly; a name that matches nothing does nothing.
using TGetMethodNamesFn = void (*)(QStringList& list, bool isWeb);
using TGetMethodArgumentsFn = void (*)(QStringList& rows, const QString& methodName, bool isWeb);
using TExecuteMethodFn = void (*)(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

// One line of the kind table. A kind may have no routines at all (the tab
// sheet, the report bands): it lists only what the frame adds, and a call
// of any other method does nothing.
struct TMethodKindEntry {
    TGetMethodNamesFn GetMethodNames = nullptr;
    TGetMethodArgumentsFn GetMethodArguments = nullptr;
    TExecuteMethodFn ExecuteMethod = nullptr;
    // The kind's methods read their arguments and write results into
    // argument variables, and do nothing else: they run no action list and
    // show nothing, never add, remove or rename a variable, and keep no
    // argument beyond the call. A running list may call them without
    // forgetting what it found before.
    bool ValuesOnly = false;
};
constexpr TMethodKindEntry KindRoutines(TGetMethodNamesFn names, TGetMethodArgumentsFn arguments,
                                        TExecuteMethodFn execute) {
    return {names, arguments, execute, false};
}
// A kind that has no routines of its own: only the frame's generic methods, or none.
constexpr TMethodKindEntry kFrameOnlyKind{nullptr, nullptr, nullptr, false};

// The entry of a kind from -17 to 71; null for every other number.
const TMethodKindEntry* FindMethodKindEntry(int32_t kind);
// Replaces the entry of a kind from -17 to 71 and returns the former one
// (for tests; never while methods run). Other numbers are ignored.
TMethodKindEntry ReplaceMethodKindEntry(int32_t kind, const TMethodKindEntry& entry);

// Whether the frame adds the generic methods to the kind: every number
// except the tab sheet, the tables and queries, the report and its bands and
// controls, the image list, the timer, the variable list and the built-in
// kinds other than MenuItem.
bool HasGenericMethods(int32_t kind);
