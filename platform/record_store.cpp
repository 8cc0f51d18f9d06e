#include "platform/record_store.h"

#include "platform/data_set.h"

#include <algorithm>

namespace {
bool sameRow(const TRecordValues& a, const TRecordValues& b) {
    // a record made ready may carry empty values past the ones read
    const size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if ((i < a.size() ? a[i] : QVariant()) != (i < b.size() ? b[i] : QVariant())) return false;
    return true;
}

size_t ValuesBytes(const std::vector<QVariant>& values) {
    size_t bytes = values.size() * sizeof(QVariant);
    for (const QVariant& v : values) {
        if (v.typeId() == QMetaType::QString) bytes += size_t(v.toString().size()) * sizeof(QChar);
        else if (v.typeId() == QMetaType::QByteArray) bytes += size_t(v.toByteArray().size());
    }
    return bytes;
}
} // namespace

size_t RecordBytes(const TDataRecord& record) {
    return sizeof(TDataRecord) + ValuesBytes(record.Raw) + ValuesBytes(record.Extra);
}

size_t TKeepAllStore::HeldBytes() const {
    size_t bytes = 0;
    for (const auto& record : records_)
        if (record) bytes += RecordBytes(*record);
    return bytes;
}

size_t TWindowStore::HeldBytes() const {
    size_t bytes = held_ ? RecordBytes(*held_) : 0;
    for (const auto& record : window_)
        if (record) bytes += RecordBytes(*record);
    for (const TPlaced& p : placed_) bytes += RecordBytes(*p.Record);
    for (const auto& record : shown_)
        if (record) bytes += RecordBytes(*record);
    return bytes;
}

std::unique_ptr<TDataRecord> TRecordStore::readRecord(int64_t id) {
    std::unique_ptr<TDataRecord> r = spare_ ? std::move(spare_) : std::make_unique<TDataRecord>();
    if (!readRow(r->Raw)) {
        recycle(std::move(r));
        return nullptr;
    }
    r->Id = id;
    reader_.Prepare(*r);
    return r;
}

std::unique_ptr<TDataRecord> TRecordStore::readRecord(int64_t id, TRecordValues&& row) {
    std::unique_ptr<TDataRecord> r = spare_ ? std::move(spare_) : std::make_unique<TDataRecord>();
    r->Raw = std::move(row);
    r->Id = id;
    reader_.Prepare(*r);
    return r;
}

void TRecordStore::recycle(std::unique_ptr<TDataRecord> record) {
    if (!record) return;
    record->Raw.clear();  // the values; the room for them stays
    record->Extra.clear();
    record->Id = 0;
    record->New = record->Changed = record->Written = false;
    spare_ = std::move(record);
}

// ---------------------------------------------------------------- keep all

TKeepAllStore::TKeepAllStore(IRecordReader& reader, TAccept accept, int64_t epoch)
    : TRecordStore(reader), accept_(std::move(accept)), epoch_(epoch) {}

void TKeepAllStore::Adopt(std::deque<std::unique_ptr<TDataRecord>> records, bool complete) {
    for (auto& r : records) {
        if (accept_(*r)) visible_.push_back(static_cast<int>(records_.size()));
        records_.push_back(std::move(r));
    }
    next_ = static_cast<int>(records_.size());
    complete_ = complete;
}

void TKeepAllStore::Rebuild() {
    visible_.clear();
    for (size_t i = 0; i < records_.size(); ++i)
        if (accept_(*records_[i])) visible_.push_back(static_cast<int>(i));
}

TDataRecord* TKeepAllStore::Loaded(int pos) const {
    if (pos < 0 || pos >= End()) return nullptr;
    return records_[static_cast<size_t>(visible_[static_cast<size_t>(pos)])].get();
}

TDataRecord* TKeepAllStore::At(int pos) {
    if (pos < 0) return nullptr;
    while (pos >= End())
        if (!ReadNext()) return nullptr;
    return Loaded(pos);
}

bool TKeepAllStore::ReadNext() {
    // reads records until one passes; false at the end
    while (!complete_) {
        auto r = readRecord(TRecordStore::IdOf(epoch_, next_));
        if (!r) {
            complete_ = true;
            break;
        }
        ++next_;
        const bool accepted = accept_(*r);
        records_.push_back(std::move(r));
        if (accepted) {
            visible_.push_back(static_cast<int>(records_.size()) - 1);
            return true;
        }
    }
    return false;
}

void TKeepAllStore::ReadAll() {
    while (ReadNext()) {}
}

void TKeepAllStore::Insert(int pos, std::unique_ptr<TDataRecord> record) {
    const int index = pos < End() ? visible_[static_cast<size_t>(pos)] : static_cast<int>(records_.size());
    records_.insert(records_.begin() + index, std::move(record));
    for (int& v : visible_)
        if (v >= index) ++v;
    visible_.insert(visible_.begin() + pos, index);
}

