#include "controls/range_controls.h"

#include "model/kinds/range.h"
#include "platform/datetime.h"

#include <QtGui/QPainter>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QStyleOptionProgressBar>
#include <QtWidgets/QStyleOptionSlider>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
Qt::Orientation orientationOf(TTrackBarOrientation o) { return o == trVertical ? Qt::Vertical : Qt::Horizontal; }

// The value a control of the range shows for a stored position.
int clampTo(int value, int lo, int hi) { return std::clamp(value, std::min(lo, hi), std::max(lo, hi)); }

// Bounds that keep a stored length or border drawable.
constexpr int kMaxThumbLength = 1000;
constexpr int kMaxBorderWidth = 1000;
} // namespace

// The application's style with the thumb of one track bar: ThumbLength
// across the groove and about half as long along it, as the classic thumb.
class TThumbStyle final : public QProxyStyle {
public:
    int ThumbLength = 20;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
        case PM_SliderThickness:
        case PM_SliderControlThickness: return ThumbLength;
        case PM_SliderLength: return std::max(3, ThumbLength / 2 + 1);
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

TZxTrackBar::TZxTrackBar(QWidget* parent) : TZxWidget(parent), thumbStyle_(new TThumbStyle) {
    thumbStyle_->setParent(this);
    setStyle(thumbStyle_);
    connect(this, &QSlider::valueChanged, this, [this] { notifyChange(); });
}

void TZxTrackBar::initStyleOption(QStyleOptionSlider* option) const {
    QSlider::initStyleOption(option);
    const int border = std::min({border_, (width() - 1) / 2, (height() - 1) / 2});
    if (border > 0) option->rect = rect().adjusted(border, border, -border, -border);
}

TZxTrackBar::~TZxTrackBar() { disconnect(this, nullptr, nullptr, nullptr); }

void TZxTrackBar::ApplyProperties() {
    const auto& b = Properties<TZxTrackBarBlock>();
    // a length of 0 or below keeps the least thumb the style can draw
    thumbStyle_->ThumbLength = std::clamp(b.ThumbLength, 5, kMaxThumbLength);
    border_ = std::clamp(b.BorderWidth, 0, kMaxBorderWidth);
    setOrientation(orientationOf(b.Orientation));
    // a vertical bar counts from the top, as its selection band does; Down
    // moves the thumb down, towards Max
    setInvertedAppearance(b.Orientation == trVertical);
    setInvertedControls(b.Orientation == trVertical);
    setRange(std::min(b.Min, b.Max), std::max(b.Min, b.Max));
    setSingleStep(b.LineSize);
    setPageStep(b.PageSize);
    // manual ticks: only the two ends have one (no method adds others)
    const int64_t span = std::abs(int64_t(b.Max) - int64_t(b.Min));
    setTickInterval(b.TickStyle == tsManual ? int(std::clamp<int64_t>(span, 1, INT32_MAX)) : std::max(1, b.Frequency));
    if (b.TickStyle == tsNone)
        setTickPosition(NoTicks);
    else
        setTickPosition(b.TickMarks == tmBoth ? TicksBothSides : b.TickMarks == tmTopLeft ? TicksAbove : TicksBelow);
    setFocusPolicy(b.TabStop ? Qt::StrongFocus : Qt::ClickFocus);
    setValue(clampTo(b.Position, b.Min, b.Max));
    update();
}

void TZxTrackBar::StoreProperties() {
    auto& b = Properties<TZxTrackBarBlock>();
    // a stored position outside the range stays until the thumb moves
    if (value() != clampTo(b.Position, b.Min, b.Max)) b.Position = value();
}

void TZxTrackBar::SetPosition(int position) {
    auto& b = Properties<TZxTrackBarBlock>();
    b.Position = clampTo(position, b.Min, b.Max);
    setValue(b.Position);
}

void TZxTrackBar::drawTicks(QPainter& p, const QStyleOptionSlider& opt) const {
    if (opt.tickPosition == NoTicks) return;
    const bool horizontal = opt.orientation == Qt::Horizontal;
    const bool above = opt.tickPosition & TicksAbove, below = opt.tickPosition & TicksBelow;
    const int tickSize = style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, &opt, this);
    const int len = style()->pixelMetric(QStyle::PM_SliderLength, &opt, this);
    const int span = (horizontal ? opt.rect.width() : opt.rect.height()) - len;
    // no denser than a tick a pixel, whatever the range
    const int64_t range = int64_t(opt.maximum) - opt.minimum;
    const int64_t interval = std::max<int64_t>({1, opt.tickInterval, span > 0 ? (range + span - 1) / span : range + 1});
    p.setPen(palette().color(QPalette::WindowText));
    // a tick every interval from Min, and one at Max whether or not the
    // interval reaches it
    for (int64_t v = opt.minimum;; v += interval) {
        const int at = int(std::min<int64_t>(v, opt.maximum));
        const int pos = QStyle::sliderPositionFromValue(opt.minimum, opt.maximum, at, span, opt.upsideDown) + len / 2;
        // the end ticks are a pixel longer
        const int extra = at == opt.minimum || at == opt.maximum ? 1 : 2;
        const QRect r = opt.rect;
        if (horizontal) {
            if (above) p.drawLine(r.left() + pos, r.top() + extra, r.left() + pos, r.top() + tickSize);
            if (below) p.drawLine(r.left() + pos, r.bottom() - extra, r.left() + pos, r.bottom() - tickSize);
        } else {
            if (above) p.drawLine(r.left() + extra, r.top() + pos, r.left() + tickSize, r.top() + pos);
            if (below) p.drawLine(r.right() - extra, r.top() + pos, r.right() - tickSize, r.top() + pos);
        }
        if (at == opt.maximum) break;
    }
}

