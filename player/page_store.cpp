// Storing the page a page form shows into the page's record (the designer
// does so when the user leaves a page and before saving or building).

#include "model/globals.h"
#include "model/kinds/panel.h"
#include "model/object_records.h"
#include "player/page_form_base.h"

bool TPageFormBase::StoreFormData(TFormData* formData) {
    if (!formData) return false;
    TFormData& page = *formData;
    FreeObjectInfo(page.ObjectInfo);
    BuildObjectInfo(*PanelObject, page.ObjectInfo);
    // what the web pages show of the page: its caption and the colour its root panel shows now
    SyncObjectState(*PanelObject);
    page.WebFormCaption = Caption;
    if (const auto* panel = dynamic_cast<const TZxPanelBlock*>(PanelObject->Properties.get()))
        page.WebFormColor = panel->Color;
    // written aside first, so a page that cannot be written keeps the blob it had
    TMemoryStream blob;
    if (!SaveToStream(blob)) return false;
    page.FormInfoData = blob.Bytes();
    page.WebFormObjectsPosition = WebFormObjectsPos;
    page.WebFormDataPosition = WebFormDataPos;
    DataChanged = false;
    return true;
}
