#pragma once
// A dialog service for tests whose message boxes run the test's code: each
// box is counted and kept, runs OnBox and is answered OK (or as Answer
// says); every other dialog is cancelled.

#include "platform/dialogs.h"

#include <functional>
#include <utility>
#include <vector>

class BoxHookDialogs final : public IDialogService {
public:
    explicit BoxHookDialogs(std::function<void()> onBox = {}) : OnBox(std::move(onBox)) {}

    std::function<void()> OnBox;
    std::function<TModalResult(const TMessageBoxRequest&)> Answer;
    int Boxes = 0;
    std::vector<TMessageBoxRequest> Shown;

    TModalResult MessageBox(const TMessageBoxRequest& request) override {
        ++Boxes;
        Shown.push_back(request);
        if (OnBox) OnBox();
        return Answer ? Answer(request) : mrOk;
    }
    bool OpenFileName(const TOpenDialogRequest&, QString&) override { return false; }
    bool SaveFileName(const TOpenDialogRequest&, QString&) override { return false; }
    bool ChooseColor(TColor&) override { return false; }
    bool ChooseFont(TFont&) override { return false; }
    bool SelectFolder(const TFolderDialogRequest&, QString&) override { return false; }
};
