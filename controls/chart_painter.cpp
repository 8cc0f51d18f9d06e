// The chart's layout and its series against axes: the back, titles and
// legend, the axes' space, walls and grid, the series back to front in
// their depth bands (bars side by side or stacked, areas stacked, lines as
// ribbons in 3D), the axes and the marks over them.

#include "controls/chart_paint.h"
#include "controls/chart_scale.h"
#include "platform/pen_mode.h"
#include "controls/chart_text.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {
// Space kept around the whole chart and between each title and the rest.
constexpr double kChartMargin = 4;
// A NaN value marks a missing point; a NaN base means the bar or area starts from the value axis'
// low end.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
enum TSide { kSideLeft, kSideRight, kSideTop, kSideBottom };

// One per side, indexed by TSide. Lo starts at +infinity and Hi at -infinity, so the first finite
// value sets both, and Lo > Hi afterward means the axis saw no values.
struct TAxisState {
    const TChartAxis* Stored = nullptr;
    TSide Side = kSideLeft;
    bool Used = false, DateTime = false;
    double Lo = std::numeric_limits<double>::infinity(), Hi = -std::numeric_limits<double>::infinity();
    std::vector<std::pair<double, QString>> Labels;  // the point labels of a position axis
    TChartScale Scale;
    double Space = 0;  // pixels outside the plot for labels and title
    double Margin = 0;  // beyond the X values, for the bars' sides
    double PixelMargin = 0;  // pixels kept free at both ends for the pointers drawn there

    void add(double v) {
        if (!std::isfinite(v)) return;
        Lo = std::min(Lo, v);
        Hi = std::max(Hi, v);
    }
    bool horizontal() const { return Side == kSideTop || Side == kSideBottom; }
    // An axis shows only when some series uses it, the chart shows axes, and the axis itself is
    // visible.
    bool visible(const TZxDBChartBlock& chart) const { return Used && chart.AxisVisible && Stored->Visible; }
    bool showsLabels() const {
        return Stored->Labels && Stored->LabelStyle != kAxisLabelsNone && Stored->LabelStyle < 5;
    }
    // Collected point labels replace the scale's values unless the label style asks for values.
    bool pointLabels() const { return !Labels.empty() && Stored->LabelStyle != kAxisLabelsValue; }
    // What the axis writes, and where.
    std::vector<std::pair<double, QString>> Texts(double minGap) const {
        if (pointLabels()) {
            std::vector<std::pair<double, QString>> inRange;
            for (const auto& l : Labels)
                if (l.first >= Scale.Lo - 1e-9 && l.first <= Scale.Hi + 1e-9) inRange.push_back(l);
            return inRange;
        }
        std::vector<std::pair<double, QString>> out;
        // Otherwise each tick the scale gives for this minimum gap is formatted by ChartAxisLabel.
        for (const double v : Scale.Ticks(minGap)) {
            QString text = ChartAxisLabel(*Stored, v, DateTime);
            // multi-line labels break at their spaces
            if (Stored->LabelsMultiLine) text.replace(u' ', u'\n');
            out.push_back({v, text});
        }
        return out;
    }
};

// A label's size: its widest line by its lines.
QSizeF labelSize(const QFontMetricsF& m, const QString& text) {
    double width = 0;
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines) width = std::max(width, m.horizontalAdvance(line));
    return QSizeF(width, m.height() * lines.size());
}

// A series against the axes, with what stacking made of its values.
struct TDrawnSeries {
    int Index = 0;
    const TChartSeries* Series = nullptr;
    QColor Color;
    TSide Pos = kSideBottom, Val = kSideLeft;  // the axes of the X values and of the values
    // Base and Top hold one entry per point. Top is NaN where the point's X is missing, so such
    // points are skipped by every drawing step.
    std::vector<double> Base, Top;             // per point, NaN base: from the axis' low end
    double Z0 = 0, Z1 = 0;
    // Side is this series' place among Sides bars sharing one X slot; Sides is 1 unless the group
    // sets bars side by side.
    int Side = 0, Sides = 1;                   // side by side bars
    double Spacing = 1;                        // the bars' distance in X
    const TChartSeriesCommon& Common() const { return Series->Common(); }
    TSeriesType Type() const { return Series->SeriesType(); }
};

template <typename Part> const Part* partOf(const TDrawnSeries& d) { return std::get_if<Part>(&d.Series->Part); }

struct TBarSettings {
    uint8_t Style = kBarRectangle, Multi = kMultiBarNone;
    int32_t WidthPercent = 70, CustomWidth = 0, OffsetPercent = 0;
    bool SideMargins = true, UseYOrigin = true, Dark3D = true;
    double YOrigin = 0;
    TChartPen Pen;
    uint8_t BrushStyle = kBrushStyleSolid;
};

// Series that are not bars get the default settings; only bar and horizontal bar parts copy their
// own.
TBarSettings barOf(const TChartSeries& s) {
    TBarSettings b;
    std::visit(
        [&](const auto& part) {
            using P = std::decay_t<decltype(part)>;
            if constexpr (std::is_same_v<P, TBarSeriesPart> || std::is_same_v<P, THorizBarSeriesPart>) {
                b = {part.BarStyle,     part.MultiBar,     part.BarWidthPercent, part.CustomBarWidth,
                     part.OffsetPercent, part.SideMargins, part.UseYOrigin,      part.Dark3D,
                     part.YOrigin,       part.BarPen,      part.BarBrush.Style};
            }
        },
        s.Part);
    return b;
}

bool isBar(TSeriesType t) { return t == stBar || t == stHBar; }

// The pointer of a series that has one (lines, areas, points).
const TChartPointer* pointerOf(const TChartSeries& s) {
    return std::visit(
        [](const auto& part) -> const TChartPointer* {
            // Any part type with a Pointer member qualifies, whatever its series type.
            if constexpr (requires { part.Pointer; }) return &part.Pointer;
            else return nullptr;
        },
        s.Part);
}

QList<QPointF> stairsOf(const QList<QPointF>& points, bool stairs, bool inverted) {
    if (!stairs) return points;
    QList<QPointF> out;
    for (const QPointF& pt : points) {
        // A corner point is inserted between neighbours. For (0,0) then (1,2), normal stairs add
        // (1,0), going across then up; inverted stairs add (0,2), going up then across.
        if (!out.isEmpty()) out << (inverted ? QPointF(out.back().x(), pt.y()) : QPointF(pt.x(), out.back().y()));
        out << pt;
    }
    return out;
}

// A pointer's outline around a centre: rectangle, circle, triangle, down
// triangle, cross, diagonal cross, star, diamond, small dot.
QPainterPath pointerPath(uint8_t style, QPointF c, double hx, double hy) {
    QPainterPath path;
    const QRectF r(c.x() - hx, c.y() - hy, 2 * hx, 2 * hy);
    switch (style) {
    case 1: path.addEllipse(r); break;
    case 2: path.addPolygon(QPolygonF({QPointF(c.x(), r.top()), r.bottomRight(), r.bottomLeft()})); break;
    case 3: path.addPolygon(QPolygonF({r.topLeft(), r.topRight(), QPointF(c.x(), r.bottom())})); break;
    case 4:
        path.moveTo(r.left(), c.y()), path.lineTo(r.right(), c.y());
        path.moveTo(c.x(), r.top()), path.lineTo(c.x(), r.bottom());
        // The two cross styles are open strokes, so they return before the subpath is closed.
        return path;
    case 5:
        path.moveTo(r.topLeft()), path.lineTo(r.bottomRight());
        path.moveTo(r.topRight()), path.lineTo(r.bottomLeft());
        return path;
    case 6: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten vertices start at the top and alternate between the full radius and 0.45 of it.
            // Sine is subtracted because screen y grows downward.
            const double a = std::numbers::pi / 2 + i * std::numbers::pi / 5, k = i % 2 ? 0.45 : 1;
            star << QPointF(c.x() + hx * k * std::cos(a), c.y() - hy * k * std::sin(a));
        }
        path.addPolygon(star);
        break;
    }
    case 7:
        path.addPolygon(QPolygonF({QPointF(c.x(), r.top()), QPointF(r.right(), c.y()), QPointF(c.x(), r.bottom()),
                                   QPointF(r.left(), c.y())}));
        break;
    // The small dot is always 2x2 px, whatever the pointer's size.
    case 8: path.addRect(QRectF(c.x() - 1, c.y() - 1, 2, 2)); break;
    default: path.addRect(r); break;
    }
    path.closeSubpath();
    return path;
}