void TZxTrackBar::paintEvent(QPaintEvent* e) {
    if (!ZxObject || !ZxObject->Properties) return QSlider::paintEvent(e);
    const auto& b = Properties<TZxTrackBarBlock>();
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    {
        // the groove and, when shown, the thumb by the style; the ticks here,
        // in one colour on every paint (the style's depend on its cache)
        QStyleOptionSlider face = opt;
        face.subControls = QStyle::SC_SliderGroove;
        if (b.SliderVisible) face.subControls |= QStyle::SC_SliderHandle;
        QPainter p(this);
        style()->drawComplexControl(QStyle::CC_Slider, &face, &p, this);
        drawTicks(p, opt);
    }
    // the selection range, a highlighted band beside the groove
    const int lo = std::max(minimum(), std::min(b.SelStart, b.SelEnd));
    const int hi = std::min(maximum(), std::max(b.SelStart, b.SelEnd));
    if (hi <= lo) return;
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::Highlight).darker(120));
    if (orientation() == Qt::Horizontal) {
        const int span = groove.width() - handle.width();
        const int x0 = groove.left() + handle.width() / 2 + QStyle::sliderPositionFromValue(minimum(), maximum(), lo, span);
        const int x1 = groove.left() + handle.width() / 2 + QStyle::sliderPositionFromValue(minimum(), maximum(), hi, span);
        p.drawRect(QRect(x0, groove.bottom() + 2, x1 - x0, 3));
    } else {
        const int span = groove.height() - handle.height();
        const int y0 = groove.top() + handle.height() / 2 + QStyle::sliderPositionFromValue(minimum(), maximum(), lo, span);
        const int y1 = groove.top() + handle.height() / 2 + QStyle::sliderPositionFromValue(minimum(), maximum(), hi, span);
        p.drawRect(QRect(groove.right() + 2, y0, 3, y1 - y0));
    }
}

TZxProgressBar::TZxProgressBar(QWidget* parent) : TZxWidget(parent) { setTextVisible(false); }

void TZxProgressBar::ApplyProperties() {
    const auto& b = Properties<TZxProgressBarBlock>();
    setOrientation(orientationOf(b.Orientation));
    // an empty range shows an empty bar (Qt would show a busy indicator)
    if (b.Min == b.Max)
        setRange(0, 1);
    else
        setRange(std::min(b.Min, b.Max), std::max(b.Min, b.Max));
    setValue(b.Min == b.Max ? 0 : clampTo(b.Position, b.Min, b.Max));
    setFocusPolicy(b.TabStop ? Qt::StrongFocus : Qt::NoFocus);
    smooth_ = b.Smooth;
    update();
}

