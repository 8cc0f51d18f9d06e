#include "model/kinds/sql_value_meetings.h"

#include <algorithm>

namespace sql_value_places {
namespace {
// Whether the group at tokens[open] holds a function's arguments.
bool isCall(const TTokens& tokens, size_t open) {
    return open > 0 && (tokens[open - 1].Kind == TKind::Name || (tokens[open - 1].Kind == TKind::Word && !isKeyword(tokens[open - 1])));
}

bool isSetOperator(const TToken& t) { return isWord(t, "UNION") || isWord(t, "INTERSECT") || isWord(t, "EXCEPT"); }

// Whether argument k of the function named at t is one of the values its
// result is made of (ArgumentFate): coalesce, greatest, least, nullif, the
// aggregates min, max, sum, avg and array_agg, the value (and default) of
// the window functions lag, lead, first_value, last_value and nth_value.
bool passesValueOn(const TToken& t, int k) { return t.Kind == TKind::Word && ArgumentFate(t.Text, k) != TSqlArgumentFate::Other; }
bool passesValuesOn(const TToken& t) { return passesValueOn(t, 0) || passesValueOn(t, 1); }

// The hypothetical-set aggregates, which compare their arguments with the
// values they order by: rank(x) WITHIN GROUP (ORDER BY n).
bool isHypotheticalSet(const TToken& t) {
    return isWord(t, "RANK") || isWord(t, "DENSE_RANK") || isWord(t, "PERCENT_RANK") || isWord(t, "CUME_DIST");
}

// BETWEEN SYMMETRIC compares as BETWEEN does.
bool isSymmetry(const TToken& t) { return isWord(t, "SYMMETRIC") || isWord(t, "ASYMMETRIC"); }
} // namespace

// The items of the group at tokens[open] (not a select list): of an
// aggregate's arguments without the DISTINCT or ALL before them and the
// ORDER BY after them.
std::pair<size_t, size_t> TValueMeetings::itemAt(size_t open, int k) {
    const std::vector<size_t>& starts = itemStarts(open);
    const bool call = isCallGroup(open);
    const size_t end = call && OrderIn[open] != kNone ? OrderIn[open] : Match[open];
    if (k < 0 || size_t(k) >= starts.size() || starts[size_t(k)] > end) return {open, open};
    size_t from = starts[size_t(k)];
    if (k == 0 && call && from + 1 < end && (isWord(Tokens[from], "DISTINCT") || isWord(Tokens[from], "ALL"))) ++from;
    return {from, size_t(k) + 1 < starts.size() && starts[size_t(k) + 1] <= end ? starts[size_t(k) + 1] - 1 : end};
}

std::vector<std::pair<size_t, size_t>> TValueMeetings::itemsOf(size_t open) {
    const std::vector<size_t>& starts = itemStarts(open);
    const size_t end = isCallGroup(open) && OrderIn[open] != kNone ? OrderIn[open] : Match[open];
    std::vector<std::pair<size_t, size_t>> items;
    for (size_t k = 0; k < starts.size() && starts[k] <= end; ++k) items.push_back(itemAt(open, int(k)));
    return items;
}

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
            // (SELECT ...), (VALUES ...): its arms' first column
            const bool query = isWord(Tokens[j + 1], "SELECT") || isWord(Tokens[j + 1], "VALUES");
            readCompounds();
            all = query ? armsUntyped(CompoundOf.value(j + 1, j + 1), 0) : untyped(j + 1, close);
            j = close;
            continue;
        }
        // ARRAY[...] of such values; ANY, SOME or ALL of such an array or subquery
        const bool group = j + 1 < e && Tokens[j + 1].Kind == TKind::Open && Match[j + 1] != kNone && Match[j + 1] < e;
        if (group && (isWord(t, "ANY") || isWord(t, "SOME") || isWord(t, "ALL")) && Tokens[j + 1].Text == QLatin1String("(")) {
            all = untyped(j + 1, Match[j + 1] + 1);
            j = Match[j + 1];
            continue;
        }
        if (group && isWord(t, "ARRAY") && Tokens[j + 1].Text == QLatin1String("[")) {
            for (const auto& [from, to] : itemsOf(j + 1)) all = all && untyped(from, to);
            j = Match[j + 1];
            continue;
        }
        // ARRAY(SELECT ...) of such values
        if (group && isWord(t, "ARRAY") && (isWord(Tokens[j + 2], "SELECT") || isWord(Tokens[j + 2], "VALUES"))) {
            readCompounds();
            all = armsUntyped(CompoundOf.value(j + 2, j + 2), 0);
            j = Match[j + 1];
            continue;
        }
        if (isWord(t, "CASE") && CaseEnd[j] != kNone && CaseEnd[j] < e) {
            for (const auto& [from, to] : caseResults(j)) all = all && untyped(from, to);
            j = CaseEnd[j];
            continue;
        }
        // percentile_disc and mode of such a value
        if (const auto [from, to] = orderedSetValue(j); to > from) {
            all = untyped(from, to);
            j = std::min(pastAggregateClauses(Match[j + 1] + 1), e) - 1;
            continue;
        }
        // coalesce, greatest, least, nullif, min, max, sum, avg and the
        // number functions (round, abs, ...) of such values, and count of
        // anything, which is a number; FILTER and OVER leave an aggregate's
        // value as it is
        const bool count = isWord(t, "COUNT");
        if (group && Tokens[j + 1].Text == QLatin1String("(") &&
            (passesValuesOn(t) || count || (t.Kind == TKind::Word && IsNumberFunction(t.Text)))) {
            if (!count) {
                const auto items = itemsOf(j + 1);
                for (size_t k = 0; k < items.size(); ++k)
                    if (!passesValuesOn(t) || passesValueOn(t, int(k))) all = all && untyped(items[k].first, items[k].second);
            }
            j = std::min(pastAggregateClauses(Match[j + 1] + 1), e) - 1;
            continue;
        }
        // a column of a derived table or WITH whose arms give it untyped, and
        // which meets nothing typed where the statement names it
        if (isName(j) && !(j + 1 < e && Tokens[j + 1].Kind == TKind::Open)) {
            size_t at = j;  // the name, after its qualifier
            if (j + 2 < e && Tokens[j + 1].Kind == TKind::Dot && isName(j + 2)) at = j + 2;
            const bool more = at + 1 < e && (Tokens[at + 1].Kind == TKind::Open || Tokens[at + 1].Kind == TKind::Dot);
            readCompounds();
            const auto [body, k] = more ? std::pair<size_t, int>{kNone, 0} : namedColumn(at);
            const size_t first = body == kNone ? kNone : CompoundOf.value(body + 1, kNone);
            all = first != kNone && armsUntyped(first, k) && columnMeets(first, k) != TMeets::Typed;
            j = at;
            continue;
        }
        all = false;
    }
    Untyped.insert(key(a, e), all);
    return all;
}

