#pragma once
// The dialog service of a running application: real Qt message boxes.

#include "platform/dialogs.h"

class QtDialogService final : public IDialogService {
public:
    TModalResult MessageBox(const TMessageBoxRequest& request) override;
};
