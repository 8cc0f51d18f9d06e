/*
 * Wraps another dialog service so that each dialog call first runs a splash-closing callback and
 * then forwards unchanged to the wrapped service, returning its result.
 */
#include "designer/splash_dialogs.h"

#include "designer/splash_window.h"

TSplashFreeDialogs::TSplashFreeDialogs(std::unique_ptr<IDialogService> inner, std::function<void()> closeSplash)
    : inner_(std::move(inner)), closeSplash_(std::move(closeSplash)) {}

IDialogService& TSplashFreeDialogs::before() {
    // An empty callback is skipped. inner_ is dereferenced on every call, so it must not be null.
    if (closeSplash_) closeSplash_();
    return *inner_;
}

TModalResult TSplashFreeDialogs::MessageBox(const TMessageBoxRequest& request) { return before().MessageBox(request); }

bool TSplashFreeDialogs::OpenFileName(const TOpenDialogRequest& request, QString& fileName) {
    return before().OpenFileName(request, fileName);
}

bool TSplashFreeDialogs::OpenFileNames(const TOpenDialogRequest& request, QStringList& fileNames) {
    // Multi-file opening goes through the free function ::OpenFileNames with the inner service
    // rather than through the inner service's own method.
    return ::OpenFileNames(before(), request, fileNames);
}

bool TSplashFreeDialogs::SaveFileName(const TOpenDialogRequest& request, QString& fileName) {
    return before().SaveFileName(request, fileName);
}

bool TSplashFreeDialogs::ChooseColor(TColor& color) { return before().ChooseColor(color); }

bool TSplashFreeDialogs::ChooseFont(TFont& font) { return before().ChooseFont(font); }

bool TSplashFreeDialogs::SelectFolder(const TFolderDialogRequest& request, QString& folder) {
    return before().SelectFolder(request, folder);
}

bool TSplashFreeDialogs::PrinterSetup(const TPrinterSetupRequest& request, QString& printerName) {
    return before().PrinterSetup(request, printerName);
}

void InstallSplashFreeDialogs() {
    // Installing null takes the present service out. When none was installed, an AutoDialogService
    // becomes the inner one, and the wrapper is then installed around it with CloseSplashNow as
    // the callback.
    std::unique_ptr<IDialogService> inner = SetDialogService(nullptr);
    if (!inner) inner = std::make_unique<AutoDialogService>();
    SetDialogService(std::make_unique<TSplashFreeDialogs>(std::move(inner), &CloseSplashNow));
}