void TKeepAllStore::Erase(int pos) {
    const int index = visible_[static_cast<size_t>(pos)];
    records_.erase(records_.begin() + index);
    visible_.erase(visible_.begin() + pos);
    for (int& v : visible_)
        if (v > index) --v;
}

int TKeepAllStore::Find(int64_t id) {
    for (size_t i = 0; i < visible_.size(); ++i)
        if (records_[static_cast<size_t>(visible_[i])]->Id == id) return static_cast<int>(i);
    return Missing;
}

const TDataRecord* TKeepAllStore::Holding(int64_t id) const {
    const auto it = std::find_if(records_.begin(), records_.end(), [id](const auto& r) { return r->Id == id; });
    return it == records_.end() ? nullptr : it->get();
}

std::vector<std::pair<int, const TDataRecord*>> TKeepAllStore::InMemory() const {
    std::vector<std::pair<int, const TDataRecord*>> held;
    for (size_t i = 0; i < visible_.size(); ++i) held.emplace_back(static_cast<int>(i), records_[static_cast<size_t>(visible_[i])].get());
    return held;
}

// ---------------------------------------------------------------- window

TWindowStore::TWindowStore(IRecordReader& reader, int64_t& epochs) : TRecordStore(reader), epochs_(epochs), epoch_(++epochs) {}

TDataRecord* TWindowStore::Loaded(int pos) const {
    if (pos >= base_ && pos < windowEnd()) return window_[static_cast<size_t>(pos - base_)].get();
    // a record held while it was current is read again once left
    if (held_ && heldAt_ == pos && !heldAdrift_ && (pos == reader_.CurrentPosition() || reader_.Editing())) return held_.get();
    return nullptr;
}

TDataRecord* TWindowStore::At(int pos) {
    if (TDataRecord* r = Loaded(pos)) return r;
    return readTo(pos);
}

TDataRecord* TWindowStore::Passing(int pos) {
    // the current record held just past the records read: the read on
    // settles where it is (ReadNext), the record read before it, or it
    if (held_ && heldAt_ == pos && pos == windowEnd()) return readTo(pos);
    // held before the records read (a read far on left it behind): the
    // records from there are read again, and it is met where that read finds it
    if (held_ && heldAt_ == pos && pos < base_ && !reader_.Editing()) return readTo(pos);
    return At(pos);
}

TDataRecord* TWindowStore::readTo(int pos) {
    if (pos < first_ && firstExact_) return nullptr;
    if (complete_ && pos >= known_ && !reader_.CanSeek()) return nullptr;
    readAroundHeld(pos);
    if (pos < base_) {
        if (!readBack(pos)) return nullptr;
    } else if (pos - windowEnd() >= Size) {
        // far ahead over records known to exist: read again from a little
        // before the record (the last ones there are where fewer are left)
        const int start = std::clamp(pos - Size / 4, first_, std::max(first_, known_ - 1));
        if (start > windowEnd() && !readFrom(start)) return nullptr;
    }
    while (windowEnd() <= pos)
        if (!ReadNext()) return Loaded(pos);
    return Loaded(pos);
}

const TDataRecord* TWindowStore::ToShow(int pos) {
    if (!reader_.Editing()) return nullptr;
    const auto shownAt = [this](int at) -> const TDataRecord* {
        if (at < shownBase_ || at >= shownBase_ + static_cast<int>(shown_.size())) return nullptr;
        return shown_[static_cast<size_t>(at - shownBase_)].get();
    };
    if (const TDataRecord* r = shownAt(pos)) return r;
    if (Loaded(pos) || (pos < first_ && firstExact_) || (complete_ && pos >= known_) || !reader_.CanReposition())
        return nullptr;
    // around pos, as far as the window on its side
    const int shown = rowsWithin(kShown);
    int start = pos - shown / 2;
    if (firstExact_) start = std::max(start, first_);
    int end = start + shown;
    if (pos < base_) end = std::min(end, base_);
    else start = std::max(start, windowEnd());
    // a new record (in the window, or held aside) is not in the database
    // yet: the records after it are a place further on here than there
    int skip = start - first_;
    for (size_t i = 0; i < window_.size(); ++i)
        if (window_[i]->New && base_ + static_cast<int>(i) < start) --skip;
    if (held_ && held_->New && heldAt_ < start) --skip;
    const bool newAmong = held_ && held_->New && heldAt_ >= start && heldAt_ < end;
    if (skip < 0 || end - start <= (newAmong ? 1 : 0)) return nullptr;
    std::vector<TRecordValues> rows = reader_.RowsToShow(skip, end - start - (newAmong ? 1 : 0));
    shown_.clear();
    shownBase_ = start;
    for (TRecordValues& row : rows) {
        // the new record held aside among them: its place, none of the rows
        if (held_ && held_->New && heldAt_ == shownBase_ + static_cast<int>(shown_.size())) shown_.emplace_back();
        const int at = shownBase_ + static_cast<int>(shown_.size());
        shown_.push_back(readRecord(IdOf(epoch_, at), std::move(row)));
    }
    return shownAt(pos);
}

