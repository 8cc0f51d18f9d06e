// The data-set commands of action lists: open, close, move, edit and post the
// data set of a table or query object of the page, run a query's statement,
// set a field from another object, and locate a record.

#include "model/kinds/choice.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "player/page_form_base.h"

#include <optional>

namespace {
// The value another object of the page offers a field: none for a kind that
// offers nothing.
std::optional<QVariant> objectValue(TPageFormBase& page, const QString& objectName) {
    // The block is read only after SyncObjectState on the object, so the value reflects whatever
    // that call updates.
    TZxObject* o = page.GetZxObjectFromName(objectName);
    if (!o || !o->Properties) return std::nullopt;
    page.SyncObjectState(*o);
    const TKindBlock& block = *o->Properties;
    switch (o->ObjectType) {
    case otMemo: return QVariant(static_cast<const TZxMemoBlock&>(block).Lines);
    case otEdit: return QVariant(static_cast<const TZxEditBlock&>(block).Text);
    case otMaskEdit: return QVariant(static_cast<const TZxMaskEditBlock&>(block).Text);
    case otCheckBox: return QVariant(static_cast<const TZxCheckBoxBlock&>(block).State == cbChecked);
    case otRadioButton: return QVariant(static_cast<const TZxRadioButtonBlock&>(block).Checked);
    case otListBox: case otComboBox: {
        const bool list = o->ObjectType == otListBox;
        const TItemListFields& items = list ? static_cast<const TItemListFields&>(static_cast<const TZxListBoxBlock&>(block))
                                            : static_cast<const TItemListFields&>(static_cast<const TZxComboBoxBlock&>(block));
        const int index = list ? static_cast<const TZxListBoxBlock&>(block).ItemIndex
                               : static_cast<const TZxComboBoxBlock&>(block).ItemIndex;
        // An index outside Items, such as -1 for no selection, gives an empty text instead of
        // failing.
        if (index < 0 || index >= items.Items.size()) return QVariant(QString());
        // The Values entry is used when Values reaches that index, and the item text otherwise.
        // For example, with Items {"Red","Green"}, Values {"R"} and ItemIndex 1, Values has size
        // 1, so the result is "Green".
        return QVariant(index < items.Values.size() ? items.Values[index] : items.Items[index]);
    }
    case otSpinEdit: return QVariant(static_cast<const TZxSpinEditBlock&>(block).Value);
    case otDateTimePicker: return QVariant(static_cast<const TZxDateTimePickerBlock&>(block).DateTime);
    default: return std::nullopt;
    }
}

// The setter is chosen by the kind of the source object, not by the field's type. Check boxes and
// radio buttons set a boolean, spin edits an integer, date pickers a double, and every other kind
// a string.
void assign(TField& f, const QVariant& v, TObjectType from) {
    switch (from) {
    case otCheckBox: case otRadioButton: f.SetAsBoolean(v.toBool()); return;
    case otSpinEdit: f.SetAsInteger(v.toInt()); return;
    case otDateTimePicker: f.SetAsDateTime(v.toDouble()); return;
    default: f.SetAsString(v.toString()); return;
    }
}
} // namespace

bool ActsOnDataSet(TCommandType c) {
    // This relies on the enum order: every command from ctOpenDataSet through ctDataSetRefresh
    // counts, plus these three.
    return (c >= ctOpenDataSet && c <= ctDataSetRefresh) || c == ctExecuteSQL || c == ctSetDataSetFieldValue ||
           c == ctDataSetLocate;
}

void TPageFormBase::DoDataSetAction(const TZxAction& a) {
    TZxObject* o = GetZxObjectFromName(a.Param1);
    // A name that matches no table or query object, or an object without a data set block, is
    // silently ignored.
    if (!o || (o->ObjectType != otDBQuery && o->ObjectType != otDBTable)) return;
    auto* block = dynamic_cast<TZxDataSetBlock*>(o->Properties.get());
    if (!block) return;
    auto* query = dynamic_cast<TZxDBQueryBlock*>(block);
    auto* table = dynamic_cast<TZxDBTableBlock*>(block);
    TSqlDataSet& set = block->DataSet();
    // Move commands are handled by RunDataSetMove; only when it declines does the switch below
    // run.
    if (RunDataSetMove(set, a.Command)) return;
    switch (a.Command) {
    case ctOpenDataSet: case ctCloseDataSet: {
        const bool act = a.Command == ctOpenDataSet;
        if (query) query->DoActive(this, act, 1);
        else if (table) table->DoActive(act, 1);
        return;
    }
    case ctExecuteSQL:
        if (query) query->DoExecuteSQL(this, 1);
        return;
    case ctSetDataSetFieldValue: case ctDataSetLocate: {
        // Both commands need an open data set and a field name in Param2. A missing field, or a
        // source object that offers no value, leaves the data set unchanged.
        if (!set.Active() || a.Param2.isEmpty()) return;
        TField* field = set.FindField(a.Param2);
        if (!field) return;
        const std::optional<QVariant> value = objectValue(*this, a.Param3);
        if (!value) return;
        if (a.Command == ctSetDataSetFieldValue) {
            // objectValue returned a value, so the object named by Param3 exists here.
            assign(*field, *value, GetZxObjectFromName(a.Param3)->ObjectType);
        } else {
            TLocateOptions options;
            // OptionBool chooses partial-key matching for the search.
            options.PartialKey = a.OptionBool;
            set.Locate(field->FieldName(), *value, options);
        }
        return;
    }
    default: return;
    }
}