// Draws one chart against axes; it is built for a single Paint call. Paint runs collect, ranges
// and layout in that order, since each step reads what the one before filled in: the drawn series
// with their stacked values and depth bands, then the axes' ranges, scales and pixel spans and the
// 3D view. Only after that come the walls, grid lines, series, axes and gathered marks, in
// back-to-front order.
class TChartPainter {
public:
    TChartPainter(const TZxDBChartBlock& chart, QPainter& p) : c_(chart), p_(p) {
        // The axis array's index equals its side, so a series' Pos and Val index it directly.
        for (int i = 0; i < 4; ++i) axes_[i].Side = TSide(i);
        axes_[kSideLeft].Stored = &c_.LeftAxis;
        axes_[kSideRight].Stored = &c_.RightAxis;
        axes_[kSideTop].Stored = &c_.TopAxis;
        axes_[kSideBottom].Stored = &c_.BottomAxis;
    }

    void Paint(QSizeF size) {
        const QRectF whole(0, 0, size.width(), size.height());
        background(whole);
        QRectF area = whole.adjusted(kChartMargin, kChartMargin, -kChartMargin, -kChartMargin);
        // The titles and the legend each cut their room from the area before the plot is laid out.
        // The legend is painted last, over everything.
        title(c_.Title, area, true);
        title(c_.Foot, area, false);
        const auto lines = ChartLegendLines(c_);
        const QRectF legendBox = PlaceChartLegend(p_, c_, lines, area);
        const int pie = firstPie();
        // The first active pie takes over the whole plot; no other series and no axes are drawn.
        if (pie >= 0) {
            const TChartView3D view = MakeChartView3D(c_, area);
            p_.save();
            // Combining the view's zoom with the current transform keeps the caller's placement,
            // such as DrawChart's scaling.
            p_.setTransform(view.Zoom, true);
            PaintChartPie(p_, c_, pie, area, view, fontScale());
            p_.restore();
        } else {
            collect();
            ranges();
            layout(area);
            p_.save();
            p_.setTransform(view_.Zoom, true);
            walls();
            grids();
            series();
            axisLines();
            marks();
            p_.restore();
        }
        PaintChartLegend(p_, c_, lines, legendBox);
    }

private:
    // When texts are not zoomed, the mark fonts shrink against the zoom. For example, Zoom 200
    // gives 0.5, and Zoom is clamped to 1..1000 first.
    double fontScale() const { return c_.ZoomText ? 1.0 : 100.0 / std::clamp(c_.Zoom, 1, 1000); }

    void background(const QRectF& whole) {
        if (c_.GradientVisible) {
            const TGradientLine line = OrdinalMeaning(kGradientDirections, c_.GradientDirection, kGradientDirectionFallback);
            // Gradient end points are stored as fractions of the whole rectangle.
            const auto at = [&](double x, double y) { return QPointF(whole.left() + x * whole.width(), whole.top() + y * whole.height()); };
            QLinearGradient g(at(line.X1, line.Y1), at(line.X2, line.Y2));
            g.setColorAt(0, ColorToQColor(c_.GradientStartColor));
            g.setColorAt(1, ColorToQColor(c_.GradientEndColor));
            p_.fillRect(whole, g);
        } else {
            p_.fillRect(whole, ColorToQColor(c_.Color));
        }
    }

    void title(const TChartTitle& t, QRectF& area, bool atTop) {
        if (!t.Visible || t.Text.isEmpty()) return;
        const QFont font = ChartFont(t.Font);
        const QFontMetricsF m(font);
        const QString text = t.Text.join(u'\n');
        double width = 0;
        for (const QString& line : t.Text) width = std::max(width, m.horizontalAdvance(line));
        // The box holds every text line plus 2 px.
        const double height = m.height() * t.Text.size() + 2;
        const auto align = Qt::Alignment(OrdinalMeaning(kTitleAlignments, t.Alignment, kTitleAlignmentFallback));
        QRectF box(area.left(), atTop ? area.top() : area.bottom() - height, area.width(), height);
        // With AdjustFrame the box narrows to the widest line plus 8 px and moves by the
        // alignment; otherwise it spans the area's full width.
        if (t.AdjustFrame) {
            box.setWidth(std::min(area.width(), width + 8));
            if (align & Qt::AlignHCenter) box.moveLeft(area.left() + (area.width() - box.width()) / 2);
            else if (align & Qt::AlignRight) box.moveRight(area.right());
        }
        p_.save();
        if (!t.Transparent) {
            const double shadow = std::clamp(t.ShadowSize, 0, 50);
            if (shadow > 0) p_.fillRect(box.translated(shadow, shadow), ColorToQColor(t.ShadowColor));
            p_.setPen(ChartPen(t.Frame));
            p_.setBrush(ChartBrush(t.Brush.Style, ColorToQColor(t.Color)));
            p_.drawRect(box);
        }
        p_.setFont(font);
        p_.setPen(t.Font.QtColor());
        p_.drawText(box.adjusted(4, 1, -4, -1), int(align | Qt::AlignVCenter), text);
        p_.restore();
        // The area loses the box and a margin, at the top for the title and at the bottom for the
        // foot.
        if (atTop) area.setTop(box.bottom() + kChartMargin);
        else area.setBottom(box.top() - kChartMargin);
    }

    int firstPie() const {
        for (std::size_t i = 0; i < c_.Series.size(); ++i)
            if (c_.Series[i].Common().Active && c_.Series[i].SeriesType() == stPie) return int(i);
        return -1;
    }

    // The series against axes, their depth bands and stacked values.
    void collect() {
        // Vertical bars go to index 0 and horizontal bars to index 1, so the two orientations are
        // grouped and stacked apart.
        std::vector<TDrawnSeries*> bars[2], areas;
        for (std::size_t i = 0; i < c_.Series.size(); ++i) {
            const TChartSeries& s = c_.Series[i];
            if (!s.Common().Active || s.SeriesType() == stPie) continue;
            TDrawnSeries d;
            d.Index = int(i);
            d.Series = &s;
            d.Color = ChartSeriesColor(c_, int(i));
            const TSide h = s.Common().HorizAxis == kHorizAxisTop ? kSideTop : kSideBottom;
            const TSide v = s.Common().VertAxis == kVertAxisRight ? kSideRight : kSideLeft;
            // Horizontal bars swap the axes: their X values run along the vertical axis and their
            // values along the horizontal one.
            d.Pos = s.SeriesType() == stHBar ? v : h;
            d.Val = s.SeriesType() == stHBar ? h : v;
            for (const TChartPoint& pt : s.Points) {
                d.Base.push_back(kNaN);
                // A point without a finite X gets a NaN top, which every later step treats as
                // missing.
                d.Top.push_back(std::isfinite(pt.X) ? pt.Y : kNaN);
            }
            drawn_.push_back(std::move(d));
        }
        for (TDrawnSeries& d : drawn_) {
            if (isBar(d.Type())) bars[d.Type() == stHBar].push_back(&d);
            else if (d.Type() == stArea) areas.push_back(&d);
        }
        for (auto& group : bars) barGroup(group);
        if (!areas.empty()) {
            // The first area series' MultiArea decides stacking for all area series.
            const uint8_t multi = std::get<TAreaSeriesPart>(areas.front()->Series->Part).MultiArea;
            if (multi == kMultiAreaStacked || multi == kMultiAreaStacked100) stack(areas, multi == kMultiAreaStacked100);
        }
        // depth bands: a bar group that is not overlapping shares one, every other series has its own
        int bands = 0;
        std::vector<int> band(drawn_.size());
        const TDrawnSeries* shared[2] = {nullptr, nullptr};
        for (std::size_t i = 0; i < drawn_.size(); ++i) {
            const TDrawnSeries& d = drawn_[i];
            // the first bar series' setting counts for its group
            const bool grouped = isBar(d.Type()) && barOf(*bars[d.Type() == stHBar].front()->Series).Multi != kMultiBarNone;
            if (grouped && shared[d.Type() == stHBar]) {
                // Subtracting the vector's start from the pointer gives the index of the group's
                // first series, whose band the rest share. For example, bar, bar side by side,
                // then line gives bands 0, 0, 1 and two bands in all.
                band[i] = band[shared[d.Type() == stHBar] - drawn_.data()];
                continue;
            }
            if (grouped) shared[d.Type() == stHBar] = &d;
            band[i] = bands++;
        }
        // At least one band, because layout divides the depth by this count.
        bands_ = std::max(bands, 1);
        band_ = std::move(band);
    }

