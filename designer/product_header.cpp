/*
 * Paints the header pieces. One widget fills itself with the header gradient; a label draws its
 * text as a path, first as a shadow and then as a white fill with an optional outline. The title
 * font is chosen from the installed families, and the icon falls back to the product's own.
 */
#include "designer/product_header.h"

#include "designer/kind_icons.h"
#include "model/gradients.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>

void THeaderGradient::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DrawGradient(p, kHeaderGradientStyle, kHeaderGradientFrom, kHeaderGradientTo, 0, 0, width(), height());
}

TOutlinedLabel::TOutlinedLabel(const QString& text, const QFont& font, QWidget* parent)
    : QWidget(parent), text_(text), font_(font) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void TOutlinedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFontMetricsF metrics(font_);
    const qreal textWidth = metrics.horizontalAdvance(text_);
    qreal x = 0;
    // The placement comes from the text's advance width; the text sits at the left when neither
    // centre nor right is set.
    if (alignment_ & Qt::AlignHCenter) x = (width() - textWidth) / 2;
    else if (alignment_ & Qt::AlignRight) x = width() - textWidth;
    qreal y = metrics.ascent();
    // Centred text puts its baseline at half the spare height plus the ascent; otherwise the
    // baseline is one ascent below the top.
    if (alignment_ & Qt::AlignVCenter) y = (height() - metrics.height()) / 2 + metrics.ascent();
    QPainterPath path;
    path.addText(x, y, font_, text_);
    // The shadow offset grows with the font: 28 points gives 2.8 pixels, while 8 points gets the
    // minimum of 1.
    const qreal shadow = std::max<qreal>(1, font_.pointSizeF() / 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 150));
    p.drawPath(path.translated(shadow, shadow));
    // Without an outline the pen stays NoPen, so the white fill has no edge.
    if (outline_) p.setPen(QPen(QColor(0x30, 0x40, 0x70), 1.6));
    p.setBrush(Qt::white);
    p.drawPath(path);
}

QFont HeaderTitleFont() {
    // Impact where it is installed; elsewhere the nearest narrow heavy face,
    // never whatever a font substitution hands out (it may be symbols)
    QFont font;
    for (const QString& family : {QStringLiteral("Impact"), QStringLiteral("Nimbus Sans Narrow"),
                                  QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")}) {
        if (QFontDatabase::hasFamily(family)) {
            font.setFamily(family);
            // Only the substitute faces are made heavier.
            if (family != QStringLiteral("Impact")) font.setWeight(QFont::Black);
            break;
        }
    }
    // The size is set even when no listed family is installed, and the default family is kept
    // then.
    font.setPointSize(28);
    return font;
}

QIcon ApplicationIcon() {
    const QIcon own = QApplication::windowIcon();
    return own.isNull() ? ProductIcon() : own;
}
