// The page form's database wiring: after a page has been read, its table and
// query objects are linked, prepared and opened, and the data-aware controls
// bound; while the page lives, the data sets' events run the objects' custom
// events, calculated fields are computed and field texts formatted.

#include "model/db_connection.h"
#include "model/globals.h"
#include "model/kinds/data_set_commands.h"
#include "platform/format.h"
#include "player/custom_events.h"
#include "player/page_form_base.h"

#include <cmath>
#include <functional>

namespace {
TZxDataSetBlock* dataSetBlock(TZxObject& o) {
    if (o.ObjectType != otDBQuery && o.ObjectType != otDBTable) return nullptr;
    return dynamic_cast<TZxDataSetBlock*>(o.Properties.get());
}
} // namespace

TZxObject* TPageFormBase::DataSetOwner(const TDataSet* dataSet) const {
    if (!dataSet || !PanelObject) return nullptr;
    for (const auto& child : PanelObject->Objects)
        if (TZxDataSetBlock* b = dataSetBlock(*child); b && &b->DataSet() == dataSet) return child.get();
    return nullptr;
}

namespace {
// Every table and query object of the page, at any depth, learns its page
// and name, and its data set's events run the object's custom events here.
void hookDataSets(TPageFormBase& page, TZxObject& parent) {
    for (const auto& child : parent.Objects) {
        if (TZxDataSetBlock* b = dataSetBlock(*child)) {
            b->Form = &page;
            b->ObjectName = child->ObjectName;
            TZxObject* object = child.get();
            TSqlDataSet& set = b->DataSet();
            auto fire = [&page, object](const char* name) {
                return [&page, object, name](TDataSet&) { FireCustomEvent(object, &page, QString::fromLatin1(name)); };
            };
            set.AfterScroll = fire("AfterScroll");
            set.AfterInsert = fire("AfterInsert");
            set.AfterPost = fire("AfterPost");
            set.AfterDelete = fire("AfterDelete");
            set.OnCalcFields = [&page](TDataSet& dataSet) { page.DataSetCalcFields(dataSet); };
        }
        hookDataSets(page, *child);
    }
}
} // namespace

void TPageFormBase::DoDBObjects() {
    if (!PanelObject) return;
    hookDataSets(*this, *PanelObject);
    auto& top = PanelObject->Objects;
    // 1. closed, each linked to its connection (silently)
    for (const auto& o : top)
        if (o->ObjectType == otDBQuery)
            if (auto* q = dynamic_cast<TZxDBQueryBlock*>(o->Properties.get())) q->DoActive(this, false, 0);
    for (const auto& o : top)
        if (o->ObjectType == otDBTable)
            if (auto* t = dynamic_cast<TZxDBTableBlock*>(o->Properties.get())) t->DoActive(false, 0);
    // 2. fields made, then opened as stored
    for (const auto& o : top) {
        if (o->ObjectType == otDBQuery) {
            if (auto* q = dynamic_cast<TZxDBQueryBlock*>(o->Properties.get())) {
                SetDataSetLookupFields(*o, 1);
                q->DoActive(this, q->Active, 1);
            }
        } else if (o->ObjectType == otDBTable) {
            if (auto* t = dynamic_cast<TZxDBTableBlock*>(o->Properties.get())) {
                SetDataSetLookupFields(*o, 1);
                t->DoActive(t->Active, 1);
            }
        }
    }
    // 3. master tables
    for (const auto& o : top)
        if (o->ObjectType == otDBTable)
            if (auto* t = dynamic_cast<TZxDBTableBlock*>(o->Properties.get())) {
                t->LinkMaster(t->MasterSource.isEmpty() ? nullptr : GetDataSourceFromName(t->MasterSource));
            }
    // 4. bindings
    for (const auto& o : top) BindObjectDataSources(*o);
}

void TPageFormBase::SetDataSetLookupFields(TZxObject& object, int errorMessage) {
    TZxDataSetBlock* b = dataSetBlock(object);
    if (!b) return;
    TSqlDataSet& set = b->DataSet();
    set.Close();
    // the fields it had come back when the open fails (raised at level 2)
    std::vector<std::unique_ptr<TField>> before = set.TakeFields();
    if (b->Fields.empty() && b->CalFields.empty()) return;
    const auto restore = [&set, &before] {
        if (set.Active()) return;
        set.ClearFields();
        for (auto& f : before) set.AddField(std::move(f));
    };
    try {
        if (auto* q = dynamic_cast<TZxDBQueryBlock*>(b)) q->DoActive(this, true, errorMessage);
        else if (auto* t = dynamic_cast<TZxDBTableBlock*>(b)) t->DoActive(true, errorMessage);
    } catch (...) {
        restore();
        throw;
    }
    if (!set.Active()) {
        restore();
        return;
    }
    MakePersistentFields(*b, [this](const QString& name) { return GetDataSourceFromName(name); });
}

void TPageFormBase::BindObjectDataSources(TZxObject& object) {
    if (auto* control = dynamic_cast<IDataAwareControl*>(object.ObjectControl.data()))
        control->BindDataSources([this](const QString& name) { return GetDataSourceFromName(name); });
    for (const auto& child : object.Objects) BindObjectDataSources(*child);
}

void TPageFormBase::DataSetCalcFields(TDataSet& dataSet) {
    TZxObject* owner = DataSetOwner(&dataSet);
    if (!owner) return;
    TZxDataSetBlock* b = dataSetBlock(*owner);
    for (const TTableCalField& def : b->CalFields) {
        const double value = CalculatedFieldValue(&dataSet, def);
        TField* f = dataSet.FieldByName(def.FieldName);
        if (def.FieldType == ftCurrency) f->SetAsCurrency(std::nearbyint(value * 10000.0) / 10000.0);
        else if (def.FieldType == ftFloat) f->SetAsFloat(value);
        else f->SetAsString(FloatToStr(value));
    }
    FireCustomEvent(owner, this, QStringLiteral("OnCalcFields"));
}

void TPageFormBase::DBDataSetFieldGetText(TField& sender, QString& text, bool displayText) {
    // the object that owns the field's data set, at any depth (an action may
    // open a nested table or query object)
    TZxDataSetBlock* b = nullptr;
    const std::function<void(TZxObject&)> find = [&](TZxObject& parent) {
        for (const auto& child : parent.Objects) {
            if (b) return;
            if (TZxDataSetBlock* candidate = dataSetBlock(*child); candidate && &candidate->DataSet() == sender.DataSet())
                b = candidate;
            else find(*child);
        }
    };
    if (displayText && PanelObject) find(*PanelObject);
    text = FormattedFieldText(sender, b, displayText);
}

void TPageFormBase::CloseDataSets() {
    if (!PanelObject) return;
    for (const auto& o : PanelObject->Objects) {
        TZxDataSetBlock* block = nullptr;
        if (o->ObjectType == otDBQuery) {
            auto* q = dynamic_cast<TZxDBQueryBlock*>(o->Properties.get());
            if (q) q->DoActive(this, false, 0);
            block = q;
        } else if (o->ObjectType == otDBTable) {
            auto* t = dynamic_cast<TZxDBTableBlock*>(o->Properties.get());
            if (t) t->DoActive(false, 0);
            block = t;
        }
        // closed, they keep no handle on the connection, which may go next
        if (block) block->DataSet().SetConnection(QSqlDatabase());
    }
}
