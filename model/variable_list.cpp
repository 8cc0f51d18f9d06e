/*
 * Keeps a tree of value lists and writes it as nested blocks: an int32 version written 0, an int32
 * value count, the values (a type byte and its payload), an int32 sub-list count, then each
 * sub-list's block. A file puts a magic number before the root block. LoadFromFile reads into a
 * scratch list and moves its content in only on success. Index errors go through RaiseActionError,
 * which can return, so each caller tests the range again before touching the vectors.
 */
#include "model/variable_list.h"

#include "model/action_error.h"
#include "model/paths.h"
#include "model/stream_primitives.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QtEndian>

namespace {
// Least bytes of a value entry (its type byte) and of a list block.
constexpr int64_t kMinValueBytes = 1;
// 12 is three int32 fields (version, value count, sub-list count), the block an empty sub-list
// writes.
constexpr int64_t kMinListBytes = 12;

// Type, numbers, text and reference; never the name or array elements.
void copyValue(TVariable& dest, const TVariable& source) {
    // Dest's name is kept, so values added to a list, built from a fresh variable, have no name.
    dest.VarType = source.VarType;
    dest.IntValue = source.IntValue;
    dest.FloatValue = source.FloatValue;
    dest.StringValue = source.StringValue;
    dest.PointerValue = source.PointerValue;
}

void writeText(TStream& s, const QString& text) {
    s.WriteInt32(static_cast<int32_t>(text.size()));
    // The count is in UTF-16 units, not bytes: "ab" writes 2, then 4 bytes.
    s.WriteBuffer(text.utf16(), text.size() * 2);
}

QString readText(TStream& s) {
    const int32_t n = s.ReadCount(2);
    QString text(n, Qt::Uninitialized);
    s.ReadBuffer(text.data(), int64_t(n) * 2);
    // Units are stored little-endian; on a big-endian host each one is swapped after the raw read.
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
        for (QChar& c : text) c = QChar(qFromLittleEndian(c.unicode()));
    return text;
}

void writeValue(TStream& s, const TVariable& v) {
    s.WriteByte(v.VarType);
    // Nil, pointer, array and raw values write only their type byte, so pointers and array
    // elements are never saved and read back with a fresh variable's zero payload.
    switch (v.VarType) {
    case vtString: writeText(s, v.StringValue); break;
    case vtInteger:
    case vtColor:
    case vtBoolean: s.WriteInt32(v.IntValue); break;
    case vtFloat:
    case vtDateTime: s.WriteDouble(v.FloatValue); break;
    default: break;
    }
}

void readValue(TStream& s, TVariable& v) {
    v.VarType = ReadEnum<TVariableType>(s, kVariableTypeCount);
    switch (v.VarType) {
    case vtString: v.StringValue = readText(s); break;
    case vtInteger:
    case vtColor:
    case vtBoolean: v.IntValue = s.ReadInt32(); break;
    case vtFloat:
    case vtDateTime: v.FloatValue = s.ReadDouble(); break;
    default: break;
    }
}
} // namespace

TSubVariableList::TSubVariableList(QObject* parent) : QObject(parent) {}

TSubVariableList::~TSubVariableList() {
    Clear();
    ClearSubLists();
}

void TSubVariableList::checkIndex(int index, int count) const {
    if (index < 0 || index >= count)
        RaiseActionError(QStringLiteral("List index out of bounds (%1).").arg(index));
}

void TSubVariableList::Read(TVariable* variable, int index) const {
    if (!variable) return;
    checkIndex(index, GetCount());
    if (index < 0 || index >= GetCount()) return;  // a web player goes on silently
    const TVariable& value = *variables_[static_cast<size_t>(index)];
    // Types must match exactly: an integer value is not read into a float variable.
    if (value.VarType != variable->VarType) {
        RaiseActionError(QStringLiteral("Incompatible types."));
        return;
    }
    copyValue(*variable, value);
}

void TSubVariableList::Write(const TVariable* variable, int index) {
    if (!variable) return;
    checkIndex(index, GetCount());
    if (index < 0 || index >= GetCount()) return;
    // The stored value takes the variable's type too, so one slot can change type from write to
    // write.
    copyValue(*variables_[static_cast<size_t>(index)], *variable);
}

int TSubVariableList::Add(const TVariable* variable) {
    if (!variable) return -1;
    PVariable v = NewVariable();
    copyValue(*v, *variable);
    variables_.push_back(std::move(v));
    return GetCount() - 1;
}