// Each of the ranges given untyped: what meeting them is.
TValueMeetings::TMeets TValueMeetings::meeting(const std::vector<std::pair<size_t, size_t>>& ranges) {
    TMeets met = TMeets::Untyped;
    for (const auto& [a, e] : ranges) {
        if (untyped(a, e)) continue;
        if (!numberColumn(a, e)) return TMeets::Typed;
        met = std::max(met, realColumn(a, e) ? TMeets::Real : TMeets::Number);
    }
    return met;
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

size_t TValueMeetings::distinctBefore(size_t a) const {
    if (a < 3 || !isWord(Tokens[a - 1], "FROM") || !isWord(Tokens[a - 2], "DISTINCT")) return kNone;
    size_t is = a - 3;
    if (is > 0 && isWord(Tokens[is], "NOT")) --is;
    return isWord(Tokens[is], "IS") ? is : kNone;
}

size_t TValueMeetings::distinctAfter(size_t e) const {
    const size_t n = Tokens.size();
    if (e >= n || !isWord(Tokens[e], "IS")) return kNone;
    size_t distinct = e + 1;
    if (distinct < n && isWord(Tokens[distinct], "NOT")) ++distinct;
    return distinct + 2 < n && isWord(Tokens[distinct], "DISTINCT") && isWord(Tokens[distinct + 1], "FROM") ? distinct + 2 : kNone;
}

TValueMeetings::TMeets TValueMeetings::meets(size_t a, size_t e) {
    for (;;) {
        a = widenedOverSigns(Tokens, a, "+-");
        const size_t open = Parent[a];
        // a call's parentheses, a list after IN and a row of VALUES are no parentheses of its own
        const bool group = open != kNone && open > 0 &&
                           (Tokens[open - 1].Kind == TKind::Name || (Tokens[open - 1].Kind == TKind::Word && !isKeyword(Tokens[open - 1])) ||
                            isWord(Tokens[open - 1], "IN") || ValuesRow[open] != kNone);
        // a subscript of it: (array_agg(x))[1] is one of the values gathered
        if (e < Tokens.size() && Tokens[e].Kind == TKind::Open && Tokens[e].Text == QLatin1String("[") && Match[e] != kNone) {
            e = Match[e] + 1;
            continue;
        }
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
    using TRanges = std::vector<std::pair<size_t, size_t>>;
    // x::type
    if (next && next->Kind == TKind::Other && next->Text == QLatin1String(":")) return TMeets::Nothing;
    // a whole item of a select list or a row of VALUES: beside the same
    // column of the other arms, then where the compound stands
    readCompounds();
    if (const auto item = ItemAt.constFind(a); item != ItemAt.constEnd() && item->End == e) return columnMeets(item->First, item->Column);
    // CASE ... THEN value ...: beside the other results, then where the CASE stands
    if (prev && next && (isWord(*prev, "THEN") || isWord(*prev, "ELSE")) &&
        (isWord(*next, "WHEN") || isWord(*next, "ELSE") || isWord(*next, "END")) && CaseOf[a - 1] == CaseOf[e] &&
        CaseOf[e] != kNone && CaseEnd[CaseOf[e]] != kNone) {
        const size_t c = CaseOf[e];
        const TMeets others = among(c, 0, [&] { return caseResults(c); });
        return others == TMeets::Typed ? others : with(others, meets(c, CaseEnd[c] + 1));
    }
    // the value percentile_disc or mode orders by: what the aggregate meets
    const size_t open = Parent[a];
    if (open != kNone && open >= 3 && isWord(Tokens[open - 1], "GROUP") && Tokens[open - 3].Kind == TKind::Close &&
        Match[open - 3] != kNone && Match[open - 3] > 0) {
        const size_t f = Match[open - 3] - 1;
        if (const auto value = orderedSetValue(f); value.first == a && value.second == e)
            return meets(f, pastAggregateClauses(Match[open] + 1));
        // percentile_cont takes the number it orders by; a hypothetical-set
        // aggregate compares each sort value with its argument of that place
        if (withinGroupOf(open) == f) {
            if (isWord(Tokens[f], "PERCENTILE_CONT") && sortKeyAt(open, 0) == std::pair{a, e}) return TMeets::Untyped;
            if (isHypotheticalSet(Tokens[f]))
                for (int k = 0;; ++k) {
                    const auto key = sortKeyAt(open, k);
                    if (key.second <= key.first) break;
                    if (key == std::pair{a, e}) {
                        const auto argument = itemAt(f + 1, k);
                        return argument.second > argument.first ? meeting({argument}) : TMeets::Typed;
                    }
                }
        }
    }
    // a whole item of a group: an argument, a list after IN, a row of VALUES
    if (open != kNone && open > 0 && Match[open] != kNone && wholeItem(a, e) && !isWord(Tokens[open + 1], "SELECT")) {
        const TToken& before = Tokens[open - 1];
        if (passesValueOn(before, Item[a])) {
            // beside the other values it is made of (not lag's offset)
            const TMeets others = among(open, 1, [&] {
                std::vector<std::pair<size_t, size_t>> given;
                const auto items = itemsOf(open);
                for (size_t k = 0; k < items.size(); ++k)
                    if (passesValueOn(before, int(k))) given.push_back(items[k]);
                return given;
            });
            return others == TMeets::Typed ? others : with(others, meets(open - 1, pastAggregateClauses(Match[open] + 1)));
        }
        if (isWord(before, "IN")) {
            size_t in = open - 1;
            if (in > 0 && isWord(Tokens[in - 1], "NOT")) --in;
            return among(open, 2, [&] {
                auto ranges = itemsOf(open);
                ranges.push_back({valueStart(in), in});
                return ranges;
            });
        }
        // ARRAY[...]: beside the other elements, then where the array stands
        if (isWord(before, "ARRAY") && Tokens[open].Text == QLatin1String("[")) {
            const TMeets others = among(open, 4, [&] { return itemsOf(open); });
            return others == TMeets::Typed ? others : with(others, meets(open - 1, Match[open] + 1));
        }
        // x < ANY (ARRAY[...]): what the array's elements are compared with
        if ((isWord(before, "ANY") || isWord(before, "SOME") || isWord(before, "ALL")) && open >= 2 && isComparison(Tokens[open - 2]))
            return meeting(TRanges{{valueStart(open - 2), open - 2}});
        // a row ((a, b), ROW(a), ROW(a, b)) compared with a row or a
        // subquery's columns: their item of the same place
        const size_t close = Match[open];
        const bool constructor = isWord(before, "ROW");
        if (Tokens[open].Text == QLatin1String("(") && (constructor || (Item[close - 1] > 0 && !isCall(Tokens, open)))) {
            const size_t after = close + 1, head = constructor ? open - 1 : open;
            if (head > 0 && isComparison(Tokens[head - 1]) && !isWord(Tokens[head - 1], "IS"))
                return rowItemMeets(valueStart(head - 1), head - 1, Item[a]);
            if (const size_t is = distinctBefore(head); is != kNone) return rowItemMeets(valueStart(is), is, Item[a]);
            if (after < n && isComparison(Tokens[after]) && !isWord(Tokens[after], "IS"))
                return rowItemMeets(after + 1, valueEnd(after + 1), Item[a]);
            if (const size_t other = distinctAfter(after); other != kNone) return rowItemMeets(other, valueEnd(other), Item[a]);
            size_t in = after;
            if (in + 1 < n && isWord(Tokens[in], "NOT")) ++in;
            if (in + 1 < n && isWord(Tokens[in], "IN")) {
                const size_t list = in + 1;
                const bool rows = Tokens[list].Kind == TKind::Open && Match[list] != kNone && !isWord(Tokens[list + 1], "SELECT") &&
                                  !isWord(Tokens[list + 1], "VALUES");
                return rows ? rowsIn(list, Item[a]) : rowItemMeets(list, valueEnd(list), Item[a]);
            }
            // a row of the list after [NOT] IN: beside the other rows' and the subject's item of the same place
            const size_t list = Parent[head];
            if (list != kNone && list > 0 && Match[list] != kNone && isWord(Tokens[list - 1], "IN") &&
                (head == list + 1 || Tokens[head - 1].Kind == TKind::Comma) && (after == Match[list] || Tokens[after].Kind == TKind::Comma)) {
                size_t subject = list - 1;
                if (subject > 0 && isWord(Tokens[subject - 1], "NOT")) --subject;
                const TMeets others = rowsIn(list, Item[a]);
                return others == TMeets::Typed ? others : with(others, rowItemMeets(valueStart(subject), subject, Item[a]));
            }
            // a record given to a function of any type (row_to_json(ROW(a, b)), to_json((a, b))): its items as they are
            if (wholeItem(head, after) && isCallGroup(Parent[head]) && Parent[head] > 0) {
                const TToken& function = Tokens[Parent[head] - 1];
                if ((function.Kind == TKind::Word && AnyTypeFunction(function.Text) != TSqlAnyType::None) || isWord(function, "ROW_TO_JSON"))
                    return TMeets::Untyped;
            }
            return TMeets::Typed;
        }
        // a function for numbers takes the number it spells (where the
        // value comes from a subquery's column, which PostgreSQL would make
        // a text first), a text function the text typed; any other function
        // types the value as it takes it
        if (before.Kind == TKind::Word && IsNumberFunction(before.Text)) return TMeets::Untyped;
        // so does a function for values of any type (to_json, json_build_object), which
        // takes a text typed as one
        if (before.Kind == TKind::Word && AnyTypeFunction(before.Text) != TSqlAnyType::None) return TMeets::Untyped;
        if (isWord(before, "ROW_TO_JSON")) return TMeets::Untyped;
        // rank(x) WITHIN GROUP (ORDER BY n): x is compared with n
        if (isHypotheticalSet(before))
            if (const size_t past = Match[open] + 1; past + 2 < n && isWord(Tokens[past], "WITHIN") && withinGroupOf(past + 2) == open - 1) {
                const auto key = sortKeyAt(past + 2, Item[a]);
                return key.second > key.first ? meeting({key}) : TMeets::Typed;
            }
        if (before.Kind == TKind::Word && takesTextArgument(before.Text, Item[a])) return TMeets::Typed;
        return before.Kind == TKind::Word || before.Kind == TKind::Name ? TMeets::Nothing : TMeets::Typed;
    }
    // + - * / %: the other operands, then what the whole meets
    if ((prev && isNumberOperator(*prev)) || (next && isNumberOperator(*next))) {
        const size_t from = valueStart(a), to = valueEnd(e);
        // with columns of a number type (n + (SELECT P1)), a number too
        if (!untyped(from, to))
            return numberColumn(from, to) ? with(realColumn(from, to) ? TMeets::Real : TMeets::Number, meets(from, to)) : TMeets::Typed;
        return with(TMeets::Untyped, meets(from, to));
    }
    // another operator on either side
    if ((prev && (prev->Kind == TKind::Op || prev->Kind == TKind::Other) && !isComparison(*prev)) ||
        (next && (next->Kind == TKind::Op || next->Kind == TKind::Other) && !isComparison(*next)))
        return TMeets::Typed;
    // x IS [NOT] DISTINCT FROM y, which compares as = does
    if (const size_t is = distinctBefore(a); is != kNone) return meeting(TRanges{{valueStart(is), is}});
    if (const size_t other = distinctAfter(e); other != kNone) return meeting(TRanges{{other, valueEnd(other)}});
    // a comparison (IS tests, which type nothing, aside), also with ANY, SOME or ALL of an array or subquery
    if (prev && isComparison(*prev)) return isWord(*prev, "IS") ? TMeets::Nothing : meeting(TRanges{{valueStart(a - 1), a - 1}});
    if (next && isComparison(*next)) {
        if (isWord(*next, "IS")) return TMeets::Nothing;
        const size_t other = e + 1;
        const bool quantified = other + 1 < n && (isWord(Tokens[other], "ANY") || isWord(Tokens[other], "SOME") || isWord(Tokens[other], "ALL")) &&
                                Tokens[other + 1].Kind == TKind::Open && Match[other + 1] != kNone;
        return meeting(TRanges{{other, quantified ? Match[other + 1] + 1 : valueEnd(other)}});
    }
    // BETWEEN [SYMMETRIC | ASYMMETRIC]: the subject and both bounds
    const bool notAfter = next && isWord(*next, "NOT") && e + 1 < n;
    if (next && (isWord(*next, "BETWEEN") || (notAfter && isWord(Tokens[e + 1], "BETWEEN")))) {
        size_t low = e + (notAfter ? 2 : 1);
        if (low < n && isSymmetry(Tokens[low])) ++low;
        const size_t lowEnd = valueEnd(std::min(low, n));
        if (lowEnd >= n || !isWord(Tokens[lowEnd], "AND")) return TMeets::Typed;
        return meeting(TRanges{{low, lowEnd}, {lowEnd + 1, valueEnd(lowEnd + 1)}});
    }
    // the [NOT] BETWEEN whose lower bound begins at tokens[low]; kNone where none
    const auto betweenBefore = [&](size_t low) {
        size_t between = low;
        if (between > 0 && isSymmetry(Tokens[between - 1])) --between;
        if (between == 0 || !isWord(Tokens[--between], "BETWEEN")) return kNone;
        return between > 0 && isWord(Tokens[between - 1], "NOT") ? between - 1 : between;
    };
    if (const size_t between = betweenBefore(a); between != kNone) {
        if (!next || !isWord(*next, "AND")) return TMeets::Typed;
        return meeting(TRanges{{valueStart(between), between}, {e + 1, valueEnd(e + 1)}});
    }
    if (prev && isWord(*prev, "AND")) {
        size_t low = valueStart(a - 1);
        if (low + 1 < a - 1 && isSymmetry(Tokens[low])) ++low;
        if (const size_t between = betweenBefore(low); between != kNone)
            return meeting(TRanges{{valueStart(between), between}, {low, a - 1}});
    }
    // value IN (list)
    if (next && (isWord(*next, "IN") || (notAfter && isWord(Tokens[e + 1], "IN")))) {
        const size_t list = e + (notAfter ? 2 : 1);
        if (list >= n || Tokens[list].Kind != TKind::Open || Match[list] == kNone) return TMeets::Typed;
        // IN (SELECT ...), IN (VALUES ...): the subquery's first column
        if (isWord(Tokens[list + 1], "SELECT") || isWord(Tokens[list + 1], "VALUES"))
            return armsUntyped(CompoundOf.value(list + 1, list + 1), 0) ? TMeets::Untyped : TMeets::Typed;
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
            std::vector<std::pair<size_t, size_t>> compared{{c + 1, valueEnd(c + 1)}};
            for (size_t j = c + 1; j < CaseEnd[c]; ++j)
                if (CaseOf[j] == c && isWord(Tokens[j], "WHEN")) compared.push_back({j + 1, valueEnd(j + 1)});
            return compared;
        });
    }
    return TMeets::Nothing;
}
void TValueMeetings::readCompounds() {
    if (CompoundsRead) return;
    CompoundsRead = true;
    const size_t n = Tokens.size();
    QHash<size_t, size_t> current;  // a level -> the first arm of the compound read there last
    for (size_t i = 0; i < n; ++i) {
        const bool select = isWord(Tokens[i], "SELECT"), values = isWord(Tokens[i], "VALUES");
        if (!select && !values) continue;
        size_t op = i;  // UNION [ALL | DISTINCT] before it
        if (op > 0 && (isWord(Tokens[op - 1], "ALL") || isWord(Tokens[op - 1], "DISTINCT"))) --op;
        const bool joined = op > 0 && isSetOperator(Tokens[op - 1]) && current.contains(Parent[i]);
        const size_t first = joined ? current.value(Parent[i]) : i;
        current.insert(Parent[i], first);
        Arms[first].push_back(i);
        CompoundOf.insert(i, first);
        if (select) {
            const std::vector<TSelectItem>& items = *SelectItems.insert(i, selectItems(i));
            for (int k = 0; k < int(items.size()); ++k)
                if (items[size_t(k)].To > items[size_t(k)].From) ItemAt.insert(items[size_t(k)].From, {first, k, items[size_t(k)].To});
            continue;
        }
        for (size_t row = i + 1; row < n && Tokens[row].Kind == TKind::Open && Match[row] != kNone;) {
            const auto items = itemsOf(row);
            for (int k = 0; k < int(items.size()); ++k)
                if (items[size_t(k)].second > items[size_t(k)].first) ItemAt.insert(items[size_t(k)].first, {first, k, items[size_t(k)].second});
            const size_t after = Match[row] + 1;
            row = after + 1 < n && Tokens[after].Kind == TKind::Comma ? after + 1 : n;
        }
    }
}

