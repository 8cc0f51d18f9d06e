#include "platform/data_set.h"

#include "platform/record_store.h"

#include "platform/data_filter.h"
#include "platform/decimal_text.h"
#include "platform/field_number.h"
#include "platform/datetime.h"
#include "platform/format.h"
#include "platform/value_datetime.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QSignalBlocker>
#include <algorithm>
#include <utility>
#include <cmath>
#include <limits>
#include <optional>
#include <variant>

struct TDataSet::TFilterNode {
    TFilterExpression Expression;
};

namespace {
QString typeText(const QVariant& v) { return v.toString(); }

bool isStringType(TFieldType t) {
    switch (t) {
    case ftString: case ftFixedChar: case ftWideString: case ftFixedWideChar: case ftMemo: case ftFmtMemo:
    case ftWideMemo: case ftGuid: case ftOraClob:
        return true;
    default: return false;
    }
}

EDatabaseError notEditing() { return EDatabaseError(QStringLiteral("Dataset not in edit or insert mode")); }

// Records read while moving to another: the views of the records (grids)
// hear of it now; the data sources with the move that follows, once.
void recordsReadOnTheWay(TDataSet& set, const std::vector<TDataSource*>& sources) {
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    for (TDataSource* s : sources) quiet.push_back(std::make_unique<QSignalBlocker>(s));
    emit set.RecordsChanged();
}

// The currency type's range: a 64-bit count of ten-thousandths.
bool withinCurrency(const QString& plain) {
    const qsizetype dot = plain.indexOf(u'.');
    const QString fraction = dot < 0 ? QString() : plain.mid(dot + 1);
    bool ok = false;
    (plain.left(dot < 0 ? plain.size() : dot) + fraction.leftJustified(4, u'0')).toLongLong(&ok);
    return ok;
}
} // namespace

// ---------------------------------------------------------------- TField

TField::TField(QString fieldName, TFieldType dataType, TFieldKind kind)
    : fieldName_(std::move(fieldName)), dataType_(dataType), kind_(kind) {}

TField::~TField() = default;

int TField::Index() const {
    if (!dataSet_) return -1;
    const auto& f = dataSet_->fields_;
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i].get() == this) return static_cast<int>(i);
    return -1;
}

bool TField::IsNumeric() const {
    switch (dataType_) {
    case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftBCD: case ftAutoInc:
    case ftLargeint: case ftFMTBcd: case ftLongWord: case ftShortint: case ftByte: case ftExtended: case ftSingle:
        return true;
    default: return false;
    }
}

bool TField::IsDateTime() const {
    switch (dataType_) {
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp: case ftOraTimeStamp: case ftTimeStampOffset:
        return true;
    default: return false;
    }
}

bool TField::IsBlob() const {
    switch (dataType_) {
    case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo: case ftParadoxOle: case ftDBaseOle: case ftTypedBinary:
    case ftOraBlob: case ftOraClob: case ftWideMemo:
        return true;
    default: return false;
    }
}

const QVariant& TField::currentValue() const {
    static const QVariant none;
    if (!dataSet_ || !dataSet_->Active()) throw EDatabaseError(QStringLiteral("Dataset not open"));
    const TDataSet::TRecord* r = dataSet_->calcRecord_ ? dataSet_->calcRecord_ : dataSet_->current();
    if (!r) return none;
    return dataSet_->valueIn(*this, *r);
}

QVariant TField::Value() const { return currentValue(); }

bool TField::IsNull() const {
    const QVariant& v = currentValue();
    return !v.isValid() || v.isNull();
}

void TField::SetValue(const QVariant& value) {
    if (!dataSet_) throw EDatabaseError(QStringLiteral("Field '%1' has no dataset").arg(fieldName_));
    dataSet_->setValue(*this, value);
}

QString TField::AsString() const {
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::QByteArray && !isStringType(dataType_)) return QString::fromLatin1(v.toByteArray());
    if (dataType_ == ftBoolean) return BooleanToStr(AsBoolean());
    if (IsDateTime()) {
        // a date the database writes that no date field holds (before
        // Christ, past the year 9999, infinity, the end of a day): its own
        // text
        TDateTime value = 0;
        if (v.typeId() == QMetaType::QString && !TryValueToDateTime(v, value)) return v.toString();
        const double d = AsDateTime();
        if (dataType_ == ftDate) return DateToStr(d);
        if (dataType_ == ftTime) return TimeToStr(d);
        return DateTimeToStr(d);
    }
    if (IsExactDecimalType(dataType_) && v.typeId() == QMetaType::QString) {
        // every digit the database holds, not the 15 of a double
        if (const std::optional<QString> decimal = PlainDecimal(v.toString(), u'.')) return *decimal;
    }
    // a whole number (an SQLite NUMERIC column keeps 64 bits) with every digit
    if (IsNumeric() && (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int))
        return QString::number(v.toLongLong());
    if (dataType_ == ftFloat || dataType_ == ftCurrency || dataType_ == ftExtended || dataType_ == ftSingle ||
        dataType_ == ftBCD || dataType_ == ftFMTBcd) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok) return FloatToStr(d);
    }
    return typeText(v);
}

namespace {
double toFloat(const QVariant& v, const QString& name) {
    if (v.typeId() == QMetaType::Double) return v.isNull() ? 0 : *static_cast<const double*>(v.constData());
    if (!v.isValid() || v.isNull()) return 0;
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1 : 0;
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        if (TryStrToFloat(v.toString(), d)) return d;
        bool plain = false;  // a decimal as the database writes it
        d = v.toString().trimmed().toDouble(&plain);
        if (plain) return d;
        throw EDatabaseError(QStringLiteral("'%1' is not a valid floating point value for field '%2'").arg(v.toString(), name));
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) throw EDatabaseError(QStringLiteral("Field '%1' cannot be read as a number").arg(name));
    return d;
}
// A float as the nearest whole number; one past 64 bits (or no number at
// all) is refused as the float it is, where a conversion would give the
// smallest whole number.
int64_t wholeOf(double d, const QString& name) {
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
        throw EDatabaseError(
            QStringLiteral("Field '%1' holds %2, which is outside the range of a large integer").arg(name, FloatToStr(d)));
    return static_cast<int64_t>(std::llround(d));
}
} // namespace

int64_t TField::AsLargeInt() const {
    const QVariant& v = currentValue();
    if (!v.isValid() || v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const qlonglong n = v.toString().trimmed().toLongLong(&ok);
        if (ok) return n;
        // an exact decimal ("7.0000", "2.5") as the database writes it
        if (const std::optional<QString> decimal = PlainDecimal(v.toString(), u'.')) {
            const qlonglong whole = RoundedDecimal(*decimal, 0).toLongLong(&ok);
            if (ok) return whole;
        }
        throw EDatabaseError(QStringLiteral("'%1' is not a valid integer value for field '%2'").arg(v.toString(), fieldName_));
    }
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return wholeOf(v.toDouble(), fieldName_);
    // a whole number as it is: through a double it would lose its digits
    // past 53 bits, and the largest would wrap to the smallest
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar: return v.toLongLong();
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        if (v.toULongLong() <= static_cast<qulonglong>(std::numeric_limits<int64_t>::max())) return v.toLongLong();
        throw EDatabaseError(QStringLiteral("Field '%1' holds %2, which is outside the range of a large integer")
                                 .arg(fieldName_)
                                 .arg(v.toULongLong()));
    default: break;
    }
    return wholeOf(toFloat(v, fieldName_), fieldName_);
}

int32_t TField::AsInteger() const {
    const auto refuse = [&](const QString& held) {
        return EDatabaseError(QStringLiteral("Field '%1' holds %2, which is outside the range of an integer "
                                             "(-2147483648 to 2147483647)")
                                  .arg(fieldName_, held));
    };
    // a float past the range is named as it is held, not as a whole number
    // it has none of
    const QVariant& v = currentValue();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        if (!(d > -2147483648.5 && d < 2147483647.5)) throw refuse(FloatToStr(d));
    }
    const int64_t n = AsLargeInt();
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) throw refuse(QString::number(n));
    return static_cast<int32_t>(n);
}
double TField::AsFloat() const { return toFloat(currentValue(), fieldName_); }
double TField::AsCurrency() const { return std::nearbyint(AsFloat() * 10000.0) / 10000.0; }

bool TryValueToDateTime(const QVariant& v, TDateTime& out) {
    if (!v.isValid() || v.isNull()) return false;
    switch (v.typeId()) {
    case QMetaType::QDateTime: out = QDateTimeToDateTime(v.toDateTime()); return true;
    case QMetaType::QDate: out = QDateTimeToDateTime(v.toDate().startOfDay()); return true;
    case QMetaType::QTime: out = v.toTime().msecsSinceStartOfDay() / 86400000.0; return true;
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        // what a database writes for a day before Christ, for infinity or
        // for the end of a day (whose first digits would read as another
        // day, or as midnight)
        static const QRegularExpression beyond(QStringLiteral(R"(\bBC$|infinity|^24:)"), QRegularExpression::CaseInsensitiveOption);
        if (beyond.match(s).hasMatch()) return false;
        const auto moment = [](const QString& text) {
            QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
            if (!dt.isValid()) {
                const QDate d = QDate::fromString(text, Qt::ISODate);
                if (d.isValid()) dt = d.startOfDay();
            }
            return dt;
        };
        QDateTime dt = moment(s);
        // a moment just before the year 10000 that rounds past it ends no day
        // a field holds
        if (dt.isValid() && dt.date().year() > 9999) return false;
        // a fraction finer than the millisecond is rounded to the nearest
        // one, but the day's last half millisecond is its last millisecond
        // (23:59:59.999), never the next day, as the PostgreSQL driver reads
        // a time
        static const QRegularExpression fine(QStringLiteral(R"((:\d\d\.\d{3})\d+)"));
        const QString cut = QString(s).replace(fine, QStringLiteral("\\1"));
        if (cut != s && dt.isValid())
            if (const QDateTime last = moment(cut); last.isValid() && last.date() != dt.date()) dt = last;
        if (dt.isValid()) {
            out = QDateTimeToDateTime(dt);
            return true;
        }
        QTime t = QTime::fromString(s, Qt::ISODateWithMs);
        if (cut != s)
            if (const QTime last = QTime::fromString(cut, Qt::ISODateWithMs); last.isValid() && (!t.isValid() || t < last)) t = last;
        if (t.isValid()) {
            out = t.msecsSinceStartOfDay() / 86400000.0;
            return true;
        }
        return TryStrToDateTime(s, out);
    }
    case QMetaType::Bool: out = v.toBool() ? 1 : 0; return true;
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok) out = d;
        return ok;
    }
    }
}

