#pragma once
// The dialog service of a running application: real Qt message boxes and
// file dialogs.

#include "platform/dialogs.h"

class QtDialogService final : public IDialogService {
public:
    TModalResult MessageBox(const TMessageBoxRequest& request) override;
    bool OpenFileName(const TOpenDialogRequest& request, QString& fileName) override;
};
