#include "controls/shared_palettes.h"

#include <QtWidgets/QWidget>
#include <array>
#include <cstddef>

namespace {
// The colour sets of one window's controls; a child of the window, so it goes
// with it, found again by its name.
class TPalettePool final : public QObject {
public:
    static constexpr char Name[] = "quellarium-palette-pool";
    explicit TPalettePool(QObject* window) : QObject(window) { setObjectName(QLatin1String(Name)); }
    std::array<QPalette, 8> Kept;
    std::size_t Next = 0;
};
} // namespace

QPalette SharedPalette(QWidget& control, const QPalette& palette) {
    QWidget* window = control.window();
    auto* pool = static_cast<TPalettePool*>(
        window->findChild<QObject*>(QLatin1String(TPalettePool::Name), Qt::FindDirectChildrenOnly));
    if (!pool) pool = new TPalettePool(window);  // owned by the window
    for (const QPalette& p : pool->Kept) {
        // operator== compares every brush of every group
        if (p == palette) {
            QPalette shared = p;
            shared.setCurrentColorGroup(palette.currentColorGroup());
            return shared;
        }
    }
    pool->Kept[pool->Next] = palette;
    pool->Next = (pool->Next + 1) % pool->Kept.size();
    return palette;
}