double TField::AsDateTime() const {
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return 0;
    TDateTime value = 0;
    if (TryValueToDateTime(v, value)) return value;
    if (v.typeId() == QMetaType::QString)
        throw EDatabaseError(QStringLiteral("Field '%1' holds %2, which is no date and time a date field can hold")
                                 .arg(fieldName_, v.toString().trimmed()));
    return toFloat(v, fieldName_);  // raises for what is no number
}

bool TField::AsBoolean() const {
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s.isEmpty()) return false;
        double d = 0;
        if (TryStrToFloat(s, d)) return d != 0;
        throw EDatabaseError(QStringLiteral("'%1' is not a valid boolean value for field '%2'").arg(s, fieldName_));
    }
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    return toFloat(v, fieldName_) != 0;
}

QByteArray TField::AsBytes() const {
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
    return v.toString().toUtf8();
}

void TField::SetAsString(const QString& value) {
    if (isStringType(dataType_) || dataType_ == ftUnknown) SetValue(value);
    else SetText(value);
}
void TField::SetAsInteger(int32_t value) { SetAsLargeInt(value); }
void TField::SetAsLargeInt(int64_t value) {
    if (isStringType(dataType_)) SetValue(QString::number(value));
    else if (dataType_ == ftBoolean) SetValue(value != 0);
    else if (IsNumeric() && dataType_ != ftFloat && dataType_ != ftCurrency && dataType_ != ftExtended &&
             dataType_ != ftSingle && dataType_ != ftBCD && dataType_ != ftFMTBcd)
        SetValue(QVariant::fromValue<qlonglong>(value));
    else SetAsFloat(static_cast<double>(value));
}
void TField::SetAsFloat(double value) {
    if (isStringType(dataType_)) SetValue(FloatToStr(value));
    else if (dataType_ == ftBoolean) SetValue(value != 0);
    else if (IsDateTime()) SetAsDateTime(value);
    else if (IsNumeric() && dataType_ != ftFloat && dataType_ != ftCurrency && dataType_ != ftExtended &&
             dataType_ != ftSingle && dataType_ != ftBCD && dataType_ != ftFMTBcd)
        SetValue(QVariant::fromValue<qlonglong>(std::llround(value)));
    else SetValue(dataType_ == ftCurrency ? std::nearbyint(value * 10000.0) / 10000.0 : value);
}
void TField::SetAsCurrency(double value) { SetAsFloat(std::nearbyint(value * 10000.0) / 10000.0); }
void TField::SetAsDateTime(double value) {
    const QDateTime dt = DateTimeToQDateTime(value);
    if (dataType_ == ftDate) SetValue(dt.date().toString(Qt::ISODate));
    else if (dataType_ == ftTime) SetValue(dt.time().toString(Qt::ISODateWithMs));
    else if (IsDateTime()) SetValue(dt.toString(Qt::ISODateWithMs));
    else if (isStringType(dataType_)) SetValue(DateTimeToStr(value));
    else SetAsFloat(value);
}
void TField::SetAsBoolean(bool value) {
    if (isStringType(dataType_)) SetValue(BooleanToStr(value));
    else SetValue(value);
}
void TField::SetAsBytes(const QByteArray& value) {
    if (isStringType(dataType_)) SetValue(QString::fromUtf8(value));
    else SetValue(value);
}

QString TField::DisplayText() const {
    QString text = AsString();
    if (OnGetText) OnGetText(const_cast<TField&>(*this), text, true);
    else if (dataType_ == ftBlob || dataType_ == ftGraphic || dataType_ == ftTypedBinary || dataType_ == ftOraBlob)
        text = QStringLiteral("(BLOB)");
    return text;
}

QString TField::Text() const {
    QString text = AsString();
    if (OnGetText) OnGetText(const_cast<TField&>(*this), text, false);
    else if (IsNumeric() && !EditFormat.isEmpty() && !IsNull()) text = FormatFieldNumber(EditFormat, dataType_, Value());
    return text;
}

void TField::SetText(const QString& text) {
    if (text.isEmpty() && !isStringType(dataType_)) {
        Clear();
        return;
    }
    if (isStringType(dataType_) || dataType_ == ftUnknown || IsBlob()) {
        SetValue(text);
        return;
    }
    if (dataType_ == ftBoolean) {
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) SetValue(true);
        else if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) SetValue(false);
        else throw EDatabaseError(QStringLiteral("'%1' is not a valid boolean value for field '%2'").arg(text, fieldName_));
        return;
    }
    if (IsDateTime()) {
        TDateTime value = 0;
        if (!TryStrToDateTime(text, value))
            throw EDatabaseError(QStringLiteral("'%1' is not a valid date and time for field '%2'").arg(text, fieldName_));
        SetAsDateTime(value);
        return;
    }
    // a number of the field's own type as written, or the field's error;
    // never a thousands separator dropped or a fraction rounded away
    if (IsWholeNumberType(dataType_)) {
        bool beyond = false;
        const std::optional<qlonglong> n = WrittenWholeNumber(text, &beyond);
        const TWholeRange range = WholeNumberRange(dataType_);
        if (beyond || (n && (*n < range.Min || *n > range.Max)))
            throw EDatabaseError(QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                                     .arg(text, fieldName_)
                                     .arg(range.Min)
                                     .arg(range.Max));
        if (!n) throw EDatabaseError(QStringLiteral("'%1' is not a valid integer value for field '%2'").arg(text, fieldName_));
        SetValue(QVariant::fromValue<qlonglong>(*n));
        return;
    }
    if (IsExactDecimalType(dataType_)) {
        // the decimal digits as written, so that the database stores them
        // without a detour through a binary fraction
        bool beyond = false;
        std::optional<QString> decimal = PlainDecimal(text, FormatSettings::DecimalSeparator, &beyond);
        if (dataType_ == ftCurrency) {
            if (decimal) *decimal = RoundedDecimal(*decimal, 4);
            if (beyond || (decimal && !withinCurrency(*decimal)))
                throw EDatabaseError(QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is "
                                                    "-922337203685477.5808 to 922337203685477.5807")
                                         .arg(text, fieldName_));
        } else if (beyond) {
            throw EDatabaseError(QStringLiteral("%1 is not a valid value for field '%2'. A decimal holds at most %3 "
                                                "digits before the decimal point")
                                     .arg(text, fieldName_)
                                     .arg(kDecimalWholeDigits));
        }
        if (!decimal) throw EDatabaseError(QStringLiteral("'%1' is not a valid number for field '%2'").arg(text, fieldName_));
        if (dataSet_) {
            const QString notKept = dataSet_->InternalDecimalNotKept(*decimal);
            if (!notKept.isEmpty()) throw EDatabaseError(QStringLiteral("%1 for field '%2'").arg(notKept, fieldName_));
        }
        SetValue(*decimal);
        return;
    }
    double d = 0;
    if (!TryStrToFloat(text.trimmed(), d))
        throw EDatabaseError(QStringLiteral("'%1' is not a valid floating point value for field '%2'").arg(text, fieldName_));
    // a whole number past the 53 bits a double keeps: as the whole number it
    // is (an SQLite NUMERIC or DECIMAL column keeps 64 bits), and past 64
    // bits only when the double is that number
    bool beyond = false;
    const std::optional<qlonglong> whole = WrittenWholeNumber(text, &beyond);
    constexpr qlonglong kExactInDouble = qlonglong(1) << 53;
    if (whole && (*whole > kExactInDouble || *whole < -kExactInDouble)) {
        SetValue(QVariant::fromValue<qlonglong>(*whole));
        return;
    }
    if (beyond) {
        const std::optional<QString> written = PlainDecimal(text, u'.');
        if (!written || *written != QString::number(d, 'f', 0))
            throw EDatabaseError(QStringLiteral("%1 has more digits than field '%2' keeps exactly").arg(text.trimmed(), fieldName_));
    }
    SetAsFloat(d);
}

QVariant TField::ValueAt(int recNo) const {
    if (!dataSet_) return {};
    const TDataSet::TRecord* r = dataSet_->recordAt(recNo);
    return r ? dataSet_->valueOf(*this, *r) : QVariant();
}

QVariant TField::NumberOf(const QVariant& value) const {
    if (!IsNumeric() || value.typeId() != QMetaType::QString) return value;
    double d = 0;
    if (TryStrToFloat(value.toString().trimmed(), d)) return d;
    return value;
}

QString TField::DisplayTextAt(int recNo) const {
    if (!dataSet_) return {};
    const TDataSet::TRecord* r = dataSet_->recordAt(recNo);
    if (!r) return {};
    const TDataSet::TRecord* saved = std::exchange(dataSet_->calcRecord_, r);
    QString text;
    try {
        text = DisplayText();
    } catch (...) {
        dataSet_->calcRecord_ = saved;
        throw;
    }
    dataSet_->calcRecord_ = saved;
    return text;
}

// ---------------------------------------------------------------- TDataSet

