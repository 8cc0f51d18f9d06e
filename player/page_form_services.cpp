/*
 * Builds a new project's first page: resets the shared page form for the page's name, then stores
 * the form's data into that page.
 */
#include "player/page_form_services.h"

void TPageFormDesignerServices::InitFirstPage(TFormData& page) {
    pageForm_.InitForm(page.FormName);
    pageForm_.StoreFormData(&page);
    // The stored page starts out marked as unchanged.
    pageForm_.DataChanged = false;
}
