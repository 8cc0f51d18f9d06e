#pragma once
// The action script writer: an action list as the text of the editor's
// script page. Each statement stands on its own line, indented two blanks
// more than the braces of its block; the outermost call adds the header
// (comment and local-variable declarations) and the footer.

#include "model/actions.h"

class TScriptContext;

#include <QtCore/QString>
#include <QtCore/QStringList>

struct TScriptWriteResult {
    bool Ok = false;
    QStringList Lines;  // what was written; on failure the lines before the refused action
    // Where the editor puts the caret: the end of the line of blanks before
    // the final "}" (0-based line and column).
    int CaretLine = -1;
    int CaretColumn = -1;
    // On failure: "Can not convert "<display name>" action to script!", and
    // the reason when it is not the command itself (a value holding a line
    // break, an empty argument that can not be omitted).
    QString Message;
};

// Writes a list. locals are the list's local variables (a vtArray
// variable); isSub tells that the list is nested in another list, whose
// variables these are. isWeb chooses the method signatures of web projects,
// which tell the arguments that may be omitted. With a context (the list's
// page and project), a call's argument that names no variable and that its
// row takes only as text is written quoted, so the parser reads it back.
TScriptWriteResult ActionsToScripts(const TZxActions& actions, const TVariable& locals, bool isSub,
                                    bool isWeb = false, const TScriptContext* context = nullptr);