// The store reads through the data set's own reading methods.
class TDataSet::TReaderLink final : public IRecordReader {
public:
    explicit TReaderLink(TDataSet& set) : set_(set) {}
    bool ReadRow(TRecordValues& row) override {
        while (set_.InternalFetch(row))
            if (!set_.shownAlready(row, 1)) return true;
        return false;
    }
    bool CanReposition() const override { return set_.InternalCanReposition(); }
    void Reposition(int skip) override {
        // reading from elsewhere (a jump far from the window, a scan from
        // the first record) goes on from no walk: the database's row of a
        // record this data set wrote shows where it is met, unless the
        // store holds that record
        set_.jumped();
        set_.InternalReposition(skip);
    }
    bool CanSeek() const override { return set_.InternalCanSeek(); }
    std::vector<TRecordValues> RowsBefore(const TRecordValues& row, int skip, int count) override {
        // the data set's own records met where the database orders them are
        // left out, and as many more read before them
        std::vector<TRecordValues> rows;
        TRecordValues from = row;
        for (int want = count; want > 0;) {
            std::vector<TRecordValues> got = set_.InternalRowsBefore(from, skip, want);
            const bool start = static_cast<int>(got.size()) < want;
            if (!got.empty()) from = got.front();
            skip -= static_cast<int>(got.size());
            std::vector<TRecordValues> kept;
            for (TRecordValues& r : got)
                if (set_.ownRows_.empty() || !set_.shownAlready(r, -1)) kept.push_back(std::move(r));
            want = static_cast<int>(got.size() - kept.size());
            rows.insert(rows.begin(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
            if (start) break;
        }
        return rows;
    }
    void SeekAfter(const TRecordValues& row, int skip) override { set_.InternalSeekAfter(row, skip); }
    bool FollowsKey() const override { return set_.InternalFollowsKey(); }
    TEndFound EndHolds(bool last, const std::vector<TRecordValues>& rows, int skip, bool all) override {
        return set_.InternalEndHolds(last, rows, skip, all);
    }
    std::vector<TRecordValues> RowsAt(int skip, int count) override {
        return set_.InternalRowsAt(skip, count);
    }
    bool KeepsPlace(const TDataRecord& record) const override {
        // a record this data set inserted, or whose key it changed, where
        // the window reads on and back from its own records: a walk would
        // meet only the database's row of it, which does not show while the
        // window has shown it here
        if (set_.ownRows_.empty() || !set_.InternalCanSeek()) return false;
        return std::any_of(set_.ownRows_.begin(), set_.ownRows_.end(),
                           [&](const TOwnRow& own) { return own.Id == record.Id && set_.isOwnRow(own, record.Raw); });
    }
    void ShowsApart() override { set_.InternalShowsApart(); }
    std::vector<TRecordValues> RowsToShow(int skip, int count) override {
        std::vector<TRecordValues> rows = set_.InternalRowsToShow(skip, count);
        // a record this data set wrote shows where the store holds it
        if (!set_.ownRows_.empty())
            std::erase_if(rows, [this](const TRecordValues& row) {
                return std::any_of(set_.ownRows_.begin(), set_.ownRows_.end(), [&](const TOwnRow& own) {
                    const TRecord* held = set_.store_->Holding(own.Id);
                    return held && set_.isOwnRow(own, row) && set_.isOwnRow(own, held->Raw);
                });
            });
        return rows;
    }
    void Prepare(TDataRecord& record) override {
        // a reader may carry more than the columns (a key of its own) after them
        if (record.Raw.size() < static_cast<size_t>(set_.columnCount_)) record.Raw.resize(static_cast<size_t>(set_.columnCount_));
        set_.computeCalculated(record);
    }
    int CurrentPosition() const override { return set_.current_; }
    bool Editing() const override { return set_.state_ == dsEdit || set_.state_ == dsInsert; }
    void CurrentMoved(int pos) override { set_.current_ = pos; }
    bool SameRecord(const TRecordValues& a, const TRecordValues& b) const override { return set_.sameRow(a, b); }
    bool SameOrder(const TRecordValues& a, const TRecordValues& b) const override { return set_.InternalSameOrder(a, b); }

private:
    TDataSet& set_;
};

TDataSet::TDataSet(QObject* owner) : QObject(owner) {}

std::vector<std::vector<QVariant>> TDataSet::InternalRowsAt(int skip, int count) {
    InternalReposition(skip);
    std::vector<std::vector<QVariant>> rows;
    std::vector<QVariant> row;
    while (static_cast<int>(rows.size()) < count && InternalFetch(row)) rows.push_back(std::move(row));
    return rows;
}

TDataSet::~TDataSet() {
    for (TDataSource* s : sources_) s->dataSet_ = nullptr;
    if (masterSource_) disconnect(masterLink_);
}

bool TDataSet::Active() const { return state_ != dsInactive; }

void TDataSet::SetActive(bool active) {
    if (active) Open();
    else Close();
}

void TDataSet::fire(const TDataSetNotifyEvent& e) {
    if (e) e(*this);
}

void TDataSet::setState(TDataSetState s) {
    if (state_ == s) return;
    state_ = s;
    if (store_) store_->ForgetShown();
    emit StateChanged();
}

void TDataSet::checkActive() const {
    if (!Active()) throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TDataSet::bindFields(const std::vector<TColumn>& columns) {
    columnCount_ = static_cast<int>(columns.size());
    readOnlyColumns_.clear();
    for (const TColumn& c : columns) readOnlyColumns_.push_back(c.ReadOnly);
    if (!persistentFields_) fields_.clear();
    if (fields_.empty()) {
        persistentFields_ = false;
        for (size_t c = 0; c < columns.size(); ++c) {
            auto f = std::make_unique<TField>(columns[c].Name, columns[c].Type);
            f->Size = columns[c].Size;
            f->MaxLength = columns[c].MaxLength;
            f->dataSet_ = this;
            f->column_ = static_cast<int>(c);
            fields_.push_back(std::move(f));
        }
        return;
    }
    for (auto& f : fields_) {
        if (f->kind_ != fkData) continue;
        // the column spelt so, else the one spelt so without regard to case
        f->column_ = -1;
        for (size_t c = 0; c < columns.size() && f->column_ < 0; ++c)
            if (columns[c].Name == f->fieldName_) f->column_ = static_cast<int>(c);
        for (size_t c = 0; c < columns.size() && f->column_ < 0; ++c)
            if (columns[c].Name.compare(f->fieldName_, Qt::CaseInsensitive) == 0) f->column_ = static_cast<int>(c);
        if (f->column_ >= 0) f->MaxLength = columns[size_t(f->column_)].MaxLength;
        if (f->column_ < 0) throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(f->fieldName_));
    }
}

void TDataSet::abandonOpen() {
    try {
        InternalClose();
    } catch (...) {}
    store_.reset();
    current_ = kNone;
    editOld_.clear();
    if (!persistentFields_) fields_.clear();
    state_ = dsInactive;
    emit StateChanged();
}

void TDataSet::Open() {
    if (Active()) return;
    if (filtered_ && !filterError_.isEmpty()) throw EDatabaseError(filterError_);
    fire(BeforeOpen);
    setState(dsOpening);
    try {
        const std::vector<TColumn> columns = InternalOpen();
        bindFields(columns);
        state_ = dsBrowse;
        marked_.clear();
        markOrder_.clear();
        startReading();
    } catch (...) {
        abandonOpen();
        throw;
    }
    current_ = knownCount() == 0 ? kNone : first();
    bof_ = true;
    eof_ = knownCount() == 0;
    watchLookupSources();
    emit StateChanged();
    emit LayoutChanged();
    notifyData(nullptr);
    fire(AfterOpen);
    fire(AfterScroll);
}

void TDataSet::Close() {
    if (!Active()) return;
    fire(BeforeClose);
    if (state_ == dsEdit || state_ == dsInsert) Cancel();
    InternalClose();
    store_.reset();
    editOld_.clear();
    current_ = kNone;
    bof_ = eof_ = true;
    if (!persistentFields_) fields_.clear();
    setState(dsInactive);
    emit LayoutChanged();
    notifyData(nullptr);
    fire(AfterClose);
}

TField* TDataSet::FindField(const QString& name) const {
    // the field spelt so first: a database that tells "name" from "NAME" has both
    for (const auto& f : fields_)
        if (f->fieldName_ == name) return f.get();
    for (const auto& f : fields_)
        if (f->fieldName_.compare(name, Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}

TField* TDataSet::FieldByName(const QString& name) const {
    TField* f = FindField(name);
    if (!f) throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return f;
}

QStringList TDataSet::FieldNames() const {
    QStringList names;
    for (const auto& f : fields_) names << f->fieldName_;
    return names;
}

TField* TDataSet::AddField(std::unique_ptr<TField> field) {
    if (Active()) throw EDatabaseError(QStringLiteral("Cannot add fields to an open dataset"));
    if (std::any_of(fields_.begin(), fields_.end(), [&](const auto& f) { return f->fieldName_ == field->fieldName_; }))
        throw EDatabaseError(QStringLiteral("Duplicate field name '%1'").arg(field->fieldName_));
    field->dataSet_ = this;
    fields_.push_back(std::move(field));
    persistentFields_ = true;
    return fields_.back().get();
}

void TDataSet::ClearFields() {
    if (Active()) throw EDatabaseError(QStringLiteral("Cannot remove fields of an open dataset"));
    while (!fields_.empty()) fields_.pop_back();  // from the last to the first
    persistentFields_ = false;
}

std::vector<std::unique_ptr<TField>> TDataSet::TakeFields() {
    if (Active()) throw EDatabaseError(QStringLiteral("Cannot remove fields of an open dataset"));
    std::vector<std::unique_ptr<TField>> taken = std::move(fields_);
    fields_.clear();
    persistentFields_ = false;
    return taken;
}

QVariant TDataSet::FieldValues(const QString& names) const {
    const QStringList list = names.split(u';', Qt::SkipEmptyParts);
    if (list.size() == 1) return FieldByName(list[0].trimmed())->Value();
    QVariantList values;
    for (const QString& n : list) values << FieldByName(n.trimmed())->Value();
    return values;
}

const QVariant& TDataSet::valueIn(const TField& f, const TRecord& r) const {
    static const QVariant none;
    if (f.kind_ == fkData) {
        if (f.column_ < 0 || f.column_ >= static_cast<int>(r.Raw.size())) return none;
        return r.Raw[static_cast<size_t>(f.column_)];
    }
    const int i = f.Index();
    if (i < 0 || i >= static_cast<int>(r.Extra.size())) return none;
    return r.Extra[static_cast<size_t>(i)];
}

void TDataSet::setValue(TField& f, const QVariant& v) {
    checkActive();
    if (state_ == dsCalcFields) {
        if (f.kind_ != fkCalculated) throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(f.fieldName_));
        auto* r = const_cast<TRecord*>(calcRecord_);
        const int i = f.Index();
        if (r && i >= 0) {
            r->Extra.resize(fields_.size());
            r->Extra[static_cast<size_t>(i)] = v;
        }
        return;
    }
    if (state_ != dsEdit && state_ != dsInsert) throw notEditing();
    if (f.ReadOnly || f.kind_ != fkData)
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(f.fieldName_));
    if (static_cast<size_t>(f.column_) < readOnlyColumns_.size() && readOnlyColumns_[static_cast<size_t>(f.column_)])
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified: it is not read from a column of the table "
                                            "the changes are written to")
                                 .arg(f.fieldName_));
    TRecord* r = current();
    if (!r) throw notEditing();
    r->Raw[static_cast<size_t>(f.column_)] = v;
    modified_ = true;
    computeCalculated(*r);
    notifyData(&f);
}

