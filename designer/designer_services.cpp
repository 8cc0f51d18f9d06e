/*
 * Forwards the requests of storage and the player to the main window: the progress calls to its
 * windows object, the refresh to its edit surface and the changed flag to the main window itself;
 * the base is built on the main window's page form.
 */
#include "designer/designer_services.h"

#include "designer/edit_form.h"
#include "designer/main_form.h"
#include "player/page_window.h"

TDesignerServices::TDesignerServices(TMainForm& mainForm)
    : TPageFormDesignerServices(mainForm.ZentrixForm()), mainForm_(mainForm) {}

void TDesignerServices::ShowProgress(const QString& caption, int maxPosition) {
    mainForm_.Windows().ShowProgress(caption, maxPosition);
}

void TDesignerServices::DoProgressPosition(int position) { mainForm_.Windows().DoProgressPosition(position); }

void TDesignerServices::CloseProgress() { mainForm_.Windows().CloseProgress(); }

void TDesignerServices::DoRefresh() { mainForm_.EditForm().DoRefresh(); }

void TDesignerServices::SetProjectChanged(bool value) { mainForm_.SetProjectChanged(value); }
