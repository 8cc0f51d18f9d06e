#include "model/controls/shared_palettes.h"

#include <array>
#include <cstddef>

QPalette SharedPalette(const QPalette& palette) {
    // the few colour sets a page uses, the oldest given up for a new one
    static std::array<QPalette, 8> kept;
    static std::size_t next = 0;
    for (const QPalette& p : kept) {
        // operator== compares every brush of every group
        if (p == palette) {
            QPalette shared = p;
            shared.setCurrentColorGroup(palette.currentColorGroup());
            return shared;
        }
    }
    kept[next] = palette;
    next = (next + 1) % kept.size();
    return palette;
}
