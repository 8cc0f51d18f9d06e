#pragma once
// The header the splash window and the about box share: a gradient from
// white to light blue, the application's icon and the product's title in
// white with a dark outline and a black shadow.

#include "platform/colors.h"

#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

// The gradient of the header: style 5 (to at the top and bottom, from in the middle).
constexpr int kHeaderGradientStyle = 5;
constexpr TColor kHeaderGradientFrom = 0xFFFFFF;
constexpr TColor kHeaderGradientTo = 0xFFC0A0;

// A widget filled with the header's gradient over its whole area.
class THeaderGradient : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A transparent text label drawn with an optional outline and a shadow, the
// way anti-aliased title labels look.
class TOutlinedLabel : public QWidget {
public:
    TOutlinedLabel(const QString& text, const QFont& font, QWidget* parent = nullptr);
    void SetOutline(bool outline) { outline_ = outline; update(); }
    void SetAlignment(Qt::Alignment alignment) { alignment_ = alignment; update(); }
    QString Text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QFont font_;
    bool outline_ = false;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
};

// The title font: "Impact", 28 points.
QFont HeaderTitleFont();
// The application's icon: the one the application carries, else the product's own.
QIcon ApplicationIcon();