std::vector<TValueMeetings::TSelectItem> TValueMeetings::selectItems(size_t s) const {
    static const QStringList ends = {"FROM",  "WHERE",     "GROUP", "HAVING", "WINDOW", "ORDER", "LIMIT",    "OFFSET",
                                     "UNION", "INTERSECT", "EXCEPT", "INTO",  "FETCH",  "FOR",   "RETURNING"};
    const size_t n = Tokens.size();
    size_t j = s + 1;
    if (j < n && isWord(Tokens[j], "ALL")) {
        ++j;
    } else if (j < n && isWord(Tokens[j], "DISTINCT")) {
        ++j;
        if (j + 1 < n && isWord(Tokens[j], "ON") && Tokens[j + 1].Kind == TKind::Open && Match[j + 1] != kNone) j = Match[j + 1] + 1;
    }
    std::vector<TSelectItem> items;
    for (size_t from = j;; ++j) {
        // (not an aggregate's WITHIN GROUP)
        const bool within = j > 0 && j < n && isWord(Tokens[j], "GROUP") && isWord(Tokens[j - 1], "WITHIN");
        const bool end = j >= n || Tokens[j].Kind == TKind::Close || (Tokens[j].Kind == TKind::Word && ends.contains(Tokens[j].Text) && !within) ||
                         (Tokens[j].Kind == TKind::Other && Tokens[j].Text == QLatin1String(";"));
        if (!end && Tokens[j].Kind == TKind::Open && Match[j] != kNone) {
            j = Match[j];
            continue;
        }
        if (!end && Tokens[j].Kind != TKind::Comma) continue;
        TSelectItem item{from, j, {}};
        const size_t to = j;
        if (to >= from + 2 && isWord(Tokens[to - 2], "AS") && isName(to - 1)) {
            item = {from, to - 2, Tokens[to - 1].Text};
        } else if (to >= from + 2 && isName(to - 1) && Tokens[to - 2].Kind != TKind::Dot &&
                   (Tokens[to - 2].Kind == TKind::Close || Tokens[to - 2].Kind == TKind::Mark || Tokens[to - 2].Kind == TKind::Number ||
                    Tokens[to - 2].Kind == TKind::Text || isName(to - 2))) {
            item = {from, to - 1, Tokens[to - 1].Text};  // SELECT x y: y names x
        } else if (to == from + 1 && isName(from)) {
            item.Name = Tokens[from].Text;
        } else if (to >= from + 3 && Tokens[to - 2].Kind == TKind::Dot && isName(to - 1)) {
            item.Name = Tokens[to - 1].Text;
        }
        items.push_back(item);
        if (end) break;
        from = j + 1;
    }
    return items;
}