// -- records

TDataSet::TRecord* TDataSet::current() {
    if (current_ == kNone || !store_) return nullptr;
    return store_->At(current_);
}

const TDataSet::TRecord* TDataSet::recordAt(int recNo) const {
    if (recNo < 1 || recNo > knownCount()) return nullptr;
    int pos = kNone;
    if (readAtRecNo(pos, recNo)) return store_->At(pos);
    // while a record is edited the records held stay where they are: one
    // outside them is read beside them, only to be shown
    return state_ == dsEdit || state_ == dsInsert ? store_->ToShow(pos) : nullptr;
}

int TDataSet::knownCount() const { return store_ ? store_->Count() : 0; }
int TDataSet::first() const { return store_ ? store_->First() : 0; }

bool TDataSet::wantsWindow() const {
    return InternalCanReposition() && !(filtered_ && filterTree_) && !(masterSource_ && !masterFields_.isEmpty());
}

std::unique_ptr<TRecordStore> TDataSet::makeKeepAll() {
    return std::make_unique<TKeepAllStore>(
        *link_, [this](const TRecord& r) { return acceptRecord(r); }, ++epoch_);
}

void TDataSet::startReading() {
    current_ = kNone;
    store_.reset();
    ownRows_.clear();
    wroteSinceRead_ = false;
    if (!link_) link_ = std::make_unique<TReaderLink>(*this);
    if (wantsWindow()) store_ = std::make_unique<TWindowStore>(*link_, epoch_);
    else store_ = makeKeepAll();
    store_->At(store_->First());
}

void TDataSet::keepAll() {
    // a window to keeping every record (a filter or master set, or serving lookups)
    if (!store_ || !store_->Windowed()) return;
    auto& window = static_cast<TWindowStore&>(*store_);
    const int before = knownCount();
    const int index = current_ == kNone ? kNone : current_ - window.First();
    std::unique_ptr<TRecordStore> keep = makeKeepAll();
    if (window.HoldsTheStart()) {
        const bool complete = window.HoldsTheEnd() && !InternalCanSeek();
        static_cast<TKeepAllStore&>(*keep).Adopt(window.TakeRecords(), complete);
        store_ = std::move(keep);
        current_ = index;
    } else {
        // records before the window were let go: read from the first again,
        // as far as the current record
        store_ = std::move(keep);
        current_ = kNone;
        InternalReposition(0);
        if (index != kNone) {
            store_->At(index);
            current_ = std::min(index, store_->End() - 1);
            if (current_ < 0) current_ = kNone;
        }
    }
    if (knownCount() != before) emit RecordsChanged();
}

bool TDataSet::fetchOne() { return store_->ReadNext(); }

void TDataSet::fetchAll() {
    const int before = knownCount();
    store_->ReadAll();
    if (knownCount() != before) emit RecordsChanged();
}

int TDataSet::FetchedCount() const { return Active() ? knownCount() : 0; }
bool TDataSet::CanFetchMore() const { return Active() && store_ && !store_->Complete(); }

// While a data set opens (its state says so before its records are there)
// it has no records yet: the queries of the listeners of that state change
// find none.
void TDataSet::FetchMore(int count) {
    if (!store_ || count <= 0) return;
    const int before = knownCount();
    store_->At(store_->End() + count - 1);
    if (knownCount() != before) emit RecordsChanged();
}

int TDataSet::RecordCount() const {
    if (!store_) return 0;
    const_cast<TDataSet*>(this)->fetchAll();
    return knownCount();
}

void TDataSet::ForEachRecord(const std::function<void(int index)>& visit) const {
    if (!Active() || !store_) return;
    TDataSet& self = const_cast<TDataSet&>(*this);
    const TRecord* const saved = calcRecord_;
    struct TRestore {
        TDataSet& set;
        const TRecord* was;
        ~TRestore() { set.calcRecord_ = was; }
    } restore{self, saved};
    int index = 0;
    self.passEvery([&](const TRecord& r) {
        self.calcRecord_ = &r;
        visit(index++);
        return true;
    });
}

void TDataSet::passEvery(const std::function<bool(const TRecord&)>& visit) {
    // while a record is edited the window cannot read the records before
    // it again: every record is read beside it, the edited one as typed
    if ((state_ == dsEdit || state_ == dsInsert) && store_->Windowed() && link_->CanReposition() &&
        !static_cast<const TWindowStore&>(*store_).HoldsTheStart()) {
        visitBeside(visit);
        return;
    }
    const int recNo = RecNo();
    int start = kNone;
    readAtRecNo(start, 1);
    for (int pos = start; const TRecord* r = store_->Passing(pos); ++pos)
        if (!visit(*r)) break;
    // the visit met the current record where the database orders it now: a
    // record this data set wrote that showed on one side of it may stand on
    // the other, so that an end the data set stood at is one no longer
    if (current_ != kNone && RecNo() != recNo) {
        if (eof_ && store_->Loaded(current_ + 1)) eof_ = false;
        if (bof_ && current_ > first()) bof_ = false;
    }
}

void TDataSet::visitBeside(const std::function<bool(const TRecord&)>& visit) {
    const TRecord* typed = current();
    // where a new record goes: before the record that was at its place
    const int newAt = state_ == dsInsert && typed ? current_ - first() : -1;
    bool typedShown = !typed;
    bool more = true;
    TRecord read;
    int index = 0;
    const bool readAll = InternalReadEveryRow([&](std::vector<QVariant>& row) {
        if (!typedShown && index++ == newAt) {
            typedShown = true;
            if (!(more = visit(*typed))) return false;
        }
        // the edited record's row: the record as typed so far
        if (!typedShown && state_ == dsEdit && sameRow(row, editOld_)) {
            typedShown = true;
            return more = visit(*typed);
        }
        read.Raw = std::move(row);
        read.Extra.clear();
        link_->Prepare(read);
        return more = visit(read);
    });
    if (!readAll) throw EDatabaseError(QStringLiteral("The records cannot be read while a record is edited: post or cancel it first"));
    // a new record at the end, or an edited one another program deleted meanwhile
    if (more && !typedShown) visit(*typed);
}

bool TDataSet::IsEmpty() const {
    if (!store_) return true;
    if (knownCount() > 0) return false;
    return !store_->At(store_->First());
}

bool TDataSet::readAtRecNo(int& pos, int recNo) const {
    // a window reading the records before it again can find fewer or more
    // there than it counted, which moves the first record's position; where
    // it found more, it reads on before them to the first
    constexpr int kReads = 256;
    for (int reads = 0;; ++reads) {
        const int firstWas = first();
        const bool knownWas = store_->FirstKnown();
        if (!knownWas && reads < kReads) store_->At(firstWas - 1);
        if (reads < kReads && (first() != firstWas || store_->FirstKnown() != knownWas)) continue;
        pos = firstWas + std::max(recNo, 1) - 1;
        const bool there = store_->At(pos) != nullptr;
        if (first() == firstWas || reads >= kReads) return there;
    }
}

int TDataSet::RecNo() const {
    if (!Active() || current_ == kNone) return 0;
    return current_ - first() + 1;
}

void TDataSet::SetRecNo(int recNo) {
    checkActive();
    checkBrowseMove();
    // a jump outside the window after this data set's own writes counts the
    // records as the database orders them, as the window reading there does
    if (store_ && !store_->Loaded(first() + std::max(recNo, 1) - 1)) {
        if (readAgainWithOwnRecords()) jumped();
        // else the records there as the database has them now, by position
        // (those read ahead of the window may be older than the table)
        else if (store_->Windowed() && state_ == dsBrowse)
            static_cast<TWindowStore&>(*store_).ReadAround(first() + std::max(recNo, 1) - 1);
    }
    int target = first() + std::max(recNo, 1) - 1;
    if (!readAtRecNo(target, recNo)) {
        // past the end as read: the end as Last reads it (another program may
        // have added or deleted records there), then the record of that
        // number, else the last
        readToTheEnd();
        target = first() + std::max(recNo, 1) - 1;
        if (recNo > knownCount() || !readAtRecNo(target, recNo)) {
            target = store_->End() - 1;
            if (knownCount() == 0 || !store_->At(target)) return;
        }
    }
    fire(BeforeScroll);
    jumped();
    current_ = target;
    bof_ = eof_ = false;
    notifyScroll();
    fire(AfterScroll);
}

void TDataSet::connectNotify(const QMetaMethod& signal) {
    (void)signal;
    heard_.store(true, std::memory_order_relaxed);
}