bool TWindowStore::ReadNext() {
    // a reader that seeks asks the database: another program may have added
    // records past the end this data set saw
    if (HoldsTheEnd() && !reader_.CanSeek()) return false;
    const int pos = windowEnd();
    std::unique_ptr<TDataRecord> r;
    dropHeldUnlessCurrent(pos);
    const bool heldAhead = held_ && heldAt_ >= pos;
    if (!(heldAhead && heldAt_ == pos)) r = takePlaced(pos, false);
    if (r) {
        // a record this data set wrote, kept at its place: there again,
        // nothing read (the reading goes on after the record before it)
        reader_.ShowsApart();
    } else if (heldAhead && heldAt_ == pos && (held_->Changed || held_->New || reader_.Editing() || heldAt_ != reader_.CurrentPosition())) {
        // the record this data set wrote or edits keeps its place, mark and
        // values; the row read is dropped where it is that record, else it
        // comes after it (the database orders a record this data set
        // inserted, or whose key it changed, elsewhere)
        TRecordValues read;
        if (!readRow(read)) {
            complete_ = true;
            known_ = pos;
            return false;
        }
        r = std::move(held_);
        heldAt_ = Missing;
        if (!reader_.SameRecord(read, r->Raw)) {
            if (r->Written) reader_.ShowsApart();
            windowBytes_ += RecordBytes(*r);
            window_.push_back(std::move(r));
            r = readRecord(IdOf(epoch_, pos + 1), std::move(read));
        }
    } else if (heldAhead && heldAt_ == reader_.CurrentPosition()) {
        // the current record comes where the read meets it (keeping its mark
        // and values): before its place where another program deleted records
        // before it, after it where another program added some
        r = readRecord(IdOf(epoch_, pos));
        if (r && !reader_.SameOrder(held_->Raw, r->Raw)) heldAdrift_ = true;
        if (!r) {
            // not there any more: the last record while it is current
            r = std::move(held_);
            heldAt_ = Missing;
            complete_ = true;
            reader_.CurrentMoved(pos);
        } else if (reader_.SameRecord(r->Raw, held_->Raw)) {
            recycle(std::move(r));
            r = std::move(held_);
            heldAt_ = Missing;
            reader_.CurrentMoved(pos);
        } else if (followsHeld(r->Raw) && !heldAdrift_) {
            // a record that followed it comes first: another program deleted
            // it (or moved it elsewhere); it stays current as it was read,
            // just before the records that followed it
            reader_.CurrentMoved(pos);
            window_.push_back(takeHeldAsGone());
            windowBytes_ += RecordBytes(*window_.back());
            r->Id = IdOf(epoch_, pos + 1);
        } else if (heldAt_ == pos) {
            reader_.CurrentMoved(++heldAt_);
        }
    } else {
        r = readRecord(IdOf(epoch_, pos));
        // the end before the place of a record kept: it comes last
        if (!r) r = takePlaced(pos, true);
        if (!r) {
            // the end: fewer records than known when the database lost some
            complete_ = true;
            known_ = pos;
            return false;
        }
    }
    lastBytes_ = RecordBytes(*r);
    windowBytes_ += lastBytes_;
    window_.push_back(std::move(r));
    known_ = std::max(known_, windowEnd());
    trim();
    return true;
}

void TWindowStore::ReadAll() {
    // from the end of what is known on, keeping only the window
    if (known_ > windowEnd() && !At(known_ - 1)) return;
    while (ReadNext()) {}
}

void TWindowStore::countWindow() {
    windowBytes_ = 0;
    for (const auto& record : window_)
        if (record) windowBytes_ += RecordBytes(*record);
}

int TWindowStore::rowsWithin(int most) const {
    size_t each = lastBytes_;
    if (!window_.empty()) each = std::max(each, windowBytes_ / window_.size());
    return static_cast<int>(std::clamp<size_t>(Bytes / std::max<size_t>(each, 1), 1, static_cast<size_t>(std::max(most, 1))));
}

void TWindowStore::trim() {
    // past Bytes: counted exactly before records go for it
    if (windowBytes_ > Bytes) countWindow();
    while (static_cast<int>(window_.size()) > Size || (windowBytes_ > Bytes && window_.size() > 1)) {
        if (window_.front()) windowBytes_ -= std::min(windowBytes_, RecordBytes(*window_.front()));
        if (base_ == reader_.CurrentPosition()) {
            // the current record, also one being edited or typed, is held
            // aside with its place, mark and values as the window goes on
            held_ = std::move(window_.front());
            heldAt_ = base_;
            heldAdrift_ = false;
            noteHeldFollowers(1);
        } else {
            letGo(std::move(window_.front()), base_);
        }
        window_.pop_front();
        ++base_;
    }
}

