#include "model/aa_text.h"

#include "model/gradients.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {
// A coverage mask: one byte per pixel.
struct TMask {
    int w = 0, h = 0;
    std::vector<uint8_t> v;
    TMask(int width, int height) : w(width), h(height), v(size_t(width) * size_t(height), 0) {}
    uint8_t at(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : v[size_t(y) * w + x]; }
    uint8_t& ref(int x, int y) { return v[size_t(y) * w + x]; }
};

// A fixed pseudo-random value per pixel, so noise and spray look the same
// on every repaint.
uint32_t hash(int x, int y, uint32_t salt) {
    uint32_t h = uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u ^ salt;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

TMask boxBlur(const TMask& m, int radius) {
    if (radius <= 0) return m;
    TMask tmp(m.w, m.h), out(m.w, m.h);
    const int n = 2 * radius + 1;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            int s = 0;
            for (int k = -radius; k <= radius; ++k) s += m.at(x + k, y);
            tmp.ref(x, y) = uint8_t(s / n);
        }
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            int s = 0;
            for (int k = -radius; k <= radius; ++k) s += tmp.at(x, y + k);
            out.ref(x, y) = uint8_t(s / n);
        }
    return out;
}

// The drawing flags of a layout.
int textFlags(const TAATextLayout& layout) {
    int flags = Qt::TextExpandTabs | Qt::AlignTop;
    if (layout.WordWrap) flags |= Qt::TextWordWrap;
    flags |= layout.Alignment == taRightJustify ? Qt::AlignRight
             : layout.Alignment == taCenter     ? Qt::AlignHCenter
                                                : Qt::AlignLeft;
    return flags;
}

// The block of lines as the painter's font lays it out within width: each
// row's height, the space between rows, and the block's size.
struct TTextRows {
    std::vector<int> Heights;
    int Pitch = 0;
    QSize Block;
};
TTextRows measureRows(QPainter& p, int width, const QStringList& lines, const TAATextLayout& layout) {
    const QFontMetrics fm(p.font());
    TTextRows rows;
    rows.Pitch = fm.height() * std::clamp(layout.RowPitch, -100, 150) / 100;
    const int flags = textFlags(layout);
    int total = 0, widest = 0;
    for (const QString& line : lines) {
        const QRect r =
            line.isEmpty() ? QRect(0, 0, 0, fm.height()) : p.boundingRect(QRect(0, 0, width, 1 << 20), flags, line);
        rows.Heights.push_back(r.height());
        widest = std::max(widest, r.width());
        total += r.height() + rows.Pitch;
    }
    if (!lines.isEmpty()) total -= rows.Pitch;
    rows.Block = QSize(widest, total);
    return rows;
}

// The box a block of that size covers turned by angle, unrounded.
QSizeF turnedExtent(const QSize& block, int angle) {
    const double rad = angle * std::numbers::pi / 180;
    const double c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
    return {block.width() * c + block.height() * s, block.width() * s + block.height() * c};
}

// The box the lines are laid out in before they are turned aslant: the
// block of lines itself; wrapped lines wrap at the widest width whose
// turned block still fits along the side of the size the rows run along.
QSize ownBox(QPainter& p, const QSize& size, const QStringList& lines, const TAATextLayout& layout, int angle) {
    if (!layout.WordWrap) return measureRows(p, 1 << 20, lines, layout).Block;
    const bool upright = AATextRunsUpright(angle);
    const int along = std::max(upright ? size.height() : size.width(), 1);
    const auto blockAt = [&](int width) {
        const QSize block = measureRows(p, width, lines, layout).Block;
        return QSize(std::max(width, block.width()), block.height());
    };
    const auto fits = [&](int width) {
        const QSizeF turned = turnedExtent(blockAt(width), angle);
        return (upright ? turned.height() : turned.width()) <= along;
    };
    // the rows along the side: their own width counts by the cosine of the
    // angle they make with it
    const double rad = angle * std::numbers::pi / 180;
    const double slope = upright ? std::abs(std::sin(rad)) : std::abs(std::cos(rad));
    int lo = 1, hi = std::max(1, int(along / slope));
    if (!fits(lo)) return blockAt(hi);
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid - 1;
    }
    return blockAt(lo);
}

