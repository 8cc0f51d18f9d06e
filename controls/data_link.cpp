#include "controls/data_link.h"

#include "controls/grid_refusal.h"
#include "model/errors.h"

#include <QtGui/QFocusEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

bool RunDataStep(const std::function<void()>& step, TDataSet* dataSet) {
    // the user asked for it: a refusal met from now on is told again
    if (dataSet) RearmGridRefusal(*dataSet);
    try {
        step();
        return true;
    } catch (const Exception& e) {
        if (dataSet) ShowStepRefusal(*dataSet, e.Message);
        else ShowErrorMessage(e.Message);
        return false;
    }
}

bool RunFieldWrite(TDataSet* dataSet, const std::function<void()>& step) {
    if (!dataSet || !dataSet->UpdatingRecord()) return RunDataStep(step);
    try {
        step();
        return true;
    } catch (const Exception& e) {
        dataSet->RefuseRecordUpdate(e.Message);
        return false;
    }
}

bool LeavesControl(const QFocusEvent& e) {
    return e.reason() != Qt::ActiveWindowFocusReason && e.reason() != Qt::PopupFocusReason;
}

void KeepFocusAfterRefusal(QWidget& control) {
    // where the focus went in the window; after a box the window may still
    // wait to be active again, and then takes it back to the control
    const QWidget* now = control.window()->focusWidget();
    if (now && now != &control && !control.isAncestorOf(now)) control.setFocus(Qt::OtherFocusReason);
    // the refused text stays, selected, so that what is typed next replaces it
    QLineEdit* line = qobject_cast<QLineEdit*>(&control);
    if (auto* box = qobject_cast<QComboBox*>(&control)) line = box->lineEdit();
    if (line) line->selectAll();
}

TDataLink::TDataLink(QObject* owner) : QObject(owner) {}

void TDataLink::SetDataSource(TDataSource* source) {
    if (source_ == source) return;
    if (source_) disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    modified_ = false;
    if (source) {
        connect(source, &TDataSource::DataChange, this, [this](TField* field) {
            // the link's own steps (starting an edit, writing the field) tell the control nothing
            if (writing_ || (field && field->FieldName().compare(field_, Qt::CaseInsensitive) != 0)) return;
            if (!field) modified_ = false;  // another record, or the record read again
            dataChanged();
        });
        connect(source, &TDataSource::StateChange, this, [this] {
            // a cancel, a post or a close ends what the user typed
            if (!Editing() && modified_) {
                modified_ = false;
                dataChanged();
            }
            if (OnStateChange) OnStateChange();
        });
        connect(source, &TDataSource::UpdateData, this, &TDataLink::UpdateRecord);
        connect(source, &QObject::destroyed, this, [this] {
            if (OnStateChange) OnStateChange();
            dataChanged();
        });
    }
    if (OnStateChange) OnStateChange();
    dataChanged();
}

void TDataLink::SetFieldName(const QString& field) {
    if (field_ == field) return;
    field_ = field;
    modified_ = false;
    dataChanged();
}

bool TDataLink::DataSetActive() const {
    const TDataSet* set = DataSet();
    return set && set->Active();
}

TField* TDataLink::Field() const { return DataSetActive() ? DataSet()->FindField(field_) : nullptr; }

bool TDataLink::Editing() const {
    const TDataSet* set = DataSet();
    return set && (set->State() == dsEdit || set->State() == dsInsert);
}

// The field while there is a record to show (none in an empty data set).
TField* TDataLink::recordField() const {
    TField* f = Field();
    return f && (DataSet()->RecNo() > 0 || Editing()) ? f : nullptr;
}

QVariant TDataLink::Value() const {
    const TField* f = recordField();
    return f ? f->Value() : QVariant();
}

QString TDataLink::DisplayText() const {
    const TField* f = recordField();
    return f ? f->DisplayText() : QString();
}

QString TDataLink::EditText() const {
    const TField* f = recordField();
    return f ? f->Text() : QString();
}

bool TDataLink::CanModify() const {
    const TField* f = Field();
    return f && !ReadOnly && !f->ReadOnly && f->FieldKind() == fkData && DataSet()->CanModify();
}

bool TDataLink::Edit() {
    if (!CanModify()) return false;
    if (Editing()) return true;
    return run([this] { DataSet()->Edit(); }) && Editing();
}

bool TDataLink::Modified() {
    if (!Edit()) return false;
    modified_ = true;
    return true;
}

bool TDataLink::UpdateRecord() {
    if (!modified_ || !Active()) return true;
    modified_ = false;
    if (OnUpdateData) OnUpdateData();
    return !modified_;  // a refused value is pending again
}

void TDataLink::Reset() {
    modified_ = false;
    dataChanged();
}

bool TDataLink::run(const std::function<void()>& step) {
    writing_ = true;
    const bool ok = RunFieldWrite(DataSet(), step);
    writing_ = false;
    return ok;
}

bool TDataLink::SetValue(const QVariant& value) {
    TField* f = Field();
    if (!f || !Edit()) return false;
    const bool ok = run([&] { f->SetValue(value); });
    if (!ok) modified_ = true;  // the user's text stays, to be put right
    return ok;
}

bool TDataLink::SetText(const QString& text) {
    TField* f = Field();
    if (!f || !Edit()) return false;
    const bool ok = run([&] { f->SetText(text); });
    if (!ok) modified_ = true;
    return ok;
}

void TDataLink::dataChanged() {
    if (OnDataChange) OnDataChange();
}
