/*
 * Runs the data-set commands of page actions and reads the values they take from other controls.
 * RunDataSetCommand finds the table or query object named in Param1 and then either moves through
 * it, opens or closes it, executes its SQL, or sets a field or locates a record. For the last two
 * it uses ObjectFieldValue to read the control named in Param3. PostEditedRecords walks the object
 * tree, posting pending edits, and FormattedFieldText applies a data set's field formats to a
 * field's text.
 */
#include "model/kinds/data_set_commands.h"

#include "model/actions.h"
#include "model/kinds/choice.h"
#include "model/kinds/database.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "platform/field_number.h"
#include "platform/format.h"

namespace {
// The selected entry of a list or combo box: its value when the Values list
// reaches that far, else its item; empty without a selection.
QVariant selectedListValue(const TItemListFields& items, int index) {
    // Both -1 (the default ItemIndex) and an index at or past the item count give an empty string.
    if (index < 0 || index >= items.Items.size()) return QVariant(QString());
    // Example: with Items {A,B,C} and Values {1,2}, index 1 gives "2" and index 2 gives "C",
    // because Values stops short of that item.
    return QVariant(index < items.Values.size() ? items.Values[index] : items.Items[index]);
}

// Assigns a value by the kind of object it came from.
void assignFieldValue(TField& field, const QVariant& value, TObjectType from) {
    switch (from) {
    case otCheckBox: case otRadioButton: field.SetAsBoolean(value.toBool()); return;
    case otSpinEdit: field.SetAsInteger(value.toInt()); return;
    case otDateTimePicker: field.SetAsDateTime(value.toDouble()); return;
    default: field.SetAsString(value.toString()); return;
    }
}
} // namespace

// Relies on the order of TCommandType: any command declared between ctOpenDataSet and
// ctDataSetRefresh counts as a data-set command.
bool ActsOnDataSet(TCommandType c) {
    return (c >= ctOpenDataSet && c <= ctDataSetRefresh) || c == ctExecuteSQL || c == ctSetDataSetFieldValue ||
           c == ctDataSetLocate;
}

// Null, or nullopt for a missing object, a missing block or a kind with no value at this level.
// Otherwise the value is read from the block after it has been synced.
std::optional<QVariant> ObjectFieldValue(IDataSetForm& form, TZxObject* o, TPageLevel level) {
    if (!o || !o->Properties) return std::nullopt;
    const bool desktop = level == TPageLevel::Desktop;
    // Copies the control's live state into its block first, so the cases below read current
    // values.
    form.SyncObjectState(*o);
    const TKindBlock& block = *o->Properties;
    switch (o->ObjectType) {
    case otMemo: return QVariant(static_cast<const TZxMemoBlock&>(block).Lines);
    case otEdit: return QVariant(static_cast<const TZxEditBlock&>(block).Text);
    // Reads State rather than Checked, so a grayed check box gives false.
    case otCheckBox: return QVariant(static_cast<const TZxCheckBoxBlock&>(block).State == cbChecked);
    case otRadioButton: return QVariant(static_cast<const TZxRadioButtonBlock&>(block).Checked);
    case otListBox: {
        const auto& list = static_cast<const TZxListBoxBlock&>(block);
        return selectedListValue(list, list.ItemIndex);
    }
    case otComboBox: {
        const auto& combo = static_cast<const TZxComboBoxBlock&>(block);
        return selectedListValue(combo, combo.ItemIndex);
    }
    // The mask edit, spin edit and date-time picker give a value only at the desktop level. At
    // other levels the command ends without doing anything.
    case otMaskEdit:
        if (desktop) return QVariant(static_cast<const TZxMaskEditBlock&>(block).Text);
        return std::nullopt;
    case otSpinEdit:
        if (desktop) return QVariant(static_cast<const TZxSpinEditBlock&>(block).Value);
        return std::nullopt;
    case otDateTimePicker:
        if (desktop) return QVariant(static_cast<const TZxDateTimePickerBlock&>(block).DateTime);
        return std::nullopt;
    default: return std::nullopt;
    }
}

