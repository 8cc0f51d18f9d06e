#include "model/action_error.h"
#include "model/db_connection.h"
#include "model/kinds/choice.h"
#include "platform/format.h"
#include "player/interpreter.h"
#include "player/name_lookup.h"
#include "player/page_form_base.h"

bool ItemIndexCondition(const TKindBlock& block, const QString& itemIndex, bool& result) {
    const QStringList* items = nullptr;
    int32_t selected = -1;
    if (const auto* list = dynamic_cast<const TZxListBoxBlock*>(&block)) {
        items = &list->Items;
        selected = list->ItemIndex;
    } else if (const auto* combo = dynamic_cast<const TZxComboBoxBlock*>(&block)) {
        items = &combo->Items;
        selected = combo->ItemIndex;
    }
    if (!items || itemIndex.isEmpty()) return false;
    // the platform's integer conversion ("$" or "0x" for hexadecimal)
    int32_t i = 0;
    if (!TryStrToInt(itemIndex, i)) throw EActionError(QStringLiteral("'%1' is not a valid integer value").arg(itemIndex));
    if (i < 0 || i >= items->size()) return false;
    result = selected == i;
    return true;
}

namespace {
// Kind 4: the selection state of a check box, radio button, list box or combo box.
bool selection(TZxObject& o, const QString& itemIndex, bool& result) {
    switch (o.ObjectType) {
    case otCheckBox: {
        const auto& b = static_cast<const TZxCheckBoxBlock&>(*o.Properties);
        result = b.State == cbChecked;
        return true;
    }
    case otRadioButton:
        result = static_cast<const TZxRadioButtonBlock&>(*o.Properties).Checked;
        return true;
    case otListBox: case otComboBox:
        return ItemIndexCondition(*o.Properties, itemIndex, result);
    default:
        return false;
    }
}
} // namespace

bool EvaluateCondition(const TZxAction& a, TPageFormBase* form, TPageFormBase* modalForm, bool& result) {
    const int kind = a.OptionInt;
    if (kind >= 0 && kind <= 2) {
        if (!modalForm) return false;
        result = modalForm->FormResult == kind;
        return true;
    }
    if (kind >= 3 && kind <= 5) {
        if (!form) return false;
        TZxObject* o = form->GetZxObjectFromName(a.Param1);
        if (!o) {
            // no such object: a menu item of that name gives its checked state
            TMenuItem* item = form->GetMenuItemFromName(a.Param1);
            if (!item) return false;
            result = item->Checked;
            return true;
        }
        if (kind == 4) {
            if (!o->Properties) return false;
            form->SyncObjectState(*o);
            return selection(*o, a.Param2, result);
        }
        // kinds 3 and 5 ask the data set of a table or query object; one
        // without its data set holds no open data
        if (o->ObjectType != otDBQuery && o->ObjectType != otDBTable) return false;
        const TDataSource* source = DataSourceOf(*o);
        const TDataSet* set = source ? source->DataSet() : nullptr;
        const bool open = set && set->Active();
        result = kind == 5 ? open : open && set->RecordCount() > 0;
        return true;
    }
    if (kind == 6) {
        TZxDBConnection* c = FindDBConnection(a.Param1);
        if (!c) return false;
        result = c->Connected();
        return true;
    }
    return false;
}
