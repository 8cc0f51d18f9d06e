// Finding records read before among the records as they are now (after
// Refresh read them again, or where a window let go of a marked record):
// by their key where the records have one, else by all their values. A key
// that is the row's identity (a table without a primary key) is given anew
// by another program's VACUUM: such a record is also found by its values.

#include "platform/data_set.h"
#include "platform/record_store.h"

#include <QtCore/QHash>
#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace {
constexpr int kNear = 64;

size_t hashOf(const std::vector<QVariant>& raw, const std::vector<int>& columns) {
    size_t h = 0;
    for (const int c : columns) {
        const size_t i = static_cast<size_t>(c);
        const bool null = i >= raw.size() || !raw[i].isValid() || raw[i].isNull();
        h = qHashMulti(h, null, null ? QString() : raw[i].toString());
    }
    return h;
}
} // namespace

bool TDataSet::identityKey(const std::vector<int>& key) const {
    return !key.empty() && std::all_of(key.begin(), key.end(), [this](int c) { return c >= columnCount_; });
}

bool TDataSet::sameValues(const std::vector<QVariant>& a, const std::vector<QVariant>& was) const {
    for (size_t i = 0; i < static_cast<size_t>(columnCount_); ++i)
        if (!SameValue(i < a.size() ? a[i] : QVariant(), i < was.size() ? was[i] : QVariant())) return false;
    return true;
}

bool TDataSet::sameRow(const std::vector<QVariant>& a, const std::vector<QVariant>& b) const {
    const std::vector<int> key = InternalKeyColumns();
    if (key.empty()) {
        // a record made ready may carry empty values past the ones read
        const size_t n = std::max(a.size(), b.size());
        for (size_t i = 0; i < n; ++i)
            if ((i < a.size() ? a[i] : QVariant()) != (i < b.size() ? b[i] : QVariant())) return false;
        return true;
    }
    if (keyOf(a) == keyOf(b)) return true;
    if (!identityKey(key)) return false;
    // the identity's last part names the numbering of the rows: one given
    // anew (VACUUM) names the same row by another row id
    const size_t numbering = static_cast<size_t>(key.back());
    const QVariant wasNumbering = numbering < b.size() ? b[numbering] : QVariant();
    if ((numbering < a.size() ? a[numbering] : QVariant()) == wasNumbering || !sameValues(a, b)) return false;
    // a record this data set wrote is the one row of its values met first in
    // that numbering (its twins there are other rows)
    for (const TOwnRow& own : ownRows_)
        for (const auto& [written, other] : {std::pair(&a, &b), std::pair(&b, &a)})
            if (keyOf(*written) == own.Key)
                for (const std::vector<QVariant>& renumbered : own.Renumbered)
                    if (const std::vector<QVariant> otherKey = keyOf(*other); renumbered.back() == otherKey.back())
                        return renumbered == otherKey;
    return true;
}

bool TDataSet::foundAs(const TRecord& a, const std::vector<QVariant>& was, const std::vector<int>& key) const {
    return sameRecord(a, was, key) || (identityKey(key) && sameValues(a.Raw, was));
}

int TDataSet::findAgain(const std::vector<QVariant>& was, const std::vector<int>& key, int place, bool far) {
    size_t which = 0;
    int pos = kNone;
    return findFirstOf({was}, {place}, key, far, which, pos) ? pos : kNone;
}

bool TDataSet::findFirstOf(const std::vector<std::vector<QVariant>>& records, const std::vector<int>& places,
                           const std::vector<int>& key, bool far, size_t& which, int& pos) {
    // near its place, by its key first, and by its values where the key is
    // the row's identity: the first of them found
    const bool byValues = identityKey(key);
    for (size_t k = 0; k < records.size(); ++k)
        for (const bool values : {false, true}) {
            if (values && !byValues) break;
            const auto at = [&](int p) {
                const TRecord* r = p >= first() ? store_->At(p) : nullptr;
                if (!r || !(values ? sameValues(r->Raw, records[k]) : sameRecord(*r, records[k], key))) return false;
                which = k;
                pos = p;
                return true;
            };
            for (int d = 0; d <= kNear; ++d)
                if (at(places[k] + d) || (d > 0 && at(places[k] - d))) return true;
        }
    if (!far || records.empty()) return false;
    // else in one pass through the records, the earliest of them found
    // (each record looked up by a hash of what tells it)
    std::vector<int> values;
    if (key.empty() || byValues)
        for (int c = 0; c < (key.empty() ? static_cast<int>(records.front().size()) : columnCount_); ++c) values.push_back(c);
    std::unordered_multimap<size_t, size_t> lookup;
    for (size_t k = 0; k < records.size(); ++k) {
        if (!key.empty()) lookup.emplace(hashOf(records[k], key), k);
        if (!values.empty()) lookup.emplace(hashOf(records[k], values) ^ 1u, k);
    }
    size_t best = records.size();
    int start = kNone;
    readAtRecNo(start, 1);
    for (int i = start; best > 0 && start != kNone; ++i) {
        const TRecord* r = store_->At(i);
        if (!r) break;
        for (const size_t h : {key.empty() ? size_t{0} : hashOf(r->Raw, key), values.empty() ? size_t{0} : hashOf(r->Raw, values) ^ 1u}) {
            const auto [from, to] = lookup.equal_range(h);
            for (auto it = from; it != to; ++it)
                if (it->second < best && foundAs(*r, records[it->second], key)) {
                    best = it->second;
                    pos = i;
                }
        }
    }
    if (best == records.size()) return false;
    which = best;
    return true;
}

int TDataSet::findMarkedFar(const std::vector<QVariant>& was, const std::vector<int>& key, int place) {
    // a store that keeps every record looks through them
    const bool all = !store_->Windowed();
    const int near = findAgain(was, key, place, all);
    if (near != kNone || all) return near;
    // one statement counts the records before it (an index of the key
    // answers it), or numbers them in one pass and picks those of its
    // values: no walk through the records for each mark
    std::vector<int> counted;
    try {
        counted = InternalPlacesOf(was, key.empty());
        if (identityKey(key)) {
            const std::vector<int> byValues = InternalPlacesOf(was, true);
            counted.insert(counted.end(), byValues.begin(), byValues.end());
        }
    } catch (const EDatabaseError&) {
        return kNone;
    }
    std::sort(counted.begin(), counted.end(), [place, this](int a, int b) {
        return std::abs(first() + a - place) < std::abs(first() + b - place);
    });
    for (const int c : counted)
        if (const TRecord* r = store_->At(first() + c); r && foundAs(*r, was, key)) return first() + c;
    return kNone;
}