void TWindowStore::dropHeldUnlessCurrent(int pos) {
    // a record held while it was current, read again once the data set left
    // it: as the database has it now
    if (held_ && heldAt_ == pos && pos != reader_.CurrentPosition() && !reader_.Editing()) {
        letGo(std::move(held_), pos);
        heldAt_ = Missing;
    }
}

void TWindowStore::letGo(std::unique_ptr<TDataRecord> record, int at) {
    if (reader_.KeepsPlace(*record)) placed_.push_back({std::move(record), at});
    else recycle(std::move(record));
}

std::unique_ptr<TDataRecord> TWindowStore::takePlaced(int pos, bool pastToo) {
    auto best = placed_.end();
    for (auto it = placed_.begin(); it != placed_.end(); ++it)
        if ((it->At == pos || (pastToo && it->At > pos)) && (best == placed_.end() || it->At < best->At)) best = it;
    if (best == placed_.end()) return nullptr;
    std::unique_ptr<TDataRecord> r = std::move(best->Record);
    placed_.erase(best);
    return r;
}

std::vector<std::unique_ptr<TDataRecord>> TWindowStore::placeBefore(std::vector<TRecordValues>& rows, bool start) {
    std::vector<std::unique_ptr<TDataRecord>> records;
    const auto before = [this] { return std::any_of(placed_.begin(), placed_.end(), [this](const TPlaced& p) { return p.At < base_; }); };
    if (!before()) return records;
    // the one kept nearest the window at or past pos, taken
    const auto take = [this](int pos) {
        auto best = placed_.end();
        for (auto it = placed_.begin(); it != placed_.end(); ++it)
            if (it->At < base_ && it->At >= pos && (best == placed_.end() || it->At > best->At)) best = it;
        std::unique_ptr<TDataRecord> r;
        if (best != placed_.end()) {
            r = std::move(best->Record);
            placed_.erase(best);
        }
        return r;
    };
    // from the window's front back, in the window's numbering
    std::vector<TRecordValues> mergedRows;
    std::vector<std::unique_ptr<TDataRecord>> merged;
    size_t i = rows.size();
    for (int pos = base_ - 1;; --pos) {
        if (auto r = take(pos)) {
            mergedRows.push_back(r->Raw);
            merged.push_back(std::move(r));
        } else if (i > 0) {
            mergedRows.push_back(std::move(rows[--i]));
            merged.emplace_back();
        } else {
            break;
        }
    }
    while (start && before()) {
        auto r = take(Missing);
        mergedRows.push_back(r->Raw);
        merged.push_back(std::move(r));
    }
    std::reverse(mergedRows.begin(), mergedRows.end());
    std::reverse(merged.begin(), merged.end());
    rows = std::move(mergedRows);
    return merged;
}

void TWindowStore::holdCurrent() {
    const int current = reader_.CurrentPosition();
    if (current >= base_ && current < windowEnd()) {
        held_ = std::move(window_[static_cast<size_t>(current - base_)]);
        heldAt_ = current;
        heldAdrift_ = false;
        noteHeldFollowers(static_cast<size_t>(current - base_) + 1);
    }
}

void TWindowStore::noteHeldFollowers(size_t from) {
    heldNext_.clear();
    for (size_t i = from; i < window_.size() && heldNext_.size() < kHeldFollowers; ++i)
        if (!window_[i]->Changed && !window_[i]->New) heldNext_.push_back(window_[i]->Raw);
}

bool TWindowStore::followsHeld(const TRecordValues& row) const {
    return std::any_of(heldNext_.begin(), heldNext_.end(), [&](const TRecordValues& next) { return reader_.SameRecord(row, next); });
}

std::unique_ptr<TDataRecord> TWindowStore::takeHeldAsGone() {
    std::unique_ptr<TDataRecord> gone = std::move(held_);
    heldAt_ = Missing;
    heldNext_.clear();
    // the database has no row of it to read on from
    gone->Changed = true;
    return gone;
}

void TWindowStore::readAroundHeld(int pos) {
    if (!held_ || heldAdrift_ || heldAt_ != reader_.CurrentPosition() || reader_.Editing()) return;
    if (pos != heldAt_ + 1 && pos != heldAt_ - 1) return;
    if (held_->Changed || held_->New || !reader_.CanSeek()) return;
    // only where the window is too far from it to read on or back to it
    if (heldAt_ < base_) {
        int start = pos - Size * 3 / 4;
        if (firstExact_) start = std::max(start, first_);
        if (!window_.empty() && base_ - start <= Size) return;
    } else if (heldAt_ >= windowEnd()) {
        if (!window_.empty() && pos - windowEnd() < Size) return;
    } else {
        return;
    }
    // the window's records go, a record this data set wrote kept at its
    // place, and the current record starts the window anew
    while (!window_.empty()) {
        letGo(std::move(window_.front()), base_);
        window_.pop_front();
        ++base_;
    }
    base_ = heldAt_;
    window_.push_back(std::move(held_));
    countWindow();
    heldAt_ = Missing;
    heldNext_.clear();
    readOnAfterWindow();
}

