#pragma once
// Naming, adding and ordering the objects of an edited page, on the records.
// The designer names a new or pasted object after its kind's display name
// (GetObjectTypeName) and the first free number from 1. The project's
// reference syntax decides what "free" means: script syntax refers to
// objects by bare names, so a name must be unused on the whole page,
// compared without regard to case; list syntax refers to them by their path,
// so a name need only differ, exactly, from its siblings' names.
//
// The page form (TPageFormBase) offers the page-wide operations as members;
// the page window adds what needs live controls through its virtuals
// CreateNewObjectControl and ReSetObjectsOrder.

#include "catalogue/method_kinds.h"
#include "model/records.h"

#include <QtCore/QString>

class TPageFormBase;

// Page-wide naming; root is the page's root record (its descendants at any
// depth are the page's objects, the root itself is not).

// True when no object of the page is named objectName, compared without
// regard to case.
bool IsNewObjectName(const TZxObject* root, const QString& objectName);
// The kind's display name and the first number from 1 that makes a new name
// on the page (Button1, Button2, ...).
QString GetNewObjectName(const TZxObject* root, TObjectType objectType);
// Names a pasted tree page-wide, obj and its descendants in order. With
// clear (before the tree joins the page) every name already used on the page
// is emptied; without (after it has joined) every empty name gets a new
// one. So only the names that clash change.
void SetPasteObjectName(const TZxObject* root, TZxObject& obj, bool clear);

// Naming under a parent, by the project's syntax (form is the page that holds
// the parent).

// The name for a new child of parent: in script syntax the page-wide new
// name; in list syntax the first name of the kind that no direct child of
// parent has, compared exactly ("UnKnowObject" without a parent).
QString GetUniqueChildName(const TPageFormBase& form, const TZxObject* parent, TObjectType objectType);
// Naming of one pasted object under parent: in script syntax the page-wide
// SetPasteObjectName; in list syntax, only with clear and both given, obj
// takes a new child name when a child of parent already has its name
// (exactly). Its descendants keep their names.
void SetPastedObjectName(const TPageFormBase& form, const TZxObject* parent, TZxObject* obj, bool clear);

// Creates a new object of the kind under parent and returns it (null without
// a parent): named by GetUniqueChildName, with its kind block and the kind's
// size for new objects, placed at (x, y) (at the nearest grid point while
// SnapToGrid is on), with its initial content (the caption or text of most
// kinds is its name; a report is invisible), appended to parent's children
// and then given its control by form.CreateNewObjectControl.
TZxObject* AddNewZxObject(TZxObject* parent, TObjectType objectType, int x, int y, TPageFormBase& form);

// Moves the child at index to newIndex, the children between moving one
// place to fill the gap. False, and nothing changes, when the two are equal
// or either is outside the children.
bool MoveZxObject(TZxObject* parentObject, int index, int newIndex);
// Orders obj's children as they are stored and created: windowless visual
// objects, then windowed ones, then non-visual ones, each group keeping its
// relative order.
void ReSetObjectsOrder(TZxObject& obj);
