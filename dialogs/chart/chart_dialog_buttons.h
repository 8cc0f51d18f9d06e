#pragma once
// The "&OK" (default) and "&Cancel" buttons of the chart's small modal
// dialogs: OK sets the dialog's Ok flag and closes it, Cancel only closes;
// and the window those dialogs share.

#include <QtWidgets/QDialog>

class QDialogButtonBox;

QDialogButtonBox* AddOkCancel(QDialog& dialog, bool& ok);

// A fixed-size window with a title bar and a close button only (no minimise,
// maximise or help button), placed in the middle of the screen. Call it once
// the dialog's layout is complete.
void SetFixedDialogWindow(QDialog& dialog);
