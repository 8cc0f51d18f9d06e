/*
 * Writes and reads the panel's block with the background painter's block nested inside it. Each
 * block runs inside RunBlock with its own site code and starts with its version. The panel then
 * handles the painter block before its own fields. A failing nested block throws ENestedFailure,
 * which ends the outer block. Reading has to take the same steps in the same order.
 */
#include "model/kinds/panel.h"

bool TPanelBackFields::SaveToStream(TStream& s) const {
    return RunBlock(kWriteSite, [&] {
        s.WriteInt32(kVersion);
        TBlockWriter w(s);
        // the writer only reads the fields; Fields() is shared with the reader
        const_cast<TPanelBackFields&>(*this).Fields(w);
    });
}

bool TPanelBackFields::LoadFromStream(TStream& s) {
    return RunBlock(kReadSite, [&] {
        const auto v = ReadBlockVersion(s, kVersion);
        // A version that cannot be read gives no value, and the block stops here.
        if (!v) throw ENestedFailure{};
        TBlockReader r(s, *v);
        Fields(r);
    });
}

bool TZxPanelBlock::SaveToStream(TStream& s) const {
    return RunBlock(kWriteSite, [&] {
        s.WriteInt32(kVersion);
        if (!Back.SaveToStream(s)) throw ENestedFailure{};
        TBlockWriter w(s);
        const_cast<TZxPanelBlock&>(*this).PanelFields(w);
    });
}

bool TZxPanelBlock::LoadFromStream(TStream& s) {
    return RunBlock(kReadSite, [&] {
        const auto v = ReadBlockVersion(s, kVersion);
        if (!v) throw ENestedFailure{};
        // The painter block's version precedes its fields, so it is read before the panel's own
        // reader is set up.
        if (!Back.LoadFromStream(s)) throw ENestedFailure{};
        TBlockReader r(s, *v);
        PanelFields(r);
    });
}
