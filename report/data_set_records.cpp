#include "report/data_set_records.h"

void TDataSetRecords::First() {
    if (open()) dataSet_->First();
}

void TDataSetRecords::Next() {
    if (open()) dataSet_->Next();
}

bool TDataSetRecords::Eof() const { return !open() || dataSet_->Eof() || dataSet_->IsEmpty(); }

int TDataSetRecords::RecordCount() const { return open() ? dataSet_->RecordCount() : 0; }

QVariant TDataSetRecords::FieldValue(const QString& field) const {
    if (!open()) return {};
    const TField* f = dataSet_->FindField(field);
    if (!f || f->IsNull()) return {};
    return f->IsBlob() ? QVariant(f->AsBytes()) : f->NumberOf(f->Value());
}