void RunDataSetCommand(IDataSetForm& form, const TZxAction& a, TPageLevel level) {
    TZxObject* o = form.GetZxObjectFromName(a.Param1);
    if (!o || (o->ObjectType != otDBQuery && o->ObjectType != otDBTable)) return;
    auto* block = dynamic_cast<TZxDataSetBlock*>(o->Properties.get());
    if (!block) return;
    auto* query = dynamic_cast<TZxDBQueryBlock*>(block);
    auto* table = dynamic_cast<TZxDBTableBlock*>(block);
    // Error messages are shown at the desktop level (1) and suppressed elsewhere (0).
    const int errorMessage = level == TPageLevel::Desktop ? 1 : 0;
    TSqlDataSet& set = block->DataSet();
    // When RunDataSetMove reports that it handled the command, nothing below runs.
    if (RunDataSetMove(set, a.Command)) return;
    switch (a.Command) {
    case ctOpenDataSet: case ctCloseDataSet: {
        const bool act = a.Command == ctOpenDataSet;
        // The query's DoActive also takes the form, and the table's does not.
        if (query) query->DoActive(&form, act, errorMessage);
        else if (table) table->DoActive(act, errorMessage);
        return;
    }
    case ctExecuteSQL:
        if (query) query->DoExecuteSQL(&form, errorMessage);
        return;
    case ctSetDataSetFieldValue: case ctDataSetLocate: {
        // Requires an open data set and a field name in Param2. Param3 names the control whose
        // value is used.
        if (!set.Active() || a.Param2.isEmpty()) return;
        TField* field = set.FindField(a.Param2);
        if (!field) return;
        TZxObject* from = form.GetZxObjectFromName(a.Param3);
        const std::optional<QVariant> value = ObjectFieldValue(form, from, level);
        if (!value) return;
        if (a.Command == ctSetDataSetFieldValue) {
            // from is non-null here, since a null object gives no value.
            assignFieldValue(*field, *value, from->ObjectType);
        } else {
            TLocateOptions options;
            // OptionBool decides whether a partial match of the value locates a record.
            options.PartialKey = a.OptionBool;
            set.Locate(field->FieldName(), *value, options);
        }
        return;
    }
    default: return;
    }
}

// Depth-first over every object, including the children of data sets. Each data set in edit or
// insert state is posted.
void PostEditedRecords(TZxObject& root, const std::function<void(const QString&)>& refused) {
    for (const auto& child : root.Objects) {
        if (child->ObjectType == otDBQuery || child->ObjectType == otDBTable)
            if (auto* block = dynamic_cast<TZxDataSetBlock*>(child->Properties.get())) {
                TSqlDataSet& set = block->DataSet();
                if (set.State() == dsEdit || set.State() == dsInsert) {
                    try {
                        set.Post();
                    } catch (const Exception& e) {
                        // A refused post is reported through the callback and then cancelled, so
                        // the record does not stay in edit state.
                        refused(e.Message);
                        try {
                            set.Cancel();
                        } catch (const Exception&) {
                            // the page closes its data sets next, which drops the record
                        }
                    }
                }
            }
        PostEditedRecords(*child, refused);
    }
}

// Gives the raw AsString text unless displayText is set and owner has a non-empty format for this
// field name. Only the first format with a matching name is used.
QString FormattedFieldText(const TField& field, const TZxDataSetBlock* owner, bool displayText) {
    QString text = field.AsString();
    if (!displayText || !owner) return text;
    const TFieldFormat* format = nullptr;
    for (const TFieldFormat& f : owner->FieldFormats)
        if (f.FieldName == field.FieldName()) {
            format = &f;
            break;
        }
    if (!format || format->Format.isEmpty()) return text;
    if ((field.IsNumeric() || field.IsDateTime()) && field.IsNull()) return {};  // no value shows nothing, not a formatted zero
    if (field.IsNumeric()) return FormatFieldNumber(format->Format, field.DataType(), field.Value());
    if (field.IsDateTime()) {
        try {
            // A date that cannot be converted falls back to the raw text instead of throwing.
            return FormatDateTime(format->Format, field.AsDateTime());
        } catch (const EConvertError&) {
            return text;
        }
    }
    // Any other type puts the text in place of every "~". For example, format "Name: ~" with text
    // "Ann" gives "Name: Ann".
    return QString(format->Format).replace(QStringLiteral("~"), text, Qt::CaseInsensitive);
}