    void barGroup(std::vector<TDrawnSeries*>& group) {
        if (group.empty()) return;
        const uint8_t multi = barOf(*group.front()->Series).Multi;
        // the bars' spacing: the smallest distance between the X values
        std::vector<double> xs;
        for (const TDrawnSeries* d : group)
            for (const TChartPoint& pt : d->Series->Points)
                if (std::isfinite(pt.X)) xs.push_back(pt.X);
        std::sort(xs.begin(), xs.end());
        double spacing = std::numeric_limits<double>::infinity();
        for (std::size_t i = 1; i < xs.size(); ++i)
            if (xs[i] > xs[i - 1]) spacing = std::min(spacing, xs[i] - xs[i - 1]);
        if (!std::isfinite(spacing)) spacing = 1;
        int side = 0;
        for (TDrawnSeries* d : group) {
            d->Spacing = spacing;
            // Only side-by-side group settings split each slot among the group's series; none and
            // stacked settings draw every bar across the full slot.
            d->Sides = multi == kMultiBarNone || multi == kMultiBarStacked || multi == kMultiBarStacked100 ? 1 : int(group.size());
            d->Side = d->Sides > 1 ? side++ : 0;
            const TBarSettings b = barOf(*d->Series);
            // Each bar's base is its YOrigin when UseYOrigin is set, else NaN (the axis' low end).
            // Stacking then overwrites these bases.
            const double origin = b.UseYOrigin ? b.YOrigin : kNaN;
            std::fill(d->Base.begin(), d->Base.end(), origin);
        }
        if (multi == kMultiBarStacked || multi == kMultiBarStacked100) stack(group, multi == kMultiBarStacked100, true);
    }

    // Stacks the series' values point by point: positive ones on the
    // positive sums, negative ones below the negative sums; to 100 % each
    // point's values share 100. A missing value counts as 0; with
    // skipMissing (bars) its point stays missing and draws nothing.
    static void stack(std::vector<TDrawnSeries*>& group, bool percent, bool skipMissing = false) {
        std::size_t n = 0;
        for (const TDrawnSeries* d : group) n = std::max(n, d->Top.size());
        std::vector<double> totals(n, 0), positive(n, 0), negative(n, 0);
        for (const TDrawnSeries* d : group)
            for (std::size_t i = 0; i < d->Top.size(); ++i)
                if (std::isfinite(d->Top[i])) totals[i] += std::abs(d->Top[i]);
        for (TDrawnSeries* d : group)
            for (std::size_t i = 0; i < d->Top.size(); ++i) {
                if (skipMissing && !std::isfinite(d->Top[i])) {
                    d->Base[i] = kNaN;
                    continue;
                }
                double v = std::isfinite(d->Top[i]) ? d->Top[i] : 0;
                if (percent) v = totals[i] > 0 ? v / totals[i] * 100 : 0;
                double& sum = v >= 0 ? positive[i] : negative[i];
                // For example, values 3, -2 and 5 at one point stack to 0..3, 0..-2 and 3..8. To
                // 100 % the total |3|+|-2|+|5| = 10 makes them 30, -20 and 50 before stacking.
                d->Base[i] = sum;
                d->Top[i] = sum + v;
                sum += v;
            }
    }

    void ranges() {
        for (const TDrawnSeries& d : drawn_) {
            TAxisState& pos = axes_[d.Pos];
            TAxisState& val = axes_[d.Val];
            pos.Used = val.Used = true;
            pos.DateTime = pos.DateTime || d.Common().XDateTime;
            val.DateTime = val.DateTime || d.Common().YDateTime;
            // Labels come only from the first series that finds the axis without labels; later
            // series on that axis add none.
            const bool labelled = pos.Labels.empty();
            for (std::size_t i = 0; i < d.Series->Points.size(); ++i) {
                const TChartPoint& pt = d.Series->Points[i];
                if (!std::isfinite(pt.X)) continue;
                pos.add(pt.X);
                // Both the top and the base widen the value range. A NaN base is ignored by add,
                // so it adds nothing.
                val.add(d.Top[i]);
                val.add(d.Base[i]);
                if (labelled && !pt.Label.isEmpty()) pos.Labels.push_back({pt.X, pt.Label});
            }
            // visible pointers that inflate the margins fit whole inside the plot
            if (const TChartPointer* ptr = pointerOf(*d.Series); ptr && ptr->Visible && ptr->InflateMargins) {
                // The half-size plus one pixel is kept free at each end of both axes of the
                // series.
                const double hx = std::clamp(ptr->HorizSize, 1, 500) + 1, hy = std::clamp(ptr->VertSize, 1, 500) + 1;
                pos.PixelMargin = std::max(pos.PixelMargin, pos.horizontal() ? hx : hy);
                val.PixelMargin = std::max(val.PixelMargin, val.horizontal() ? hx : hy);
            }
            if (isBar(d.Type()) && !d.Series->Points.empty()) {
                const TBarSettings b = barOf(*d.Series);
                // With side margins each end gets half a slot; otherwise it gets half a bar. For
                // example, spacing 10 at 70 % gives 3.5.
                const double margin = b.SideMargins ? d.Spacing / 2 : d.Spacing * std::clamp(b.WidthPercent, 1, 100) / 200.0;
                pos.Margin = std::max(pos.Margin, margin);
            }
        }
        for (TAxisState& a : axes_) {
            if (!a.Used) continue;
            // The bar margin applies only when the axis has seen a finite value.
            if (a.Lo <= a.Hi) {
                a.Lo -= a.Margin;
                a.Hi += a.Margin;
            }
            // Dates are formatted only when the axis writes values, not point labels.
            a.Scale = MakeChartScale(*a.Stored, a.Lo, a.Hi, a.DateTime && !a.pointLabels());
        }
    }

    QFont labelFont(const TAxisState& a) const { return ChartFont(a.Stored->LabelsFont); }

