/*
 * Gives the table and query controls their object's data set block, found by dynamic cast, and
 * their design-surface icons from the general form.
 */
#include "controls/data_set_controls.h"

#include "model/general_form.h"

TZxDataSetBlock* TZxDataSetControl::Block() const {
    return ZxObject ? dynamic_cast<TZxDataSetBlock*>(ZxObject->Properties.get()) : nullptr;
}

const TPicture* TZxDBTable::Icon() const { return GeneralForm ? &GeneralForm->Image_DBTable() : nullptr; }
const TPicture* TZxDBQuery::Icon() const { return GeneralForm ? &GeneralForm->Image_DBQuery() : nullptr; }