void TDataSet::notifyData(TField* field) {
    if (heard_.load(std::memory_order_relaxed)) emit FieldChanged(field);
    for (TDataSource* s : sources_)
        if (s->enabled_) emit s->DataChange(field);
}

void TDataSet::notifyScroll() {
    if (heard_.load(std::memory_order_relaxed)) emit Scrolled();
    notifyData(nullptr);
}

void TDataSet::checkBrowseMove() {
    // moving away from an edited record posts it when changed, else drops it
    if (state_ != dsEdit && state_ != dsInsert) return;
    UpdateRecord();
    if (modified_) Post();
    else Cancel();
}

void TDataSet::First() {
    checkActive();
    checkBrowseMove();
    fire(BeforeScroll);
    jumped();
    if (!readAgainWithOwnRecords()) readEndAgain(false);
    int target = first();
    readAtRecNo(target, 1);
    current_ = knownCount() == 0 ? kNone : target;
    bof_ = true;
    eof_ = knownCount() == 0;
    notifyScroll();
    fire(AfterScroll);
}

void TDataSet::Last() {
    checkActive();
    checkBrowseMove();
    fire(BeforeScroll);
    jumped();
    {
        // the record left is not held while the rest is read
        const int was = current_;
        if (state_ == dsBrowse) current_ = kNone;
        try {
            readToTheEnd();
        } catch (...) {
            current_ = was;
            throw;
        }
    }
    current_ = knownCount() == 0 ? kNone : store_->End() - 1;
    eof_ = true;
    bof_ = knownCount() == 0;
    notifyScroll();
    fire(AfterScroll);
}

bool TDataSet::stepTo(int direction) {
    // a read before the window may number the records there anew, the
    // current record held there with them: the step goes from where it is
    // (a table another program keeps changing gets as many reads as a jump)
    constexpr int kReads = 256;
    for (int reads = 0;; ++reads) {
        const int from = current_;
        const bool there = store_->At(from + direction) != nullptr;
        if (current_ == from || reads >= kReads) return there;
    }
}

void TDataSet::Next() { MoveBy(1); }
void TDataSet::Prior() { MoveBy(-1); }

int TDataSet::MoveBy(int distance) {
    checkActive();
    checkBrowseMove();
    fire(BeforeScroll);
    int moved = 0;
    if (distance > 0 && !eof_) {
        const int before = knownCount();
        while (moved < distance && current_ != kNone) {
            if (!stepTo(1)) break;
            passOwn(1);
            ++current_;
            ++moved;
        }
        if (heard_.load(std::memory_order_relaxed) && knownCount() != before) recordsReadOnTheWay(*this, sources_);
        if (moved > 0) bof_ = false;
        if (moved < distance) eof_ = true;
    } else if (distance < 0 && !bof_) {
        while (moved > distance && current_ != kNone) {
            if (!stepTo(-1)) break;
            passOwn(-1);
            --current_;
            --moved;
        }
        if (moved < 0) eof_ = false;
        if (moved > distance) bof_ = true;
    }
    if (moved != 0) notifyScroll();
    fire(AfterScroll);
    return moved;
}

// -- editing

bool TDataSet::CanModify() const { return Active() && LockType != ltReadOnly && InternalCanModify(); }

void TDataSet::UpdateRecord() {
    if (state_ != dsEdit && state_ != dsInsert) throw notEditing();
    const bool outer = !updating_;
    updating_ = true;
    if (outer) refused_.clear();
    for (TDataSource* s : sources_)
        if (s->enabled_) emit s->UpdateData();
    if (!outer) return;
    updating_ = false;
    if (!refused_.isEmpty()) throw EDatabaseError(std::exchange(refused_, QString()));
}

void TDataSet::RefuseRecordUpdate(const QString& message) {
    if (updating_ && refused_.isEmpty()) refused_ = message.isEmpty() ? QStringLiteral("Invalid value") : message;
}

void TDataSet::Edit() {
    if (state_ == dsEdit || state_ == dsInsert) return;
    checkActive();
    if (IsEmpty()) {
        Insert();
        return;
    }
    if (!CanModify()) throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    fire(BeforeEdit);
    TRecord* r = current();
    editOld_ = r->Raw;
    modified_ = false;
    setState(dsEdit);
    notifyData(nullptr);
    fire(AfterEdit);
}

void TDataSet::Insert() {
    checkActive();
    checkBrowseMove();
    if (!CanModify()) throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    fire(BeforeInsert);
    fire(BeforeScroll);
    auto r = std::make_unique<TRecord>();
    r->Raw.resize(static_cast<size_t>(columnCount_));
    r->Id = (int64_t(1) << 62) | nextInsertId_++;
    r->New = true;
    // the new record goes before the current one (at the end of an empty set)
    const int at = current_ == kNone ? store_->End() : current_;
    store_->Insert(at, std::move(r));
    current_ = at;
    bof_ = eof_ = false;
    modified_ = false;
    setState(dsInsert);
    emit RecordsChanged();
    fire(OnNewRecord);
    computeCalculated(*current());
    notifyScroll();
    fire(AfterInsert);
    fire(AfterScroll);
}

void TDataSet::Append() {
    checkActive();
    checkBrowseMove();
    fetchAll();
    current_ = kNone;  // so that Insert puts the record at the end
    Insert();
}

void TDataSet::Post() {
    checkActive();
    if (state_ != dsEdit && state_ != dsInsert) throw notEditing();
    UpdateRecord();
    fire(BeforePost);
    TRecord* r = current();
    wroteSinceRead_ = true;
    const bool inserting = state_ == dsInsert;
    try {
        if (inserting)
            InternalInsert(r->Raw);
        else
            InternalUpdate(editOld_, r->Raw);
    } catch (const EWrittenAway&) {
        editOld_.clear();
        modified_ = false;
        setState(dsBrowse);
        dropCurrent();
        fire(AfterPost);
        fire(AfterScroll);
        throw;
    }
    const bool inPlace = InternalShowsOwnWritesWhereMade();
    if (inserting) {
        r->New = false;
        r->Changed = true;
        r->Written = true;
        if (!inPlace) ownWritten(*r);
    } else {
        if (r->Raw != editOld_) r->Changed = true;
        // a new key (or PostgreSQL's new row identity), or new values of the
        // columns the records are ordered by: the database orders the record
        // elsewhere now; a record it wrote before keeps what it holds now
        const bool own = std::any_of(ownRows_.begin(), ownRows_.end(), [id = r->Id](const TOwnRow& o) { return o.Id == id; });
        const bool moves = keyOf(r->Raw) != keyOf(editOld_) || InternalMayMove(editOld_, r->Raw);
        r->Written = r->Written || moves;
        if (own || (!inPlace && moves)) ownWritten(*r);
    }
    if (const auto it = marked_.find(r->Id); it != marked_.end()) it->second = r->Raw;
    editOld_.clear();
    modified_ = false;
    computeCalculated(*r);
    setState(dsBrowse);
    notifyData(nullptr);
    fire(AfterPost);
}

void TDataSet::Cancel() {
    if (state_ != dsEdit && state_ != dsInsert) return;
    fire(BeforeCancel);
    if (state_ == dsInsert) {
        store_->Erase(current_);
        if (current_ >= store_->End()) current_ = store_->End() - 1;
        if (knownCount() == 0) current_ = kNone;
        eof_ = bof_ = knownCount() == 0;
        emit RecordsChanged();
    } else if (TRecord* r = current()) {
        r->Raw = editOld_;
        computeCalculated(*r);
    }
    editOld_.clear();
    modified_ = false;
    setState(dsBrowse);
    notifyData(nullptr);
    fire(AfterCancel);
}

void TDataSet::Delete() {
    checkActive();
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (state_ == dsEdit) Cancel();
    if (IsEmpty()) throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (!CanModify()) throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    fire(BeforeDelete);
    fire(BeforeScroll);
    store_->Reach(current_);
    wroteSinceRead_ = true;
    InternalDelete(current()->Raw);
    dropCurrent();
    fire(AfterDelete);
    fire(AfterScroll);
}

void TDataSet::dropCurrent() {
    std::erase_if(ownRows_, [id = current()->Id](const TOwnRow& own) { return own.Id == id; });
    store_->Erase(current_);
    if (current_ >= store_->End() && !store_->At(current_)) current_ = store_->End() - 1;
    if (knownCount() == 0) current_ = kNone;
    eof_ = knownCount() == 0;
    bof_ = knownCount() == 0;
    emit RecordsChanged();
    notifyScroll();
}

bool TDataSet::sameRecord(const TRecord& a, const std::vector<QVariant>& was, const std::vector<int>& key) const {
    if (key.empty()) return a.Raw == was;
    for (int c : key) {
        const size_t i = static_cast<size_t>(c);
        if (i >= a.Raw.size() || i >= was.size() || !was[i].isValid() || a.Raw[i] != was[i]) return false;
    }
    return true;
}

std::vector<QVariant> TDataSet::keyOf(const std::vector<QVariant>& raw) const {
    std::vector<QVariant> key;
    for (int c : InternalKeyColumns()) key.push_back(static_cast<size_t>(c) < raw.size() ? raw[static_cast<size_t>(c)] : QVariant());
    return key;
}

// A record this data set inserted, or whose key it changed, shows where it
// was written while the store holds it, and where the walk that passed it
// there (Next or Prior off it, no jump since) goes on: the database's row of
// it, which such a walk meets again where the database orders it, is not a
// second record. Else it shows where the database orders it.
bool TDataSet::shownAlready(const std::vector<QVariant>& row, int direction) {
    if (ownRows_.empty()) return false;
    for (auto it = ownRows_.begin(); it != ownRows_.end(); ++it) {
        if (!isOwnRow(*it, row)) continue;
        if (std::vector<QVariant> key = keyOf(row); !key.empty() && key != it->Key &&
                                                    std::find(it->Renumbered.begin(), it->Renumbered.end(), key) == it->Renumbered.end()) {
            // found by its values in rows numbered anew (VACUUM): of rows
            // alike, the first one met stands for it in that numbering, so
            // that its twins there show, as the table holds its row once
            it->Renumbered.push_back(std::move(key));
        }
        // the record of that id is the own one while it has its key: a
        // window that read its place again holds another record there
        const TRecord* held = store_ ? store_->Holding(it->Id) : nullptr;
        if ((held && isOwnRow(*it, held->Raw)) || it->Passed == direction)
            return true;
        ownRows_.erase(it);
        return false;
    }
    return false;
}

