/*
 * Stores and loads lookup fields, calculated fields, SQL parameters and field formats as fixed
 * sequences of stream values, and evaluates a calculated field on a data set's current record.
 * Each record's Write and Read must handle the same values in the same order. Lookup and
 * calculated fields start with block version 0 and run inside Guarded with their own site codes,
 * while terms, parameters and formats are bare string lists. The arithmetic reads each operand
 * either as a field of the data set or as a number.
 */
#include "model/db_records.h"

#include "model/block_io.h"
#include "model/stream_primitives.h"
#include "platform/decimal_text.h"
#include "platform/field_number.h"
#include "platform/format.h"

#include <array>
#include <charconv>

namespace {
// Writes the strings in the given order and stops at the first one that fails, so nothing after it
// reaches the stream.
bool writeStrings(TStream& s, std::initializer_list<const QString*> texts) {
    for (const QString* t : texts)
        if (!WriteStreamString(s, *t)) return false;
    return true;
}
// Reads into the strings in the given order; after a failure, the remaining strings keep their
// previous values.
bool readStrings(TStream& s, std::initializer_list<QString*> texts) {
    for (QString* t : texts)
        if (!ReadStreamString(s, *t)) return false;
    return true;
}

// A term's strings report their own failure; the list then ends with false.
bool writeTerms(TStream& s, const std::vector<TCalFieldParam>& terms) {
    // The count goes first as an int32, and readTerms reads it back before the terms.
    s.WriteInt32(static_cast<int32_t>(terms.size()));
    for (const TCalFieldParam& t : terms)
        if (!TCalFieldParam::Write(s, t)) return false;
    return true;
}
// The count is bounded by the bytes left; the list takes the stored count of new terms.
bool readTerms(TStream& s, std::vector<TCalFieldParam>& terms) {
    const int32_t n = s.ReadCount(TCalFieldParam::kMinBytes);
    // Replaces the old list with n default terms; if a read fails part way, the later terms stay
    // default.
    terms.assign(static_cast<size_t>(n), TCalFieldParam{});
    for (TCalFieldParam& t : terms)
        if (!TCalFieldParam::Read(s, t)) return false;
    return true;
}
} // namespace

bool TTableField::Write(TStream& s, const TTableField& f) {
    return Guarded(kWriteSite, [&] {
        // Block version 0, which Read checks with ReadBlockVersion(s, 0), so this layout and that
        // check must change together.
        s.WriteInt32(0);
        if (!WriteStreamString(s, f.FieldName)) return false;
        // The type takes one byte; Read takes it back through ReadEnum, bounded by
        // kFieldTypeCount.
        s.WriteByte(f.FieldType);
        s.WriteInt32(f.FieldSize);
        return writeStrings(s, {&f.KeyFields, &f.LookupDataSet, &f.LookupKeyFields, &f.LookupResultField});
    });
}

bool TTableField::Read(TStream& s, TTableField& f) {
    return Guarded(kReadSite, [&] {
        // The values follow in the order Write puts them: name, type byte, size, then the key and
        // lookup strings.
        if (!ReadBlockVersion(s, 0)) return false;
        if (!ReadStreamString(s, f.FieldName)) return false;
        f.FieldType = ReadEnum<TFieldType>(s, kFieldTypeCount);
        f.FieldSize = s.ReadInt32();
        return readStrings(s, {&f.KeyFields, &f.LookupDataSet, &f.LookupKeyFields, &f.LookupResultField});
    });
}

// The terms have no site code of their own: a failure inside one is the
// calculated field's.
bool TCalFieldParam::Write(TStream& s, const TCalFieldParam& t) {
    return writeStrings(s, {&t.Multiply, &t.FieldName, &t.Divide});
}
bool TCalFieldParam::Read(TStream& s, TCalFieldParam& t) { return readStrings(s, {&t.Multiply, &t.FieldName, &t.Divide}); }

