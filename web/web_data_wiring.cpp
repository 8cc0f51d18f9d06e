// The web page form's database wiring: after a page has been read, its
// table and query objects are closed, linked to the session's connections,
// given their persistent, lookup and calculated fields, opened as stored and
// linked to their masters, and every data twin is bound to the data set it
// names. While the page lives, the data sets' events run the objects' custom
// events, calculated fields are computed and field texts formatted.

#include "model/db_records.h"
#include "model/kinds/choice.h"
#include "model/kinds/data_set_commands.h"
#include "model/kinds/database.h"
#include "platform/format.h"
#include "player/name_lookup.h"
#include "web/user_session.h"
#include "web/web_data.h"
#include "web/web_form.h"

#include <cmath>

namespace {
TZxDataSetBlock* DataSetBlock(const TZxObject& o) {
    if (o.ObjectType != otDBQuery && o.ObjectType != otDBTable) return nullptr;
    return dynamic_cast<TZxDataSetBlock*>(o.Properties.get());
}

void DoActive(TWebForm& form, TZxObject& o, bool act, int errorMessage) {
    if (auto* q = dynamic_cast<TZxDBQueryBlock*>(o.Properties.get())) q->DoActive(&form, act, errorMessage);
    else if (auto* t = dynamic_cast<TZxDBTableBlock*>(o.Properties.get())) t->DoActive(act, errorMessage);
}
}  // namespace

void TWebForm::SyncObjectState(TZxObject& object) {
    if (object.ObjectType != otCheckBox) return;
    if (auto* box = dynamic_cast<TZxCheckBoxBlock*>(object.Properties.get()))
        box->State = box->Checked ? cbChecked : cbUnchecked;
}

TZxObject* TWebForm::DataSetOwner(const TDataSet* dataSet) const {
    if (!dataSet) return nullptr;
    for (const auto& o : WebObjects->Objects)
        if (TZxDataSetBlock* b = DataSetBlock(*o); b && &b->DataSet() == dataSet) return o.get();
    return nullptr;
}

TDataSource* TWebForm::GetDataSourceFromName(const QString& objectName) const {
    if (objectName.isEmpty()) return nullptr;
    TZxObject* o = GetZxObjectFromName(objectName);
    TZxDataSetBlock* b = o ? DataSetBlock(*o) : nullptr;
    return b ? &b->DataSource() : nullptr;
}

void TWebForm::DoDBObjects() {
    // a data-set event may show another page while the wiring runs: the
    // records stay alive on the retired list, and the wiring stops
    const quint64 generation = PageGeneration;
    std::vector<TZxObject*> top;
    for (const auto& o : WebObjects->Objects) top.push_back(o.get());
    std::vector<TWebControl*> twins;
    for (const auto& t : Twins) twins.push_back(t.get());
    auto pageGone = [&] { return PageGeneration != generation; };
    // every data set learns its page and runs the object's events here
    for (TZxObject* o : top) {
        TZxDataSetBlock* b = DataSetBlock(*o);
        if (!b) continue;
        b->Form = this;
        b->ObjectName = o->ObjectName;
        TZxObject* object = o;
        TSqlDataSet& set = b->DataSet();
        // sessions write to the same files at once: none keeps one locked
        // while it shows part of a table
        set.ReadsAllAtOpen = true;
        auto fire = [this, object](const char* name) {
            return [this, object, name](TDataSet&) { DoCustomEvents(object, QString::fromLatin1(name)); };
        };
        set.AfterScroll = fire("AfterScroll");
        set.AfterInsert = fire("AfterInsert");
        set.AfterPost = fire("AfterPost");
        set.AfterDelete = fire("AfterDelete");
        set.OnCalcFields = [this](TDataSet& dataSet) { DataSetCalcFields(dataSet); };
    }
    // 1. closed, each linked to the session's connection of its name
    for (TZxObject* o : top)
        if (o->ObjectType == otDBQuery && !pageGone()) DoActive(*this, *o, false, 0);
    for (TZxObject* o : top)
        if (o->ObjectType == otDBTable && !pageGone()) DoActive(*this, *o, false, 0);
    // 2. fields made, then opened as stored
    for (TZxObject* o : top)
        if (TZxDataSetBlock* b = DataSetBlock(*o); b && !pageGone()) {
            SetDataSetLookupFields(*o);
            DoActive(*this, *o, b->Active, 0);
        }
    // 3. master tables
    if (pageGone()) return;
    for (TZxObject* o : top)
        if (auto* t = o->ObjectType == otDBTable ? dynamic_cast<TZxDBTableBlock*>(o->Properties.get()) : nullptr) {
            t->LinkMaster(GetDataSourceFromName(t->MasterSource));
        }
    // 4. the data twins bound by name
    const TDataSourceFinder find = [this](const QString& name) { return GetDataSourceFromName(name); };
    for (TWebControl* twin : twins)
        if (auto* data = dynamic_cast<TWebDataControl*>(twin); data && !pageGone()) data->BindDataSources(find);
}

void TWebForm::SetDataSetLookupFields(TZxObject& object) {
    TZxDataSetBlock* b = DataSetBlock(object);
    if (!b) return;
    TSqlDataSet& set = b->DataSet();
    set.Close();
    set.ClearFields();
    if (b->Fields.empty() && b->CalFields.empty()) return;
    DoActive(*this, object, true, 0);
    if (!set.Active()) return;
    MakePersistentFields(*b, [this](const QString& name) { return GetDataSourceFromName(name); });
}

void TWebForm::DataSetCalcFields(TDataSet& dataSet) {
    TZxObject* owner = DataSetOwner(&dataSet);
    if (!owner) return;
    for (const TTableCalField& def : DataSetBlock(*owner)->CalFields) {
        const double value = CalculatedFieldValue(&dataSet, def);
        TField* f = dataSet.FieldByName(def.FieldName);
        if (def.FieldType == ftCurrency) f->SetAsCurrency(std::nearbyint(value * 10000.0) / 10000.0);
        else if (def.FieldType == ftFloat) f->SetAsFloat(value);
        else f->SetAsString(FloatToStr(value));
    }
    DoCustomEvents(owner, QStringLiteral("OnCalcFields"));
}

void TWebForm::DoCustomEvents(TZxObject* object, const QString& eventName) {
    TZxDataSetBlock* b = object ? DataSetBlock(*object) : nullptr;
    if (!b) return;
    Loading = false;
    // an event while a page opens or is drawn is a run of its own
    TEventRun run(*this, false);
    const TNameSyntax syntax = TNameSyntax::Current();
    for (size_t i = 0; i < b->CustomEvents.ActionsGroup.size(); ++i) {
        TZxActions* list = &b->CustomEvents.ActionsGroup[i];
        if (syntax.NameMatches(list->StringParam, eventName)) {
            DoActions(list, &list->Variables);
            return;
        }
    }
}

void TWebForm::DBDataSetFieldGetText(TField& sender, QString& text, bool displayText) {
    TZxObject* owner = displayText ? DataSetOwner(sender.DataSet()) : nullptr;
    text = FormattedFieldText(sender, owner ? DataSetBlock(*owner) : nullptr, displayText);
}
