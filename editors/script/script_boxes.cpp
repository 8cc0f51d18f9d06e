/*
 * Shows the script editor's two error boxes: a parse error with its line number shown 1-based, as
 * information, and a write error's message alone.
 */
#include "editors/script/script_parser.h"
#include "platform/dialogs.h"

void ShowScriptError(const TScriptError& error) {
    TMessageBoxRequest box;
    box.Caption = QStringLiteral("Error");
    box.Text = error.Message + QStringLiteral(" Line ") + QString::number(error.Line + 1);
    box.Icon = mtInformation;
    ShowMessageBox(box);
}

void ShowScriptWriteError(const QString& message) {
    TMessageBoxRequest box;
    box.Caption = QStringLiteral("Error");
    box.Text = message;
    box.Icon = mtError;
    ShowMessageBox(box);
}
