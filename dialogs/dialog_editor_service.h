#pragma once
// The editor service with the property dialogs plugged in: the text, picture,
// menu, status-bar, list and image-list editors of this library answer the calls that the
// lower subsystems make through editors/editor_service.h.

#include "editors/editor_service.h"

class TDialogEditorService : public TDefaultEditorService {
public:
    bool EditText(QString& text) override;
    bool EditImage(TPicture& picture, bool iconOnly) override;
    bool EditMenu(TMenuItem& menu) override;
    bool EditStatusBar(std::vector<TStatusPanel>& panels) override;
    bool EditRichText(QTextEdit* control) override;
    bool EditMask(QString& mask) override;
    bool EditListViewColumn(std::vector<TListColumn>& columns) override;
    bool EditImageList(TImageList& imageList, TColor tranColor) override;
    bool EditReportFrame(TReportFrame& frame) override;
    bool EditViewItems(TZxObject* object, int formX, int formY) override;
    bool HasPropertyDialogs() const override { return true; }
};

// Installs TDialogEditorService as the application's editor service.
void InstallDialogEditors();
