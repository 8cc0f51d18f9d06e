#pragma once
// A file-open dialog of several files. A dialog service that offers one
// implements IFileListDialog beside IDialogService; with any other service
// the user picks one file.

#include "platform/dialogs.h"

#include <QtCore/QStringList>

class IFileListDialog {
public:
    virtual ~IFileListDialog() = default;
    // True and the chosen files, in the order given, when the user confirms.
    virtual bool OpenFileNames(const TOpenDialogRequest& request, QStringList& fileNames) = 0;
};

// Asks service for several files (one when it offers no dialog of several).
bool OpenFileNames(IDialogService& service, const TOpenDialogRequest& request, QStringList& fileNames);
