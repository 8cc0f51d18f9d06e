#pragma once
// Method kinds: the numbers by which actions store the receiver's kind of a
// method call, and their names. 0 to 71 are the object kinds (TObjectType);
// -1 to -17 are the built-in kinds below. Every other number is accepted by
// the catalogue and selects no kind's routines; mkNone is what the name
// lookups give when no kind has the name.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>

enum TBuiltInMethodKind : int32_t {
    mkApp = -1,
    mkForm = -2,
    mkFont = -3,
    mkDialogs = -4,
    mkDateTime = -5,
    mkMenuItem = -6,
    mkStatusBarPanel = -7,
    mkString = -8,
    mkFileAndDir = -9,
    mkColor = -10,
    mkRandom = -11,
    mkStrings = -12,
    mkShell = -13,
    mkListItem = -14,
    mkTreeNode = -15,
    mkSystem = -16,
    mkRegistry = -17,
};
constexpr int32_t kFirstMethodKind = mkRegistry;  // the lowest kind with routines
constexpr int32_t kLastMethodKind = 71;           // otVariableList
constexpr int32_t mkNone = -10000;

// The display name of an object kind ("Button" for the standard button,
// "Label" for the simple text, ...); "Unknow" for a number outside 0..71.
QString GetObjectTypeName(int32_t kind);

// The name of a kind: the built-in kinds' names, the object kind's name for
// the object kinds that have one, '' for every other number (including
// object kinds that have methods but no name of their own, such as 53).
QString GetMethodKindName(int32_t kind);

// The first kind from -1000 to 1000 whose name equals name exactly, or after
// lower-casing both; mkNone when none. An empty name gives -1000, the first
// number without a name.
int32_t GetMethodKindFromName(const QString& name);
int32_t GetMethodKindFromNameIgnoreCase(const QString& name);

// Appends (without clearing) the names of the kinds that the call-method
// command offers, for a web project or a desktop one.
void GetCallMethodKinds(QStringList& list, bool isWeb);