bool TDataSet::isOwnRow(const TOwnRow& own, const std::vector<QVariant>& row) const {
    // by values: records without a key, or a row VACUUM numbered anew
    if (const std::vector<int> key = InternalKeyColumns(); !key.empty()) {
        const std::vector<QVariant> rowKey = keyOf(row);
        if (rowKey == own.Key) return true;
        if (!identityKey(key) || InternalSameNumbering(row, own.Raw)) return false;
        // a numbering where a row stands for it already
        for (const std::vector<QVariant>& renumbered : own.Renumbered)
            if (renumbered.back() == rowKey.back()) return renumbered == rowKey;
    }
    for (size_t i = 0; i < static_cast<size_t>(columnCount_); ++i)
        if (!SameValue(i < row.size() ? row[i] : QVariant(), i < own.Raw.size() ? own.Raw[i] : QVariant())) return false;
    return true;
}

void TDataSet::passOwn(int direction) {
    if (ownRows_.empty()) return;
    const TRecord* r = store_->Loaded(current_);
    if (!r) return;
    for (TOwnRow& own : ownRows_)
        if (own.Id == r->Id && isOwnRow(own, r->Raw)) own.Passed = direction;
}

bool TDataSet::ownWritesMislead() const {
    const bool otherState = wroteSinceRead_ && InternalShowsItsStart();
    return (!ownRows_.empty() || otherState) && store_ && store_->Windowed() && InternalCanReposition();
}

bool TDataSet::readAgainWithOwnRecords() {
    // a window shows a record this data set wrote where it was written, and
    // one that let go of such a record has read past the database's row of
    // it as shown already: a jump to an end reads the records again, so it
    // lands on the record the database orders there and the walk from it
    // shows each record where the database orders it; a reading that shows
    // the rows of its start reads on after a write from the table as
    // written: the records of its start held meanwhile (another program may
    // have moved some since) are not walked together with those, so a jump
    // reads every record from the one state of the table
    if (!ownWritesMislead()) return false;
    InternalReadFromFirst();
    startReading();
    emit RecordsChanged();
    return true;
}

void TDataSet::readToTheEnd() {
    if (!readAgainWithOwnRecords()) readEndAgain(true);
    fetchAll();
}

void TDataSet::readAgainAround(int& target) {
    // a window shows such a record where it was written, and may have read
    // past the database's row of it as shown already, or let go of it: a
    // walk from a record it passed over would never show it; records of a
    // reading's start held beside those read after a write are not walked
    // together either
    if (state_ != dsBrowse || !ownWritesMislead()) return;
    const TRecord* r = store_->At(target);
    if (!r) return;
    const std::vector<QVariant> was = r->Raw;
    const int64_t id = r->Id;
    const int place = target;
    const int counted = placeByTheDatabase(place);
    const int current = current_;
    current_ = kNone;
    try {
        // a reading that shows its start reads the table as it is now,
        // where the database counts the record
        if (InternalShowsItsStart()) InternalReadFromFirst();
        if (!static_cast<TWindowStore&>(*store_).ReadAgainAround(place)) {
            current_ = current;
            return;
        }
    } catch (...) {
        current_ = current;
        throw;
    }
    ownRows_.clear();
    wroteSinceRead_ = false;
    emit RecordsChanged();
    int found = findAgain(was, InternalKeyColumns(), counted, true);
    // another program deleted it meanwhile: the record at its place, else the last
    if (found == kNone && store_->At(place)) found = place;
    if (found == kNone) {
        store_->ReadAll();
        found = knownCount() > 0 ? store_->End() - 1 : kNone;
    }
    // its marks still find it
    if (found != kNone)
        if (TRecord* f = store_->At(found)) f->Id = id;
    target = found;
}

int TDataSet::placeByTheDatabase(int place) {
    if (InternalShowsOwnWritesWhereMade()) return first() + InternalPlaceByTheDatabase(place - first());
    // the records this data set wrote that the window shows before place,
    // where the database orders them after it: the database counts the
    // record that many places earlier (which tells it from a twin beside it)
    int earlier = 0;
    for (int p = place - 1; p >= first(); --p) {
        const TRecord* r = store_->Loaded(p);
        if (!r) break;
        const auto own = std::find_if(ownRows_.begin(), ownRows_.end(), [id = r->Id](const TOwnRow& o) { return o.Id == id; });
        if (own == ownRows_.end()) continue;
        try {
            const std::vector<int> at = InternalPlacesOf(own->Raw, InternalKeyColumns().empty());
            if (at.size() == 1 && first() + at.front() >= place) ++earlier;
        } catch (const EDatabaseError&) {
        }
    }
    return place - earlier;
}

void TDataSet::readEndAgain(bool last) {
    if (!store_ || !store_->Windowed() || state_ != dsBrowse) return;
    // the record left is not held while the end is read again
    const int was = current_;
    current_ = kNone;
    try {
        if (static_cast<TWindowStore&>(*store_).ReadEndAgain(last)) emit RecordsChanged();
    } catch (...) {
        current_ = was;
        throw;
    }
    current_ = was;
}

void TDataSet::jumped() {
    for (TOwnRow& own : ownRows_) own.Passed = 0;
}

void TDataSet::ownWritten(const TRecord& r) {
    // records without a key: one told apart by its values (no other row
    // holds them), where the reading can count them
    if (InternalKeyColumns().empty()) {
        bool alone = false;
        try {
            alone = InternalPlacesOf(r.Raw, true).size() == 1;
        } catch (const EDatabaseError&) {
        }
        if (!alone) {
            std::erase_if(ownRows_, [id = r.Id](const TOwnRow& own) { return own.Id == id; });
            return;
        }
    }
    for (TOwnRow& own : ownRows_)
        if (own.Id == r.Id) {
            own.Key = keyOf(r.Raw);
            own.Raw = r.Raw;
            own.Renumbered.clear();
            return;
        }
    ownRows_.push_back({r.Id, keyOf(r.Raw), 0, r.Raw, {}});
}

void TDataSet::Refresh() {
    checkActive();
    checkBrowseMove();
    const int oldRecNo = RecNo();
    std::vector<QVariant> was;
    int64_t wasId = -1;
    // the records after the current one, in case another program deleted or
    // changed it meanwhile: the ones read, else as the database now holds them
    // after it where it can tell
    constexpr size_t kFollowers = 16;
    constexpr size_t kKnown = static_cast<size_t>(kRecordWindow);
    std::vector<std::vector<QVariant>> followers, before;
    // a current record the data set cannot read (a step that lost its
    // place there): the records before it tell where it goes on
    const TRecord* here = nullptr;
    try {
        here = current();
    } catch (const EDatabaseError&) {
        here = store_ ? store_->Loaded(current_) : nullptr;
    }
    if (here) {
        was = here->Raw;
        wasId = here->Id;
    }
    if (current_ != kNone && store_) {
        try {
            for (int i = current_ + 1; here && followers.size() < kFollowers; ++i) {
                const TRecord* next = store_->At(i);
                if (!next) break;
                if (!next->New) followers.push_back(next->Raw);
            }
        } catch (const EDatabaseError&) {
            // it cannot tell where it is: the records read so far
        }
        // and the ones after them and before it that are in memory: where
        // every record read after it is gone, the walk goes on after the
        // last one still there of those before it
        for (int i = current_ + 1 + static_cast<int>(followers.size()); here && followers.size() < kKnown; ++i) {
            const TRecord* next = store_->Loaded(i);
            if (!next) break;
            if (!next->New) followers.push_back(next->Raw);
        }
        for (int i = current_ - 1; i >= first() && before.size() < kKnown; --i) {
            const TRecord* previous = store_->Loaded(i);
            if (!previous) break;
            if (!previous->New) before.push_back(previous->Raw);
        }
    }
    // the records this data set wrote that show on one side of the current
    // record (the walk to it has passed them, or a walk from it reaches
    // them), wherever the database orders them
    std::vector<TWritten> written;
    if (here && store_ && current_ != kNone && InternalShowsOwnWritesWhereMade()) {
        // a reading that lays them over its rows knows them all
        const std::vector<QVariant> wasKey = keyOf(was);
        for (const auto& [place, row] : InternalRowsLaidOver()) {
            const int pos = first() + place;
            if (pos != current_ && (wasKey.empty() || keyOf(row) != wasKey))
                written.push_back({row, {}, pos < current_ ? -1 : 1, pos - current_});
        }
    } else if (here && store_ && current_ != kNone) {
        for (const auto& [pos, r] : store_->InMemory())
            if (r->Written && !r->New && r->Id != wasId && pos != current_)
                written.push_back({r->Raw, r->Extra, pos < current_ ? -1 : 1, pos - current_});
        // and those a walk passed that the store let go of: behind it
        for (const TOwnRow& own : ownRows_)
            if (own.Passed != 0 && own.Id != wasId && !store_->Holding(own.Id))
                written.push_back({own.Raw, {}, -own.Passed, -own.Passed * (kRecordWindow + 1)});
    }
    try {
        InternalClose();
        const std::vector<TColumn> columns = InternalOpen();
        // the fields stay the same objects, with what was given them (display
        // and edit formats, events), while the columns are the same
        bool sameColumns = !persistentFields_ && fields_.size() == columns.size();
        for (size_t c = 0; sameColumns && c < columns.size(); ++c)
            sameColumns = fields_[c]->kind_ == fkData && fields_[c]->fieldName_ == columns[c].Name &&
                          fields_[c]->dataType_ == columns[c].Type;
        persistentFields_ = persistentFields_ || sameColumns;
        bindFields(columns);
        if (sameColumns) {
            persistentFields_ = false;
            for (size_t c = 0; c < columns.size(); ++c) fields_[c]->Size = columns[c].Size;
        }
        startReading();
    } catch (...) {
        // closed, as an open that failed leaves it
        abandonOpen();
        bof_ = eof_ = true;
        emit LayoutChanged();
        notifyData(nullptr);
        throw;
    }
    // the record that was current: by its key where the records have one,
    // else by its values, nearest its place; where another program deleted
    // or changed it, the first of the records that followed it still there,
    // so that a walk goes on where it was; else the one at its place
    int found = kNone;
    if (!was.empty() || !before.empty()) {
        const std::vector<int> key = InternalKeyColumns();
        const int place = first() + oldRecNo - 1;
        if (!was.empty()) found = findAgain(was, key, place, true);
        // its bookmark still finds it
        if (found != kNone)
            if (TRecord* r = store_->At(found)) r->Id = wasId;
        if (found == kNone) {
            // the first still there of those after it, else the one after
            // the last still there of those before it
            std::vector<std::vector<QVariant>> known = std::move(followers);
            std::vector<int> places;
            for (size_t k = 0; k < known.size(); ++k) places.push_back(place + static_cast<int>(k) + 1);
            const size_t after = known.size();
            for (size_t k = 0; k < before.size(); ++k) {
                known.push_back(std::move(before[k]));
                places.push_back(place - static_cast<int>(k) - 1);
            }
            size_t which = 0;
            int at = kNone;
            if (findFirstOf(known, places, key, true, which, at))
                found = which < after || !store_->At(at + 1) ? at : at + 1;
        }
        if (found == kNone && knownCount() > 0 && store_->At(place)) found = place;
        if (found == kNone && knownCount() > 0) {
            store_->ReadAll();
            if (knownCount() > 0) found = store_->End() - 1;
        }
    }
    current_ = found != kNone ? found : (knownCount() == 0 ? kNone : first());
    if (current_ != kNone && !written.empty()) placeWritten(written);
    bof_ = current_ == kNone || current_ == first();
    eof_ = knownCount() == 0;
    emit LayoutChanged();
    emit RecordsChanged();
    notifyScroll();
}

