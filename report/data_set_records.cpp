#include "report/data_set_records.h"

#include "report/report_format.h"
#include "platform/decimal_text.h"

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
    if (f->IsBlob()) return f->AsBytes();
    const QVariant value = f->Value();
    // a whole number or exact decimal the database gave as its digits keeps
    // every one of them; a floating-point column's is a double
    const TFieldType type = f->DataType();
    const bool floating = type == ftFloat || type == ftExtended || type == ftSingle;
    if (f->IsNumeric() && !floating && value.typeId() == QMetaType::QString)
        if (const auto plain = PlainDecimal(value.toString(), u'.'))
            return QVariant::fromValue(TReportDecimal{*plain});
    return f->NumberOf(value);
}