bool TWindowStore::reposition(int start) {
    // the record being edited or inserted is never dropped
    if (reader_.Editing() || !reader_.CanReposition()) return false;
    holdCurrent();
    window_.clear();
    windowBytes_ = 0;
    afterAnchor_.clear();
    // reading from elsewhere: the records there as the database orders them
    placed_.clear();
    if (start <= first_ || !firstExact_) {
        // from the first record on: it is where this data set numbers it
        start = std::max(start, first_);
        if (start == first_) firstExact_ = true;
    }
    base_ = start;
    reader_.Reposition(start - first_);
    return true;
}

bool TWindowStore::readFrom(int start) {
    if (!reposition(start)) return false;
    complete_ = false;
    if (ReadNext() || start <= first_) return true;
    // none there: another program deleted records before it since they were
    // counted. Back a window's length, twice that, and so on until records are
    // there, then halfway between until the gap is a window's length, which
    // is read on to the end: a few statements however many records went
    int none = start;
    int some = first_;
    for (int back = Size;; back *= 2) {
        const int at = std::max(first_, none - back);
        reposition(at);
        complete_ = false;
        if (ReadNext()) {
            some = at;
            break;
        }
        none = at;
        if (at == first_) return true;  // no record left
    }
    while (none - some > Size) {
        const int mid = some + (none - some) / 2;
        reposition(mid);
        complete_ = false;
        if (ReadNext()) some = mid;
        else none = mid;
    }
    if (base_ != some || window_.empty()) {
        reposition(some);
        complete_ = false;
        ReadNext();
    }
    return true;
}

bool TWindowStore::readStart() {
    if (!reposition(first_)) return false;
    // a window's length of records from the first; the reader goes on after
    // them when a walk gets there, with the table as it is then
    std::vector<TRecordValues> rows = reader_.RowsAt(0, rowsWithin(Size));
    complete_ = false;
    prepend(std::move(rows), first_);
    known_ = windowEnd();
    readOnAfterWindow();
    return true;
}

bool TWindowStore::ReadAround(int pos) {
    if (Loaded(pos) || (pos < first_ && firstExact_)) return false;
    return readFrom(std::max(first_, pos - Size / 4));
}

