#pragma once
// The dialog service of a running application: real Qt message boxes and
// file, colour, font and folder dialogs.

#include "platform/file_list_dialog.h"

class QtDialogService final : public IDialogService, public IFileListDialog {
public:
    TModalResult MessageBox(const TMessageBoxRequest& request) override;
    bool OpenFileName(const TOpenDialogRequest& request, QString& fileName) override;
    bool OpenFileNames(const TOpenDialogRequest& request, QStringList& fileNames) override;
    bool SaveFileName(const TOpenDialogRequest& request, QString& fileName) override;
    bool ChooseColor(TColor& color) override;
    bool ChooseFont(TFont& font) override;
    bool SelectFolder(const TFolderDialogRequest& request, QString& folder) override;
    bool PrinterSetup(const TPrinterSetupRequest& request, QString& printerName) override;
};
