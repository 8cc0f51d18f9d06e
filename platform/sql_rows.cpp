/*
 * Reads and describes the records of a data set over Qt SQL on SQLite or PostgreSQL, and builds
 * the SQL text that its reads and writes share. ColumnsOf types a result's columns, correcting the
 * SQLite driver from declared types. HiddenTerms and HiddenList add the expressions that each
 * record then carries, laid out as columns, then identity, then text forms. Fetch, SameAsRead,
 * StaleIdentity and SameNumbering all index that layout by offset from Columns.size(), so the term
 * order and IdentityCount must stay in step. Run and Exec raise EDatabaseError. TSqlReadStep
 * counts nested steps in ReadSteps so that only the outermost opens a SQLite savepoint.
 */
#include "platform/sql_rows.h"
#include "platform/sql_describe.h"
#include "platform/sql_names.h"
#include "platform/sql_pg_dates.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlError>
#include <QtSql/QSqlField>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include <algorithm>

// Maps the driver's Qt meta type straight to a field type; any type not listed, such as QUuid or
// QVariant, gives ftUnknown.
TFieldType FieldTypeOf(QMetaType type, const QString&) {
    switch (type.id()) {
    case QMetaType::Bool: return ftBoolean;
    case QMetaType::Short: case QMetaType::UShort: return ftSmallint;
    case QMetaType::Int: case QMetaType::UInt: return ftInteger;
    case QMetaType::Long: case QMetaType::LongLong: case QMetaType::ULong: case QMetaType::ULongLong: return ftLargeint;
    case QMetaType::Float: return ftSingle;
    case QMetaType::Double: return ftFloat;
    case QMetaType::QDate: return ftDate;
    case QMetaType::QTime: return ftTime;
    case QMetaType::QDateTime: return ftDateTime;
    case QMetaType::QByteArray: return ftBlob;
    case QMetaType::QString: return ftWideString;
    default: return ftUnknown;
    }
}

TFieldType SqliteDeclaredFieldType(const QString& declared) {
    const QString type = declared.simplified().toUpper();
    if (type.isEmpty()) return ftUnknown;
    // Only the leading word before any "(" is compared by name, so "TIMESTAMP(3)" and "DATETIME"
    // both give ftDateTime.
    const QString word = type.section(u'(', 0, 0).trimmed();
    if (word == QLatin1String("DATE")) return ftDate;
    if (word == QLatin1String("TIME")) return ftTime;
    if (word == QLatin1String("DATETIME") || word == QLatin1String("TIMESTAMP")) return ftDateTime;
    if (word == QLatin1String("BOOLEAN") || word == QLatin1String("BOOL") || word == QLatin1String("BIT")) return ftBoolean;
    if (word == QLatin1String("CURRENCY") || word == QLatin1String("MONEY")) return ftCurrency;
    if (word == QLatin1String("MEMO")) return ftWideMemo;
    if (word == QLatin1String("IMAGE")) return ftBlob;
    if (word == QLatin1String("COUNTER")) return ftInteger;  // the Access word of an Auto Number field
    // The substring checks follow SQLite's affinity order, so INT wins over the later checks:
    // "BIGINT" gives ftLargeint, and "FLOATING POINT" also gives ftLargeint because it contains
    // INT.
    if (type.contains(QLatin1String("INT"))) {
        if (word == QLatin1String("SMALLINT") || word == QLatin1String("TINYINT")) return ftSmallint;
        return ftLargeint;  // SQLite's INTEGER holds 64 bits
    }
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) || type.contains(QLatin1String("TEXT")))
        return ftWideString;
    if (type.contains(QLatin1String("BLOB"))) return ftBlob;
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) || type.contains(QLatin1String("DOUB")))
        return ftFloat;
    return ftFloat;  // numeric affinity: DECIMAL, NUMERIC and any other word
}

int SqliteDeclaredLength(const QString& declared) {
    if (SqliteDeclaredFieldType(declared) != ftWideString) return 0;
    // Matches one count in parentheses at the end. "VARCHAR( 10 )" gives 10, while "NVARCHAR(10,
    // 2)" has no match and gives 0.
    static const QRegularExpression length(QStringLiteral("^[^(]*\\(\\s*(\\d+)\\s*\\)\\s*$"));
    const QRegularExpressionMatch m = length.match(declared.simplified());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString SqlFailureText(const QSqlError& error) {
    const QString own = error.databaseText().trimmed();
    // The driver's generic text is used only when the database supplied no message of its own.
    return own.isEmpty() ? error.text().trimmed() : own;
}

// The output keeps the input's length, so an index found in it is valid in sql. For 'it''s', the
// first quote closes at the doubled quote and the second opens a new string, so the result is a
// run of quotes and blanks.
QString SqlClausesOnly(const QString& sql) {
    QString out = sql;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            // a string's insides go; a quoted name stays as it is
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            while (j < n && sql[j] != close) ++j;
            if (c == u'\'')
                for (qsizetype k = i + 1; k < j; ++k) out[k] = u' ';
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = i;
            while (j < n && sql[j] != u'\n') out[j++] = u' ';
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype j = end < 0 ? n : end + 2;
            for (qsizetype k = i; k < j; ++k)
                if (sql[k] != u'\n') out[k] = u' ';
            i = j;
        } else {
            ++i;
        }
    }
    return out;
}

