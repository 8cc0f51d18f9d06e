#include "designer/designer_services.h"

#include "designer/edit_form.h"
#include "designer/main_form.h"
#include "designer/page_store.h"
#include "model/records.h"
#include "player/page_window.h"

void TDesignerServices::ShowProgress(const QString& caption, int maxPosition) {
    mainForm_.Windows().ShowProgress(caption, maxPosition);
}

void TDesignerServices::DoProgressPosition(int position) { mainForm_.Windows().DoProgressPosition(position); }

void TDesignerServices::CloseProgress() { mainForm_.Windows().CloseProgress(); }

void TDesignerServices::DoRefresh() { mainForm_.EditForm().DoRefresh(); }

void TDesignerServices::SetProjectChanged(bool value) { mainForm_.SetProjectChanged(value); }

void TDesignerServices::InitFirstPage(TFormData& page) {
    TZentrixForm& form = mainForm_.ZentrixForm();
    form.InitForm(page.FormName);
    StorePageForm(form, page);
    form.DataChanged = false;
}