void TZxProgressBar::paintEvent(QPaintEvent* e) {
    if (smooth_) return QProgressBar::paintEvent(e);
    QPainter p(this);
    QStyleOptionProgressBar groove;
    initStyleOption(&groove);
    style()->drawControl(QStyle::CE_ProgressBarGroove, &groove, &p, this);
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    const bool horizontal = orientation() == Qt::Horizontal;
    const int length = horizontal ? inner.width() : inner.height();
    const int span = maximum() - minimum();
    if (length <= 0 || span <= 0) return;
    const int filled = int(int64_t(length) * (value() - minimum()) / span);
    // blocks two thirds as long as the bar is thick, two pixels apart
    const int block = std::max(2, (horizontal ? inner.height() : inner.width()) * 2 / 3);
    const QColor color = palette().color(QPalette::Highlight);
    for (int at = 0; at < filled; at += block + 2) {
        const int len = std::min(block, filled - at);
        const QRect r = horizontal ? QRect(inner.left() + at, inner.top(), len, inner.height())
                                   : QRect(inner.left(), inner.bottom() + 1 - at - len, inner.width(), len);
        p.fillRect(r, color);
    }
}

void TZxProgressBar::StoreProperties() {
    auto& b = Properties<TZxProgressBarBlock>();
    if (b.Min != b.Max && value() != clampTo(b.Position, b.Min, b.Max)) b.Position = value();
}

void TZxProgressBar::SetPosition(int position) {
    auto& b = Properties<TZxProgressBarBlock>();
    b.Position = clampTo(position, b.Min, b.Max);
    setValue(b.Min == b.Max ? 0 : b.Position);
}

void TPagedScrollBar::initStyleOption(QStyleOptionSlider* option) const {
    QScrollBar::initStyleOption(option);
    // the thumb covers PageSize of the range and the page: at most all of it
    const int64_t whole = int64_t(maximum()) - minimum() + 1;
    const int64_t room = int64_t(INT32_MAX) - (int64_t(maximum()) - minimum());
    option->pageStep = int(std::clamp<int64_t>(PageSize, 0, std::min(whole, room)));
}

TZxScrollBar::TZxScrollBar(QWidget* parent) : TZxWidget(parent), bar_(new TPagedScrollBar(Qt::Horizontal, this)) {
    bar_->setPageStep(10);
    connect(bar_, &QScrollBar::valueChanged, this, [this] { notifyChange(); });
}

TZxScrollBar::~TZxScrollBar() { disconnect(bar_, nullptr, nullptr, nullptr); }

void TZxScrollBar::resizeEvent(QResizeEvent* e) {
    TZxWidget::resizeEvent(e);
    bar_->setGeometry(rect());  // the bar fills the host
}

void TZxScrollBar::ApplyProperties() {
    const auto& b = Properties<TZxScrollBarBlock>();
    bar_->setOrientation(b.Kind == sbVertical ? Qt::Vertical : Qt::Horizontal);
    bar_->setRange(std::min(b.Min, b.Max), std::max(b.Min, b.Max));
    bar_->setValue(clampTo(b.Position, b.Min, b.Max));
    bar_->PageSize = b.PageSize;
    bar_->update();
    bar_->setPageStep(b.LargeChange);
    bar_->setSingleStep(b.SmallChange);
    setFocusPolicy(b.TabStop ? Qt::StrongFocus : Qt::NoFocus);
    bar_->setFocusPolicy(b.TabStop ? Qt::StrongFocus : Qt::NoFocus);
}

void TZxScrollBar::StoreProperties() {
    // the inner bar's values are the ones saved
    auto& b = Properties<TZxScrollBarBlock>();
    if (bar_->value() != clampTo(b.Position, b.Min, b.Max)) b.Position = bar_->value();
    b.LargeChange = bar_->pageStep() & 0xFFFF;
    b.SmallChange = bar_->singleStep() & 0xFFFF;
    b.Kind = bar_->orientation() == Qt::Vertical ? sbVertical : sbHorizontal;
}

TZxMonthCalendar::TZxMonthCalendar(QWidget* parent) : TZxWidget(parent) {
    // no week numbers, and day names short enough for the kind's size
    setVerticalHeaderFormat(NoVerticalHeader);
    setHorizontalHeaderFormat(SingleLetterDayNames);
}

void TZxMonthCalendar::ApplyProperties() {
    const auto& b = Properties<TZxMonthCalendarBlock>();
    SetDate(b.Date);
    setFocusPolicy(b.TabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TZxMonthCalendar::StoreProperties() {
    auto& b = Properties<TZxMonthCalendarBlock>();
    if (std::floor(b.Date) != Date()) b.Date = Date();
}

double TZxMonthCalendar::Date() const { return std::floor(QDateTimeToDateTime(QDateTime(selectedDate(), QTime(0, 0)))); }

void TZxMonthCalendar::SetDate(double date) {
    const QDateTime dt = DateTimeToQDateTime(date);
    if (dt.isValid()) setSelectedDate(dt.date());
}