std::vector<std::pair<size_t, size_t>> TValueMeetings::columnItems(size_t first, int k) {
    std::vector<std::pair<size_t, size_t>> ranges;
    for (const size_t arm : Arms.value(first)) {
        if (isWord(Tokens[arm], "SELECT")) {
            const std::vector<TSelectItem>& items = SelectItems[arm];
            ranges.push_back(size_t(k) < items.size() ? std::pair{items[size_t(k)].From, items[size_t(k)].To} : std::pair{arm, arm});
            continue;
        }
        for (size_t row = arm + 1; row < Tokens.size() && Tokens[row].Kind == TKind::Open && Match[row] != kNone;) {
            ranges.push_back(itemAt(row, k));
            const size_t after = Match[row] + 1;
            row = after + 1 < Tokens.size() && Tokens[after].Kind == TKind::Comma ? after + 1 : Tokens.size();
        }
    }
    return ranges;
}

bool TValueMeetings::armsUntyped(size_t first, int k) {
    readCompounds();
    if (const auto it = ArmsUntyped.constFind(key(first, size_t(k))); it != ArmsUntyped.constEnd()) return *it;
    ArmsUntyped.insert(key(first, size_t(k)), false);  // an arm that leads back here is no value
    const auto ranges = columnItems(first, k);
    const bool all = !ranges.empty() && meeting(ranges) == TMeets::Untyped;
    ArmsUntyped.insert(key(first, size_t(k)), all);
    return all;
}

