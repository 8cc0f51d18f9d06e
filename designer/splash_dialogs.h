#pragma once
// The designer's dialog service: every box and file, colour, font, folder or
// printer dialog first takes the splash window away, which stays on top of
// every other window and would cover the box and its buttons.

#include "platform/file_list_dialog.h"

#include <functional>
#include <memory>

class TSplashFreeDialogs final : public IDialogService, public IFileListDialog {
public:
    // inner shows the dialogs; closeSplash takes the splash away (called
    // before each dialog, a no-op once the splash is gone).
    TSplashFreeDialogs(std::unique_ptr<IDialogService> inner, std::function<void()> closeSplash);

    TModalResult MessageBox(const TMessageBoxRequest& request) override;
    bool OpenFileName(const TOpenDialogRequest& request, QString& fileName) override;
    bool OpenFileNames(const TOpenDialogRequest& request, QStringList& fileNames) override;
    bool SaveFileName(const TOpenDialogRequest& request, QString& fileName) override;
    bool ChooseColor(TColor& color) override;
    bool ChooseFont(TFont& font) override;
    bool SelectFolder(const TFolderDialogRequest& request, QString& folder) override;
    bool PrinterSetup(const TPrinterSetupRequest& request, QString& printerName) override;

private:
    IDialogService& before();

    std::unique_ptr<IDialogService> inner_;
    std::function<void()> closeSplash_;
};

// Wraps the dialog service in use so that no dialog is shown under the
// designer's splash window.
void InstallSplashFreeDialogs();
