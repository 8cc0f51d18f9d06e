#include "model/kinds/sql_value_meetings.h"

#include <algorithm>

namespace sql_value_places {
// The items of the group at tokens[open] (not a select list).
std::vector<std::pair<size_t, size_t>> TValueMeetings::itemsOf(size_t open) {
    const std::vector<size_t>& starts = itemStarts(open);
    std::vector<std::pair<size_t, size_t>> items;
    for (size_t k = 0; k < starts.size(); ++k) items.push_back({starts[k], k + 1 < starts.size() ? starts[k + 1] - 1 : Match[open]});
    return items;
}

// Whether tokens[a, e) give a value of no type of their own: a value
// bound there, NULL, a number written there, and unary signs,
// parentheses, + - * / %, coalesce, greatest, least, nullif and CASE
// results of those.
bool TValueMeetings::untyped(size_t a, size_t e) {
    if (e <= a) return false;
    if (const auto it = Untyped.constFind(key(a, e)); it != Untyped.constEnd()) return *it;
    bool all = true;
    for (size_t j = a; j < e && all; ++j) {
        const TToken& t = Tokens[j];
        if (IsValue[j] || t.Kind == TKind::Number || isWord(t, "NULL")) continue;
        if (isNumberOperator(t)) continue;
        if (t.Kind == TKind::Open && Match[j] != kNone && Match[j] < e) {
            const size_t close = Match[j];
            all = !isWord(Tokens[j + 1], "SELECT") && !isWord(Tokens[j + 1], "VALUES") && untyped(j + 1, close);
            j = close;
            continue;
        }
        if (isWord(t, "CASE") && CaseEnd[j] != kNone && CaseEnd[j] < e) {
            for (const auto& [from, to] : caseResults(j)) all = all && untyped(from, to);
            j = CaseEnd[j];
            continue;
        }
        const bool passing = isWord(t, "COALESCE") || isWord(t, "GREATEST") || isWord(t, "LEAST") || isWord(t, "NULLIF");
        if (passing && j + 1 < e && Tokens[j + 1].Kind == TKind::Open && Match[j + 1] != kNone && Match[j + 1] < e) {
            for (const auto& [from, to] : itemsOf(j + 1)) all = all && untyped(from, to);
            j = Match[j + 1];
            continue;
        }
        all = false;
    }
    Untyped.insert(key(a, e), all);
    return all;
}

// Each of the ranges given untyped: what meeting them is.
TValueMeetings::TMeets TValueMeetings::meeting(const std::vector<std::pair<size_t, size_t>>& ranges) {
    for (const auto& [a, e] : ranges)
        if (!untyped(a, e)) return TMeets::Typed;
    return TMeets::Untyped;
}

template <typename F>
TValueMeetings::TMeets TValueMeetings::among(size_t at, int kind, F ranges) {
    const quint64 id = key(at, size_t(kind));
    if (const auto it = Groups.constFind(id); it != Groups.constEnd()) return *it;
    const std::vector<std::pair<size_t, size_t>> all = ranges();
    const TMeets met = all.size() < 2 ? TMeets::Nothing : meeting(all);
    Groups.insert(id, met);
    return met;
}

// Column k of each row of the VALUES at tokens[v], which stands as a
// derived table: whether all are untyped, and there are two rows at least.
bool TValueMeetings::valuesColumnUntyped(size_t v, int k) {
    if (const auto it = RowsUntyped.constFind(key(v, size_t(k))); it != RowsUntyped.constEnd()) return *it;
    bool all = true;
    int rows = 0;
    for (size_t row = v + 1; all && row < Tokens.size() && Tokens[row].Kind == TKind::Open && Match[row] != kNone;) {
        const auto items = itemsOf(row);
        all = size_t(k) < items.size() && untyped(items[size_t(k)].first, items[size_t(k)].second);
        ++rows;
        const size_t after = Match[row] + 1;
        row = after + 1 < Tokens.size() && Tokens[after].Kind == TKind::Comma ? after + 1 : Tokens.size();
    }
    RowsUntyped.insert(key(v, size_t(k)), all && rows > 1);
    return all && rows > 1;
}

// What the untyped expression at tokens[a, e) meets where it stands:
// through unary signs and its own parentheses, the other arguments of
// coalesce, greatest, least and nullif and the other results of a CASE
// (and then what those meet), the other operands of + - * / % (and what
// their whole meets), what a comparison, IN, BETWEEN or CASE x WHEN
// compares it with, the other rows of VALUES standing as a table.
// Nothing where it is given to a function, a cast, a select list, a
// LIMIT and the like, which type it as they take it.
TValueMeetings::TMeets TValueMeetings::meets(size_t a, size_t e) {
    for (;;) {
        a = widenedOverSigns(Tokens, a, "+-");
        const size_t open = Parent[a];
        // a call's parentheses, a list after IN and a row of VALUES are no parentheses of its own
        const bool group = open != kNone && open > 0 &&
                           (Tokens[open - 1].Kind == TKind::Name || (Tokens[open - 1].Kind == TKind::Word && !isKeyword(Tokens[open - 1])) ||
                            isWord(Tokens[open - 1], "IN") || ValuesRow[open] != kNone);
        if (open == kNone || a != open + 1 || Match[open] != e || group) break;
        a = open;
        e = e + 1;
    }
    if (const auto it = Meetings.constFind(key(a, e)); it != Meetings.constEnd()) return *it;
    const TMeets met = meetsOnce(a, e);
    Meetings.insert(key(a, e), met);
    return met;
}

TValueMeetings::TMeets TValueMeetings::meetsOnce(size_t a, size_t e) {
    const size_t n = Tokens.size();
    const TToken* prev = a > 0 ? &Tokens[a - 1] : nullptr;
    const TToken* next = e < n ? &Tokens[e] : nullptr;
    const auto with = [](TMeets x, TMeets y) { return std::max(x, y); };
    // x::type
    if (next && next->Kind == TKind::Other && next->Text == QLatin1String(":")) return TMeets::Nothing;
    // CASE ... THEN value ...: beside the other results, then where the CASE stands
    if (prev && next && (isWord(*prev, "THEN") || isWord(*prev, "ELSE")) &&
        (isWord(*next, "WHEN") || isWord(*next, "ELSE") || isWord(*next, "END")) && CaseOf[a - 1] == CaseOf[e] &&
        CaseOf[e] != kNone && CaseEnd[CaseOf[e]] != kNone) {
        const size_t c = CaseOf[e];
        const TMeets others = among(c, 0, [&] { return caseResults(c); });
        return others == TMeets::Typed ? others : with(others, meets(c, CaseEnd[c] + 1));
    }
    // a whole item of a group: an argument, a list after IN, a row of VALUES
    const size_t open = Parent[a];
    if (open != kNone && open > 0 && Match[open] != kNone && (a == open + 1 || Tokens[a - 1].Kind == TKind::Comma) &&
        (e == Match[open] || Tokens[e].Kind == TKind::Comma) && !isWord(Tokens[open + 1], "SELECT")) {
        const TToken& before = Tokens[open - 1];
        if (isWord(before, "COALESCE") || isWord(before, "GREATEST") || isWord(before, "LEAST") || isWord(before, "NULLIF")) {
            const TMeets others = among(open, 1, [&] { return itemsOf(open); });
            return others == TMeets::Typed ? others : with(others, meets(open - 1, Match[open] + 1));
        }
        if (isWord(before, "IN")) {
            size_t in = open - 1;
            if (in > 0 && isWord(Tokens[in - 1], "NOT")) --in;
            return among(open, 2, [&] {
                auto ranges = itemsOf(open);
                ranges.push_back({operandStart(in), in});
                return ranges;
            });
        }
        if (const size_t v = ValuesRow[open]; v != kNone) {
            const bool table = v > 0 && Tokens[v - 1].Kind == TKind::Open && FromItem[v - 1];
            return table && valuesColumnUntyped(v, Item[a]) ? TMeets::Untyped : TMeets::Nothing;
        }
        return before.Kind == TKind::Word || before.Kind == TKind::Name ? TMeets::Nothing : TMeets::Typed;
    }
    // + - * / %: the other operands, then what the whole meets
    if ((prev && isNumberOperator(*prev)) || (next && isNumberOperator(*next))) {
        const size_t from = operandStart(a), to = operandEnd(e);
        if (!untyped(from, to)) return TMeets::Typed;
        return with(TMeets::Untyped, meets(from, to));
    }
    // another operator on either side
    if ((prev && (prev->Kind == TKind::Op || prev->Kind == TKind::Other) && !isComparison(*prev)) ||
        (next && (next->Kind == TKind::Op || next->Kind == TKind::Other) && !isComparison(*next)))
        return TMeets::Typed;
    // a comparison (IS tests, which type nothing, aside)
    using TRanges = std::vector<std::pair<size_t, size_t>>;
    if (prev && isComparison(*prev)) return isWord(*prev, "IS") ? TMeets::Nothing : meeting(TRanges{{operandStart(a - 1), a - 1}});
    if (next && isComparison(*next)) return isWord(*next, "IS") ? TMeets::Nothing : meeting(TRanges{{e + 1, operandEnd(e + 1)}});
    // BETWEEN: the subject and both bounds
    const bool notAfter = next && isWord(*next, "NOT") && e + 1 < n;
    if (next && (isWord(*next, "BETWEEN") || (notAfter && isWord(Tokens[e + 1], "BETWEEN")))) {
        const size_t low = e + (notAfter ? 2 : 1), lowEnd = operandEnd(std::min(low, n));
        if (lowEnd >= n || !isWord(Tokens[lowEnd], "AND")) return TMeets::Typed;
        return meeting(TRanges{{low, lowEnd}, {lowEnd + 1, operandEnd(lowEnd + 1)}});
    }
    if (prev && isWord(*prev, "BETWEEN")) {
        size_t between = a - 1;
        if (between > 0 && isWord(Tokens[between - 1], "NOT")) --between;
        if (!next || !isWord(*next, "AND")) return TMeets::Typed;
        return meeting(TRanges{{operandStart(between), between}, {e + 1, operandEnd(e + 1)}});
    }
    if (prev && isWord(*prev, "AND")) {
        const size_t low = operandStart(a - 1);
        if (low > 0 && isWord(Tokens[low - 1], "BETWEEN")) {
            size_t between = low - 1;
            if (between > 0 && isWord(Tokens[between - 1], "NOT")) --between;
            return meeting(TRanges{{operandStart(between), between}, {low, a - 1}});
        }
    }
    // value IN (list)
    if (next && (isWord(*next, "IN") || (notAfter && isWord(Tokens[e + 1], "IN")))) {
        const size_t list = e + (notAfter ? 2 : 1);
        if (list >= n || Tokens[list].Kind != TKind::Open || Match[list] == kNone || isWord(Tokens[list + 1], "SELECT") ||
            isWord(Tokens[list + 1], "VALUES"))
            return TMeets::Typed;
        return among(list, 2, [&] {
            auto ranges = itemsOf(list);
            ranges.push_back({a, e});
            return ranges;
        });
    }
    // CASE value WHEN a ... WHEN b, CASE a WHEN value: the subject and each WHEN
    const bool subject = prev && isWord(*prev, "CASE") && next && isWord(*next, "WHEN");
    const bool when = prev && isWord(*prev, "WHEN") && next && isWord(*next, "THEN") && CaseOf[a - 1] == CaseOf[e] && CaseOf[e] != kNone &&
                      !isWord(Tokens[CaseOf[e] + 1], "WHEN");
    if (subject || when) {
        const size_t c = subject ? a - 1 : CaseOf[e];
        if (CaseEnd[c] == kNone) return TMeets::Typed;
        return among(c, 3, [&] {
            std::vector<std::pair<size_t, size_t>> compared{{c + 1, operandEnd(c + 1)}};
            for (size_t j = c + 1; j < CaseEnd[c]; ++j)
                if (CaseOf[j] == c && isWord(Tokens[j], "WHEN")) compared.push_back({j + 1, operandEnd(j + 1)});
            return compared;
        });
    }
    return TMeets::Nothing;
}
} // namespace sql_value_places
