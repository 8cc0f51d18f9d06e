/*
 * Turns a chart block into a Qt Charts scene and paints it. DrawChart makes a short-lived
 * QGraphicsScene with the title and foot text and a QChart, which TChartBuilder fills in one pass:
 * background, active series, the shared bar axes, the axes of each of the four top/bottom by
 * left/right axis pairs, then the legend. Series are grouped by axis pair so that a pair gets one
 * X and one Y axis spanning all its points. RenderChartImage paints into an image on the GUI
 * thread, waiting with a timeout when called from elsewhere.
 */
#include "model/controls/chart_image.h"

#include "platform/colors.h"
#include "platform/datetime.h"

#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <QtCore/QThread>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsLayout>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsSimpleTextItem>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <memory>

namespace {
// Upper bound on a value axis' tick count when it is derived from the increment.
constexpr int kMaxTicks = 50;
// Gap in pixels around the chart and beside the title and foot.
constexpr int kMargin = 4;

QColor colorOf(TColor color) { return ColorToQColor(color); }

QPen penOf(const TChartPen& pen, TColor color) {
    if (!pen.Visible) return Qt::NoPen;
    // Widths outside 0..50 are clamped, e.g. 80 draws 50 wide.
    QPen p(colorOf(color), std::clamp(pen.Width, 0, 50));
    p.setStyle(OrdinalMeaning(kPenStyles, pen.Style, kPenStyleFallback));
    return p;
}

QBrush brushOf(uint8_t style, TColor color) {
    return QBrush(colorOf(color), OrdinalMeaning(kBrushStyles, style, kBrushStyleFallback));
}

// Points with a NaN or infinite coordinate are left out of line, area and point series.
bool finite(const TChartPoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

// Unlabelled points are named by their X: a point at X = 3 is labelled 3.
QString pointLabel(const TChartPoint& p) { return p.Label.isEmpty() ? QString::number(p.X) : p.Label; }

// Starts inverted (Min infinite, Max minus infinite) so the first finite add sets both ends;
// non-finite values are ignored, so a range fed only NaN stays empty.
struct TRange {
    double Min = std::numeric_limits<double>::infinity();
    double Max = -std::numeric_limits<double>::infinity();
    void add(double v) {
        if (!std::isfinite(v)) return;
        Min = std::min(Min, v);
        Max = std::max(Max, v);
    }
    bool empty() const { return Min > Max; }
};

// The axis' range: its stored bounds where they are not automatic and make
// sense, else the data's, widened when the data is one value.
std::pair<double, double> axisRange(const TChartAxis& axis, TRange data) {
    // With no finite data the axis spans 0..1.
    if (data.empty()) data = {0, 1};
    double lo = data.Min, hi = data.Max;
    // A stored bound counts only when neither the whole axis nor that bound is automatic and the
    // bound is finite.
    const bool manualMin = !axis.Automatic && !axis.AutomaticMinimum && std::isfinite(axis.Minimum);
    const bool manualMax = !axis.Automatic && !axis.AutomaticMaximum && std::isfinite(axis.Maximum);
    if (manualMin) lo = axis.Minimum;
    if (manualMax) hi = axis.Maximum;
    // Stored bounds given the wrong way round are swapped rather than rejected.
    if (lo > hi) std::swap(lo, hi);
    // A single value is widened by 1 each way so the axis has length: data all 5 gives 4..6.
    if (lo == hi) {
        lo -= 1;
        hi += 1;
    }
    return {lo, hi};
}

void styleAxis(QAbstractAxis& a, const TChartAxis& axis, bool axesVisible) {
    // An axis shows only when both the chart's axes and this axis are visible.
    a.setVisible(axesVisible && axis.Visible);
    a.setLinePen(penOf(axis.Axis, axis.Axis.Color));
    a.setGridLinePen(penOf(axis.Grid, axis.Grid.Color));
    a.setGridLineVisible(axis.Grid.Visible);
    a.setLabelsVisible(axis.Labels && axis.LabelStyle != kAxisLabelsNone);
    a.setLabelsFont(axis.LabelsFont.ToQFont());
    a.setLabelsColor(axis.LabelsFont.QtColor());
    a.setLabelsAngle(std::clamp(axis.LabelsAngle, -360, 360));
    a.setReverse(axis.Inverted);
    // An empty caption leaves the axis untitled, with its title font and colour unset.
    if (!axis.TitleCaption.isEmpty()) {
        a.setTitleText(axis.TitleCaption);
        a.setTitleFont(axis.TitleFont.ToQFont());
        a.setTitleBrush(axis.TitleFont.QtColor());
    }
}

// A value axis over the range: a logarithmic one where asked and possible,
// a date-time one for date-time values.
QAbstractAxis* valueAxis(const TChartAxis& axis, TRange data, bool dateTime, bool axesVisible) {
    auto [lo, hi] = axisRange(axis, data);
    QAbstractAxis* result = nullptr;
    // A logarithmic axis needs a positive lower bound; otherwise the date-time or linear kind is
    // used instead.
    if (axis.Logarithmic && lo > 0) {
        auto* log = new QLogValueAxis;
        log->setRange(lo, hi);
        log->setLabelFormat(QStringLiteral("%g"));
        result = log;
    } else if (dateTime) {
        auto* dt = new QDateTimeAxis;
        const QDateTime from = DateTimeToQDateTime(lo), to = DateTimeToQDateTime(hi);
        // Values that do not convert to valid date-times leave the axis' own default range.
        if (from.isValid() && to.isValid()) dt->setRange(from, to);
        dt->setFormat(QStringLiteral("M/d/yyyy"));
        dt->setTickCount(3);
        result = dt;
    } else {
        auto* v = new QValueAxis;
        v->setRange(lo, hi);
        // The tick count includes both ends: 0..10 by 2 gives 6 ticks; the result is clamped to
        // 2..kMaxTicks, so 0..1000 by 1 gives 50.
        if (axis.Increment > 0 && std::isfinite(axis.Increment)) {
            const double ticks = (hi - lo) / axis.Increment + 1;
            v->setTickCount(static_cast<int>(std::clamp(ticks, 2.0, double(kMaxTicks))));
        }
        v->setMinorTickCount(std::clamp(axis.MinorTickCount, 0, 10));
        result = v;
    }
    styleAxis(*result, axis, axesVisible);
    return result;
}

// Any setting other than top means the bottom axis, and other than right the left one.
const TChartAxis& horizAxisOf(const TZxDBChartBlock& b, const TChartSeriesCommon& c) {
    return c.HorizAxis == kHorizAxisTop ? b.TopAxis : b.BottomAxis;
}
const TChartAxis& vertAxisOf(const TZxDBChartBlock& b, const TChartSeriesCommon& c) {
    return c.VertAxis == kVertAxisRight ? b.RightAxis : b.LeftAxis;
}
// The chart edge that matches horizAxisOf and vertAxisOf's choice for the series.
Qt::Alignment horizAlignment(const TZxDBChartBlock& b, const TChartSeriesCommon& c) {
    return c.HorizAxis == kHorizAxisTop ? Qt::AlignTop : Qt::AlignBottom;
}
Qt::Alignment vertAlignment(const TZxDBChartBlock& b, const TChartSeriesCommon& c) {
    return c.VertAxis == kVertAxisRight ? Qt::AlignRight : Qt::AlignLeft;
}

// Points as a line: with stairs each value holds until the next X (or,
// inverted, starts at the previous X).
QList<QPointF> linePoints(const std::vector<TChartPoint>& points, bool stairs, bool inverted) {
    QList<QPointF> out;
    for (const TChartPoint& p : points) {
        if (!finite(p)) continue;
        // Stairs add a corner before each later point: (0,1),(2,3) gives (0,1),(2,1),(2,3);
        // inverted it gives (0,1),(0,3),(2,3).
        if (stairs && !out.isEmpty()) {
            const QPointF last = out.back();
            out << (inverted ? QPointF(last.x(), p.Y) : QPointF(p.X, last.y()));
        }
        out << QPointF(p.X, p.Y);
    }
    return out;
}

QScatterSeries::MarkerShape markerShape(uint8_t style) {
    // Styles with no scatter shape of their own are drawn as rectangles.
    switch (OrdinalMeaning(kPointerStyles, style, kPointerStyleFallback)) {
    case TMarkerShape::Circle: return QScatterSeries::MarkerShapeCircle;
    case TMarkerShape::Triangle: return QScatterSeries::MarkerShapeTriangle;
    case TMarkerShape::Star: return QScatterSeries::MarkerShapeStar;
    case TMarkerShape::RotatedRectangle: return QScatterSeries::MarkerShapeRotatedRectangle;
    default: return QScatterSeries::MarkerShapeRectangle;
    }
}

// The series drawn against one pair of axes.
struct XY {
    std::vector<QAbstractSeries*> Series;
    TRange X, Y;
    bool DateTime = false;
    QAbstractAxis* SharedY = nullptr;  // the value axis of bars on the same axes
    // The vertical bar category count, so the hidden X axis of series beside bars covers every
    // category.
    int Categories = 0;
};

// A date-time axis counts milliseconds: its series' X values follow it.
void toMilliseconds(const XY& slot) {
    const auto ms = [](const QPointF& p) {
        const QDateTime t = DateTimeToQDateTime(p.x());
        return QPointF(t.isValid() ? double(t.toMSecsSinceEpoch()) : 0.0, p.y());
    };
    for (QAbstractSeries* s : slot.Series) {
        QList<QXYSeries*> lines;
        if (auto* area = qobject_cast<QAreaSeries*>(s)) lines = {area->upperSeries(), area->lowerSeries()};
        else if (auto* xy = qobject_cast<QXYSeries*>(s)) lines = {xy};
        for (QXYSeries* line : lines) {
            if (!line) continue;
            QList<QPointF> points = line->points();
            for (QPointF& p : points) p = ms(p);
            line->replace(points);
        }
    }
}

// Fills a QChart from a block in one Build call. It holds the block and chart by reference, so
// both must outlive it, and gathers slot and bar state across series until the axes are made.
class TChartBuilder {
public:
    TChartBuilder(const TZxDBChartBlock& block, QChart& chart) : b_(block), chart_(chart) {}

    // finishBars must run before axes so that slots beside bars already hold their shared value
    // axis; series are added first so attachAxis finds them in the chart.
    void Build() {
        background();
        for (const TChartSeries& s : b_.Series)
            if (s.Common().Active) add(s);
        finishBars();
        axes();
        legend();
    }

private:
    void background() {
        chart_.setBackgroundRoundness(0);
        chart_.setMargins(QMargins(kMargin, kMargin, kMargin, kMargin));
        if (b_.GradientVisible) {
            const TGradientLine line = OrdinalMeaning(kGradientDirections, b_.GradientDirection, kGradientDirectionFallback);
            QLinearGradient g(line.X1, line.Y1, line.X2, line.Y2);
            // Gradient ends are relative to the chart's bounds, so the gradient scales with any
            // size.
            g.setCoordinateMode(QGradient::ObjectMode);
            g.setColorAt(0, colorOf(b_.GradientStartColor));
            g.setColorAt(1, colorOf(b_.GradientEndColor));
            chart_.setBackgroundBrush(g);
        } else {
            chart_.setBackgroundBrush(colorOf(b_.Color));
        }
        chart_.setBackgroundPen(Qt::NoPen);
        // A transparent back wall leaves the plot area background as Qt sets it.
        if (!b_.BackWall.Transparent) {
            chart_.setPlotAreaBackgroundVisible(true);
            chart_.setPlotAreaBackgroundBrush(brushOf(b_.BackWall.Brush.Style, b_.BackWall.Color));
        }
    }

    void add(const TChartSeries& s) {
        const TChartSeriesCommon& c = s.Common();
        const QColor color = colorOf(c.SeriesColor);
        // The drawing follows the part the series' variant holds; vertical and horizontal bars
        // both go to bar.
        std::visit(
            [&](const auto& part) {
                using P = std::decay_t<decltype(part)>;
                if constexpr (std::is_same_v<P, TLineSeriesPart>) {
                    auto* line = new QLineSeries;
                    line->append(linePoints(s.Points, part.Stairs, part.InvertedStairs));
                    QPen pen = penOf(part.LinePen, c.SeriesColor);
                    // An invisible line pen still draws the line, 1 pixel wide in the series
                    // colour.
                    if (pen.style() == Qt::NoPen) pen = QPen(color, 1);
                    line->setPen(pen);
                    line->setPointsVisible(part.Pointer.Visible);
                    addSeries(line, s);
                } else if constexpr (std::is_same_v<P, TAreaSeriesPart>) {
                    // the area does not own its lines: they are its children
                    auto* area = new QAreaSeries;
                    auto* upper = new QLineSeries(area);
                    upper->append(linePoints(s.Points, part.Stairs, part.InvertedStairs));
                    auto* lower = new QLineSeries(area);
                    // The lower boundary runs along Y = 0 under every upper point, stair corners
                    // included, so the fill reaches the axis.
                    for (const QPointF& p : upper->points()) lower->append(p.x(), 0);
                    area->setUpperSeries(upper);
                    area->setLowerSeries(lower);
                    // clTeeColor as the area colour means the series colour.
                    const TColor fill = part.AreaColor == clTeeColor ? c.SeriesColor : part.AreaColor;
                    area->setBrush(part.DrawArea ? brushOf(part.AreaBrush, fill) : QBrush(Qt::NoBrush));
                    area->setPen(penOf(part.LinePen, part.LinePen.Color));
                    addSeries(area, s);
                } else if constexpr (std::is_same_v<P, TPointSeriesPart>) {
                    auto* scatter = new QScatterSeries;
                    for (const TChartPoint& p : s.Points)
                        if (finite(p)) scatter->append(p.X, p.Y);
                    scatter->setMarkerShape(markerShape(part.Pointer.Style));
                    // Marker size from the half-width: HorizSize 4 gives 9, clamped to 2..64.
                    scatter->setMarkerSize(std::clamp(part.Pointer.HorizSize * 2 + 1, 2, 64));
                    scatter->setColor(color);
                    scatter->setBorderColor(part.Pointer.Pen.Visible ? colorOf(part.Pointer.Pen.Color) : color);
                    addSeries(scatter, s);
                } else if constexpr (std::is_same_v<P, TPieSeriesPart>) {
                    pie(s, part);
                } else {
                    bar(s, std::is_same_v<P, THorizBarSeriesPart>, part.BarPen);
                }
            },
            s.Part);
    }

    // Adds the series, hides its legend markers when asked, and files it in its axis pair's slot,
    // widening that slot's ranges by its finite points.
    void addSeries(QAbstractSeries* series, const TChartSeries& s) {
        const TChartSeriesCommon& c = s.Common();
        series->setName(c.Title);
        chart_.addSeries(series);
        if (!c.ShowInLegend)
            for (auto* marker : chart_.legend()->markers(series)) marker->setVisible(false);
        // Top and right index the slot with 1, so bottom-left is xy_[0][0].
        XY& slot = xy_[c.HorizAxis == kHorizAxisTop][c.VertAxis == kVertAxisRight];
        slot.Series.push_back(series);
        // A slot is date-time once any of its series is.
        slot.DateTime = slot.DateTime || c.XDateTime;
        for (const TChartPoint& p : s.Points) {
            slot.X.add(p.X);
            slot.Y.add(p.Y);
        }
    }

    // Vertical bar series become sets of one QBarSeries, horizontal ones of one
    // QHorizontalBarSeries, each made on first use; the first such series alone decides which axes
    // the whole group uses.
    void bar(const TChartSeries& s, bool horizontal, const TChartPen& pen) {
        QAbstractBarSeries*& group = horizontal ? hbars_ : bars_;
        if (!group) {
            group = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                               : static_cast<QAbstractBarSeries*>(new QBarSeries);
            (horizontal ? hbarCommon_ : barCommon_) = &s.Common();
            // drawn in the order of the series: later series over the bars
            chart_.addSeries(group);
        }
        auto* set = new QBarSet(s.Common().Title);
        const TChartSeriesCommon& c = s.Common();
        set->setColor(colorOf(c.SeriesColor));
        set->setPen(penOf(pen, pen.Color));
        QStringList& labels = horizontal ? hbarLabels_ : barLabels_;
        TRange& range = horizontal ? hbarRange_ : barRange_;
        int i = 0;
        for (const TChartPoint& p : s.Points) {
            // Non-finite values become 0 so that each set has one value per point.
            const double y = std::isfinite(p.Y) ? p.Y : 0;
            set->append(y);
            range.add(y);
            // Labels come from whichever series first reaches an index: a 3-point series after a
            // 2-point one adds only the third label.
            if (i >= labels.size()) labels << pointLabel(p);
            ++i;
        }
        // Zero is always in the value range, so bars grow from the axis line even when all values
        // are high.
        range.add(0);
        group->append(set);
    }

    void pie(const TChartSeries& s, const TPieSeriesPart& part) {
        auto* series = new QPieSeries;
        series->setName(s.Common().Title);
        // The pie starts at the rotation mod 360 and sweeps a full circle: 450 gives 90..450, and
        // -30 gives -30..330.
        series->setPieStartAngle(part.RotationAngle % 360);
        series->setPieEndAngle(part.RotationAngle % 360 + 360);
        int i = 0;
        for (const TChartPoint& p : s.Points) {
            // Non-finite, zero and negative values give empty slices, keeping their labels and
            // colour order.
            const double value = std::isfinite(p.Y) && p.Y > 0 ? p.Y : 0;
            QPieSlice* slice = series->append(pointLabel(p), value);
            // Points without their own colour take the palette by slice index, wrapping at its
            // end.
            slice->setColor(p.Color == clTeeColor ? colorOf(kSeriesPalette[i % kSeriesPalette.size()])
                                                  : colorOf(p.Color));
            slice->setPen(penOf(part.PiePen, part.PiePen.Color));
            ++i;
        }
        series->setPieSize(0.8);
        chart_.addSeries(series);
    }

    void finishBars() {
        for (const bool horizontal : {false, true}) {
            QAbstractBarSeries* group = horizontal ? hbars_ : bars_;
            if (!group) continue;
            // The series recorded when the group was made; it decides both axes of the bars.
            const TChartSeriesCommon& c = *(horizontal ? hbarCommon_ : barCommon_);
            auto* categories = new QBarCategoryAxis;
            categories->append(horizontal ? hbarLabels_ : barLabels_);
            const TChartAxis& catAxis = horizontal ? vertAxisOf(b_, c) : horizAxisOf(b_, c);
            const TChartAxis& valAxis = horizontal ? horizAxisOf(b_, c) : vertAxisOf(b_, c);
            styleAxis(*categories, catAxis, b_.AxisVisible);
            TRange range = horizontal ? hbarRange_ : barRange_;
            // line, area and point series on the same axes share the value
            // axis; their X positions fall on the categories
            XY* shared = horizontal ? nullptr : &xy_[c.HorizAxis == kHorizAxisTop][c.VertAxis == kVertAxisRight];
            if (shared && (shared->Series.empty() || shared->DateTime)) shared = nullptr;
            if (shared) {
                // The shared axis spans the bars and the slot's Y values, so neither is clipped.
                range.add(shared->Y.Min);
                range.add(shared->Y.Max);
            }
            QAbstractAxis* values = valueAxis(valAxis, range, false, b_.AxisVisible);
            if (shared) {
                shared->SharedY = values;
                // Uses the vertical bar labels, the only group that shares.
                shared->Categories = static_cast<int>(barLabels_.size());
            }
            chart_.addAxis(categories, horizontal ? vertAlignment(b_, c) : horizAlignment(b_, c));
            chart_.addAxis(values, horizontal ? horizAlignment(b_, c) : vertAlignment(b_, c));
            group->attachAxis(categories);
            group->attachAxis(values);
        }
    }

    void axes() {
        for (int top = 0; top < 2; ++top)
            for (int right = 0; right < 2; ++right) {
                XY& slot = xy_[top][right];
                if (slot.Series.empty()) continue;
                const TChartAxis& h = top ? b_.TopAxis : b_.BottomAxis;
                const TChartAxis& v = right ? b_.RightAxis : b_.LeftAxis;
                QAbstractAxis* x = nullptr;
                QAbstractAxis* y = slot.SharedY;
                if (y) {
                    // beside bars: X positions 0, 1, ... sit on the categories
                    auto* positions = new QValueAxis;
                    // X covers every category and every X: 3 categories and a largest X of 4 give
                    // -0.5..4.5, which puts position n at the centre of category n.
                    const double last = std::max<double>(slot.Categories, slot.X.empty() ? 0 : slot.X.Max + 1);
                    // Kept between 1 and 1e9 so the axis never collapses or grows without bound.
                    positions->setRange(-0.5, std::clamp(last, 1.0, 1e9) - 0.5);
                    // Hidden: the category axis already shows the labels.
                    positions->setVisible(false);
                    x = positions;
                } else {
                    x = valueAxis(h, slot.X, slot.DateTime, b_.AxisVisible);
                    y = valueAxis(v, slot.Y, false, b_.AxisVisible);
                    chart_.addAxis(y, right ? Qt::AlignRight : Qt::AlignLeft);
                }
                // X values turn into milliseconds only when a date-time axis was really made; a
                // logarithmic axis keeps the stored values.
                if (slot.DateTime && qobject_cast<QDateTimeAxis*>(x)) toMilliseconds(slot);
                chart_.addAxis(x, top ? Qt::AlignTop : Qt::AlignBottom);
                for (QAbstractSeries* s : slot.Series) {
                    s->attachAxis(x);
                    s->attachAxis(y);
                }
            }
    }

    void legend() {
        QLegend* legend = chart_.legend();
        legend->setVisible(b_.Legend.Visible);
        legend->setAlignment(Qt::Alignment(OrdinalMeaning(kLegendAlignments, b_.Legend.Alignment, kLegendAlignmentFallback)));
        legend->setFont(b_.Legend.Font.ToQFont());
        legend->setLabelColor(b_.Legend.Font.QtColor());
        legend->setReverseMarkers(b_.Legend.Inverted);
    }

    const TZxDBChartBlock& b_;
    QChart& chart_;
    XY xy_[2][2];
    QAbstractBarSeries* bars_ = nullptr;
    QAbstractBarSeries* hbars_ = nullptr;
    const TChartSeriesCommon* barCommon_ = nullptr;
    const TChartSeriesCommon* hbarCommon_ = nullptr;
    QStringList barLabels_, hbarLabels_;
    TRange barRange_, hbarRange_;
};

// A title or foot: its lines as one text item at the top or bottom.
qreal placeTitle(QGraphicsScene& scene, const TChartTitle& title, QSize size, bool atTop) {
    // Returns the height used, text plus one margin, or 0 when hidden or empty, so that DrawChart
    // can push the chart's margin by it.
    if (!title.Visible || title.Text.isEmpty()) return 0;
    auto* item = new QGraphicsSimpleTextItem(title.Text.join(u'\n'));
    item->setFont(title.Font.ToQFont());
    item->setBrush(title.Font.QtColor());
    const QRectF r = item->boundingRect();
    const auto align = Qt::Alignment(OrdinalMeaning(kTitleAlignments, title.Alignment, kTitleAlignmentFallback));
    // Centred unless the alignment includes left or right.
    qreal x = (size.width() - r.width()) / 2;
    if (align & Qt::AlignLeft) x = kMargin;
    else if (align & Qt::AlignRight) x = size.width() - r.width() - kMargin;
    item->setPos(x, atTop ? kMargin : size.height() - r.height() - kMargin);
    // Text sits over its background rectangle, which is given the lower z value 9.
    item->setZValue(10);
    if (!title.Transparent) {
        auto* back = scene.addRect(item->pos().x(), item->pos().y(), r.width(), r.height(), Qt::NoPen,
                                   brushOf(title.Brush.Style, title.Color));
        back->setZValue(9);
    }
    scene.addItem(item);
    return r.height() + kMargin;
}

QImage renderHere(const TZxDBChartBlock& block, QSize size) {
    // Empty image for a non-positive size; otherwise a white-filled premultiplied image of that
    // size.
    if (size.width() <= 0 || size.height() <= 0) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawChart(block, size, painter, QRectF(0, 0, size.width(), size.height()));
    return image;
}
} // namespace

void DrawChart(const TZxDBChartBlock& block, QSize size, QPainter& painter, const QRectF& target) {
    if (size.width() <= 0 || size.height() <= 0) return;
    QGraphicsScene scene;
    // The scene owns the chart once it is added, so both go when the scene does.
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    scene.addItem(chart);
    const qreal top = placeTitle(scene, block.Title, size, true);
    const qreal bottom = placeTitle(scene, block.Foot, size, false);
    TChartBuilder(block, *chart).Build();
    // The chart's margins grow by the title and foot heights so the plot does not run under them.
    if (top > 0 || bottom > 0) {
        QMargins m = chart->margins();
        m.setTop(m.top() + int(std::ceil(top)));
        m.setBottom(m.bottom() + int(std::ceil(bottom)));
        chart->setMargins(m);
    }
    // the back fills the whole picture; the layout is done now, not on a
    // later turn of the event loop
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setGeometry(QRectF(0, 0, size.width(), size.height()));
    chart->layout()->activate();
    scene.setSceneRect(0, 0, size.width(), size.height());
    painter.setRenderHint(QPainter::Antialiasing);
    // The scene is laid out at the control's size and scaled into target, which may be another
    // size, e.g. a printer page.
    scene.render(&painter, target, scene.sceneRect());
}

QImage RenderChartImage(const TZxDBChartBlock& block, QSize size, int timeoutMs) {
    QCoreApplication* app = QCoreApplication::instance();
    // Without a QApplication the result is an empty image.
    if (!qobject_cast<QApplication*>(app)) return {};
    if (QThread::currentThread() == app->thread()) return renderHere(block, size);
    // the job holds its own copy: the caller may give up and go before it runs
    auto job = std::make_shared<std::packaged_task<QImage()>>(
        [copy = block, size] { return renderHere(copy, size); });
    std::future<QImage> result = job->get_future();
    // Queued to the application object, so the job runs on the GUI thread's event loop.
    QMetaObject::invokeMethod(app, [job] { (*job)(); }, Qt::QueuedConnection);
    // A negative timeout counts as 0; on timeout the caller gets an empty image while the job may
    // still run later.
    if (result.wait_for(std::chrono::milliseconds(std::max(timeoutMs, 0))) != std::future_status::ready) return {};
    return result.get();
}