TMask coverage(const QSize& size, const QRect& part, const QStringList& lines, const TFont& font, const TAAEffect& e,
               const TAATextLayout& layout) {
    QImage img(part.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.translate(-part.topLeft());
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setFont(font.ToQFont());
        p.setPen(Qt::white);
        const int angle = std::clamp(e.Angle, -360, 360);
        const int flags = textFlags(layout) | Qt::TextDontClip;
        const bool right = angle % 90 == 0;
        // the lines are laid out in the box as the text runs, then turned
        // with it: at a right angle the box is the control's (a text turned
        // upright runs along its height; a row cut by nothing but the
        // control's own edges); aslant it is the text's own box, placed in
        // the control turned by the alignment across and the layout up and
        // down, so the whole text shows where the control holds it (AutoSize
        // makes it hold it)
        const QSize box = right ? (AATextRunsUpright(angle) ? size.transposed() : size)
                                : ownBox(p, size, lines, layout, angle);
        const TTextRows rows = measureRows(p, box.width(), lines, layout);
        int y = 0;
        if (right) {
            if (layout.Layout == tlCenter) y = (box.height() - rows.Block.height()) / 2;
            if (layout.Layout == tlBottom) y = box.height() - rows.Block.height();
            p.translate(size.width() / 2.0, size.height() / 2.0);
        } else {
            const QSizeF turned = turnedExtent(box, angle);
            const double x = layout.Alignment == taLeftJustify    ? turned.width() / 2
                             : layout.Alignment == taRightJustify ? size.width() - turned.width() / 2
                                                                  : size.width() / 2.0;
            const double middle = layout.Layout == tlTop      ? turned.height() / 2
                                  : layout.Layout == tlBottom ? size.height() - turned.height() / 2
                                                              : size.height() / 2.0;
            p.translate(x, middle);
        }
        // rotation and mirrors turn the whole text about the box's middle
        p.rotate(-angle);
        p.scale(e.HorzMirror ? -1 : 1, e.VertMirror ? -1 : 1);
        p.translate(-box.width() / 2.0, -box.height() / 2.0);
        for (int i = 0; i < lines.size(); ++i) {
            p.drawText(QRect(0, y, box.width(), rows.Heights[size_t(i)]), flags, lines[i]);
            y += rows.Heights[size_t(i)] + rows.Pitch;
        }
    }
    TMask m(part.width(), part.height());
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) m.ref(x, y) = uint8_t(qAlpha(img.pixel(x, y)));
    // spray scatters the ink, up to a tenth of its value in pixels
    if (const int spray = std::clamp(e.Spray, 0, 100) / 10; spray > 0) {
        TMask s(m.w, m.h);
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) {
                const uint32_t r = hash(x + part.x(), y + part.y(), 7);
                const int dx = int(r % uint32_t(2 * spray + 1)) - spray;
                const int dy = int((r >> 8) % uint32_t(2 * spray + 1)) - spray;
                s.ref(x, y) = m.at(x + dx, y + dy);
            }
        m = s;
    }
    if (e.Outline) {
        // the ink less the ink shrunk by a pixel: the outline of the glyphs
        TMask o(m.w, m.h);
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) {
                const int inner = std::min({m.at(x - 1, y), m.at(x + 1, y), m.at(x, y - 1), m.at(x, y + 1)});
                o.ref(x, y) = uint8_t(std::max(0, int(m.at(x, y)) - inner));
            }
        m = o;
    }
    return boxBlur(m, std::clamp(e.Blur, 0, 100) / 10);
}

QImage fillOf(const QSize& size, const QRect& part, const TFont& font, const TAAEffect& e) {
    QImage fill(part.size(), QImage::Format_RGB32);
    fill.fill(font.QtColor());
    QPainter p(&fill);
    p.translate(-part.topLeft());
    if (e.Texture.Enabled && e.Texture.Picture.HasGraphic()) {
        const QImage t = e.Texture.Picture.Image();
        if (!t.isNull()) {
            switch (e.Texture.Mode) {
            case tmStretched: p.drawImage(QRect(QPoint(0, 0), size), t); break;
            case tmCenter: p.drawImage((size.width() - t.width()) / 2, (size.height() - t.height()) / 2, t); break;
            case tmNormal: p.drawImage(0, 0, t); break;
            default: p.fillRect(QRect(QPoint(0, 0), size), QBrush(t)); break;
            }
            return fill;
        }
    }
    if (e.Gradual.Enabled) {
        const TColor a = e.Gradual.StartColor, b = e.Gradual.EndColor;
        const int w = size.width(), h = size.height();
        switch (e.Gradual.Style) {
        case gsLeftToRight: DrawGradient(p, 3, a, b, 0, 0, w, h); break;
        case gsRightToLeft: DrawGradient(p, 4, a, b, 0, 0, w, h); break;
        case gsTopToBottom: DrawGradient(p, 1, a, b, 0, 0, w, h); break;
        case gsBottomToTop: DrawGradient(p, 2, a, b, 0, 0, w, h); break;
        // from the start colour in the middle to the end colour at the sides
        case gsCenterToLR: DrawGradient(p, 7, a, b, 0, 0, w, h); break;
        case gsCenterToTB: DrawGradient(p, 5, a, b, 0, 0, w, h); break;
        }
    }
    return fill;
}
} // namespace

