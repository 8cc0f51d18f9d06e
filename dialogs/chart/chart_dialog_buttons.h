#pragma once
// The "&OK" (default) and "&Cancel" buttons of the chart's small modal
// dialogs: OK sets the dialog's Ok flag and closes it, Cancel only closes.

#include <QtWidgets/QDialog>

class QDialogButtonBox;

QDialogButtonBox* AddOkCancel(QDialog& dialog, bool& ok);