QString SqlWithoutTrailingSemicolon(QString sql) {
    sql = sql.trimmed();
    // the last character that is not a blank nor in a comment
    for (QString clauses = SqlClausesOnly(sql);;) {
        qsizetype last = clauses.size() - 1;
        while (last >= 0 && clauses[last].isSpace()) --last;
        if (last < 0 || clauses[last] != u';') break;
        sql.remove(last, 1);
        clauses.remove(last, 1);
    }
    return sql.trimmed();
}

QString SqlInParentheses(const QString& sql) {
    return QStringLiteral("(") + SqlWithoutTrailingSemicolon(sql) + QStringLiteral("\n)");
}

namespace {
// An exact spelling wins at once. Otherwise the single case-insensitive match is returned. For
// "NAME" against "Name" and "name", found goes 0, then -2, and the result is -1.
template <class TName> int named(int count, const TName& nameAt, const QString& name) {
    int found = -1;
    for (int i = 0; i < count; ++i) {
        if (nameAt(i) == name) return i;
        if (nameAt(i).compare(name, Qt::CaseInsensitive) == 0) found = found == -1 ? i : -2;
    }
    return found < 0 ? -1 : found;
}
} // namespace

int SqlBaseColumnNamed(const std::vector<TDataSet::TColumn>& columns, const QString& name) {
    // Read-only columns answer with this name, so a computed column is never taken for a table
    // column.
    static const QString none;  // a column read from no column of the table
    return named(static_cast<int>(columns.size()), [&](int i) -> const QString& {
        const TDataSet::TColumn& c = columns[static_cast<size_t>(i)];
        return c.ReadOnly ? none : c.BaseName();
    }, name);
}

int SqlColumnNamed(const std::vector<TDataSet::TColumn>& columns, const QString& name) {
    return named(static_cast<int>(columns.size()), [&](int i) -> const QString& { return columns[static_cast<size_t>(i)].Name; }, name);
}

int SqlFieldNamed(const QSqlRecord& record, const QString& name) {
    return named(record.count(), [&](int i) { return record.fieldName(i); }, name);
}

bool SqlKeyIsRowId(const QSqlDatabase& db, const QString& table) {
    QSqlQuery info(db);
    if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QuotedSqlTable(db, table))))
        return false;
    int keys = 0;
    bool integer = false;
    while (info.next())
        if (info.value(5).toInt() > 0) {
            ++keys;
            // The declared type must be INTEGER exactly; "INT PRIMARY KEY" does not alias SQLite's
            // row id.
            integer = info.value(2).toString().trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        }
    return keys == 1 && integer;
}

bool SqlReadInexactly(int typeId) { return typeId == 1083 || typeId == 1114 || typeId == 1184 || typeId == 1266; }

namespace {
// SQLite's count of schema changes, which VACUUM raises too.
const QString kSchemaVersion = QStringLiteral("(SELECT schema_version FROM pragma_schema_version())");
} // namespace

// Quotes by the connection's driver rules.
QString TSqlRows::Quoted(const QString& identifier) const { return QuotedSqlName(Db, identifier); }

QString TSqlRows::IdentityName() const { return Sqlite() ? QStringLiteral("_rowid_") : QStringLiteral("ctid"); }

QStringList TSqlRows::HiddenTerms() const {
    // Records of a keyed table carry nothing after their columns.
    if (!RowIdAfter) return {};
    QStringList terms;
    if (Sqlite())
        terms << IdentityName() << kSchemaVersion;
    else
        terms << IdentityName() << QStringLiteral("xmin::text") << QStringLiteral("pg_relation_filenode(tableoid)");
    for (size_t k = 0; k < TextForms.size(); ++k)
        terms << Quoted(TextForms[k].second) + QStringLiteral("::text AS quell_text_%1").arg(k + 1);
    return terms;
}

