#pragma once
// What storage and the player reach of the designer (model/services.h):
// the progress window, the surface's refresh, the changed flag, all carried
// out by the main window; and the first page of a new project, made in the
// main window's page form.

#include "player/page_form_services.h"

class TMainForm;

class TDesignerServices final : public TPageFormDesignerServices {
public:
    explicit TDesignerServices(TMainForm& mainForm);
    void ShowProgress(const QString& caption, int maxPosition) override;
    void DoProgressPosition(int position) override;
    void CloseProgress() override;
    void DoRefresh() override;
    void SetProjectChanged(bool value) override;

private:
    TMainForm& mainForm_;
};
