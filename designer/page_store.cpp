/*
 * Copies a page form into its record: the saved stream, web positions, object information, caption
 * and panel colour. A failed save returns false before any field changes, and success clears the
 * form's changed flag.
 */
#include "designer/page_store.h"

#include "model/globals.h"
#include "model/kinds/panel.h"
#include "model/object_records.h"
#include "player/page_form_base.h"

bool StorePageForm(TPageFormBase& form, TFormData& page) {
    TMemoryStream blob;
    if (!form.SaveToStream(blob)) return false;
    page.FormInfoData = blob.Bytes();
    page.WebFormDataPosition = WebFormDataPos;
    page.WebFormObjectsPosition = WebFormObjectsPos;
    BuildObjectInfo(*form.PanelObject, page.ObjectInfo);
    page.WebFormCaption = form.Caption;
    if (const auto* panel = dynamic_cast<const TZxPanelBlock*>(form.PanelObject->Properties.get()))
        page.WebFormColor = panel->Color;
    form.DataChanged = false;
    return true;
}
