#include "model/kinds/sql_binding.h"

#include "model/kinds/sql_comparison.h"

#include "platform/decimal_text.h"
#include "platform/sql_names.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlQuery>
#include <optional>

namespace {
bool isSqlWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

using TNameValues = std::vector<std::pair<QString, QString>>;

// Whether name stands at position i of text as a whole word.
bool parameterAt(QStringView text, qsizetype i, const QString& name) {
    if (name.isEmpty() || !text.mid(i).startsWith(name)) return false;
    if (isSqlWordChar(name.front()) && i > 0 && isSqlWordChar(text[i - 1])) return false;
    const qsizetype end = i + name.size();
    if (isSqlWordChar(name.back()) && end < text.size() && isSqlWordChar(text[end])) return false;
    return true;
}

// The longest name at position i; -1 when none.
qsizetype longestParameterAt(QStringView text, qsizetype i, const TNameValues& values) {
    qsizetype best = -1;
    for (qsizetype n = 0; n < qsizetype(values.size()); ++n) {
        const QString& name = values[size_t(n)].first;
        if (parameterAt(text, i, name) && (best < 0 || name.size() > values[size_t(best)].first.size())) best = n;
    }
    return best;
}

// The closing quote of an opening one.
QChar closingQuote(QChar open) { return open == u'[' ? QChar(u']') : open; }

// The end (one past the closing quote) of a quoted text starting at i; a
// doubled quote stands for itself. The end of the statement when not closed.
qsizetype quoteEnd(QStringView sql, qsizetype i) {
    const QChar q = closingQuote(sql[i]);
    qsizetype j = i + 1;
    while (j < sql.size()) {
        if (sql[j] == q) {
            if (j + 1 < sql.size() && sql[j + 1] == q) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return sql.size();
}

// text with every name replaced by its value, one pass from the left;
// nullopt when it holds none.
std::optional<QString> replaceParameters(QStringView text, const TNameValues& values) {
    QString out;
    bool any = false;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype k = longestParameterAt(text, i, values);
        if (k >= 0) {
            out += values[size_t(k)].second;
            i += values[size_t(k)].first.size();
            any = true;
        } else {
            out += text[i++];
        }
    }
    if (!any) return std::nullopt;
    return out;
}

// A value in the one form in which SQLite writes the number it reads as:
// "50", "-3", "1.5". A text column compares a bound number by that form,
// so any other spelling ("1.50", "+44", "1e3", ".5", "007", "-0", a whole
// number past 64 bits, a fraction of more digits than SQLite writes) stays
// a text, or it would never find itself. Null when it stays a text.
QVariant numberOf(const QString& value) {
    static const QRegularExpression whole(QRegularExpression::anchoredPattern(QStringLiteral(R"(-?(0|[1-9][0-9]*))")));
    static const QRegularExpression fraction(
        QRegularExpression::anchoredPattern(QStringLiteral(R"(-?(0|[1-9][0-9]*)\.([0-9]*[1-9]))")));
    if (value == QLatin1String("-0")) return {};
    if (whole.match(value).hasMatch()) {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    const QRegularExpressionMatch m = fraction.match(value);
    if (!m.hasMatch()) return {};
    // SQLite writes a real with 15 significant digits, below 0.0001 with an exponent
    const int digits = SignificantDigits(value);
    if (digits > 15) return {};
    if (m.captured(1) == QLatin1String("0") && m.captured(2).size() - digits > 3) return {};
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? QVariant(d) : QVariant();
}

// The type PostgreSQL gives a number written into a statement, for a value
// that spells one: a whole number "integer" within 32 bits, "bigint" within
// 64, else "numeric", as digits with a decimal point or an exponent are; a
// sign and blanks around it allowed. folded: how many minus signs written
// right before it PostgreSQL reads with it (-(2147483648) is an integer);
// the type holds the value typed too, which is what is bound.
QString pgNumberType(const QString& value, int folded) {
    static const QRegularExpression decimal(QRegularExpression::anchoredPattern(
        QStringLiteral(R"([ \t\n\r\f]*[+-]?([0-9]+\.[0-9]*|\.[0-9]+|[0-9]+(?=[eE]))([eE][+-]?[0-9]+)?[ \t\n\r\f]*)")));
    static const QRegularExpression whole(QRegularExpression::anchoredPattern(QStringLiteral(R"([ \t\n\r\f]*([+-]?)([0-9]+)[ \t\n\r\f]*)")));
    if (decimal.match(value).hasMatch()) return QStringLiteral("numeric");
    const QRegularExpressionMatch m = whole.match(value);
    if (!m.hasMatch()) return {};
    bool fits = false;
    const qulonglong n = m.captured(2).toULongLong(&fits);
    // a plus is an operator between the number and the minus signs before it
    const bool typed = m.captured(1) == QLatin1String("-");
    const bool read = m.captured(1) != QLatin1String("+") && (typed != (folded % 2 == 1));
    const qulonglong lowest = typed && read ? 1 : 0;  // the least of a type, within the type both as typed and as read
    if (fits && n <= 2147483647u + lowest) return QStringLiteral("integer");
    if (fits && n <= 9223372036854775807u + lowest) return QStringLiteral("bigint");
    return QStringLiteral("numeric");
}

// The functions and operators PostgreSQL has for numeric and for double
// precision (some for whole numbers too), for which it takes an untyped
// value as a double or cannot choose at all (trunc, generate_series, sum).
bool takesNumericOrDouble(const QString& function) {
    static const QStringList names = {"GENERATE_SERIES", "SUM", "AVG", "^", "@", "|/", "||/"};
    return IsNumberFunction(function) || names.contains(function);
}

// The functions PostgreSQL has for values of any type, which cannot type a
// value bound there at all: it is the text typed, as one written in quotes.
bool takesAnyType(const QString& function) {
    static const QStringList names = {"CONCAT", "CONCAT_WS", "FORMAT"};
    return names.contains(function);
}

// count takes a value of any type too, and counts it whatever its type, and
// the JSON builders and num_nulls take values of any type as they are: a
// value spelling a number is the number written there, any other the text
// typed (untyped, PostgreSQL refuses it there).
bool countsAnyType(const QString& function) { return AnyTypeFunction(function) == TSqlAnyType::Variadic; }

bool isPlainName(const QString& value) {
    if (value.isEmpty() || value.front().isDigit()) return false;
    for (const QChar c : value)
        if (!isSqlWordChar(c)) return false;
    return true;
}

// Where the scan is, for telling a name's place from a value's.
enum class TClause { Other, Select, From, OrderBy };

using TPlaces = std::vector<std::pair<qsizetype, qsizetype>>;

class TBinder {
public:
    // values: where the statement's values are bound, read by a binder
    // before (see Places); a binder given none notes them instead.
    TBinder(const QString& sql, const TNameValues& values, const TSqlDialect& dialect, const TPlaces* valuePlaces = nullptr)
        : sql_(sql), values_(values), dialect_(dialect), valuePlaces_(valuePlaces) {}

    TBoundStatement Run() {
        const qsizetype n = sql_.size();
        qsizetype i = 0;
        while (i < n && out_.RefusedName.isEmpty()) {
            const QChar c = sql_[i];
            if (c == u'\'' || c == u'"') {
                i = quoted(i);
                continue;
            }
            if (c == u'-' && i + 1 < n && sql_[i + 1] == u'-') {
                qsizetype end = sql_.indexOf(u'\n', i);
                i = copy(i, end < 0 ? n : end);
                continue;
            }
            if (c == u'/' && i + 1 < n && sql_[i + 1] == u'*') {
                const qsizetype end = sql_.indexOf(QStringLiteral("*/"), i + 2);
                i = copy(i, end < 0 ? n : end + 2);
                continue;
            }
            const qsizetype k = longestParameterAt(sql_, i, values_);
            if (k >= 0) {
                const auto& [name, value] = values_[size_t(k)];
                const qsizetype end = i + name.size();
                if (namePlace(end)) putName(name, value);
                else bindBare(value, i, end);
                prev_ = QStringLiteral("?");
                ++uses_;
                i = end;
                continue;
            }
            if ((c == u'[' && dialect_.BracketsQuoteNames) || (c == u'`' && dialect_.BackticksQuoteNames)) {
                i = quoted(i);
                continue;
            }
            if (isSqlWordChar(c)) {
                qsizetype end = i;
                while (end < n && isSqlWordChar(sql_[end])) ++end;
                word(sql_.mid(i, end - i).toUpper());
                i = copy(i, end);
                continue;
            }
            out_.Text += c;
            if (!c.isSpace()) prev_ = QString(c);
            if (c == u'(') {
                selects_.push_back(false);
                clauses_.push_back(clause_);
            } else if (c == u')' && selects_.size() > 1) {
                selects_.pop_back();
                clause_ = clauses_.back();  // a clause begun within the parentheses ends with them
                clauses_.pop_back();
            }
            ++i;
        }
        if (!out_.RefusedName.isEmpty()) {
            out_.Text.clear();
            out_.Values.clear();
        }
        return std::move(out_);
    }
    // How many places held a name.
    int Uses() const { return uses_; }
    // Where the values outside quotes went.
    const TPlaces& Places() const { return seen_; }

private:
    qsizetype copy(qsizetype from, qsizetype to) {
        out_.Text += QStringView(sql_).mid(from, to - from);
        return to;
    }

    void bind(const QString& value) {
        out_.Text += u'?';
        out_.Values.emplace_back(value);
    }

    // The statement as SQLite takes its values, read at the first value
    // that needs it.
    TSqlValuePlaces& places() {
        if (!places_)
            places_.emplace(sql_, TSqlQuoting{dialect_.BracketsQuoteNames, dialect_.BackticksQuoteNames},
                            dialect_.TableColumns, valuePlaces_ ? *valuePlaces_ : TPlaces());
        return *places_;
    }

    // A value outside quotes, at sql_[start, end): a number where the
    // dialect compares numbers with texts by their kind, in the form SQLite
    // writes a number anywhere, in any spelling unless it is compared with
    // or used as a text there (sql_comparison.h).
    void bindBare(const QString& value, qsizetype start, qsizetype end) {
        seen_.emplace_back(start, end);
        if (dialect_.NumberArgumentsAreTyped && valuePlaces_) {
            // PostgreSQL takes an untyped value given to a function or operator
            // it has for numeric and for double precision as a double, and
            // finds a unary sign before it ambiguous, as trunc; values that
            // meet only each other it takes as texts; a value given to count
            // it cannot type at all, nor one tested for NULL alone, which it
            // refuses untyped (P1 IS NULL OR n = P1)
            const TSqlValueReach reach = places().Reach(start, end);
            using TMeeting = TSqlValuePlaces::TNumberMeeting;
            std::optional<TMeeting> met;
            const auto meeting = [&] {
                if (!met) met = places().NumberMeeting(start, end);
                return *met;
            };
            // (the number it spells, else the text typed)
            // so does an item of a row that meets only values (row_to_json(ROW(P1, P2)))
            const bool untypable =
                countsAnyType(reach.Function) || reach.TestedForNull || (reach.InRow && meeting() == TMeeting::Number);
            // to_json, array_agg and the like refuse an untyped value as a
            // quoted text written there: the number it spells, else as typed
            const bool polymorphic = AnyTypeFunction(reach.Function) == TSqlAnyType::Polymorphic;
            const bool typed = takesNumericOrDouble(reach.Function) || takesNumericOrDouble(reach.Operator) || reach.Signs > 0 ||
                               untypable || polymorphic;
            QString type = pgNumberType(value, reach.Folded);
            // beside a column of real, in whatever form, the real it spells
            if (!type.isEmpty() && meeting() == TMeeting::Real) type = QStringLiteral("real");
            else if (type.isEmpty() || !(typed || meeting() == TMeeting::Number))
                type = (takesAnyType(reach.Function) && !typed) || untypable ? QStringLiteral("text") : QString();
            if (!type.isEmpty()) {
                out_.Text += QStringLiteral("CAST(? AS %1)").arg(type);
                out_.Values.emplace_back(value);
                return;
            }
        }
        QVariant number;
        if (dialect_.BindsNumbers) {
            // a number in SQLite's own form is its text beside a text column too
            if (const QVariant plain = numberOf(value); plain.isValid()) {
                if (places().Use(start, end) != TSqlValueUse::Text) number = plain;
            } else if (const QVariant spelt = SqliteNumberOf(value); spelt.isValid()) {
                if (places().Use(start, end) == TSqlValueUse::Number) number = spelt;
            }
        }
        if (!number.isValid()) return bind(value);
        out_.Text += u'?';
        out_.Values.push_back(number);
    }

    void refuse(const QString& name, const QString& value) {
        out_.RefusedName = name;
        out_.RefusedValue = value;
    }

    // A keyword moves the clause on; a few words before a name make it a name's place.
    void word(const QString& upper) {
        if (upper == QLatin1String("BY") && (prev_ == QLatin1String("ORDER") || prev_ == QLatin1String("GROUP")))
            clause_ = TClause::OrderBy;
        else if (upper == QLatin1String("FROM") && !fromClause()) {
            // x IS DISTINCT FROM P1, EXTRACT(YEAR FROM P1), trim(BOTH 'x' FROM
            // P1), substring(s FROM P1): a value's place, no table's
            prev_ = QStringLiteral("FROM ");
            return;
        } else if (upper == QLatin1String("FROM") || upper == QLatin1String("JOIN"))
            clause_ = TClause::From;
        else if (upper == QLatin1String("SELECT"))
            clause_ = TClause::Select;
        if (upper == QLatin1String("SELECT") || upper == QLatin1String("DELETE")) selects_.back() = true;
        else if (kClauseWords.contains(upper))
            clause_ = TClause::Other;
        prev_ = upper;
    }

    // Whether a FROM begins a statement's list of tables: outside
    // parentheses, or within those of a statement (a subquery, a CTE),
    // never after DISTINCT (IS DISTINCT FROM) nor within a function's.
    bool fromClause() const { return selects_.back() && prev_ != QLatin1String("DISTINCT"); }

    // Whether the text ending at end stands where the statement expects a name.
    bool namePlace(qsizetype end) const {
        qsizetype j = end;
        while (j < sql_.size() && sql_[j].isSpace()) ++j;
        if (j < sql_.size() && sql_[j] == u'.') return true;  // P1.column
        if (prev_ == QLatin1String(".")) return true;         // t.P1
        if (kNameWords.contains(prev_)) return true;
        // FROM a, P1 / ORDER BY a, P1; not a function's arguments in a FROM
        // (generate_series(P1, P2)) nor a list after it (IN (P1, P2))
        if (prev_ == QLatin1String(",") && ((clause_ == TClause::From && selects_.back()) || clause_ == TClause::OrderBy))
            return true;
        return prev_ == QLatin1String("BY") && clause_ == TClause::OrderBy;
    }

    // Whether a quoted name stands as an item of a select list (SELECT [P1],
    // "P2"): the column shown.
    bool selectItem() const {
        if (clause_ != TClause::Select) return false;
        return prev_ == QLatin1String("SELECT") || prev_ == QLatin1String("DISTINCT") || prev_ == QLatin1String("ALL") ||
               prev_ == QLatin1String(",");
    }

    // Whether the text ending at end opens a condition and a comparison
    // follows it (WHERE "P1" = 'x'): the column the condition tests. Where
    // a comparison has it on its right it is a value.
    bool leftOperand(qsizetype end) const {
        if (!kConditionStarts.contains(prev_)) return false;
        qsizetype j = end;
        while (j < sql_.size() && sql_[j].isSpace()) ++j;
        if (j >= sql_.size()) return false;
        if (QStringLiteral("=<>!").contains(sql_[j])) return true;
        qsizetype k = j;
        while (k < sql_.size() && isSqlWordChar(sql_[k])) ++k;
        return kComparisonWords.contains(sql_.mid(j, k - j).toUpper());
    }

    // The name a value stands for: as the database spells it when it has a
    // table or field of that name, else the value when it is a plain name.
    std::optional<QString> nameOf(const QString& value) const {
        const QString known = dialect_.KnownName ? dialect_.KnownName(value) : QString();
        if (!known.isEmpty()) return known;
        if (isPlainName(value)) return value;
        return std::nullopt;
    }

    void putName(const QString& name, const QString& value) {
        const std::optional<QString> as = nameOf(value);
        if (!as) return refuse(name, value);
        out_.Text += dialect_.QuoteName ? dialect_.QuoteName(*as) : *as;
    }

    qsizetype quoted(qsizetype i) {
        const QChar open = sql_[i];
        const QChar close = closingQuote(open);
        const qsizetype end = quoteEnd(sql_, i);
        const bool closed = end - i >= 2 && sql_[end - 1] == close;
        const bool atName = namePlace(end) || leftOperand(end) || selectItem();
        prev_ = QStringLiteral("?");
        if (!closed) return copy(i, end);
        QString inner = sql_.mid(i + 1, end - i - 2);
        inner.replace(QString(2, close), QString(close));
        const std::optional<QString> text = replaceParameters(inner, values_);
        if (!text) return copy(i, end);
        ++uses_;
        if (open == u'\'' || (open == u'"' && dialect_.DoubleQuotedIsText) || (!atName && dialect_.QuotedValueIsText)) {
            bind(*text);
            return end;
        }
        // a quoted name: the name the parameter stands in, for the refusal
        const qsizetype k = [&] {
            for (qsizetype j = i + 1; j < end; ++j)
                if (const qsizetype found = longestParameterAt(sql_, j, values_); found >= 0) return found;
            return qsizetype(0);
        }();
        const std::optional<QString> as = nameOf(*text);
        if (!as) refuse(values_[size_t(k)].first, values_[size_t(k)].second);
        else out_.Text += dialect_.QuoteName ? dialect_.QuoteName(*as) : *as;
        return end;
    }

    static inline const QStringList kNameWords = {QStringLiteral("FROM"),  QStringLiteral("JOIN"),
                                                  QStringLiteral("INTO"),  QStringLiteral("UPDATE"),
                                                  QStringLiteral("TABLE")};
    static inline const QStringList kConditionStarts = {QStringLiteral("WHERE"), QStringLiteral("AND"),
                                                        QStringLiteral("OR"),    QStringLiteral("NOT"),
                                                        QStringLiteral("ON"),    QStringLiteral("HAVING"),
                                                        QStringLiteral("(")};
    static inline const QStringList kComparisonWords = {QStringLiteral("LIKE"),    QStringLiteral("IN"),
                                                        QStringLiteral("IS"),      QStringLiteral("BETWEEN"),
                                                        QStringLiteral("NOT"),     QStringLiteral("GLOB"),
                                                        QStringLiteral("ILIKE"),   QStringLiteral("REGEXP")};
    static inline const QStringList kClauseWords = {
        QStringLiteral("SELECT"), QStringLiteral("WHERE"),  QStringLiteral("SET"),    QStringLiteral("VALUES"),
        QStringLiteral("ON"),     QStringLiteral("HAVING"), QStringLiteral("LIMIT"),  QStringLiteral("OFFSET"),
        QStringLiteral("UNION"),  QStringLiteral("USING"),  QStringLiteral("RETURNING")};

    const QString& sql_;
    const TNameValues& values_;
    const TSqlDialect& dialect_;
    TBoundStatement out_;
    std::optional<TSqlValuePlaces> places_;
    const TPlaces* valuePlaces_;
    TPlaces seen_;
    QString prev_;  // the last word (upper case) or sign before the place
    TClause clause_ = TClause::Other;
    // for each parenthesis open around the place (the statement itself
    // first): whether a statement (SELECT, DELETE) began within it
    std::vector<bool> selects_{true};
    std::vector<TClause> clauses_;  // and the clause each of them opened in
    int uses_ = 0;
};
} // namespace

TBoundStatement BindSQLParameters(const QString& sql, const TNameValues& values, const TSqlDialect& dialect) {
    if (!dialect.NumberArgumentsAreTyped) return TBinder(sql, values, dialect).Run();
    // where a value goes depends on the values it meets, later ones too
    TBinder first(sql, values, dialect);
    first.Run();
    return TBinder(sql, values, dialect, &first.Places()).Run();
}

bool SQLUsesParameter(const QString& sql, const QString& name, const TSqlDialect& dialect) {
    if (name.isEmpty()) return false;
    // the binding's own reading of the statement, in which no place refuses
    TSqlDialect probe = dialect;
    probe.KnownName = [](const QString&) { return QStringLiteral("x"); };
    const TNameValues values{{name, QStringLiteral("x")}};
    TBinder binder(sql, values, probe);
    binder.Run();
    return binder.Uses() > 0;
}

TSqlDialect SqlDialectOf(const QSqlDatabase& db) {
    TSqlDialect dialect;
    if (!db.isValid() || !db.driver()) {
        dialect.QuoteName = [](const QString& name) { return QuotedSqlName(name, nullptr); };
        return dialect;
    }
    const QString driver = db.driverName();
    const bool mysql = driver == QLatin1String("QMYSQL") || driver == QLatin1String("QMARIADB");
    const bool sqlite = driver == QLatin1String("QSQLITE");
    dialect.DoubleQuotedIsText = mysql;
    dialect.QuotedValueIsText = true;
    dialect.BracketsQuoteNames = sqlite || driver == QLatin1String("QODBC");
    dialect.BackticksQuoteNames = sqlite || mysql;
    // SQLite compares a text as greater than any number where neither side
    // is a column with a numeric type
    dialect.BindsNumbers = sqlite;
    dialect.NumberArgumentsAreTyped = driver == QLatin1String("QPSQL");
    QSqlDriver* sqlDriver = db.driver();
    dialect.QuoteName = [sqlDriver](const QString& name) { return QuotedSqlName(name, sqlDriver); };
    // each table's columns with their declared types, read when first asked for
    if (sqlite) {
        auto known = std::make_shared<QHash<QString, std::vector<TSqlColumn>>>();
        dialect.TableColumns = [db, known](const QString& table) {
            const QString key = table.toLower();
            if (const auto it = known->constFind(key); it != known->constEnd()) return *it;
            std::vector<TSqlColumn> columns;
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QuotedSqlName(db, table))))
                while (q.next()) columns.push_back({q.value(1).toString(), q.value(2).toString()});
            known->insert(key, columns);
            return columns;
        };
    }
    // on PostgreSQL, where a value beside a column of a number type is the
    // number it spells: each table's columns with their types from the
    // catalog, by the table's name quoted ("schema"."table"), read when
    // first asked for; none where the catalog cannot be read
    if (dialect.NumberArgumentsAreTyped) {
        auto known = std::make_shared<QHash<QString, std::vector<TSqlColumn>>>();
        dialect.TableColumns = [db, known](const QString& table) {
            if (const auto it = known->constFind(table); it != known->constEnd()) return *it;
            std::vector<TSqlColumn> columns;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.prepare(QStringLiteral("SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_catalog.pg_attribute a "
                                     "WHERE a.attrelid = pg_catalog.to_regclass(?) "
                                     "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"));
            q.addBindValue(table);
            if (q.exec())
                while (q.next()) columns.push_back({q.value(0).toString(), q.value(1).toString()});
            known->insert(table, columns);
            return columns;
        };
    }
    // the tables and their fields, read once when a name is first looked up
    auto names = std::make_shared<std::optional<QHash<QString, QString>>>();
    dialect.KnownName = [db, names](const QString& value) -> QString {
        if (!*names) {
            QHash<QString, QString> all;
            for (const QString& table : db.tables(QSql::Tables) + db.tables(QSql::Views)) {
                all.insert(table.toLower(), table);
                for (const QString& field : SqlTableColumnNames(db, table)) all.insert(field.toLower(), field);
            }
            *names = std::move(all);
        }
        return (*names)->value(value.toLower());
    };
    return dialect;
}
