/*
 * Writes and reads the fade settings and the text effect of anti-aliased kinds through their
 * shared Fields template, each under its own RunBlock site codes. Fade settings carry a version
 * before the fields; the effect has none.
 */
#include "model/kinds/fade_blocks.h"

bool TFadeParam::SaveToStream(TStream& s) const {
    return RunBlock(kWriteSite, [&] {
        s.WriteInt32(kVersion);
        TBlockWriter w(s);
        // the writer only reads the fields; Fields() is shared with the reader
        const_cast<TFadeParam&>(*this).Fields(w);
    });
}

bool TFadeParam::LoadFromStream(TStream& s) {
    return RunBlock(kReadSite, [&] {
        const auto v = ReadBlockVersion(s, kVersion);
        if (!v) throw ENestedFailure{};
        TBlockReader r(s, *v);
        Fields(r);
    });
}

bool TAAEffect::SaveToStream(TStream& s) const {
    return RunBlock(kWriteSite, [&] {
        TBlockWriter w(s);
        const_cast<TAAEffect&>(*this).Fields(w);
    });
}

bool TAAEffect::LoadFromStream(TStream& s) {
    return RunBlock(kReadSite, [&] {
        // With no stored version, the reader is given version 0.
        TBlockReader r(s, 0);
        Fields(r);
    });
}