void TSubVariableList::Delete(int index) {
    checkIndex(index, GetCount());
    if (index < 0 || index >= GetCount()) return;
    DisposeVariable(variables_[static_cast<size_t>(index)]);
    variables_.erase(variables_.begin() + index);
}

void TSubVariableList::Clear() {
    while (!variables_.empty()) {
        DisposeVariable(variables_.back());
        variables_.pop_back();
    }
}

TSubVariableList* TSubVariableList::AddSubList() {
    // Owned as a QObject child; DeleteSubList and ClearSubLists delete it, and deletion also takes
    // it out of this object's children.
    subLists_.push_back(new TSubVariableList(this));
    return subLists_.back();
}

void TSubVariableList::DeleteSubList(int index) {
    checkIndex(index, GetSubCount());
    if (index < 0 || index >= GetSubCount()) return;
    delete subLists_[static_cast<size_t>(index)];
    subLists_.erase(subLists_.begin() + index);
}

void TSubVariableList::ClearSubLists() {
    while (!subLists_.empty()) {
        delete subLists_.back();
        subLists_.pop_back();
    }
}

TSubVariableList* TSubVariableList::GetSubList(int index) const {
    checkIndex(index, GetSubCount());
    if (index < 0 || index >= GetSubCount()) return nullptr;
    return subLists_[static_cast<size_t>(index)];
}

void TSubVariableList::writeBlock(TStream& s, int depth) const {
    // The root is depth 0; a tree nested too deeply throws, which SaveToStream turns into false
    // with part of the block already in the stream.
    if (depth > kMaxRecordNesting) throw EInvalidData(QStringLiteral("Lists nested too deeply"));
    s.WriteInt32(0);
    s.WriteInt32(GetCount());
    for (const PVariable& v : variables_) writeValue(s, *v);
    s.WriteInt32(GetSubCount());
    for (const TSubVariableList* sub : subLists_) sub->writeBlock(s, depth + 1);
}

void TSubVariableList::readBlock(TStream& s, int depth) {
    CheckNesting(depth);
    s.ReadInt32();  // the version, written 0 and not checked
    Clear();
    ClearSubLists();
    const int32_t n = s.ReadCount(kMinValueBytes);
    for (int32_t i = 0; i < n; ++i) {
        // appended only once read completely: no half-read placeholder stays
        PVariable v = NewVariable();
        readValue(s, *v);
        variables_.push_back(std::move(v));
    }
    const int32_t m = s.ReadCount(kMinListBytes);
    // Each sub-list is attached before it is read, so one that fails stays in the tree with the
    // values it read completely.
    for (int32_t i = 0; i < m; ++i) AddSubList()->readBlock(s, depth + 1);
}

bool TSubVariableList::SaveToStream(TStream& s) const {
    try {
        writeBlock(s, 0);
        return true;
    } catch (...) {
        return false;
    }
}

bool TSubVariableList::LoadFromStream(TStream& s) {
    try {
        readBlock(s, 0);
        return true;
    } catch (...) {
        return false;
    }
}

bool TSubVariableList::SaveToFile(const QString& fileName) const {
    TMemoryStream bytes;
    bytes.WriteInt32(kFileMagic);
    // The block goes to memory first, so a list that fails to write never touches the file.
    if (!SaveToStream(bytes)) return false;
    // the old file stays until the new one is complete
    QSaveFile file(LocalPath(fileName));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes.Bytes()) != bytes.Bytes().size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool TSubVariableList::LoadFromFile(const QString& fileName) {
    QFile file(LocalPath(fileName));
    if (!file.open(QIODevice::ReadOnly)) return false;
    TMemoryStream s(file.readAll());
    TSubVariableList loaded;
    try {
        // Any exception while reading the magic gives false rather than escaping.
        if (s.ReadInt32() != kFileMagic) return false;
    } catch (...) {
        return false;
    }
    if (!loaded.LoadFromStream(s)) return false;
    // Reached only after a complete read; a failed one leaves this list untouched, and loaded's
    // partial content is freed with it.
    takeContent(loaded);
    return true;
}

void TSubVariableList::takeContent(TSubVariableList& other) {
    Clear();
    ClearSubLists();
    variables_ = std::move(other.variables_);
    // Cleared explicitly because a moved-from vector is only valid, not guaranteed empty, and
    // loaded's destructor would free whatever it still held.
    other.variables_.clear();
    subLists_ = std::move(other.subLists_);
    other.subLists_.clear();
    // Reparenting takes the sub-lists out of loaded's QObject children, so loaded's destruction no
    // longer deletes them.
    for (TSubVariableList* sub : subLists_) sub->setParent(this);
}
