#pragma once
// The stored properties of one object kind and its class block. Each kind's
// properties live here, apart from its Qt control, so that the player, the
// designer, the web runtime (on worker threads, without widgets) and the tests
// all read and write the same blocks. A control is filled from its kind's
// properties and writes its state back into them before a save.

#include "model/types.h"
#include "platform/streams.h"

#include <QtCore/QString>
#include <memory>

class TKindBlock {
public:
    virtual ~TKindBlock() = default;
    virtual TObjectType Kind() const = 0;
    // Write and read the class block; both report their own site code on failure.
    virtual bool SaveToStream(TStream& stream) const = 0;
    virtual bool LoadFromStream(TStream& stream) = 0;
    virtual std::unique_ptr<TKindBlock> Clone() const = 0;
};

// A new block of the kind with its creation defaults; null for a kind whose
// block is not available in this build.
std::unique_ptr<TKindBlock> CreateKindBlock(TObjectType kind);

// The display name of a kind in messages: its enumeration name without "ot".
QString ObjectTypeName(TObjectType kind);
