#pragma once
// The stored properties of one object kind and its class block. Each kind's
// properties live here, apart from its Qt control, so that the player, the
// designer, the web runtime (on worker threads, without widgets) and the tests
// all read and write the same blocks. A control is filled from its kind's
// properties and writes its state back into them before a save.

#include "model/block_io.h"
#include "model/record_pool.h"
#include "model/types.h"
#include "platform/streams.h"

#include <QtCore/QString>
#include <memory>

class TKindBlock : public TPooledRecord {
public:
    virtual ~TKindBlock() = default;
    virtual TObjectType ObjectType() const = 0;
    // Write and read the class block; both report their own site code on failure.
    virtual bool SaveToStream(TStream& stream) const = 0;
    virtual bool LoadFromStream(TStream& stream) = 0;
    virtual std::unique_ptr<TKindBlock> Clone() const = 0;
};

// The common frame of every kind's block: Derived lists its fields once in
// `template <typename Io> void Fields(Io&)` and may add `void AfterLoad()`,
// the steps that run only after a complete read. Writing puts the current
// version first; reading accepts versions 0 to the current one.
template <typename Derived, TObjectType K, int32_t Version, int WriteSite, int ReadSite>
class TKindBlockOf : public TKindBlock {
public:
    static constexpr TObjectType kKind = K;
    static constexpr int32_t kVersion = Version;
    static constexpr int kWriteSite = WriteSite;
    static constexpr int kReadSite = ReadSite;

    TObjectType ObjectType() const override { return K; }
    bool SaveToStream(TStream& s) const override {
        return RunBlock(WriteSite, [&] {
            s.WriteInt32(Version);
            TBlockWriter w(s);
            // the writer only reads the fields; Fields() is shared with the reader
            const_cast<Derived&>(static_cast<const Derived&>(*this)).Fields(w);
        });
    }
    bool LoadFromStream(TStream& s) override {
        const bool ok = RunBlock(ReadSite, [&] {
            const auto v = ReadBlockVersion(s, Version);
            if (!v) throw ENestedFailure{};
            TBlockReader r(s, *v);
            static_cast<Derived&>(*this).Fields(r);
        });
        if (ok) static_cast<Derived&>(*this).AfterLoad();
        return ok;
    }
    std::unique_ptr<TKindBlock> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    void AfterLoad() {}
};

// A group holding one empty action list with the given name: the custom
// event that a kind's control fires ("OnChange", "OnTimer").
TZxActionsGroup SingleEventGroup(const QString& name);

// A new block of the kind with its creation defaults; null for a kind whose
// block is not available in this build.
std::unique_ptr<TKindBlock> CreateKindBlock(TObjectType kind);

// The display name of a kind in messages: its enumeration name without "ot".
QString ObjectTypeName(TObjectType kind);
// The error box for an object whose stored kind is none of the known kinds.
void ShowUnknownObjectType();

// The size a new object of the kind is created with; a height of 0 keeps
// the control's natural height.
struct TKindSize {
    int Width = 0;
    int Height = 0;
};
TKindSize DefaultKindSize(TObjectType kind);