bool TWindowStore::readBack(int pos) {
    if (reader_.Editing()) return false;
    int start = pos - rowsWithin(Size) * 3 / 4;
    if (firstExact_) start = std::max(start, first_);
    const int want = base_ - start;
    // a step back (a walk, a grid scrolling up) reads just before the window
    // by key, else the records just before it by position; a jump reads from
    // the record's position
    if (window_.empty() || want > Size || want <= 0) return reposition(start);
    if (!reader_.CanSeek()) {
        if (!reader_.CanReposition()) return false;
        std::vector<TRecordValues> rows = reader_.RowsAt(start - first_, want);
        const bool whole = static_cast<int>(rows.size()) == want;
        if (whole) prepend(std::move(rows), start);
        // the reader goes on after the window (all of it read again when
        // records were lost meanwhile)
        if (!whole) return reposition(start);
        afterAnchor_.clear();
        reader_.Reposition(windowEnd() - first_);
        return pos >= first_;
    }
    // by the first record that holds the values it was read with (the ones
    // before it this data set wrote: the database orders them elsewhere)
    const int from = anchorIndex(true);
    if (from < 0) return reposition(start);
    // a record held before the window that is no longer current, which this
    // data set wrote: kept at its place, among the records read there
    if (held_ && heldAt_ < base_ && heldAt_ != reader_.CurrentPosition() && !reader_.Editing()) {
        letGo(std::move(held_), heldAt_);
        heldAt_ = Missing;
    }
    // the records before it are read, and the window's own ones before it
    // among them where the database holds them there (a record this data
    // set changed in place): those are the window's, not records before it
    const int asked = want + 1 + from;
    std::vector<TRecordValues> rows = reader_.RowsBefore(window_[static_cast<size_t>(from)]->Raw, base_ + from - first_, asked);
    const bool toTheStart = static_cast<int>(rows.size()) < asked;
    for (int i = from - 1; i >= 0 && !rows.empty(); --i)
        if (reader_.SameRecord(rows.back(), window_[static_cast<size_t>(i)]->Raw)) rows.pop_back();
    if (!toTheStart && static_cast<int>(rows.size()) > want + 1) rows.erase(rows.begin(), rows.end() - (want + 1));
    std::vector<std::unique_ptr<TDataRecord>> placed = placeBefore(rows, toTheStart);
    // the current record held before the window, not read again where the
    // records that followed it are: another program deleted it (or moved it
    // elsewhere); it stays current as it was read, just before them
    int goneAt = -1;
    if (held_ && heldAt_ < base_ && heldAt_ == reader_.CurrentPosition() && !reader_.Editing() &&
        std::none_of(rows.begin(), rows.end(), [this](const TRecordValues& r) { return reader_.SameRecord(r, held_->Raw); })) {
        const auto next = std::find_if(rows.begin(), rows.end(),
                                       [this](const TRecordValues& r) { return followsHeld(r) && reader_.SameOrder(held_->Raw, r); });
        if (next != rows.end()) {
            goneAt = static_cast<int>(next - rows.begin());
            rows.insert(next, held_->Raw);
        } else if (from == 0 && followsHeld(window_.front()->Raw) && reader_.SameOrder(held_->Raw, window_.front()->Raw)) {
            // the window starts with them: it was the last record before it
            goneAt = static_cast<int>(rows.size());
            rows.push_back(held_->Raw);
        }
        if (goneAt >= 0 && !placed.empty()) placed.insert(placed.begin() + goneAt, nullptr);
    }
    const int got = static_cast<int>(rows.size());
    // the records kept at their places count where the window numbers them,
    // not as records the read found
    const int keptAmong = static_cast<int>(std::count_if(placed.begin(), placed.end(), [](const auto& r) { return r != nullptr; }));
    const int newBase = base_ - got;
    // the read reached the first record, or passed it, where the store
    // knew it: another program inserted or deleted records before the window
    const bool renumbered = firstExact_ && start == first_ && got != want;
    const int firstWas = first_;
    if (got - keptAmong <= want) {
        // the first record: there are fewer before the window than counted
        first_ = newBase;
        firstExact_ = true;
    } else if (newBase <= first_) {
        // more than counted, and maybe more still before them
        first_ = newBase;
        firstExact_ = false;
    }
    if (goneAt >= 0) {
        held_->Changed = true;
        heldNext_.clear();
        heldAt_ = newBase + goneAt;
        reader_.CurrentMoved(heldAt_);
    }
    if (renumbered) renumberBefore(rows, newBase, firstWas);
    if (got == 0) return false;
    prepend(std::move(rows), newBase, std::move(placed));
    readOnAfterWindow();
    return pos >= first_;
}

bool TWindowStore::readRow(TRecordValues& row) {
    for (;;) {
        if (!reader_.ReadRow(row)) {
            afterAnchor_.clear();
            return false;
        }
        if (afterAnchor_.empty()) return true;
        const auto it = std::find_if(afterAnchor_.begin(), afterAnchor_.end(),
                                     [&](const TRecordValues& mine) { return reader_.SameRecord(row, mine); });
        if (it == afterAnchor_.end()) {
            afterAnchor_.clear();
            return true;
        }
        afterAnchor_.erase(it);
    }
}

void TWindowStore::readOnAfterWindow(bool checked) {
    afterAnchor_.clear();
    const int last = anchorIndex(false);
    if (checked && !window_.empty() && last != static_cast<int>(window_.size()) - 1) {
        // the records this data set changed at the window's end are at their
        // places: on after the last of them by its key, else by the count
        // just checked (its values may be another row's too, a twin)
        if (reader_.FollowsKey())
            reader_.SeekAfter(window_.back()->Raw, windowEnd() - 1 - first_);
        else
            reader_.Reposition(windowEnd() - first_);
    } else if (last >= 0) {
        reader_.SeekAfter(window_[static_cast<size_t>(last)]->Raw, base_ + last - first_);
        for (size_t i = static_cast<size_t>(last) + 1; i < window_.size(); ++i) afterAnchor_.push_back(window_[i]->Raw);
    } else
        reader_.Reposition(windowEnd() - first_);
}


