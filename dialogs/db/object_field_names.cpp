#include "dialogs/db/object_field_names.h"

#include "model/kinds/data_set_columns.h"
#include "player/page_form_base.h"

QStringList ObjectFieldNames(const TZxObject* object, const TPageFormBase* page) {
    // the page form is asked only for its objects' values
    return QuietDataSetFieldNames(object, const_cast<TPageFormBase*>(page));
}