    // The room outside the plot that an axis' labels, ticks and title take.
    double axisSpace(TAxisState& a, double length) {
        if (!a.visible(c_)) return 0;
        const TChartAxis& s = *a.Stored;
        const QFontMetricsF m(labelFont(a));
        double labels = 0;
        if (a.showsLabels()) {
            // Labels are measured against the whole area's length, because the plot is not known
            // yet. The later layout replaces this span.
            a.Scale.From = 0;
            a.Scale.To = length;
            double widest = 0, tallest = m.height();
            for (const auto& [v, text] : a.Texts(m.height() * 2)) {
                const QSizeF size = labelSize(m, text);
                widest = std::max(widest, size.width());
                tallest = std::max(tallest, size.height());
            }
            // The angle folds into 0..180 degrees. At 0 a bottom axis needs the tallest label's
            // height, and at 90 the widest label's width.
            const double angle = std::abs(std::fmod(double(s.LabelsAngle), 180.0)) * std::numbers::pi / 180;
            const double across = a.horizontal() ? widest * std::sin(angle) + tallest * std::cos(angle)
                                                 : widest * std::cos(angle) + tallest * std::sin(angle);
            // A set LabelsSize, capped at 1000, overrides the measured labels.
            labels = s.LabelsSize > 0 ? std::min(s.LabelsSize, 1000) : std::abs(across);
        }
        double title = 0;
        if (!s.TitleCaption.isEmpty())
            title = s.TitleSize > 0 ? std::min(s.TitleSize, 1000) : QFontMetricsF(ChartFont(s.TitleFont)).height() + 2;
        // The total is labels, the clamped tick length, 4 px and the title.
        return labels + std::clamp(s.TickLength, 0, 100) + 4 + title;
    }

    void layout(QRectF area) {
        QRectF plot = area;
        for (TAxisState& a : axes_) a.Space = axisSpace(a, a.horizontal() ? area.width() : area.height());
        plot.setLeft(plot.left() + axes_[kSideLeft].Space);
        plot.setRight(plot.right() - axes_[kSideRight].Space);
        plot.setTop(plot.top() + axes_[kSideTop].Space);
        plot.setBottom(plot.bottom() - axes_[kSideBottom].Space);
        // half a label beyond the plot's ends, and room for the marks over the top values
        const double half = QFontMetricsF(labelFont(axes_[kSideBottom])).height() / 2;
        // Half a label's height is kept at the top and on the right, so the end labels are not cut
        // off.
        plot.adjust(0, half, -half, 0);
        double markTop = 0, markRight = 0;
        for (const TDrawnSeries& d : drawn_) {
            if (!d.Common().MarksVisible) continue;
            const double room = std::clamp(d.Common().MarksArrowLength, 0, 200) + QFontMetricsF(ChartFont(d.Common().MarksFont)).height() + 2;
            // Marks of horizontal bars point right, where their text runs across, so they get
            // three times the room.
            if (d.Type() == stHBar) markRight = std::max(markRight, room * 3);
            else markTop = std::max(markTop, room);
        }
        // Room already kept by the half label is not added twice.
        plot.adjust(0, std::max(0.0, markTop - half), -std::max(0.0, markRight - half), 0);
        // A plot at least 2 px each way avoids empty or inverted scales.
        if (plot.width() < 2) plot.setWidth(2);
        if (plot.height() < 2) plot.setHeight(2);
        view_ = MakeChartView3D(c_, plot);
        const QRectF f = view_.Front;
        for (TAxisState& a : axes_) {
            const double start = std::clamp(a.Stored->StartPosition, 0.0, 100.0) / 100;
            const double end = std::clamp(a.Stored->EndPosition, 0.0, 100.0) / 100;
            if (a.horizontal()) {
                a.Scale.From = f.left() + f.width() * start;
                a.Scale.To = f.left() + f.width() * end;
            } else {
                // Vertical axes run upward from the front's bottom. StartPosition 0 with
                // EndPosition 50 uses the lower half only.
                a.Scale.From = f.bottom() - f.height() * start;
                a.Scale.To = f.bottom() - f.height() * end;
            }
        }
        for (TAxisState& a : axes_) inflate(a);
        const double depth = view_.On ? view_.Depth : 0;
        for (std::size_t i = 0; i < drawn_.size(); ++i) {
            // For example, depth 30 with 3 bands puts band 1 from z 10 to 20. Without 3D every
            // band is flat at 0.
            drawn_[i].Z0 = depth * band_[i] / bands_;
            drawn_[i].Z1 = depth * (band_[i] + 1) / bands_;
        }
    }

    QPointF project(double x, double y, double z) const { return view_.Project(x, y, z); }

    // The projection near a front-plane point at depth z, as an affine map of
    // the front plane (exact for the orthogonal view).
    QTransform localProjection(QPointF c, double z) const {
        // The affine map is built from the images of one-pixel steps in x and y around c.
        const QPointF o = view_.Project(c, z), ux = view_.Project(c + QPointF(1, 0), z) - o,
                      uy = view_.Project(c + QPointF(0, 1), z) - o;
        return QTransform(ux.x(), ux.y(), uy.x(), uy.y(), o.x() - ux.x() * c.x() - uy.x() * c.y(),
                          o.y() - ux.y() * c.x() - uy.y() * c.y());
    }

    // Widens an automatic range so that its ends lie PixelMargin pixels
    // inside the axis.
    static void inflate(TAxisState& a) {
        TChartScale& sc = a.Scale;
        const double pixels = std::abs(sc.To - sc.From), m = a.PixelMargin;
        // Log scales, axes with no margin, and axes too short to keep the margin at both ends are
        // left as they are.
        if (!a.Used || m <= 0 || sc.Log || pixels <= 2 * m + 1) return;
        const TChartAxis& s = *a.Stored;
        // Units per pixel of the shortened span. For example, a 200 px axis with a 6 px margin
        // over 0..94 gives 0.5 per pixel, so an automatic scale becomes -3..97.
        const double per = (sc.Hi - sc.Lo) / (pixels - 2 * m);
        if (s.Automatic || s.AutomaticMinimum) sc.Lo -= m * per;
        if (s.Automatic || s.AutomaticMaximum) sc.Hi += m * per;
    }

    void wall(const TChartWall& w, const QPolygonF& polygon, bool side) {
        if (w.Transparent) return;
        QColor color = ColorToQColor(w.Color);
        // Side walls are darkened by the top amount (32), not the side amount.
        if (side && w.Dark3D) color = ChartDarker(color, kTopDarkness);
        p_.setPen(ChartPen(w.Pen));
        p_.setBrush(ChartBrush(w.Brush.Style, color));
        p_.drawPolygon(polygon);
    }

    void walls() {
        const QRectF f = view_.Front;
        const double d = view_.On ? view_.Depth : 0;
        // The back wall always lies at full depth, or on the front plane without 3D.
        wall(c_.BackWall, QPolygonF({project(f.left(), f.top(), d), project(f.right(), f.top(), d),
                                     project(f.right(), f.bottom(), d), project(f.left(), f.bottom(), d)}),
             false);
        if (!view_.On || !c_.View3DWalls) return;
        const double lsize = std::clamp(c_.LeftWall.Size, 0, 100), bsize = std::clamp(c_.BottomWall.Size, 0, 100);
        wall(c_.LeftWall, QPolygonF({project(f.left(), f.top(), 0), project(f.left(), f.top(), d),
                                     project(f.left(), f.bottom(), d), project(f.left(), f.bottom(), 0)}),
             true);
        wall(c_.BottomWall, QPolygonF({project(f.left(), f.bottom(), 0), project(f.right(), f.bottom(), 0),
                                       project(f.right(), f.bottom(), d), project(f.left(), f.bottom(), d)}),
             true);
        // a wall's thickness shows as its edge at the front
        const auto edge = [&](const QRectF& r) {
            return ChartProject(view_, QPolygonF({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}), 0);
        };
        // The left edge reaches down through the bottom wall's thickness, so their corner is
        // filled.
        if (lsize > 0) wall(c_.LeftWall, edge(QRectF(f.left() - lsize, f.top(), lsize, f.height() + bsize)), true);
        if (bsize > 0) wall(c_.BottomWall, edge(QRectF(f.left(), f.bottom(), f.width(), bsize)), true);
    }

