#pragma once
// What storage and the player reach of the designer (model/services.h):
// the progress window, the surface's refresh, the changed flag and the first
// page of a new project, all carried out by the main window.

#include "model/services.h"

class TMainForm;

class TDesignerServices final : public IDesignerServices {
public:
    explicit TDesignerServices(TMainForm& mainForm) : mainForm_(mainForm) {}
    void ShowProgress(const QString& caption, int maxPosition) override;
    void DoProgressPosition(int position) override;
    void CloseProgress() override;
    void DoRefresh() override;
    void SetProjectChanged(bool value) override;
    // Resets the page form to an empty page named after the page and stores
    // it into the page, which then lives in memory.
    void InitFirstPage(TFormData& page) override;

private:
    TMainForm& mainForm_;
};