TValueMeetings::TMeets TValueMeetings::columnMeets(size_t first, int k) {
    if (const auto it = Columns.constFind(key(first, size_t(k))); it != Columns.constEnd()) return *it;
    Columns.insert(key(first, size_t(k)), TMeets::Nothing);  // a use that leads back here adds nothing
    const auto ranges = columnItems(first, k);
    TMeets met = ranges.size() < 2 ? TMeets::Nothing : meeting(ranges);
    if (met != TMeets::Typed) met = std::max(met, compoundContext(first, k));
    Columns.insert(key(first, size_t(k)), met);
    return met;
}

TValueMeetings::TMeets TValueMeetings::compoundContext(size_t first, int k) {
    const size_t open = Parent[first];
    // a column of the statement's result: nothing types it, and PostgreSQL
    // would make a value there a text (SELECT P1, SELECT max(P1)) or refuse
    // it (SELECT lag(P1) OVER ()) where the number written there is a
    // number; INSERT ... SELECT P1 and the rows of INSERT ... VALUES take
    // the columns' types, a UNION's arms type each other first
    if (open == kNone) {
        if (!insertsInto(first)) return TMeets::Untyped;
        return Arms.value(first).size() < 2 ? TMeets::Typed : TMeets::Nothing;
    }
    if (Match[open] == kNone || first != open + 1 || Tokens[open].Text != QLatin1String("(")) return TMeets::Typed;
    const size_t close = Match[open];
    if (open > 0) {
        const TToken& before = Tokens[open - 1];
        if (isWord(before, "IN")) {
            size_t in = open - 1;
            if (in > 0 && isWord(Tokens[in - 1], "NOT")) --in;
            return rowItemMeets(valueStart(in), in, k);
        }
        if (isWord(before, "ANY") || isWord(before, "SOME") || isWord(before, "ALL"))
            return open >= 2 && isComparison(Tokens[open - 2]) && k == 0 ? meeting({{valueStart(open - 2), open - 2}}) : TMeets::Typed;
        if (isWord(before, "EXISTS")) return TMeets::Nothing;
        // ARRAY(SELECT ...): its elements, where the array stands
        if (isWord(before, "ARRAY")) return k == 0 ? meets(open - 1, close + 1) : TMeets::Typed;
    }
    if (FromItem[open] || cteAs(open) != kNone) return flowsOf(open, k);
    // a subquery standing as a value, or as a row compared with a row
    if (k == 0 && (Width[first] <= 1 || !isWord(Tokens[first], "SELECT"))) return meets(open, close + 1);
    const size_t after = close + 1;
    if (open > 0 && isComparison(Tokens[open - 1])) return rowItemMeets(valueStart(open - 1), open - 1, k);
    if (after < Tokens.size() && isComparison(Tokens[after])) return rowItemMeets(after + 1, valueEnd(after + 1), k);
    return TMeets::Typed;
}

