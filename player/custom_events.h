#pragma once
// Custom events: named action lists that the page and some objects hold in
// their CustomEvents group and fire by event name when the event happens
// ("OnChange", "OnTimer", "OnCloseQuery", "AfterScroll", ...).

#include "model/records.h"

#include <QtCore/QString>

class TPageFormBase;

// The custom events group of an object (by its kind; null for a kind without
// one or an object without its kind block) or of a page (its own group).
TZxActionsGroup* CustomEventsOf(TZxObject* object);
TZxActionsGroup* CustomEventsOf(TPageFormBase* page);

// Runs the first list of the owner's group named eventName (compared as the
// project's syntax compares names) on form, with the list's own locals, like
// a custom method. False, and nothing runs, when the owner has no group or
// the group no list of that name. Errors of the list travel out to the caller.
bool FireCustomEvent(TZxObject* object, TPageFormBase* form, const QString& eventName);
bool FireCustomEvent(TPageFormBase* page, TPageFormBase* form, const QString& eventName);
