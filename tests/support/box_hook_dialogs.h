#pragma once
// A dialog service for tests whose message boxes run the test's code: each
// box is counted, runs OnBox and is answered OK; every other dialog is
// cancelled.

#include "platform/dialogs.h"

#include <functional>
#include <utility>

class BoxHookDialogs final : public IDialogService {
public:
    explicit BoxHookDialogs(std::function<void()> onBox = {}) : OnBox(std::move(onBox)) {}

    std::function<void()> OnBox;
    int Boxes = 0;

    TModalResult MessageBox(const TMessageBoxRequest&) override {
        ++Boxes;
        if (OnBox) OnBox();
        return mrOk;
    }
    bool OpenFileName(const TOpenDialogRequest&, QString&) override { return false; }
    bool SaveFileName(const TOpenDialogRequest&, QString&) override { return false; }
    bool ChooseColor(TColor&) override { return false; }
    bool ChooseFont(TFont&) override { return false; }
    bool SelectFolder(const TFolderDialogRequest&, QString&) override { return false; }
};