TValueMeetings::TMeets TValueMeetings::rowItemMeets(size_t from, size_t to, int k) {
    if (to <= from) return TMeets::Typed;
    // ROW(a), ROW(a, b): a row of its items, of one too
    const bool constructor = isWord(Tokens[from], "ROW") && from + 1 < to && Tokens[from + 1].Kind == TKind::Open;
    const size_t open = constructor ? from + 1 : from;
    if (Tokens[open].Kind == TKind::Open && Match[open] == to - 1 && Tokens[open].Text == QLatin1String("(")) {
        if (!constructor && (isWord(Tokens[open + 1], "SELECT") || isWord(Tokens[open + 1], "VALUES"))) {
            readCompounds();
            return armsUntyped(CompoundOf.value(open + 1, open + 1), k) ? TMeets::Untyped : TMeets::Typed;
        }
        if (constructor || (to > open + 2 && Item[to - 2] > 0 && !isCall(Tokens, open))) {
            const auto item = itemAt(open, k);
            return item.second > item.first ? meeting({item}) : TMeets::Typed;
        }
    }
    return k == 0 ? meeting({{from, to}}) : TMeets::Typed;
}

size_t TValueMeetings::rowOpen(size_t from, size_t to) const {
    if (to < from + 2) return kNone;
    // ROW(a), ROW(a, b): a row of its items, of one too
    if (isWord(Tokens[from], "ROW") && Tokens[from + 1].Kind == TKind::Open && Match[from + 1] == to - 1) return from + 1;
    return isRow(from, to) && !isWord(Tokens[from + 1], "SELECT") ? from : kNone;
}

