/*
 * Computes one alignment pass over plain rectangles. AlignRects gathers the items whose alignment
 * places them, sorts them by alignment kind and then by an edge position within each kind, and
 * carves each in turn from a shrinking remaining rectangle. AlignPlaces decides which items take
 * part, and AlignSortKey gives the position within a kind; items with other alignments are left
 * untouched.
 */
#include "platform/align_rects.h"

#include <algorithm>

namespace {
bool AlignPlaces(TAlign a) { return a != alNone && a != alCustom; }

// Negating the bottom and right edges lets one ascending sort take alBottom and alRight items from
// the outer edge inwards; bottoms of 200 and 150 give keys -200 and -150, so the item reaching 200
// is placed first, at the very bottom.
int AlignSortKey(TAlign a, const QRect& g) {
    switch (a) {
    case alTop: return g.y();
    case alBottom: return -(g.y() + g.height());
    case alLeft: return g.x();
    case alRight: return -(g.x() + g.width());
    default: return 0;
    }
}
}  // namespace

void AlignRects(const QRect& client, std::vector<TAlignItem>& items) {
    struct TTaken {
        size_t index;
        TAlign align;  // alTop..alClient: also the order in which alignments are taken
        int key;       // position within the alignment, ascending
    };
    std::vector<TTaken> taken;
    for (size_t i = 0; i < items.size(); ++i)
        if (AlignPlaces(items[i].Align)) taken.push_back({i, items[i].Align, AlignSortKey(items[i].Align, items[i].Bounds)});
    std::sort(taken.begin(), taken.end(), [](const TTaken& x, const TTaken& y) {
        if (x.align != y.align) return x.align < y.align;
        if (x.key != y.key) return x.key < y.key;
        return x.index < y.index;
    });

    // The remaining rectangle as edges: it may turn inside out when controls
    // overflow it, and widths and heights taken from it are clamped at 0.
    int left = client.left(), top = client.top();
    // Example: a client of (10,20) sized 100x50 gives left 10, right 110, top 20 and bottom 70; an
    // alTop item of height 30 then becomes (10,20) sized 100x30, and top moves to 50.
    int right = left + client.width(), bottom = top + client.height();
    for (const TTaken& t : taken) {
        QRect& bounds = items[t.index].Bounds;
        const QSize size = bounds.size();
        const int restWidth = std::max(0, right - left);
        const int restHeight = std::max(0, bottom - top);
        switch (t.align) {
        case alTop:
            bounds = QRect(left, top, restWidth, size.height());
            top += size.height();
            break;
        case alBottom:
            bounds = QRect(left, bottom - size.height(), restWidth, size.height());
            bottom -= size.height();
            break;
        case alLeft:
            bounds = QRect(left, top, size.width(), restHeight);
            left += size.width();
            break;
        case alRight:
            bounds = QRect(right - size.width(), top, size.width(), restHeight);
            right -= size.width();
            break;
        default:
            bounds = QRect(left, top, restWidth, restHeight);
            break;
        }
    }
}