bool TTableCalField::Write(TStream& s, const TTableCalField& f) {
    return Guarded(kWriteSite, [&] {
        s.WriteInt32(0);
        if (!WriteStreamString(s, f.FieldName)) return false;
        s.WriteByte(f.FieldType);
        s.WriteInt32(f.FieldSize);
        // Plus terms come before minus terms, and && skips the minus list once the plus list
        // fails; Read keeps the same order.
        return writeTerms(s, f.PlusFields) && writeTerms(s, f.MinusFields);
    });
}

bool TTableCalField::Read(TStream& s, TTableCalField& f) {
    return Guarded(kReadSite, [&] {
        if (!ReadBlockVersion(s, 0)) return false;
        if (!ReadStreamString(s, f.FieldName)) return false;
        f.FieldType = ReadEnum<TFieldType>(s, kFieldTypeCount);
        f.FieldSize = s.ReadInt32();
        return readTerms(s, f.PlusFields) && readTerms(s, f.MinusFields);
    });
}

bool TSQLParam::Write(TStream& s, const TSQLParam& p) { return writeStrings(s, {&p.Name, &p.ObjectName, &p.FieldName}); }
bool TSQLParam::Read(TStream& s, TSQLParam& p) { return readStrings(s, {&p.Name, &p.ObjectName, &p.FieldName}); }

bool TFieldFormat::Write(TStream& s, const TFieldFormat& f) { return writeStrings(s, {&f.FieldName, &f.Format}); }
bool TFieldFormat::Read(TStream& s, TFieldFormat& f) { return readStrings(s, {&f.FieldName, &f.Format}); }

// Free-function forms of the static Write and Read, with the same results.
bool WriteTableField(TStream& s, const TTableField& f) { return TTableField::Write(s, f); }
bool ReadTableField(TStream& s, TTableField& f) { return TTableField::Read(s, f); }
bool WriteTableCalField(TStream& s, const TTableCalField& f) { return TTableCalField::Write(s, f); }
bool ReadTableCalField(TStream& s, TTableCalField& f) { return TTableCalField::Read(s, f); }
bool WriteSQLParam(TStream& s, const TSQLParam& p) { return TSQLParam::Write(s, p); }
bool ReadSQLParam(TStream& s, TSQLParam& p) { return TSQLParam::Read(s, p); }

namespace {
// An exact decimal field's value digit for digit, as far as an extended
// value holds them (a currency to its four places); false when it holds
// no number.
bool exactOperand(const TField& f, long double& value) {
    // Only a number held as decimal text counts; any other kind of value gives false, and the
    // caller decides what to do next.
    const std::optional<TFieldNumber> n = FieldNumber(f.DataType(), f.Value());
    const QString* plain = n ? std::get_if<QString>(&*n) : nullptr;
    if (!plain) return false;
    // A currency's text is first rounded to four decimal places, then parsed into the long double.
    const QByteArray digits = (f.DataType() == ftCurrency ? RoundedDecimal(*plain, 4) : *plain).toLatin1();
    return std::from_chars(digits.data(), digits.data() + digits.size(), value).ec == std::errc();
}

// One operand: a field of the data set (of a numeric type; null is 0), else
// a number in the fixed number format.
bool getCalFieldOperand(const TDataSet& set, const QString& text, long double& value) {
    // An empty operand counts as absent, which GetCalFieldParamValue treats differently from a
    // value of 0.
    if (text.isEmpty()) return false;
    // A field name is looked up before the text is read as a number, so a field whose name looks
    // like a number wins.
    if (const TField* f = set.FindField(text)) {
        switch (f->DataType()) {
        case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLongWord: case ftShortint: case ftByte:
            value = f->IsNull() ? 0 : f->AsInteger();
            return true;
        case ftLargeint: value = f->IsNull() ? 0 : static_cast<long double>(f->AsLargeInt()); return true;
        case ftFloat: case ftExtended: case ftSingle: value = f->IsNull() ? 0 : f->AsFloat(); return true;
        case ftCurrency: case ftBCD: case ftFMTBcd:
            value = 0;
            // A null value gives 0; a value that exactOperand can parse is used as it is.
            if (f->IsNull() || exactOperand(*f, value)) return true;
            // Without exact text, a BCD or FMTBcd operand counts as absent, while a currency falls
            // back to AsCurrency.
            if (f->DataType() != ftCurrency) return false;
            value = f->AsCurrency();
            return true;
        default: return false;
        }
    }
    double d = 0;
    // Text that names no field must parse with TryStrToFloat; otherwise the operand is absent.
    if (!TryStrToFloat(text, d)) return false;
    value = d;
    return true;
}
} // namespace

