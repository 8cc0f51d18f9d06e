/*
 * Forwards each editor-service call to the free dialog function of the same name, so that
 * subsystems calling through the service base class reach the modal property dialogs once
 * InstallDialogEditors has run. Each method returns that function's result unchanged.
 */
#include "dialogs/dialog_editor_service.h"

#include "dialogs/image_editor_form.h"
#include "dialogs/image_list_editor_form.h"
#include "dialogs/list_column_form.h"
#include "dialogs/mask_form.h"
#include "dialogs/menu_editor_form.h"
#include "dialogs/report_frame_form.h"
#include "dialogs/rich_editor_form.h"
#include "dialogs/status_bar_form.h"
#include "dialogs/text_editor_form.h"
#include "dialogs/view_items_form.h"

// The leading :: selects the global function; without it the call would name this member and
// recurse.
bool TDialogEditorService::EditText(QString& text) { return ::EditText(text); }
bool TDialogEditorService::EditImage(TPicture& picture, bool iconOnly) { return ::EditImage(picture, iconOnly); }
bool TDialogEditorService::EditMenu(TMenuItem& menu) { return ::EditMenu(menu); }
bool TDialogEditorService::EditStatusBar(std::vector<TStatusPanel>& panels) { return ::EditStatusBar(panels); }
bool TDialogEditorService::EditRichText(QTextEdit* control) { return ::EditRichText(control); }
bool TDialogEditorService::EditMask(QString& mask) { return ::EditMask(mask); }
bool TDialogEditorService::EditListViewColumn(std::vector<TListColumn>& columns) {
    return ::EditListViewColumn(columns);
}
bool TDialogEditorService::EditImageList(TImageList& imageList, TColor tranColor) {
    return ::EditImageList(imageList, tranColor);
}
bool TDialogEditorService::EditReportFrame(TReportFrame& frame) { return ::EditReportFrame(frame); }
bool TDialogEditorService::EditViewItems(TZxObject* object, int formX, int formY) {
    return ::EditViewItems(object, formX, formY);
}

// The service is handed over as a unique_ptr, so SetEditorService receives ownership of it.
void InstallDialogEditors() { SetEditorService(std::make_unique<TDialogEditorService>()); }