TValueMeetings::TMeets TValueMeetings::rowsIn(size_t list, int k) {
    if (const auto it = RowLists.constFind(key(list, size_t(k))); it != RowLists.constEnd()) return *it;
    std::vector<std::pair<size_t, size_t>> items;
    bool rows = true;
    for (const auto& [from, to] : itemsOf(list)) {
        const size_t row = rowOpen(from, to);
        const auto item = row == kNone ? std::pair{from, from} : itemAt(row, k);
        rows = rows && item.second > item.first;
        if (!rows) break;
        items.push_back(item);
    }
    const TMeets met = rows ? meeting(items) : TMeets::Typed;
    RowLists.insert(key(list, size_t(k)), met);
    return met;
}

TValueMeetings::TMeets TValueMeetings::flowsOf(size_t body, int k) {
    const std::vector<QString>& names = bodyNames(body);
    const QString name = size_t(k) < names.size() ? names[size_t(k)] : QString();
    // copies: judging a use may read another body's uses into the hash
    const std::vector<size_t> stars = usesOf(body).Stars;
    const std::vector<std::pair<size_t, size_t>> named = name.isEmpty() ? std::vector<std::pair<size_t, size_t>>{} : usesOf(body).Names.value(name);
    TMeets met = TMeets::Nothing;
    // SELECT * FROM (...): the column goes on as that select's
    for (const size_t all : stars) {
        const size_t select = isWord(Tokens[all - 1], "SELECT") ? all - 1 : all - 3;  // SELECT *, SELECT s.*
        const bool alone = SelectItems.value(select).size() == 1;
        met = std::max(met, alone ? columnMeets(CompoundOf.value(select, select), k) : TMeets::Typed);
    }
    for (const auto& [use, after] : named) {
        if (met == TMeets::Typed) break;
        met = std::max(met, meets(use, after));
    }
    // row_to_json(s), to_json(s): each column goes on as it is
    const std::vector<std::pair<size_t, size_t>> rows = usesOf(body).Rows;
    for (const auto& [use, after] : rows) {
        if (met == TMeets::Typed) break;
        met = std::max(met, meets(use, after));
    }
    return met;
}