QImage RenderAAText(const QSize& size, const QStringList& lines, const TFont& font, const TAAEffect& e,
                    const TAATextLayout& layout) {
    return RenderAAText(size, QRect(QPoint(0, 0), size.expandedTo(QSize(0, 0))), lines, font, e, layout);
}

QImage RenderAAText(const QSize& size, const QRect& part, const QStringList& lines, const TFont& font,
                    const TAAEffect& e, const TAATextLayout& layout) {
    QImage out(part.size().expandedTo(QSize(0, 0)), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    if (out.isNull() || lines.isEmpty()) return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const TMask ink = coverage(size, part, lines, font, e, layout);
    const QImage fill = fillOf(size, part, font, e);
    const int alpha = ClampAlpha(e.Alpha);
    const int noise = std::clamp(e.Noise, 0, 255);
    if (e.Shadow.Enabled) {
        const TMask shade = boxBlur(ink, std::clamp(e.Shadow.Blur, 0, 100) / 20);
        const int dx = std::clamp(e.Shadow.OffsetX, -20, 20), dy = std::clamp(e.Shadow.OffsetY, -20, 20);
        const QColor c = ColorToQColor(e.Shadow.Color);
        const int sa = ClampAlpha(e.Shadow.Alpha);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                const int a = shade.at(x - dx, y - dy) * sa / 100;
                if (a) out.setPixel(x, y, qRgba(c.red(), c.green(), c.blue(), a));
            }
    }
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const int a = ink.at(x, y);
            if (!a) continue;
            QRgb f = fill.pixel(x, y);
            if (noise) {
                const int n = int(hash(x + part.x(), y + part.y(), 3) % uint32_t(2 * noise + 1)) - noise;
                f = qRgb(std::clamp(qRed(f) + n, 0, 255), std::clamp(qGreen(f) + n, 0, 255), std::clamp(qBlue(f) + n, 0, 255));
            }
            // the ink over whatever shadow lies below it
            const QRgb under = out.pixel(x, y);
            const int ua = qAlpha(under);
            const int oa = a + ua * (255 - a) / 255;
            auto mix = [&](int ci, int cu) { return oa ? (ci * a + cu * ua * (255 - a) / 255) / oa : 0; };
            out.setPixel(x, y, qRgba(mix(qRed(f), qRed(under)), mix(qGreen(f), qGreen(under)), mix(qBlue(f), qBlue(under)), oa));
        }
    // the effect's alpha fades text and shadow together
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = (line[x] & 0x00FFFFFF) | (uint32_t(qAlpha(line[x]) * alpha / 100) << 24);
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool AATextRunsUpright(int32_t angle) {
    const int turned = std::abs(std::clamp(angle, -360, 360)) % 180;
    return turned > 45 && turned < 135;
}

QSize TurnedAATextSize(const QSize& block, int32_t angle) {
    const double rad = std::clamp(angle, -360, 360) * std::numbers::pi / 180;
    const double c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
    // the right angles exactly, whatever the rounding of the sine
    const auto side = [](double v) { return int(std::ceil(v - 1e-9)); };
    return QSize(side(block.width() * c + block.height() * s), side(block.width() * s + block.height() * c));
}

QSize AATextBox(const QSize& size, const QStringList& lines, const TFont& font, const TAATextLayout& layout,
                int32_t angle) {
    const int a = std::clamp(angle, -360, 360);
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&device);
    p.setFont(font.ToQFont());
    if (a % 90 == 0) {
        const QSize box = AATextRunsUpright(a) ? size.transposed() : size;
        return QSize(box.width(), measureRows(p, std::max(box.width(), 1), lines, layout).Block.height());
    }
    return ownBox(p, size, lines, layout, a);
}

QSize MeasureAAText(int width, const QStringList& lines, const TFont& font, const TAATextLayout& layout) {
    // measured on an image, as the text is drawn
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&device);
    p.setFont(font.ToQFont());
    return measureRows(p, std::max(width, 1), lines, layout).Block;
}
