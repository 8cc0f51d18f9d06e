#pragma once
// The small records that table and query objects keep beside their data set:
// lookup field definitions, calculated field definitions and their terms, SQL
// parameters and display formats; their stored forms; the arithmetic of a
// calculated field; and two helpers on field types.

#include "platform/data_set.h"
#include "platform/streams.h"

#include <QtCore/QString>
#include <memory>
#include <vector>

// One lookup field to create: FieldName shows LookupResultField of the record
// of LookupDataSet (a table or query object of the page) whose
// LookupKeyFields equal this data set's KeyFields.
struct TTableField {
    static constexpr int kWriteSite = 4113;
    static constexpr int kReadSite = 4114;
    static constexpr int64_t kMinBytes = 4 + 4 + 1 + 4 + 4 * 4;

    QString FieldName;
    TFieldType FieldType = ftUnknown;
    int32_t FieldSize = 0;
    QString KeyFields;
    QString LookupDataSet;
    QString LookupKeyFields;
    QString LookupResultField;

    static bool Write(TStream& stream, const TTableField& field);
    static bool Read(TStream& stream, TTableField& field);
    bool operator==(const TTableField&) const = default;
};

// One term of a calculated field: Multiply x FieldName / Divide, each an
// operand (a field name or a number).
struct TCalFieldParam {
    static constexpr int64_t kMinBytes = 3 * 4;
    QString Multiply;
    QString FieldName;
    QString Divide;

    static bool Write(TStream& stream, const TCalFieldParam& term);
    static bool Read(TStream& stream, TCalFieldParam& term);
    bool operator==(const TCalFieldParam&) const = default;
};

// One calculated field: the sum of its plus terms minus the sum of its minus terms.
struct TTableCalField {
    static constexpr int kWriteSite = 4131;
    static constexpr int kReadSite = 4132;
    static constexpr int64_t kMinBytes = 4 + 4 + 1 + 4 + 4 + 4;

    QString FieldName;
    TFieldType FieldType = ftUnknown;
    int32_t FieldSize = 0;
    std::vector<TCalFieldParam> PlusFields;
    std::vector<TCalFieldParam> MinusFields;

    static bool Write(TStream& stream, const TTableCalField& field);
    static bool Read(TStream& stream, TTableCalField& field);
    bool operator==(const TTableCalField&) const = default;
};

// One SQL parameter of a query object: where Name stands in the statement,
// the value that the object ObjectName (and its field FieldName, for a table
// or query object) supplies is bound.
struct TSQLParam {
    static constexpr int64_t kMinBytes = 3 * 4;
    QString Name;
    QString ObjectName;
    QString FieldName;

    static bool Write(TStream& stream, const TSQLParam& param);
    static bool Read(TStream& stream, TSQLParam& param);
    bool operator==(const TSQLParam&) const = default;
};

// A display format of a field: a number format, a date-time format, or a
// text in which "~" stands for the field's text.
struct TFieldFormat {
    static constexpr int64_t kMinBytes = 2 * 4;
    QString FieldName;
    QString Format;

    static bool Write(TStream& stream, const TFieldFormat& format);
    static bool Read(TStream& stream, TFieldFormat& format);
    bool operator==(const TFieldFormat&) const = default;
};

bool WriteTableField(TStream& stream, const TTableField& field);
bool ReadTableField(TStream& stream, TTableField& field);
bool WriteTableCalField(TStream& stream, const TTableCalField& field);
bool ReadTableCalField(TStream& stream, TTableCalField& field);
bool WriteSQLParam(TStream& stream, const TSQLParam& param);
bool ReadSQLParam(TStream& stream, TSQLParam& param);

// The value of one term on the data set's current record; 0 for a closed data set.
double GetCalFieldParamValue(const TDataSet* dataSet, const TCalFieldParam& term);
// The value of a calculated field on the current record.
double CalculatedFieldValue(const TDataSet* dataSet, const TTableCalField& field);
// A new field of the type, not yet attached; null for the types that have no
// field of their own (unknown, cursor, connection, params, stream, object).
std::unique_ptr<TField> CreateDefaultField(TFieldType fieldType, const QString& name = {},
                                           TFieldKind kind = fkData);
// The display name of a field type ("String", "Integer", ...).
QString GetFieldTypeName(TFieldType fieldType);