const std::vector<QString>& TValueMeetings::bodyNames(size_t body) {
    if (const auto it = BodyNames.constFind(body); it != BodyNames.constEnd()) return *it;
    std::vector<QString> names;
    const size_t n = Tokens.size();
    // the list of columns after the alias, or WITH's after its name
    size_t list = kNone;
    if (FromItem[body]) {
        size_t alias = Match[body] + 1;
        if (alias < n && isWord(Tokens[alias], "AS")) ++alias;
        if (isName(alias) && alias + 1 < n && Tokens[alias + 1].Kind == TKind::Open && Match[alias + 1] != kNone) list = alias + 1;
    } else if (const size_t as = cteAs(body); as != kNone && Tokens[as - 1].Kind == TKind::Close) {
        list = Match[as - 1];
    }
    if (list != kNone) {
        for (const auto& [from, to] : itemsOf(list)) names.push_back(to == from + 1 && isName(from) ? Tokens[from].Text : QString());
    } else if (isWord(Tokens[body + 1], "SELECT")) {
        for (const TSelectItem& item : SelectItems.value(body + 1)) names.push_back(item.Name);
    } else if (isWord(Tokens[body + 1], "VALUES") && body + 2 < n && Tokens[body + 2].Kind == TKind::Open && Match[body + 2] != kNone) {
        for (size_t k = 0; k < itemsOf(body + 2).size(); ++k) names.push_back(QStringLiteral("COLUMN%1").arg(k + 1));
    }
    return *BodyNames.insert(body, std::move(names));
}

std::pair<size_t, int> TValueMeetings::namedColumn(size_t at) {
    if (const auto it = NamedColumns.constFind(at); it != NamedColumns.constEnd()) return *it;
    const QString qualifier = at >= 2 && Tokens[at - 1].Kind == TKind::Dot && isName(at - 2) ? Tokens[at - 2].Text : QString();
    const QString& name = Tokens[at].Text;
    std::pair<size_t, int> found{kNone, 0};
    for (size_t level = Parent[at];; level = Parent[level]) {
        bool tables = false;  // a table of the database, which may have such a column
        for (const TSource& source : SourcesIn.value(level)) {
            if (!qualifier.isEmpty() && source.Name != qualifier) continue;
            if (source.Body == kNone) {
                tables = true;
                continue;
            }
            const std::vector<QString>& names = bodyNames(source.Body);
            if (const auto k = std::find(names.begin(), names.end(), name); k != names.end()) {
                found = {source.Body, int(k - names.begin())};
                break;
            }
        }
        if (found.first != kNone || tables || level == kNone) break;
    }
    NamedColumns.insert(at, found);
    return found;
}

} // namespace sql_value_places