void TWindowStore::renumberBefore(const std::vector<TRecordValues>& rows, int newBase, int counted) {
    renumberedEpoch_ = epoch_;
    renumberedFrom_ = base_;
    epoch_ = ++epochs_;
    if (!held_ || heldAt_ >= base_) return;
    if (heldAt_ != reader_.CurrentPosition()) {
        held_.reset();
        heldAt_ = Missing;
        return;
    }
    // the current record where it is now: among the records read, else
    // before them (read on to it or to the first record); where another
    // program deleted or changed it, the record read at its place
    const auto same = [this](const TRecordValues& r) { return sameRow(r, held_->Raw); };
    int pos = Missing;
    if (const auto it = std::find_if(rows.begin(), rows.end(), same); it != rows.end())
        pos = newBase + static_cast<int>(it - rows.begin());
    TRecordValues from = rows.empty() ? TRecordValues() : rows.front();
    for (int before = 0; pos == Missing && !firstExact_ && !from.empty();) {
        const std::vector<TRecordValues> more = reader_.RowsBefore(from, std::max(0, newBase - before - counted), Size);
        const int got = static_cast<int>(more.size());
        if (const auto it = std::find_if(more.rbegin(), more.rend(), same); it != more.rend())
            pos = newBase - before - static_cast<int>(it - more.rbegin()) - 1;
        before += got;
        // the first record lies at least there; where the read met it, there
        first_ = std::min(first_, newBase - before);
        if (got < Size) firstExact_ = true;
        from = more.empty() ? TRecordValues() : more.front();
    }
    if (pos == Missing) {
        pos = rows.empty() ? base_ : std::clamp(heldAt_, newBase, base_ - 1);
        held_.reset();
    }
    heldAt_ = held_ ? pos : Missing;
    reader_.CurrentMoved(pos);
}

void TWindowStore::prepend(std::vector<TRecordValues> rows, int newBase, std::vector<std::unique_ptr<TDataRecord>> placed) {
    const int got = static_cast<int>(rows.size());
    // the new records before the window; the window keeps its front
    std::deque<std::unique_ptr<TDataRecord>> before;
    for (int i = 0; i < got; ++i) {
        const int at = newBase + i;
        if (static_cast<size_t>(i) < placed.size() && placed[static_cast<size_t>(i)]) {
            before.push_back(std::move(placed[static_cast<size_t>(i)]));
            continue;
        }
        dropHeldUnlessCurrent(at);
        if (held_ && heldAt_ == at) {
            before.push_back(std::move(held_));
            heldAt_ = Missing;
            continue;
        }
        auto r = std::make_unique<TDataRecord>();
        r->Raw = std::move(rows[static_cast<size_t>(i)]);
        r->Id = IdOf(epoch_, at);
        reader_.Prepare(*r);
        before.push_back(std::move(r));
    }
    const int keep = std::max(0, Size - got);
    // the window keeps within Bytes too, the records read before it first
    size_t bytes = 0;
    for (const auto& r : before)
        if (r) bytes += RecordBytes(*r);
    countWindow();
    while (static_cast<int>(window_.size()) > keep || (!window_.empty() && bytes + windowBytes_ > Bytes)) {
        if (window_.back()) windowBytes_ -= std::min(windowBytes_, RecordBytes(*window_.back()));
        if (windowEnd() - 1 == reader_.CurrentPosition()) {
            held_ = std::move(window_.back());
            heldAt_ = windowEnd() - 1;
            heldAdrift_ = false;
        } else {
            letGo(std::move(window_.back()), windowEnd() - 1);
        }
        window_.pop_back();
    }
    for (auto it = before.rbegin(); it != before.rend(); ++it) window_.push_front(std::move(*it));
    windowBytes_ += bytes;
    base_ = newBase;
}

int TWindowStore::anchorIndex(bool front) const {
    const int n = static_cast<int>(window_.size());
    for (int k = 0; k < n; ++k) {
        const int i = front ? k : n - 1 - k;
        const TDataRecord& r = *window_[static_cast<size_t>(i)];
        if (!r.Changed && !r.New) return i;
    }
    return -1;
}

void TWindowStore::Reach(int pos) {
    // the window reaches the position (its end counts: a new record there
    // comes before the next one read)
    const bool heldThere = held_ && heldAt_ == pos;
    if (pos >= base_ && pos <= windowEnd() && !(heldThere && pos == windowEnd())) return;
    if (pos < base_ || pos > windowEnd()) {
        if (!reposition(std::max(first_, pos - rowsWithin(Size) / 2))) throw EDatabaseError(QStringLiteral("Record not found"));
        while (windowEnd() < pos && ReadNext()) {}
    }
    // the current record held just past the window comes into it, its row
    // read: an insert before it or its delete then leaves the reader past it
    // (a reader that reads ahead already holds that row)
    if (held_ && heldAt_ == pos && windowEnd() == pos) ReadNext();
    if (pos < base_ || pos > windowEnd()) throw EDatabaseError(QStringLiteral("Record not found"));
}

void TWindowStore::Insert(int pos, std::unique_ptr<TDataRecord> record) {
    Reach(pos);
    shown_.clear();
    epoch_ = ++epochs_;
    renumberedEpoch_ = -1;
    if (held_ && heldAt_ >= pos) ++heldAt_;
    for (TPlaced& p : placed_)
        if (p.At >= pos) ++p.At;
    window_.insert(window_.begin() + (pos - base_), std::move(record));
    countWindow();
    ++known_;
}