void TDataSet::placeWritten(std::vector<TWritten>& written) {
    // the records read around the current one
    int low = current_, high = current_;
    while (store_->Loaded(low - 1)) --low;
    while (store_->Loaded(high + 1)) ++high;
    const std::vector<int> key = InternalKeyColumns();
    const auto isRowOf = [&](const std::vector<QVariant>& row, const TWritten& w) {
        return key.empty() ? sameValues(row, w.Raw) : keyOf(row) == keyOf(w.Raw);
    };
    // a reading that lays this data set's writes over its rows leaves the
    // row out itself, else a walk meeting it does
    const bool laidOver = InternalShowsOwnWritesWhereMade();
    // the ones before it in their order, each put after those, then the
    // ones after it in theirs
    std::stable_sort(written.begin(), written.end(), [](const TWritten& a, const TWritten& b) { return a.Offset < b.Offset; });
    for (TWritten& w : written) {
        // its row as the database orders it now, where read: on its side
        // it stays there; else it goes from there (a walk on from the
        // current record would show it a second time, a walk back never)
        int row = kNone;
        for (int p = low; p <= high && row == kNone; ++p)
            if (const TRecord* r = store_->Loaded(p); r && p != current_ && isRowOf(r->Raw, w)) row = p;
        if (row != kNone && (row < current_ ? -1 : 1) == w.Side) continue;
        // it shows what the table holds now, not what was written: its row
        // as just read, else as the database holds it; where another program
        // deleted it (or gave it another key) it is gone, and a row it holds
        // under another key shows where the database orders it
        if (row != kNone) {
            w.Raw = store_->Loaded(row)->Raw;
        } else {
            std::optional<std::vector<QVariant>> now = InternalRowNow(w.Raw);
            if (!now) continue;
            w.Raw = std::move(*now);
        }
        if (laidOver && row == kNone) {
            if (!store_->Windowed()) continue;
            const int at = InternalPlaceLaidOver(w.Raw);
            // where it cannot be told, it shows where the database orders it
            if (at < 0) continue;
            row = first() + at;
            if ((row < current_ ? -1 : 1) == w.Side) continue;
        }
        const int from = row == kNone ? kNone : row - first();
        if (row != kNone) {
            store_->Erase(row);
            if (row < current_) --current_;
            if (row < low) --low;
            if (row <= high) --high;
        }
        auto r = std::make_unique<TRecord>();
        r->Raw = w.Raw;
        r->Extra = std::move(w.Extra);
        r->Id = (int64_t(1) << 62) | nextInsertId_++;
        r->Changed = r->Written = true;
        computeCalculated(*r);
        // where it showed from the current record, on its side among the
        // records read
        const int at = w.Side < 0 ? std::clamp(current_ + w.Offset, low, current_)
                                  : std::clamp(current_ + w.Offset, current_ + 1, high + 1);
        const int64_t id = r->Id;
        store_->Insert(at, std::move(r));
        if (laidOver) {
            InternalLayOver(w.Raw, from, at - first());
        } else {
            ownRows_.push_back({id, keyOf(w.Raw), -w.Side, w.Raw, {}});
            InternalShowsApart();
        }
        if (at <= current_) ++current_;
        ++high;
    }
}
// -- search

namespace {
// A search key, read as a number of its field's type once for the whole
// walk over the records.
struct TSearchKey {
    QVariant Value;
    std::optional<TFieldNumber> Number;
};
TSearchKey searchKey(const TField& f, const QVariant& key) {
    TSearchKey k{key, std::nullopt};
    if (f.IsNumeric() && key.isValid() && !key.isNull() && key.typeId() != QMetaType::Bool)
        k.Number = FieldNumber(f.DataType(), key);
    return k;
}

bool keyMatches(const TField& f, const QVariant& value, const TSearchKey& searched, TLocateOptions o) {
    const QVariant& key = searched.Value;
    const bool valueNull = !value.isValid() || value.isNull();
    const bool keyNull = !key.isValid() || key.isNull();
    if (valueNull || keyNull) return valueNull && keyNull;
    const Qt::CaseSensitivity cs = o.CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (key.typeId() == QMetaType::Bool) {
        // a check mark matches true, a non-zero number or the text "True"
        bool have = false;
        if (value.typeId() == QMetaType::QString) {
            double d = 0;
            have = value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                   (TryStrToFloat(value.toString(), d) && d != 0);
        } else {
            have = value.toBool();
        }
        return have == key.toBool();
    }
    if (f.IsNumeric() && !o.PartialKey) {
        // as numbers of the field's type when both read as one, else as texts
        if (searched.Number)
            if (const std::optional<TFieldNumber> a = FieldNumber(f.DataType(), value))
                return CompareFieldNumbers(*a, *searched.Number) == 0;
    }
    const QString text = value.typeId() == QMetaType::Bool ? BooleanToStr(value.toBool()) : value.toString();
    const QString keyText = key.toString();
    if (o.PartialKey) return text.startsWith(keyText, cs);
    return text.compare(keyText, cs) == 0;
}

std::vector<TSearchKey> keyList(const std::vector<TField*>& fields, const QVariant& keyValues) {
    std::vector<QVariant> values;
    if (fields.size() > 1 && keyValues.typeId() == QMetaType::QVariantList)
        for (const QVariant& v : keyValues.toList()) values.push_back(v);
    else values.push_back(keyValues);
    values.resize(fields.size());
    std::vector<TSearchKey> keys;
    for (size_t k = 0; k < fields.size(); ++k) keys.push_back(searchKey(*fields[k], values[k]));
    return keys;
}
} // namespace

bool TDataSet::Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options) {
    checkActive();
    checkBrowseMove();
    std::vector<TField*> fields;
    for (const QString& n : keyFields.split(u';', Qt::SkipEmptyParts)) fields.push_back(FieldByName(n.trimmed()));
    if (fields.empty()) throw EDatabaseError(QStringLiteral("Field '' not found"));
    const std::vector<TSearchKey> keys = keyList(fields, keyValues);
    const int before = knownCount();
    int start = kNone;
    readAtRecNo(start, 1);
    for (int i = start;; ++i) {
        const TRecord* found = store_->At(i);
        if (!found) break;
        const TRecord& r = *found;
        bool all = true;
        for (size_t k = 0; k < fields.size() && all; ++k) all = keyMatches(*fields[k], valueOf(*fields[k], r), keys[k], options);
        if (!all) continue;
        if (knownCount() != before) recordsReadOnTheWay(*this, sources_);
        fire(BeforeScroll);
        jumped();
        readAgainAround(i);
        // read again where the database orders the records: records of its
        // values just before it, which no key tells from it, match first
        if (InternalKeyColumns().empty())
            for (const TRecord* here = i == kNone ? nullptr : store_->Loaded(i); here && i > first(); --i) {
                const TRecord* before = store_->Loaded(i - 1);
                if (!before || !sameValues(before->Raw, here->Raw)) break;
                here = before;
            }
        current_ = i;
        bof_ = i == kNone;
        eof_ = i == kNone;
        notifyScroll();
        fire(AfterScroll);
        return true;
    }
    if (knownCount() != before) emit RecordsChanged();
    return false;
}

QVariant TDataSet::Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields) {
    if (!Active()) return {};
    // a data set that lookup fields read is searched once per record shown:
    // it keeps its records instead of reading them again each time
    if (store_->Windowed() && state_ == dsBrowse) keepAll();
    std::vector<TField*> fields;
    for (const QString& n : keyFields.split(u';', Qt::SkipEmptyParts)) fields.push_back(FieldByName(n.trimmed()));
    TField* result = FieldByName(resultFields.trimmed());
    const std::vector<TSearchKey> keys = keyList(fields, keyValues);
    // every record from the first (while one is typed into: read beside the
    // ones held, as a visit reads them) up to the first that matches
    QVariant value;
    passEvery([&](const TRecord& r) {
        bool all = !fields.empty();
        for (size_t k = 0; k < fields.size() && all; ++k) all = keyMatches(*fields[k], valueOf(*fields[k], r), keys[k], {});
        if (all) value = valueOf(*result, r);
        return !all;
    });
    return value;
}

