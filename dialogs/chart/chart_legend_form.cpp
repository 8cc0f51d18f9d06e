/*
 * Builds a live editor over a chart legend, with three lists, four spin boxes, three checks and
 * buttons for the font, two pens and two colours, each writing its field as soon as it changes.
 * The form has no groups, so every row goes straight into the dialog's grid, and Finish adds the
 * Close row. EditChartLegend runs it and returns whether any field was written.
 */
#include "dialogs/chart/chart_legend_form.h"

#include <climits>

TChartLegendForm::TChartLegendForm(TChartLegend& legend, QWidget* parent)
    : TChartLiveEditor(parent), ChartLegend(legend) {
    setWindowTitle(QStringLiteral("Chart Legend"));
    // Each list's ordinals equal the list positions, so the stored value is the chosen index; a
    // stored value outside them shows no selection.
    AddList(QStringLiteral("Legend Style:"),
            {QStringLiteral("Automatic"), QStringLiteral("Series Names"), QStringLiteral("Series Values"),
             QStringLiteral("Last Values")},
            {0, 1, 2, 3}, ChartLegend.LegendStyle);
    AddList(QStringLiteral("Text Style:"),
            {QStringLiteral("Plain"), QStringLiteral("Left Value"), QStringLiteral("Right Value"),
             QStringLiteral("Left Percent"), QStringLiteral("Right Percent"), QStringLiteral("X Value")},
            {0, 1, 2, 3, 4, 5}, ChartLegend.TextStyle);
    AddList(QStringLiteral("Position:"),
            {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Top"), QStringLiteral("Bottom")},
            {0, 1, 2, 3}, ChartLegend.Alignment);
    AddSpin(QStringLiteral("Top Position (%):"), ChartLegend.TopPos, 0, 100);
    AddSpin(QStringLiteral("Margin:"), ChartLegend.HorizMargin, INT_MIN, INT_MAX);
    AddSpin(QStringLiteral("Color Width (%):"), ChartLegend.ColorWidth, 0, 100);
    AddSpin(QStringLiteral("Shadow Size:"), ChartLegend.ShadowSize, 0, 9999);
    // The three checks and the five buttons after them share one horizontal row, because no
    // captioned control is added between them to end the inline row.
    AddCheck(QStringLiteral("Visible"), ChartLegend.Visible);
    AddCheck(QStringLiteral("Resize Chart"), ChartLegend.ResizeChart);
    AddCheck(QStringLiteral("Inverted"), ChartLegend.Inverted);
    AddFontButton(QStringLiteral("Font..."), ChartLegend.Font);
    // The frame and the dividing lines both open the pen dialog with the same caption.
    AddPenButton(QStringLiteral("Frame..."), ChartLegend.Frame, QStringLiteral("Area series lines"));
    AddColorButton(QStringLiteral("Back Color..."), ChartLegend.Color);
    AddColorButton(QStringLiteral("Shadow Color..."), ChartLegend.ShadowColor);
    AddPenButton(QStringLiteral("Dividing Lines..."), ChartLegend.DividingLines, QStringLiteral("Area series lines"));
    Finish();
}

bool EditChartLegend(TChartLegend& legend) {
    TChartLegendForm form(legend);
    return form.EditChartLegend();
}
