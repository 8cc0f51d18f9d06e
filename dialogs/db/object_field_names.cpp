#include "dialogs/db/object_field_names.h"

#include "model/kinds/database.h"
#include "model/records.h"
#include "platform/sql_data_set.h"

QStringList ObjectFieldNames(const TZxObject* object) {
    QStringList names;
    const auto* block = object ? dynamic_cast<const TZxDataSetBlock*>(object->Properties.get()) : nullptr;
    if (!block || !block->DataSet().Active()) return names;
    for (const auto& f : block->DataSet().Fields()) names << f->FieldName();
    return names;
}