void TWindowStore::Erase(int pos) {
    shown_.clear();
    epoch_ = ++epochs_;
    renumberedEpoch_ = -1;
    if (pos >= base_ && pos < windowEnd()) window_.erase(window_.begin() + (pos - base_));
    else if (pos < base_) --base_;
    countWindow();
    if (held_ && heldAt_ == pos) {
        held_.reset();
        heldAt_ = Missing;
    } else if (held_ && heldAt_ > pos) {
        --heldAt_;
    }
    for (TPlaced& p : placed_)
        if (p.At > pos) --p.At;
    --known_;
}

int TWindowStore::Find(int64_t id) {
    for (size_t i = 0; i < window_.size(); ++i)
        if (window_[i]->Id == id) return base_ + static_cast<int>(i);
    if (held_ && held_->Id == id) return heldAt_;
    // a record kept at its place: read there
    if (const auto p = std::find_if(placed_.begin(), placed_.end(), [id](const TPlaced& k) { return k.Record->Id == id; });
        p != placed_.end()) {
        At(p->At);
        for (size_t i = 0; i < window_.size(); ++i)
            if (window_[i]->Id == id) return base_ + static_cast<int>(i);
        return Missing;
    }
    // a record read before the last inserts and deletes has a mark of an
    // older count and is not found; else the mark holds its position (also
    // one read before the records before the window were numbered anew,
    // from the window on)
    const int pos = static_cast<int32_t>(static_cast<uint32_t>(id & 0xffffffff));
    if ((id >> 32) == renumberedEpoch_ && pos >= renumberedFrom_) return At(pos) ? pos : Missing;
    if ((id >> 32) != epoch_) return Missing;
    const TDataRecord* r = At(pos);
    return r && r->Id == id ? pos : Missing;
}

std::vector<std::pair<int, const TDataRecord*>> TWindowStore::InMemory() const {
    std::vector<std::pair<int, const TDataRecord*>> held;
    for (size_t i = 0; i < window_.size(); ++i) held.emplace_back(base_ + static_cast<int>(i), window_[i].get());
    if (held_ && (heldAt_ == reader_.CurrentPosition() || reader_.Editing())) held.emplace_back(heldAt_, held_.get());
    for (const TPlaced& p : placed_) held.emplace_back(p.At, p.Record.get());
    return held;
}

const TDataRecord* TWindowStore::Holding(int64_t id) const {
    // the current record held outside the window while it is current (it
    // goes once the data set leaves it, and is not found there again)
    const auto it = std::find_if(window_.begin(), window_.end(), [id](const auto& r) { return r->Id == id; });
    if (it != window_.end()) return it->get();
    if (held_ && held_->Id == id && (heldAt_ == reader_.CurrentPosition() || reader_.Editing())) return held_.get();
    for (const TPlaced& p : placed_)
        if (p.Record->Id == id) return p.Record.get();
    return nullptr;
}

bool TWindowStore::HoldsTheStart() const {
    return base_ == first_ && firstExact_ && (!held_ || heldAt_ < windowEnd()) && placed_.empty();
}

bool TWindowStore::HoldsTheEnd() const { return complete_ && windowEnd() >= known_; }

bool TWindowStore::ReadEndAgain(bool last) {
    if (reader_.Editing() || !reader_.CanReposition()) return false;
    // the window's records (a record held outside it is not current now)
    const bool fromStart = base_ == first_ && firstExact_;
    if (last ? HoldsTheEnd() : fromStart) {
        std::vector<TRecordValues> rows;
        rows.reserve(window_.size());
        for (const auto& r : window_) rows.push_back(r->Raw);
        const TEndFound found = reader_.EndHolds(last, rows, base_ - first_, fromStart && HoldsTheEnd());
        if (found == TEndFound::Unchecked) return false;
        if (found == TEndFound::Same) {
            // the records read ahead of the window are as old as the window's
            // were: read on after the window with the table as it is now
            if (!last) readOnAfterWindow(true);
            return false;
        }
    }
    // the start: from the first record, the records after it counted anew as
    // read; the end: from a window's length before the last record known on
    // to the last one there now (back to it where fewer are left), never on
    // through records read ahead before, nor from a record read before
    if (!last) return readStart();
    if (!readFrom(std::max(first_, known_ - rowsWithin(Size)))) return false;
    ReadAll();
    return true;
}

bool TWindowStore::ReadAgainAround(int pos) {
    if (reader_.Editing() || !reader_.CanReposition()) return false;
    held_.reset();
    heldAt_ = Missing;
    heldNext_.clear();
    placed_.clear();
    // the records' places may move: a mark finds its record by its values
    epoch_ = ++epochs_;
    renumberedEpoch_ = -1;
    return readFrom(std::max(first_, pos - Size / 4));
}

std::deque<std::unique_ptr<TDataRecord>> TWindowStore::TakeRecords() {
    held_.reset();
    heldAt_ = Missing;
    placed_.clear();
    windowBytes_ = 0;
    return std::move(window_);
}