QString TSqlRows::SameAsRead(const std::vector<int>& columns, const TSqlRow& row, std::vector<QVariant>& bound) const {
    QStringList equal;
    // This is the row index of the first carried text. On SQLite with 3 columns it is 3 + 2 = 5,
    // so text form k sits at 5 + k.
    const size_t texts = Columns.size() + static_cast<size_t>(IdentityCount());
    for (const int c : columns) {
        const size_t i = static_cast<size_t>(c);
        const QVariant v = i < row.size() ? row[i] : QVariant();
        // A null must be matched with IS NULL, because "= ?" bound to null is never true in SQL.
        if (!v.isValid() || v.isNull()) {
            equal << Quoted(Columns[i].Name) + QStringLiteral(" IS NULL");
            continue;
        }
        const auto form = std::find_if(TextForms.begin(), TextForms.end(), [c](const auto& f) { return f.first == c; });
        const size_t k = static_cast<size_t>(form - TextForms.begin());
        // Such a value is compared by the text carried in the record rather than by the value the
        // driver read.
        if (RowIdAfter && form != TextForms.end() && texts + k < row.size()) {
            equal << QStringLiteral("quell_text_%1 = ?").arg(k + 1);
            bound.push_back(row[texts + k].toString());
        } else {
            equal << Quoted(Columns[i].Name) + QStringLiteral(" = ?");
            bound.push_back(v);
        }
    }
    return equal.join(QStringLiteral(" AND "));
}

QString TSqlRows::HiddenList() const {
    const QStringList terms = HiddenTerms();
    return terms.isEmpty() ? QString() : QStringLiteral(", ") + terms.join(QStringLiteral(", "));
}

bool TSqlRows::Fetch(QSqlQuery& query, TSqlRow& row) const {
    if (!query.next()) {
        // A failed step ends the read with an error, so it is not mistaken for the last row.
        if (query.lastError().isValid()) throw EDatabaseError(SqlFailureText(query.lastError()));
        // Finishing releases the statement's read; on SQLite this lets writes and savepoint
        // releases proceed.
        query.finish();  // the statement ends here, not when the data set closes
        return false;
    }
    const int columns = static_cast<int>(Columns.size());
    const int n = columns + HiddenCount();
    row.clear();
    row.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        QVariant& v = row.emplace_back(query.value(i));
        // Every SQL null becomes an invalid QVariant, so later comparisons see a single form of
        // null.
        if (v.isNull()) v = QVariant();
        else if (i < columns && IsPostgresDateTimeType(Columns[static_cast<size_t>(i)].TypeId) && Postgres())
            v = PostgresDateValue(query, i, v);
    }
    return true;
}

size_t SqlRowBytes(const TSqlRow& row) {
    // An estimate: each slot's QVariant, plus two bytes per character of text and the length of
    // binary data. Two slots holding "abc" give 2 × sizeof(QVariant) + 6.
    size_t bytes = row.size() * sizeof(QVariant);
    for (const QVariant& v : row) {
        if (v.typeId() == QMetaType::QString) bytes += size_t(v.toString().size()) * sizeof(QChar);
        else if (v.typeId() == QMetaType::QByteArray) bytes += size_t(v.toByteArray().size());
    }
    return bytes;
}

void TSqlRows::FetchAll(QSqlQuery& query, std::vector<TSqlRow>& rows, size_t most) const {
    TSqlRow row;
    while (rows.size() < most && Fetch(query, row)) rows.push_back(std::move(row));
}

bool TSqlRows::StaleIdentity(const TSqlRow& row, const std::vector<TSqlRow>& rows) const {
    if (!RowIdAfter || !Sqlite()) return false;
    // The schema version sits just after the row id.
    const size_t version = Columns.size() + 1;
    if (row.size() <= version) return false;
    if (!rows.empty() && rows.front().size() > version) return rows.front()[version] != row[version];
    QSqlQuery now(Db);
    return now.exec(QStringLiteral("PRAGMA schema_version")) && now.next() && now.value(0) != row[version];
}

bool TSqlRows::SameNumbering(const TSqlRow& a, const TSqlRow& b) const {
    if (!RowIdAfter) return true;
    // This is the last identity slot: the schema version on SQLite (Columns + 1) or the file node
    // on PostgreSQL (Columns + 2).
    const size_t numbering = Columns.size() + static_cast<size_t>(IdentityCount()) - 1;
    return a.size() <= numbering || b.size() <= numbering || a[numbering] == b[numbering];
}