    void grids() {
        const QRectF f = view_.Front;
        const double d = view_.On ? view_.Depth : 0;
        const bool onWalls = view_.On && c_.View3DWalls;
        for (const TAxisState& a : axes_) {
            if (!a.visible(c_)) continue;
            const TChartAxis& s = *a.Stored;
            const auto texts = a.Texts(QFontMetricsF(labelFont(a)).height() * 2);
            const auto line = [&](double at, const QPen& pen) {
                p_.setPen(pen);
                if (a.horizontal()) {
                    p_.drawLine(project(at, f.top(), d), project(at, f.bottom(), d));
                    // With 3D walls each grid line also runs across the floor (or the left wall)
                    // from the front to the back.
                    if (onWalls) p_.drawLine(project(at, f.bottom(), 0), project(at, f.bottom(), d));
                } else {
                    p_.drawLine(project(f.left(), at, d), project(f.right(), at, d));
                    if (onWalls) p_.drawLine(project(f.left(), at, 0), project(f.left(), at, d));
                }
            };
            // Minor grid lines ignore the pen mode; major ones honour it.
            if (s.MinorGrid.Visible) forMinor(a, texts, [&](double at) { line(at, ChartPen(s.MinorGrid)); });
            if (s.Grid.Visible) {
                p_.save();
                // With pmNop no major grid line is drawn; the save and restore undo any
                // composition mode set here.
                const bool draws = usePenMode(s.Grid);
                for (std::size_t i = 0; draws && i < texts.size(); ++i) {
                    double at = a.Scale.Map(texts[i].first);
                    // centred grid lines fall between the labels
                    if (s.GridCentered && i + 1 < texts.size()) at = (at + a.Scale.Map(texts[i + 1].first)) / 2;
                    else if (s.GridCentered) continue;
                    line(at, ChartPen(s.Grid));
                }
                p_.restore();
            }
        }
    }

    template <typename F> void forMinor(const TAxisState& a, const std::vector<std::pair<double, QString>>& texts, F f) {
        const int count = std::clamp(a.Stored->MinorTickCount, 0, 20);
        for (std::size_t i = 0; i + 1 < texts.size() && count > 0; ++i) {
            const double from = a.Scale.Map(texts[i].first), to = a.Scale.Map(texts[i + 1].first);
            // Minor marks split each gap between labels evenly. Three between 100 and 200 px fall
            // at 125, 150 and 175.
            for (int k = 1; k <= count; ++k) f(from + (to - from) * k / (count + 1));
        }
    }

