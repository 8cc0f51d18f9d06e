// The chart's page: the chart's frame (series, titles, walls, axes, legend,
// 3D view, back colour and gradient, border). Most rows are buttons that
// open the chart dialogs, which edit the chart in place and redraw it.

#include "editors/chart_editors.h"
#include "property_grid/property_pane.h"
#include "property_grid/pages/pages.h"
#include "model/kinds/chart.h"

namespace {
using B = TZxDBChartBlock;

// The back gradient's directions by word, in the order of their values.
const QStringList kGradientWords = {QStringLiteral("TopBottom"),  QStringLiteral("BottomTop"),
                                         QStringLiteral("LeftRight"),  QStringLiteral("RightLeft"),
                                         QStringLiteral("FromCenter"), QStringLiteral("FromTopLeft"),
                                         QStringLiteral("FromBottomLeft")};
const QString kNoGradient = QStringLiteral("None");

QString seriesMarker(const B& chart) { return CollectionRowText(!chart.Series.empty(), QStringLiteral("Series")); }

// A row whose button opens the dialog of one part of the chart; after a
// change the chart is drawn again and the page marked changed.
TPropertyRow partRow(TKindPage& page, const QString& key, const QString& marker, TChartPart part) {
    return ButtonRow(key, QStringLiteral("[%1]").arg(marker), [&page, part](QString&) {
        if (!ChartEditors().EditChartPart(page.Object, part)) return false;
        page.Edit<B>([](B&) {});
        page.Changed(TRepaint::Yes);
        return true;
    });
}

// The cell of "Gradient": "None" when the gradient is off, else the word of
// its direction (empty for a direction without one).
QString GradientWord(bool visible, uint8_t direction) {
    if (!visible) return kNoGradient;
    return direction < kGradientWords.size() ? kGradientWords[direction] : QString();
}

// A direction word switches the gradient on in that direction; "None"
// switches it off and keeps the direction.
void ApplyGradientWord(const QString& word, bool& visible, uint8_t& direction) {
    if (word == kNoGradient) {
        visible = false;
        return;
    }
    const qsizetype index = kGradientWords.indexOf(word);
    if (index < 0) return;
    direction = static_cast<uint8_t>(index);
    visible = true;
}
} // namespace

void ShowDBChartProperties(TKindPage& page) {
    page.Add(ButtonRow(QStringLiteral("Series"), seriesMarker(page.Block<B>()), [&page](QString& cell) {
        if (!ChartEditors().EditChartPart(page.Object, TChartPart::Series)) return false;
        page.Edit<B>([](B&) {});
        cell = seriesMarker(page.Block<B>());
        page.Changed(TRepaint::Yes);
        return true;
    }));
    page.Add(partRow(page, QStringLiteral("Title"), QStringLiteral("Title"), TChartPart::Title));
    page.Add(partRow(page, QStringLiteral("Foot"), QStringLiteral("Foot"), TChartPart::Foot));
    page.Add(page.Bool<B>(QStringLiteral("WallVisible"), &B::View3DWalls));
    page.Add(partRow(page, QStringLiteral("LeftWall"), QStringLiteral("ChartWall"), TChartPart::LeftWall));
    page.Add(partRow(page, QStringLiteral("BackWall"), QStringLiteral("ChartWall"), TChartPart::BackWall));
    page.Add(partRow(page, QStringLiteral("BottomWall"), QStringLiteral("ChartWall"), TChartPart::BottomWall));
    page.Add(page.Bool<B>(QStringLiteral("AxisVisible"), &B::AxisVisible));
    page.Add(partRow(page, QStringLiteral("LeftAxis"), QStringLiteral("ChartAxis"), TChartPart::LeftAxis));
    page.Add(partRow(page, QStringLiteral("BottomAxis"), QStringLiteral("ChartAxis"), TChartPart::BottomAxis));
    page.Add(partRow(page, QStringLiteral("RightAxis"), QStringLiteral("ChartAxis"), TChartPart::RightAxis));
    page.Add(partRow(page, QStringLiteral("TopAxis"), QStringLiteral("ChartAxis"), TChartPart::TopAxis));
    page.Add(partRow(page, QStringLiteral("Legend"), QStringLiteral("Legend"), TChartPart::Legend));
    page.Add(partRow(page, QStringLiteral("3DOptions"), QStringLiteral("3DOptions"), TChartPart::View3D));
    page.Add(page.Color<B>(QStringLiteral("BackColor"), &B::Color));

    // Six words offered; "BottomTop" and "RightLeft" are only shown, and
    // applied by their word like the others.
    const B& chart = page.Block<B>();
    TPropertyRow gradient = PickRow(QStringLiteral("Gradient"),
                                    {kNoGradient, QStringLiteral("TopBottom"), QStringLiteral("LeftRight"),
                                     QStringLiteral("FromCenter"), QStringLiteral("FromBottomLeft"),
                                     QStringLiteral("FromTopLeft")},
                                    GradientWord(chart.GradientVisible, chart.GradientDirection), {});
    gradient.Change = [&page](const QString& word) {
        if (word != kNoGradient && !kGradientWords.contains(word)) return;
        page.Edit<B>([&](B& b) { ApplyGradientWord(word, b.GradientVisible, b.GradientDirection); });
        page.Changed(TRepaint::Yes);
    };
    page.Add(std::move(gradient));
    page.Add(page.Color<B>(QStringLiteral("GradientStartColor"), &B::GradientStartColor));
    page.Add(page.Color<B>(QStringLiteral("GradientEndColor"), &B::GradientEndColor));
    page.Add(page.Pick<B>(QStringLiteral("Border"),
                          TWords<uint8_t>{{QStringLiteral("False"), uint8_t(0)}, {QStringLiteral("True"), kBorderSingle}},
                          &B::BorderStyle));
}
