// The data-set commands of the web executor: open, close, move, edit and
// post the data set of a table or query object of the page, run a query's
// statement, page a grid, set a field from another object and locate a record.

#include "model/kinds/choice.h"
#include "model/kinds/grid_navigator.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "web/user_session.h"
#include "web/web_form.h"

#include <optional>

namespace {
// The value a memo, edit, check box, radio button, list or combo box of the
// page offers a field; none for another kind or no object.
std::optional<QVariant> WebObjectValue(const TZxObject* o) {
    if (!o || !o->Properties) return std::nullopt;
    const TKindBlock& block = *o->Properties;
    switch (o->ObjectType) {
    case otMemo: return QVariant(static_cast<const TZxMemoBlock&>(block).Lines);
    case otEdit: return QVariant(static_cast<const TZxEditBlock&>(block).Text);
    case otCheckBox: return QVariant(static_cast<const TZxCheckBoxBlock&>(block).Checked);
    case otRadioButton: return QVariant(static_cast<const TZxRadioButtonBlock&>(block).Checked);
    case otListBox:
    case otComboBox: {
        const bool list = o->ObjectType == otListBox;
        const TItemListFields& items = list ? static_cast<const TItemListFields&>(static_cast<const TZxListBoxBlock&>(block))
                                            : static_cast<const TItemListFields&>(static_cast<const TZxComboBoxBlock&>(block));
        const int index = list ? static_cast<const TZxListBoxBlock&>(block).ItemIndex
                               : static_cast<const TZxComboBoxBlock&>(block).ItemIndex;
        if (index < 0 || index >= items.Items.size()) return QVariant(QString());
        return QVariant(index < items.Values.size() ? items.Values[index] : items.Items[index]);
    }
    default: return std::nullopt;
    }
}
}  // namespace

bool TWebForm::DoDataSetCommand(const TZxAction& a) {
    if (a.Command == ctDBGridNextPage || a.Command == ctDBGridPriorPage) {
        TZxObject* o = GetZxObjectFromName(a.Param1);
        if (!o || o->ObjectType != otDBGrid) return true;
        const auto& grid = static_cast<const TZxDBGridBlock&>(*o->Properties);
        TDataSource* source = GetDataSourceFromName(grid.DataSetName);
        TDataSet* set = source ? source->DataSet() : nullptr;
        if (!set || !set->Active()) return true;
        if (grid.WebFromStart)
            session_.ShowMessage(QStringLiteral("For this action, the property \"FromStart\" of \"%1\" should be False.")
                                     .arg(o->ObjectName));
        else if (grid.WebRowLimit <= 0)
            session_.ShowMessage(QStringLiteral("For this action, the property \"RowLimit\" of \"%1\" should be more than 0.")
                                     .arg(o->ObjectName));
        else
            set->MoveBy(a.Command == ctDBGridNextPage ? grid.WebRowLimit : -grid.WebRowLimit);
        return true;
    }
    const bool dataSetCommand = (a.Command >= ctOpenDataSet && a.Command <= ctDataSetRefresh) ||
                                a.Command == ctExecuteSQL || a.Command == ctSetDataSetFieldValue ||
                                a.Command == ctDataSetLocate;
    if (!dataSetCommand) return false;
    TZxObject* o = GetZxObjectFromName(a.Param1);
    if (!o || (o->ObjectType != otDBQuery && o->ObjectType != otDBTable)) return true;
    auto* block = dynamic_cast<TZxDataSetBlock*>(o->Properties.get());
    if (!block) return true;
    auto* query = dynamic_cast<TZxDBQueryBlock*>(block);
    auto* table = dynamic_cast<TZxDBTableBlock*>(block);
    TSqlDataSet& set = block->DataSet();
    if (RunDataSetMove(set, a.Command)) return true;
    switch (a.Command) {
    case ctOpenDataSet:
    case ctCloseDataSet: {
        const bool act = a.Command == ctOpenDataSet;
        if (query) query->DoActive(this, act, 0);
        else if (table) table->DoActive(act, 0);
        break;
    }
    case ctExecuteSQL:
        if (query) query->DoExecuteSQL(this, 0);
        break;
    case ctSetDataSetFieldValue:
    case ctDataSetLocate: {
        if (!set.Active() || a.Param2.isEmpty()) break;
        TField* field = set.FindField(a.Param2);
        const TZxObject* from = GetZxObjectFromName(a.Param3);
        const std::optional<QVariant> value = WebObjectValue(from);
        if (!field || !value) break;
        if (a.Command == ctSetDataSetFieldValue) {
            if (from->ObjectType == otCheckBox || from->ObjectType == otRadioButton) field->SetAsBoolean(value->toBool());
            else field->SetAsString(value->toString());
        } else {
            TLocateOptions options;
            options.PartialKey = a.OptionBool;
            set.Locate(field->FieldName(), *value, options);
        }
        break;
    }
    default: break;
    }
    return true;
}