    // The series from the back band to the front one; in a band in order.
    void series() {
        std::vector<std::size_t> order(drawn_.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        // Back bands come first, and the stable sort keeps series order within a band, so later
        // series draw over earlier ones.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return band_[a] > band_[b]; });
        std::vector<int> barBands;
        for (const std::size_t i : order) {
            const TDrawnSeries& d = drawn_[i];
            p_.save();
            switch (d.Type()) {
            case stBar:
            case stHBar:
                // The first bar series met in a band draws every bar of that band at once; the
                // others are skipped.
                if (std::find(barBands.begin(), barBands.end(), band_[i]) == barBands.end()) {
                    barBands.push_back(band_[i]);
                    bars(band_[i]);
                }
                break;
            case stArea:
                // A pen mode that draws nothing skips the series' shape. Its marks are still
                // gathered below.
                if (usePenMode(std::get<TAreaSeriesPart>(d.Series->Part).LinePen)) area(d);
                break;
            case stPoint: {
                const TChartPointer& pointer = std::get<TPointSeriesPart>(d.Series->Part).Pointer;
                if (usePenMode(pointer.Pen)) pointers(d, pointer);
                break;
            }
            default: {
                const auto* part = std::get_if<TLineSeriesPart>(&d.Series->Part);
                if (!part || usePenMode(part->LinePen)) line(d);
                break;
            }
            }
            p_.restore();
            // Marks are only gathered here. They are painted after the axes in marks, so every
            // series and axis lies under them.
            addMarks(d);
        }
    }

    double posPixel(const TDrawnSeries& d, double x) const { return axes_[d.Pos].Scale.Map(x); }
    double valPixel(const TDrawnSeries& d, double v) const {
        const TChartScale& s = axes_[d.Val].Scale;
        // A NaN value, such as an unstacked base without an origin, maps to the scale's low end.
        return s.Map(std::isfinite(v) ? v : s.Lo);
    }
    // The front-plane point of an X value and a value (swapped for horizontal bars).
    QPointF at(const TDrawnSeries& d, double x, double v) const {
        return d.Type() == stHBar ? QPointF(valPixel(d, v), posPixel(d, x)) : QPointF(posPixel(d, x), valPixel(d, v));
    }

    // The bar's across-extent in pixels: its left (or top) and width.
    std::pair<double, double> barSpan(const TDrawnSeries& d, const TBarSettings& b, double x) const {
        const double center = posPixel(d, x);
        const double slot = std::abs(posPixel(d, x + d.Spacing) - center);
        double width = b.CustomWidth > 0 ? std::min(b.CustomWidth, 10000) : slot * std::clamp(b.WidthPercent, 1, 100) / 100.0;
        const double each = width / d.Sides;
        // For example, a 50 px slot at 70 % gives 35 px. With 2 sides each takes 17.5, side 1
        // starts at the centre, and an offset of 20 % moves it 3.5 px further.
        const double start = center - width / 2 + each * d.Side + each * std::clamp(b.OffsetPercent, -1000, 1000) / 100.0;
        // Every bar is at least 1 px wide.
        return {start, std::max(1.0, each)};
    }

    // The bars of a depth band, each drawn over the ones it hides: from the
    // left and from the bottom, as the depth goes up and to the right.
    void bars(int band) {
        struct TJob {
            const TDrawnSeries* Series;
            std::size_t Point;
            QRectF Box;
        };
        std::vector<TJob> jobs;
        for (std::size_t k = 0; k < drawn_.size(); ++k) {
            const TDrawnSeries& d = drawn_[k];
            if (band_[k] != band || !isBar(d.Type())) continue;
            const TBarSettings b = barOf(*d.Series);
            for (std::size_t i = 0; i < d.Series->Points.size(); ++i) {
                const TChartPoint& pt = d.Series->Points[i];
                if (!std::isfinite(pt.X) || !std::isfinite(d.Top[i])) continue;
                const auto [start, width] = barSpan(d, b, pt.X);
                const double base = valPixel(d, d.Base[i]), top = valPixel(d, d.Top[i]);
                // The box is normalized so that negative bars get a positive size; it only serves
                // the drawing order.
                const QRectF box = d.Type() == stHBar ? QRectF(QPointF(base, start), QPointF(top, start + width))
                                                      : QRectF(QPointF(start, base), QPointF(start + width, top));
                jobs.push_back({&d, i, box.normalized()});
            }
        }
        const bool up = view_.Direction.y() <= 0, right = view_.Direction.x() >= 0;
        std::stable_sort(jobs.begin(), jobs.end(), [&](const TJob& a, const TJob& b) {
            const double ax = right ? a.Box.center().x() : -a.Box.center().x();
            const double bx = right ? b.Box.center().x() : -b.Box.center().x();
            const double ay = up ? -a.Box.center().y() : a.Box.center().y();
            const double by = up ? -b.Box.center().y() : b.Box.center().y();
            // horizontal bars stand in rows, vertical ones in columns
            const bool rows = a.Series->Type() == stHBar;
            return rows ? std::pair(ay, ax) < std::pair(by, bx) : std::pair(ax, ay) < std::pair(bx, by);
        });
        for (const TJob& job : jobs) barAt(*job.Series, job.Point);
    }

    void barAt(const TDrawnSeries& d, std::size_t i) {
        const TBarSettings b = barOf(*d.Series);
        const bool horizontal = d.Type() == stHBar;
        {
            const TChartPoint& pt = d.Series->Points[i];
            // plain names, not a structured binding: the lambda below captures them
            const std::pair<double, double> span = barSpan(d, b, pt.X);
            const double start = span.first, width = span.second;
            const double base = valPixel(d, d.Base[i]), top = valPixel(d, d.Top[i]);
            // the bar in its own frame: u from the base (0) to the top (1), v across
            const auto frame = [&](double u, double v) {
                const double along = base + (top - base) * u, across = start + width * v;
                return horizontal ? QPointF(along, across) : QPointF(across, along);
            };
            const QColor color = ChartPointColor(*d.Series, int(i), d.Color);
            p_.save();
            // A bar whose pen mode draws nothing is skipped whole.
            if (usePenMode(b.Pen)) bar(b, frame, color, d.Z0, d.Z1, horizontal);
            p_.restore();
        }
    }

    // Sets the painter to combine what is drawn next with what lies under it
    // by the pen's mode (on devices that can); false when the mode draws
    // nothing. The caller saves and restores the painter around it.
    bool usePenMode(const TChartPen& pen) {
        if (PenModeCopies(pen.Mode)) return true;
        if (pen.Mode == pmNop) return false;
        // On devices without raster operations the mode is not applied, and the shapes draw as
        // plain copies.
        if (PainterDoesRasterOps(p_)) p_.setCompositionMode(PenModeComposition(pen.Mode));
        return true;
    }

    template <typename Frame>
    void bar(const TBarSettings& b, const Frame& frame, QColor color, double z0, double z1, bool horizontal) {
        // Dark3D shades the top by 32 and the side by 64 out of 256.
        const QColor top = b.Dark3D ? ChartDarker(color, kTopDarkness) : color;
        const QColor side = b.Dark3D ? ChartDarker(color, kSideDarkness) : color;
        const QPen pen = ChartPen(b.Pen);
        const QBrush face = ChartBrush(b.BrushStyle, color);
        const auto poly = [&](std::initializer_list<std::pair<double, double>> uv) {
            QPolygonF out;
            for (const auto& [u, v] : uv) out << frame(u, v);
            return out;
        };
        const double zm = (z0 + z1) / 2;
        switch (b.Style) {
        case kBarPyramid:
        case kBarInvPyramid: {
            // a pyramid on its base, or upside down with its base at the top
            const double apexU = b.Style == kBarPyramid ? 1 : 0, baseU = 1 - apexU;
            // The apex sits at the middle of the depth band.
            const QPointF apex = view_.Project(frame(apexU, 0.5), zm);
            const QPointF n0 = view_.Project(frame(baseU, 0), z0), n1 = view_.Project(frame(baseU, 1), z0);
            const QPointF f0 = view_.Project(frame(baseU, 0), z1), f1 = view_.Project(frame(baseU, 1), z1);
            p_.setPen(pen);
            if (z1 > z0) {
                p_.setBrush(side);
                p_.drawPolygon(QPolygonF({f0, f1, apex}));
                p_.drawPolygon(QPolygonF({n0, f0, apex}));
                p_.drawPolygon(QPolygonF({n1, f1, apex}));
                // Only the inverted pyramid shows its broad end as a top face in depth.
                if (b.Style == kBarInvPyramid) {
                    p_.setBrush(top);
                    p_.drawPolygon(QPolygonF({n0, n1, f1, f0}));
                }
            }
            p_.setBrush(face);
            // In a flat view the apex stays on the front plane.
            p_.drawPolygon(QPolygonF({n0, n1, z1 > z0 ? apex : view_.Project(frame(apexU, 0.5), z0)}));
            break;
        }
        case kBarCylinder: {
            // shaded across; in depth a round top over the middle of the band
            const QPointF a = frame(0, 0), bb = frame(1, 1);
            QLinearGradient g(frame(0.5, 0), frame(0.5, 1));
            g.setColorAt(0, ChartDarker(color, kSideDarkness));
            g.setColorAt(0.4, color.lighter(130));
            g.setColorAt(1, ChartDarker(color, kSideDarkness));
            // The body is drawn flat, moved by the projection's shift to the band's middle depth.
            const QPointF shift = view_.Project(QPointF(0, 0), zm) - view_.Project(QPointF(0, 0), 0);
            const QRectF body = QRectF(a, bb).normalized().translated(shift);
            g.setStart(g.start() + shift);
            g.setFinalStop(g.finalStop() + shift);
            p_.setPen(pen);
            p_.setBrush(g);
            p_.drawRect(body);
            // The round cap is 80 % of the band's depth, and at least 2 px.
            const double thick = std::max(2.0, (z1 - z0) * 0.8);
            QRectF cap = horizontal ? QRectF(0, 0, thick, body.height()) : QRectF(0, 0, body.width(), thick);
            // The cap is centred on the bar's value end.
            cap.moveCenter(frame(1, 0.5) + shift);
            p_.setBrush(top);
            p_.drawEllipse(cap);
            break;
        }
        case kBarEllipse:
        case kBarArrow: {
            QPolygonF shape;
            if (b.Style == kBarEllipse) {
                for (int k = 0; k < 32; ++k) {
                    // Thirty-two vertices trace an ellipse inscribed in the bar's box.
                    const double t = 2 * std::numbers::pi * k / 32;
                    shape << frame(0.5 + 0.5 * std::sin(t), 0.5 + 0.5 * std::cos(t));
                }
            } else {
                // The arrow's shaft spans the middle 60 % across up to 70 % of the length, and its
                // head reaches the value end.
                shape = poly({{0, 0.2}, {0.7, 0.2}, {0.7, 0}, {1, 0.5}, {0.7, 1}, {0.7, 0.8}, {0, 0.8}});
            }
            PaintChartPrism(p_, view_, shape, z0, z1, face, side, pen);
            break;
        }
        default: {
            // a box: its top and right faces in depth, then its front
            QPolygonF front = poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
            QBrush frontBrush = face;
            if (b.Style == kBarRectGradient) {
                QLinearGradient g(frame(1, 0.5), frame(0, 0.5));
                g.setColorAt(0, color);
                g.setColorAt(1, Qt::white);
                frontBrush = g;
            }
            const QRectF r = front.boundingRect();
            // A turned view needs face culling, so the box goes through PaintChartPrism instead.
            if (view_.Turned) {
                PaintChartPrism(p_, view_, QPolygonF({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}), z0,
                                z1, frontBrush, QBrush(side), pen);
                break;
            }
            p_.setPen(pen);
            if (z1 > z0) {
                p_.setBrush(top);
                p_.drawPolygon(QPolygonF({project(r.left(), r.top(), z0), project(r.right(), r.top(), z0),
                                          project(r.right(), r.top(), z1), project(r.left(), r.top(), z1)}));
                p_.setBrush(side);
                p_.drawPolygon(QPolygonF({project(r.right(), r.top(), z0), project(r.right(), r.top(), z1),
                                          project(r.right(), r.bottom(), z1), project(r.right(), r.bottom(), z0)}));
            }
            p_.setBrush(frontBrush);
            // The front face at the near depth is drawn last and covers the top and side faces.
            p_.drawPolygon(ChartProject(view_, QPolygonF(r), z0));
            break;
        }
        }
    }

    QList<QPointF> frontPoints(const TDrawnSeries& d, const std::vector<double>& values) const {
        QList<QPointF> out;
        for (std::size_t i = 0; i < d.Series->Points.size(); ++i) {
            const TChartPoint& pt = d.Series->Points[i];
            // a NaN base lies on the axis' low end
            if (std::isfinite(pt.X) && std::isfinite(d.Top[i])) out << at(d, pt.X, values[i]);
        }
        return out;
    }

    // A 3D ribbon along the points, shaded darker where it rises.
    void ribbon(const QList<QPointF>& pts, double z0, double z1, uint8_t brush, QColor color, bool dark, const QPen& pen) {
        p_.setPen(pen);
        for (qsizetype i = 0; i + 1 < pts.size(); ++i) {
            const QPointF a = pts[i], b = pts[i + 1];
            // Segments that rise on screen, where y shrinks, are darkened when dark is set.
            p_.setBrush(ChartBrush(brush, dark && b.y() < a.y() ? ChartDarker(color, kTopDarkness) : color));
            p_.drawPolygon(QPolygonF({view_.Project(a, z0), view_.Project(b, z0), view_.Project(b, z1), view_.Project(a, z1)}));
        }
    }

    void line(const TDrawnSeries& d) {
        const auto& part = std::get<TLineSeriesPart>(d.Series->Part);
        const QList<QPointF> pts = stairsOf(frontPoints(d, d.Top), part.Stairs, part.InvertedStairs);
        if (view_.On && d.Z1 > d.Z0) {
            ribbon(pts, d.Z0, d.Z1, part.LineBrush, d.Color, part.Dark3D, ChartPen(part.LinePen));
        } else {
            QPen pen = ChartPen(part.LinePen, d.Color);
            // An invisible line pen becomes a 1 px line in the series colour, so a flat line
            // always shows.
            if (pen.style() == Qt::NoPen) pen = QPen(d.Color, 1);
            p_.setPen(pen);
            p_.setBrush(Qt::NoBrush);
            p_.drawPolyline(ChartProject(view_, QPolygonF(pts), d.Z0));
        }
        if (part.Pointer.Visible) pointers(d, part.Pointer);
    }

    void area(const TDrawnSeries& d) {
        const auto& part = std::get<TAreaSeriesPart>(d.Series->Part);
        const QList<QPointF> tops = stairsOf(frontPoints(d, d.Top), part.Stairs, part.InvertedStairs);
        QList<QPointF> bases = stairsOf(frontPoints(d, d.Base), part.Stairs, part.InvertedStairs);
        // Tops and bases must pair up point by point to close the shape; otherwise nothing is
        // drawn.
        if (tops.isEmpty() || bases.size() != tops.size()) return;
        // clTeeColor means the series' own colour.
        const QColor color = part.AreaColor == clTeeColor ? d.Color : ColorToQColor(part.AreaColor);
        const QColor side = ChartDarker(color, kSideDarkness);
        const QPen outline = ChartPen(part.LinePen);
        if (view_.On && d.Z1 > d.Z0) {
            ribbon(tops, d.Z0, d.Z1, part.AreaBrush, color, true, outline);
            p_.setBrush(side);
            const QPointF t = tops.back(), b = bases.back();
            // The end face at the last point closes the ribbon's open side.
            p_.drawPolygon(QPolygonF({view_.Project(t, d.Z0), view_.Project(t, d.Z1), view_.Project(b, d.Z1), view_.Project(b, d.Z0)}));
        }
        QPolygonF shape(tops);
        // The tops forward and the bases backward outline the filled region.
        for (qsizetype i = bases.size() - 1; i >= 0; --i) shape << bases[i];
        p_.setPen(Qt::NoPen);
        p_.setBrush(part.DrawArea ? ChartBrush(part.AreaBrush, color) : QBrush(Qt::NoBrush));
        p_.drawPolygon(ChartProject(view_, shape, d.Z0));
        if (part.AreaLinesPen.Visible) {
            p_.setPen(ChartPen(part.AreaLinesPen));
            for (qsizetype i = 0; i < tops.size(); ++i)
                p_.drawLine(view_.Project(tops[i], d.Z0), view_.Project(bases[i], d.Z0));
        }
        p_.setPen(outline);
        p_.setBrush(Qt::NoBrush);
        p_.drawPolyline(ChartProject(view_, QPolygonF(tops), d.Z0));
        if (part.Pointer.Visible) pointers(d, part.Pointer);
    }

    void pointers(const TDrawnSeries& d, const TChartPointer& pointer) {
        const double hx = std::clamp(pointer.HorizSize, 1, 500), hy = std::clamp(pointer.VertSize, 1, 500);
        for (std::size_t i = 0; i < d.Series->Points.size(); ++i) {
            const TChartPoint& pt = d.Series->Points[i];
            if (!std::isfinite(pt.X) || !std::isfinite(d.Top[i])) continue;
            const QColor color = ChartPointColor(*d.Series, int(i), d.Color);
            const QPainterPath path = pointerPath(pointer.Style, at(d, pt.X, d.Top[i]), hx, hy);
            const QBrush face = ChartBrush(pointer.Brush.Style, color);
            const QPen pen = ChartPen(pointer.Pen);
            // Cross styles are never given depth and always draw with a 1 px pen in the point's
            // colour.
            const bool deep = view_.On && pointer.Draw3D && d.Z1 > d.Z0 && pointer.Style != 4 && pointer.Style != 5;
            if (deep) {
                const QBrush side(pointer.Dark3D ? ChartDarker(color, kSideDarkness) : color);
                PaintChartPrism(p_, view_, path.toFillPolygon(), d.Z0, d.Z1, face, side, pen);
            } else {
                p_.setPen(pointer.Style == 4 || pointer.Style == 5 ? QPen(color, 1) : pen);
                p_.setBrush(face);
                // In 3D a flat pointer is mapped by the local projection at the band's front, so
                // its shape follows the view.
                p_.drawPath(view_.On ? localProjection(at(d, pt.X, d.Top[i]), d.Z0).map(path) : path);
            }
        }
    }

    void addMarks(const TDrawnSeries& d) {
        const TChartSeriesCommon& c = d.Common();
        if (!c.MarksVisible) return;
        const double total = ChartSeriesTotal(d.Series->Points);
        const double length = std::clamp(c.MarksArrowLength, 0, 200);
        const bool horizontal = d.Type() == stHBar;
        for (std::size_t i = 0; i < d.Series->Points.size(); ++i) {
            const TChartPoint& pt = d.Series->Points[i];
            if (!std::isfinite(pt.X) || !std::isfinite(d.Top[i])) continue;
            QPointF anchor = at(d, pt.X, d.Top[i]);
            if (isBar(d.Type())) {
                const auto [start, width] = barSpan(d, barOf(*d.Series), pt.X);
                // Bar marks start at the middle of the bar's own span, not at the slot's centre.
                if (horizontal) anchor.setY(start + width / 2);
                else anchor.setX(start + width / 2);
            }
            // outward from the value's base: up (right for horizontal bars), down for values below it
            const double base = std::isfinite(d.Base[i]) ? d.Base[i] : axes_[d.Val].Scale.Lo;
            const double sign = d.Top[i] >= base ? 1 : -1;
            // For example, a bar from 0 down to -5 has sign -1, so its arrow points down.
            const QPointF out = horizontal ? QPointF(sign, 0) : QPointF(0, -sign);
            const QPointF from = view_.Project(anchor, d.Z0);
            marks_.push_back({from, from + out * length, ChartMarkText(*d.Series, pt, total), &c});
        }
    }

    void marks() {
        const QRectF f = view_.Front;
        // The clip spans from the projected top left at the back to the bottom right at the front,
        // joined with the front plane.
        const QRectF clip = QRectF(view_.Project(f.topLeft(), view_.On ? view_.Depth : 0), view_.Project(f.bottomRight(), 0)).normalized();
        for (const TChartMark& m : marks_) {
            p_.save();
            if (m.Common->MarksClip) p_.setClipRect(clip.united(f), Qt::IntersectClip);
            PaintChartMark(p_, m, fontScale());
            p_.restore();
        }
    }

    void axisLines() {
        const QRectF f = view_.Front;
        const double d = view_.On ? view_.Depth : 0;
        for (const TAxisState& a : axes_) {
            if (!a.visible(c_)) continue;
            const TChartAxis& s = *a.Stored;
            // left and bottom axes at the front; right and top ones at the back
            const double z = a.Side == kSideLeft || a.Side == kSideBottom ? 0 : d;
            // PositionPercent moves the axis inward from its side. At 50 a left axis runs through
            // the plot's middle; a non-finite value keeps it on its edge.
            const double shift = std::isfinite(s.PositionPercent) ? std::clamp(s.PositionPercent, -100.0, 100.0) / 100 : 0;
            double edge = 0;
            QPointF outward;
            switch (a.Side) {
            case kSideLeft: edge = f.left() + f.width() * shift, outward = {-1, 0}; break;
            case kSideRight: edge = f.right() - f.width() * shift, outward = {1, 0}; break;
            case kSideTop: edge = f.top() + f.height() * shift, outward = {0, -1}; break;
            case kSideBottom: edge = f.bottom() - f.height() * shift, outward = {0, 1}; break;
            }
            const auto point = [&](double along) {
                return a.horizontal() ? view_.Project(along, edge, z) : view_.Project(edge, along, z);
            };
            p_.save();
            p_.setPen(ChartPen(s.Axis));
            // The axis line is drawn only when its pen mode draws something.
            if (usePenMode(s.Axis)) p_.drawLine(point(a.Scale.From), point(a.Scale.To));
            p_.restore();
            const QFont font = labelFont(a);
            const QFontMetricsF m(font);
            const auto texts = a.Texts(m.height() * 2);
            const double tick = std::clamp(s.TickLength, 0, 100), inner = std::clamp(s.TickInnerLength, 0, 100);
            if (s.MinorTicks.Visible) {
                p_.setPen(ChartPen(s.MinorTicks));
                forMinor(a, texts, [&](double at) {
                    p_.drawLine(point(at), point(at) + outward * std::clamp(s.MinorTickLength, 0, 100));
                });
            }
            // labels that would overlap the one before are left out; their
            // ticks too unless ticks go on every step
            const auto shown = a.showsLabels() ? shownLabels(a, texts, point, outward * (tick + 2), m) : texts;
            // With TickOnLabelsOnly, ticks appear only at labels that were kept.
            for (const auto& [value, text] : s.TickOnLabelsOnly ? shown : texts) {
                const QPointF on = point(a.Scale.Map(value));
                if (s.Ticks.Visible && tick > 0) {
                    p_.setPen(ChartPen(s.Ticks));
                    p_.drawLine(on, on + outward * tick);
                }
                if (s.TicksInner.Visible && inner > 0) {
                    p_.setPen(ChartPen(s.TicksInner));
                    p_.drawLine(on, on - outward * inner);
                }
            }
            if (a.showsLabels()) labels(a, shown, point, outward * (tick + 2), font);
            if (!s.TitleCaption.isEmpty()) axisTitle(a, point((a.Scale.From + a.Scale.To) / 2), outward, tick);
        }
    }

    // The labels that do not overlap the one before them.
    template <typename Point>
    std::vector<std::pair<double, QString>> shownLabels(const TAxisState& a,
                                                        const std::vector<std::pair<double, QString>>& texts,
                                                        const Point& point, QPointF offset, const QFontMetricsF& m) {
        const TChartAxis& s = *a.Stored;
        // fmod keeps the sign, so -30 stays -30, and only exactly 0 counts as unrotated below.
        const double angle = std::fmod(double(s.LabelsAngle), 360.0);
        // The gap is the average character width times LabelsSeparation percent; 100 adds one
        // character.
        const double gap = m.averageCharWidth() * std::clamp(s.LabelsSeparation, 0, 1000) / 100.0;
        std::vector<std::pair<double, QString>> out;
        double lastLo = 0, lastHi = 0;
        for (const auto& entry : texts) {
            const QPointF anchor = point(a.Scale.Map(entry.first)) + offset;
            const QSizeF size = labelSize(m, entry.second);
            const double along = a.horizontal() ? anchor.x() : anchor.y();
            const double extent = (a.horizontal() ? size.width() : size.height()) + gap;
            const double lo = along - extent / 2, hi = along + extent / 2;
            // Only unrotated labels are tested for overlap; rotated ones are all kept.
            if (angle == 0 && !out.empty() && lo < lastHi && hi > lastLo) continue;
            // Only a kept label becomes the one the next label is compared against.
            lastLo = lo, lastHi = hi;
            out.push_back(entry);
        }
        return out;
    }

    template <typename Point>
    void labels(const TAxisState& a, const std::vector<std::pair<double, QString>>& texts, const Point& point,
                QPointF offset, const QFont& font) {
        const TChartAxis& s = *a.Stored;
        const QFontMetricsF m(font);
        p_.setFont(font);
        p_.setPen(s.LabelsFont.QtColor());
        const double angle = std::fmod(double(s.LabelsAngle), 360.0);
        for (const auto& [value, text] : texts) {
            const QPointF anchor = point(a.Scale.Map(value)) + offset;
            const QSizeF size = labelSize(m, text);
            const double w = size.width(), h = size.height();
            p_.save();
            p_.translate(anchor);
            // Rotating by minus the angle turns positive angles counterclockwise on screen.
            p_.rotate(-angle);
            QRectF box(0, 0, w, h);
            switch (a.Side) {
            case kSideLeft: box.moveTopRight(QPointF(0, -h / 2)); break;
            case kSideRight: box.moveTopLeft(QPointF(0, -h / 2)); break;
            case kSideTop: box.moveBottomLeft(QPointF(-w / 2, 0)); break;
            // An unrotated bottom label is centred below its tick. A rotated one ends at the tick,
            // right-aligned, so it turns about its end.
            case kSideBottom: box.moveTopLeft(QPointF(angle == 0 ? -w / 2 : -w, angle == 0 ? 0 : -h / 2)); break;
            }
            if (a.Side == kSideLeft || a.Side == kSideRight || angle == 0) p_.drawText(box, Qt::AlignCenter, text);
            else p_.drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
            p_.restore();
        }
    }

    void axisTitle(const TAxisState& a, QPointF middle, QPointF outward, double tick) {
        const TChartAxis& s = *a.Stored;
        const QFont font = ChartFont(s.TitleFont);
        const QFontMetricsF m(font);
        // The title sits at the outer edge of the axis' space, or at the tick's end if that is
        // further out, with its centre half a line height and 2 px inside.
        const QPointF center = middle + outward * (std::max(a.Space, tick) - m.height() / 2 - 2);
        p_.save();
        p_.translate(center);
        p_.rotate(-std::fmod(double(s.TitleAngle), 360.0));
        p_.setFont(font);
        p_.setPen(s.TitleFont.QtColor());
        const double w = m.horizontalAdvance(s.TitleCaption);
        p_.drawText(QRectF(-w / 2 - 2, -m.height() / 2, w + 4, m.height()), Qt::AlignCenter, s.TitleCaption);
        p_.restore();
    }

    const TZxDBChartBlock& c_;
    QPainter& p_;
    TAxisState axes_[4];
    std::vector<TDrawnSeries> drawn_;
    std::vector<int> band_;
    int bands_ = 1;
    TChartView3D view_;
    std::vector<TChartMark> marks_;
};
} // namespace

void PaintChart(const TZxDBChartBlock& chart, QSizeF size, QPainter& p) {
    // Written as !(x > 0), the test also rejects NaN sizes.
    if (!(size.width() > 0) || !(size.height() > 0)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The clip intersects any clip the caller set, so nothing is drawn outside the chart's layout
    // size.
    p.setClipRect(QRectF(QPointF(0, 0), size), Qt::IntersectClip);
    TChartPainter(chart, p).Paint(size);
    p.restore();
}