TBookmark TDataSet::GetBookmark() const {
    if (!Active() || current_ == kNone) return {};
    const TRecord* r = const_cast<TDataSet*>(this)->current();
    if (!r) return {};
    // the record's values: a window finds a record it let go of by its
    // position and tells by them whether another record stands there now,
    // and every store finds by them the record of a mark made before the
    // records were read again (Refresh, a jump after this data set's own
    // writes), wherever it is now
    if (!marked_.count(r->Id)) {
        markOrder_.push_back(r->Id);
        if (markOrder_.size() > kMarksKept) {
            marked_.erase(markOrder_.front());
            markOrder_.pop_front();
        }
    }
    marked_[r->Id] = r->Raw;
    return TBookmark{r->Id};
}

int TDataSet::findMarked(int64_t id) const {
    TDataSet& self = const_cast<TDataSet&>(*this);
    const int index = store_->Find(id);
    const auto it = marked_.find(id);
    if (it == marked_.end()) return index;
    const std::vector<int> key = InternalKeyColumns();
    if (index != kNone)
        if (const TRecord* r = store_->At(index); r && (r->New || r->Changed || sameRecord(*r, it->second, key)))
            return index;
    // where another program's inserts and deletes moved it: near its place,
    // else where the database counts it (platform/data_set_find.cpp)
    const int place = static_cast<int32_t>(static_cast<uint32_t>(id & 0xffffffff));
    if (int start = kNone; !store_->FirstKnown()) readAtRecNo(start, 1);
    return self.findMarkedFar(it->second, key, std::max(place, first()));
}

bool TDataSet::BookmarkValid(const TBookmark& mark) const {
    if (!Active() || mark.IsNull()) return false;
    return findMarked(mark.Id) != kNone;
}

void TDataSet::GotoBookmark(const TBookmark& mark) {
    checkActive();
    checkBrowseMove();
    int index = findMarked(mark.Id);
    if (index == kNone) throw EDatabaseError(QStringLiteral("Record not found"));
    fire(BeforeScroll);
    jumped();
    readAgainAround(index);
    current_ = index;
    bof_ = index == kNone;
    eof_ = index == kNone;
    notifyScroll();
    fire(AfterScroll);
}

// -- filter and master

void TDataSet::SetFilter(const QString& filter) {
    std::shared_ptr<TFilterNode> tree;
    if (!filter.trimmed().isEmpty()) {
        tree = std::make_shared<TFilterNode>();
        tree->Expression = ParseFilter(filter);  // raises EDatabaseError when it does not read
    }
    filter_ = filter;
    filterError_.clear();
    filterTree_ = std::move(tree);
    if (filtered_ && Active()) rebuildVisible();
}

void TDataSet::SetStoredFilter(const QString& filter) {
    try {
        SetFilter(filter);
    } catch (const EDatabaseError& e) {
        filter_ = filter;
        filterError_ = e.Message;
        filterTree_.reset();
        if (filtered_ && Active()) Close();
    }
}

void TDataSet::SetFiltered(bool filtered) {
    if (filtered_ == filtered) return;
    if (filtered && Active() && !filterError_.isEmpty()) throw EDatabaseError(filterError_);
    filtered_ = filtered;
    if (Active()) rebuildVisible();
}

bool TDataSet::acceptRecord(const TRecord& r) const {
    if (filtered_ && filterTree_) {
        auto value = [&](const QString& name) -> std::pair<const TField*, QVariant> {
            const TField* f = FieldByName(name);
            return {f, valueOf(*f, r)};
        };
        if (!filterTree_->Expression.Matches(value)) return false;
    }
    if (masterSource_ && !masterFields_.isEmpty()) {
        TDataSet* master = masterSource_->DataSet();
        if (!master || !master->Active() || master->IsEmpty()) return false;
        const QStringList masterNames = masterFields_.split(u';', Qt::SkipEmptyParts);
        const QString detail = DetailFieldNames().trimmed();
        const QStringList detailNames = detail.isEmpty() ? masterNames : detail.split(u';', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < masterNames.size(); ++i) {
            const TField* mf = master->FindField(masterNames[i].trimmed());
            const TField* df = i < detailNames.size() ? FindField(detailNames[i].trimmed()) : nullptr;
            if (!mf || !df) return false;
            if (!keyMatches(*df, valueOf(*df, r), searchKey(*df, mf->Value()), {})) return false;
        }
    }
    return true;
}

void TDataSet::rebuildVisible() {
    if (state_ == dsEdit || state_ == dsInsert) Cancel();
    if (store_->Windowed() && !wantsWindow()) keepAll();
    if (!store_->Windowed()) {
        static_cast<TKeepAllStore&>(*store_).Rebuild();
        if (knownCount() == 0) fetchOne();
    }
    current_ = knownCount() == 0 ? kNone : first();
    bof_ = true;
    eof_ = knownCount() == 0;
    emit RecordsChanged();
    fire(BeforeScroll);
    notifyScroll();
    fire(AfterScroll);
}

void TDataSet::SetMasterSource(TDataSource* source) {
    for (TDataSource* s = source; s; s = s->DataSet() ? s->DataSet()->masterSource_.data() : nullptr)
        if (s->DataSet() == this) throw EDatabaseError(QStringLiteral("Circular datalinks are not allowed"));
    if (masterSource_) disconnect(masterLink_);
    masterSource_ = source;
    if (source)
        masterLink_ = connect(source, &TDataSource::DataChange, this, [this](TField* f) {
            if (!f) masterChanged();
        });
    if (Active()) rebuildVisible();
}

void TDataSet::SetMasterFields(const QString& names) {
    masterFields_ = names;
    if (Active() && masterSource_) rebuildVisible();
}

void TDataSet::masterChanged() {
    if (!Active() || !masterSource_) return;
    TDataSet* master = masterSource_->DataSet();
    if (master && (master->State() == dsEdit || master->State() == dsInsert)) return;
    rebuildVisible();
}

void TDataSet::computeCalculated(TRecord& r) {
    bool any = false;
    for (const auto& f : fields_)
        if (f->kind_ != fkData) any = true;
    if (!any) return;
    r.Extra.assign(fields_.size(), QVariant());
    const TDataSetState saved = state_;
    const TRecord* savedRecord = calcRecord_;
    calcRecord_ = &r;
    state_ = dsCalcFields;
    try {
        for (size_t i = 0; i < fields_.size(); ++i) {
            const TField& f = *fields_[i];
            if (f.kind_ != fkLookup || !f.LookupDataSet || f.LookupDataSet == this) continue;
            std::vector<QVariant> keys;
            const QStringList names = f.KeyFields.split(u';', Qt::SkipEmptyParts);
            for (const QString& n : names)
                if (const TField* k = FindField(n.trimmed())) keys.push_back(valueOf(*k, r));
            if (keys.size() != static_cast<size_t>(names.size()) || keys.empty()) continue;
            const QVariant key = keys.size() == 1 ? keys[0] : QVariant(QVariantList(keys.begin(), keys.end()));
            r.Extra[i] = f.LookupDataSet->Lookup(f.LookupKeyFields, key, f.LookupResultField);
        }
        fire(OnCalcFields);
    } catch (...) {
        state_ = saved;
        calcRecord_ = savedRecord;
        throw;
    }
    state_ = saved;
    calcRecord_ = savedRecord;
}

void TDataSet::watchLookupSources() {
    for (const auto& f : fields_)
        if (f->kind_ == fkLookup && f->LookupDataSet && f->LookupDataSet != this)
            connect(f->LookupDataSet.data(), &TDataSet::LayoutChanged, this, &TDataSet::lookupSourceChanged,
                    Qt::UniqueConnection);
}

void TDataSet::lookupSourceChanged() {
    if (!Active() || state_ == dsCalcFields) return;
    // a signal's receiver: a lookup or calculation that fails leaves the
    // values as they were (they are worked out again with the next record)
    try {
        TRecord* r = current();
        if (!r) return;
        computeCalculated(*r);
    } catch (...) {
        return;
    }
    notifyData(nullptr);
}

void TDataSet::attachSource(TDataSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void TDataSet::detachSource(TDataSource* s) { std::erase(sources_, s); }

// ---------------------------------------------------------------- TDataSource

TDataSource::TDataSource(QObject* owner) : QObject(owner) {}

TDataSource::~TDataSource() {
    if (dataSet_) dataSet_->detachSource(this);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet_ == dataSet) return;
    if (dataSet_) {
        dataSet_->detachSource(this);
        disconnect(dataSet_, nullptr, this, nullptr);
    }
    dataSet_ = dataSet;
    if (dataSet) {
        dataSet->attachSource(this);
        connect(dataSet, &TDataSet::StateChanged, this, [this] {
            if (enabled_) emit StateChange();
        });
        connect(dataSet, &TDataSet::LayoutChanged, this, [this] {
            if (enabled_) emit DataChange(nullptr);
        });
        connect(dataSet, &TDataSet::RecordsChanged, this, [this] {
            if (enabled_) emit DataChange(nullptr);
        });
    }
    emit StateChange();
    emit DataChange(nullptr);
}

void TDataSource::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    emit StateChange();
    emit DataChange(nullptr);
}

TDataSetState TDataSource::State() const { return dataSet_ && enabled_ ? dataSet_->State() : dsInactive; }

int FieldTextLimit(const TField* field, int maxLength) {
    const int own = maxLength > 0 ? maxLength : 0;
    const int declared = field && field->MaxLength > 0 ? field->MaxLength : 0;
    if (own == 0 || declared == 0) return std::max(own, declared);
    return std::min(own, declared);
}