std::vector<TDataSet::TColumn> TSqlRows::ColumnsOf(const QSqlQuery& query, const QString& table) const {
    std::vector<TDataSet::TColumn> columns;
    const QSqlRecord record = query.record();
    // Qt's SQLite driver reports every declared type it does not know (DATE,
    // DATETIME, BIGINT, DOUBLE PRECISION...) as text, and drops every double
    // quote from the names it reports (a column "q" would be written to as
    // q): the statement's own names, and the declared type of the column
    // each is read from
    QStringList names, declared;
    if (Sqlite()) {
        // These names and types are used only when the description lists one entry per result
        // field. Declared types are kept only when a table was given.
        if (const auto described = DescribeColumnOrigins(Db, query.lastQuery()); described && int(described->size()) == record.count()) {
            for (const TColumnOrigin& c : *described) {
                names << c.Name;
                declared << (table.isEmpty() ? QString() : c.Declared);
            }
        } else if (const auto named = DescribeStatementColumns(Db, query.lastQuery()); named && named->size() == record.count()) {
            names = *named;
        }
    }
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField f = record.field(i);
        TDataSet::TColumn c;
        c.Name = names.isEmpty() ? f.name() : names.at(i);
        c.Type = FieldTypeOf(f.metaType(), Db.driverName());
        c.TypeId = f.typeID();
        if (Sqlite()) {
            const TFieldType byDeclaration = SqliteDeclaredFieldType(declared.value(i));
            // A declared type overrides only the driver's text, integer and float guesses, so a
            // driver's date or blob type stands.
            if (byDeclaration != ftUnknown && (c.Type == ftWideString || c.Type == ftInteger || c.Type == ftFloat))
                c.Type = byDeclaration;
            else if (c.Type == ftInteger)
                c.Type = ftLargeint;  // every whole number SQLite keeps has 64 bits
        }
        if (c.Type == ftLargeint && f.isAutoValue()) c.Type = ftAutoInc;
        // PostgreSQL's exact decimals (type numeric), which the driver reports as floating point
        constexpr int kPgNumeric = 1700;
        if (Postgres() && f.typeID() == kPgNumeric) c.Type = ftFMTBcd;
        // A text column with no reported length gets size 255; every other type gets 0.
        c.Size = f.length() > 0 && c.Type == ftWideString ? f.length() : (c.Type == ftWideString ? 255 : 0);
        // a text column declared with a length takes that many characters
        if (c.Type == ftWideString) c.MaxLength = f.length() > 0 ? f.length() : SqliteDeclaredLength(declared.value(i));
        columns.push_back(c);
    }
    return columns;
}

void TSqlRows::Exec(QSqlQuery& query) const {
    if (!query.exec()) throw EDatabaseError(FailureText(query.lastError()));
}

void TSqlRows::Run(QSqlQuery& query, const QString& sql, const std::vector<QVariant>& bound) const {
    // Forward-only must be set before prepare to take effect, and it keeps rows from being cached.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) throw EDatabaseError(SqlFailureText(query.lastError()));
    for (const QVariant& v : bound) query.addBindValue(v);
    Exec(query);
}

QString TSqlRows::FailureText(const QSqlError& error) const {
    // SQLite goes on reading a file deleted or moved under an open
    // connection, and calls a write to it "attempt to write a readonly
    // database"
    const QString path = Db.databaseName();
    // In-memory databases and URI names have no plain file to check.
    if (Sqlite() && !path.isEmpty() && path != QLatin1String(":memory:") && !path.startsWith(QLatin1String("file:")) &&
        !QFileInfo::exists(path))
        return QStringLiteral("The database file \"%1\" was deleted or moved while it was open.").arg(path);
    return SqlFailureText(error);
}

// Db and ReadSteps are kept, so an open step stays counted.
void TSqlRows::Clear() {
    Columns.clear();
    RowIdAfter = false;
    TextForms.clear();
}

TSqlReadStep::TSqlReadStep(TSqlRows& rows) : rows_(rows) {
    // The post-increment means only the first step opens a savepoint, and only on SQLite. A failed
    // SAVEPOINT leaves began_ false.
    if (rows_.ReadSteps++ > 0 || !rows_.Sqlite()) return;
    // the file is read as of the step's first statement until it ends
    began_ = QSqlQuery(rows_.Db).exec(QStringLiteral("SAVEPOINT quell_read_step"));
}

TSqlReadStep::~TSqlReadStep() {
    // The count drops even when no savepoint was opened, keeping the count balanced with the
    // constructor.
    --rows_.ReadSteps;
    if (!began_) return;
    QSqlQuery end(rows_.Db);
    // If RELEASE fails, the step rolls back to the savepoint and then releases it, so the
    // savepoint does not stay open.
    if (!end.exec(QStringLiteral("RELEASE quell_read_step")) && end.exec(QStringLiteral("ROLLBACK TO quell_read_step")))
        end.exec(QStringLiteral("RELEASE quell_read_step"));
}