double GetCalFieldParamValue(const TDataSet* set, const TCalFieldParam& term) {
    // A null or closed data set gives 0 without reading any operand.
    if (!set || !set->Active()) return 0;
    long double m = 0, f = 0, d = 0, v = 0;
    const bool hasM = getCalFieldOperand(*set, term.Multiply, m);
    const bool hasF = getCalFieldOperand(*set, term.FieldName, f);
    // When Multiply and FieldName are both present they are multiplied, and either one alone is
    // the value; with neither, the term is 0. For example, Multiply "2", a field holding 5 and
    // Divide "4" give 2 x 5 / 4 = 2.5.
    if (hasM) v = hasF ? m * f : m;
    else if (hasF) v = f;
    else return 0;
    if (getCalFieldOperand(*set, term.Divide, d)) {
        // A divisor of 0 makes the whole term 0 instead of dividing; an absent Divide leaves the
        // value undivided.
        if (d == 0) return 0;
        v /= d;
    }
    // The work is done in long double and narrowed to double only here.
    return static_cast<double>(v);
}

double CalculatedFieldValue(const TDataSet* set, const TTableCalField& field) {
    double plus = 0, minus = 0;
    // Each term is evaluated on its own, and a term with no operand adds 0. For example, plus
    // terms 2.5 and 3 with a minus term of 1 give 4.5.
    for (const TCalFieldParam& t : field.PlusFields) plus += GetCalFieldParamValue(set, t);
    for (const TCalFieldParam& t : field.MinusFields) minus += GetCalFieldParamValue(set, t);
    return plus - minus;
}

std::unique_ptr<TField> CreateDefaultField(TFieldType type, const QString& name, TFieldKind kind) {
    switch (type) {
    // These types have no field of their own and give null.
    case ftUnknown: case ftCursor: case ftConnection: case ftParams: case ftStream: case ftObject: return nullptr;
    default: break;
    }
    // A value past the known types also gives null.
    if (type >= kFieldTypeCount) return nullptr;
    auto f = std::make_unique<TField>(name, type, kind);
    // String types start with a size of 20; other types keep the size the TField constructor gives
    // them.
    if (type == ftString || type == ftWideString || type == ftFixedChar || type == ftFixedWideChar) f->Size = 20;
    return f;
}

QString GetFieldTypeName(TFieldType type) {
    // Indexed by the TFieldType value, so the entries must stay in the enum's order, and
    // kFieldTypeCount fixes how many there are.
    static const std::array<const char*, kFieldTypeCount> names = {
        "Unknown", "String", "SmallInt", "Integer", "Word", "Boolean", "Float", "Currency", "BCD", "Date", "Time",
        "DateTime", "Bytes", "VarBytes", "AutoInc", "Blob", "Memo", "Graphic", "FmtMemo", "ParadoxOle", "dBaseOle",
        "TypedBinary", "Cursor", "FixedChar", "WideString", "LargeInt", "ADT", "Array", "Reference", "DataSet",
        "HugeBlob", "HugeClob", "Variant", "Interface", "Dispatch", "Guid", "SQLTimeStamp", "FMTBcdField",
        "FixedWideChar", "WideMemo", "SQLTimeStamp", "String", "LongWord", "ShortInt", "Byte", "Extended",
        "Connection", "Params", "Stream", "SQLTimeStampOffset", "Object", "Single"};
    // A type past the table gives an empty name.
    return type < kFieldTypeCount ? QString::fromLatin1(names[type]) : QString();
}
