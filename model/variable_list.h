#pragma once
// A nested list of unnamed values that a running page builds, saves and
// loads: values plus sub-lists of the same class, to any depth. Sub-lists
// are QObjects owned by their parent list, so the object variables that hold
// one (weakly) read nil once it is gone.

#include "model/variable.h"
#include "platform/streams.h"

#include <QtCore/QObject>
#include <vector>

class TSubVariableList final : public QObject {
public:
    // The first four bytes of a variable-list file.
    static constexpr int32_t kFileMagic = 342908234;

    explicit TSubVariableList(QObject* parent = nullptr);
    ~TSubVariableList() override;

    // Copies value index into variable when both have the same type
    // ("Incompatible types." otherwise). Index errors raise "List index out
    // of bounds (i)."; a null variable does nothing.
    void Read(TVariable* variable, int index) const;
    // Value index takes the variable's type and value (not its elements).
    void Write(const TVariable* variable, int index);
    // Appends a copy of the variable's type and value; its index, -1 for none.
    int Add(const TVariable* variable);
    void Delete(int index);
    void Clear();
    int GetCount() const { return static_cast<int>(variables_.size()); }
    const TVariable& Value(int index) const { return *variables_.at(static_cast<size_t>(index)); }

    TSubVariableList* AddSubList();
    void DeleteSubList(int index);
    void ClearSubLists();
    int GetSubCount() const { return static_cast<int>(subLists_.size()); }
    // Null after the index error.
    TSubVariableList* GetSubList(int index) const;

    // Replaces the file only when the whole list was written.
    bool SaveToFile(const QString& fileName) const;
    // Changes the list only when the whole file was read; a missing, damaged
    // or foreign file leaves it as it was.
    bool LoadFromFile(const QString& fileName);
    // The list block: version, values, sub-lists (recursively).
    bool SaveToStream(TStream& stream) const;
    // Reads a list block in place of the content; a failure keeps what was
    // read completely before it.
    bool LoadFromStream(TStream& stream);

private:
    void checkIndex(int index, int count) const;
    void writeBlock(TStream& s, int depth) const;
    void readBlock(TStream& s, int depth);
    // Moves other's content into this list (sub-lists change parent).
    void takeContent(TSubVariableList& other);

    std::vector<PVariable> variables_;
    std::vector<TSubVariableList*> subLists_;  // children of this QObject
};
