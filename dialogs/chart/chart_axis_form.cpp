/*
 * Builds a live editor over one chart axis, laid out in the groups Title, Labels, Ticks and
 * Position, with one control per axis field. Numbers, lists, checks and pen or font buttons go
 * through the base class and write their field as soon as they change. Text properties use the
 * local addText. It registers a fill step that reads the property and takes a write callback, so
 * one edit can set more than one field. The free EditChartAxis builds the form, optionally sets
 * its caption and returns whether anything was written.
 */
#include "dialogs/chart/chart_axis_form.h"

#include <QtWidgets/QLineEdit>
#include <climits>

TChartAxisForm::TChartAxisForm(TChartAxis& axis, QWidget* parent) : TChartLiveEditor(parent), Axis(axis) {
    AddCheck(QStringLiteral("Axis Visible"), Axis.Visible);

    BeginGroup(QStringLiteral("Title"));
    // The write callback stores the typed text straight into the title caption on each keystroke.
    addText(QStringLiteral("Text:"), Axis.TitleCaption, [this](const QString& text) { Axis.TitleCaption = text; });
    AddSpin(QStringLiteral("Angle:"), Axis.TitleAngle, 0, 359);
    AddSpin(QStringLiteral("Size:"), Axis.TitleSize, 0, 9999);
    AddFontButton(QStringLiteral("Font..."), Axis.TitleFont);
    EndGroup();

    BeginGroup(QStringLiteral("Labels"));
    // The ordinals map list positions to stored LabelStyle values one to one, so Auto is 0 and
    // Text is 4; any other stored value shows no selection.
    AddList(QStringLiteral("Style:"),
            {QStringLiteral("Auto"), QStringLiteral("None"), QStringLiteral("Value"), QStringLiteral("Mark"),
             QStringLiteral("Text")},
            {0, 1, 2, 3, 4}, Axis.LabelStyle);
    // one format serves the values and the dates
    addText(QStringLiteral("Values Format:"), Axis.AxisValuesFormat, [this](const QString& text) {
        Axis.AxisValuesFormat = text;
        // The fill step shows only AxisValuesFormat, so a different stored DateTimeFormat is
        // replaced by the shown text on the first edit.
        Axis.DateTimeFormat = text;
    });
    AddSpin(QStringLiteral("Angle:"), Axis.LabelsAngle, 0, 359);
    // A range of INT_MIN..INT_MAX leaves the spin box bounded only by int itself.
    AddSpin(QStringLiteral("Size:"), Axis.LabelsSize, INT_MIN, INT_MAX);
    AddSpin(QStringLiteral("Separation (%):"), Axis.LabelsSeparation, INT_MIN, INT_MAX);
    AddFontButton(QStringLiteral("Font..."), Axis.LabelsFont);
    AddCheck(QStringLiteral("Visible"), Axis.Labels);
    AddCheck(QStringLiteral("On Axis"), Axis.LabelsOnAxis);
    AddCheck(QStringLiteral("Multi line"), Axis.LabelsMultiLine);
    AddCheck(QStringLiteral("Round First"), Axis.RoundFirstLabel);
    EndGroup();

    BeginGroup(QStringLiteral("Ticks"));
    AddSpin(QStringLiteral("Tick Length:"), Axis.TickLength, INT_MIN, INT_MAX);
    AddSpin(QStringLiteral("Inner Length:"), Axis.TickInnerLength, INT_MIN, INT_MAX);
    AddSpin(QStringLiteral("Minor Length:"), Axis.MinorTickLength, INT_MIN, INT_MAX);
    AddSpin(QStringLiteral("Minor Count:"), Axis.MinorTickCount, INT_MIN, INT_MAX);
    AddCheck(QStringLiteral("Grid Centered"), Axis.GridCentered);
    AddCheck(QStringLiteral("Tick on labels only"), Axis.TickOnLabelsOnly);
    AddPenButton(QStringLiteral("Axis..."), Axis.Axis, QStringLiteral("Chart Axis"));
    AddPenButton(QStringLiteral("Grid..."), Axis.Grid, QStringLiteral("Chart Grid"));
    AddPenButton(QStringLiteral("Ticks..."), Axis.Ticks, QStringLiteral("Chart Ticks"));
    AddPenButton(QStringLiteral("Inner..."), Axis.TicksInner, QStringLiteral("Chart Ticks Inner"));
    AddPenButton(QStringLiteral("Minor Ticks..."), Axis.MinorTicks, QStringLiteral("Chart Minor Ticks"));
    AddPenButton(QStringLiteral("Minor Grid..."), Axis.MinorGrid, QStringLiteral("Chart Minor Grid"));
    EndGroup();

    // This last group is left open; Finish calls EndGroup before adding the Close row.
    BeginGroup(QStringLiteral("Position (%)"));
    AddSpin(QStringLiteral("Pos:"), Axis.PositionPercent, -100, 100);
    AddSpin(QStringLiteral("Start:"), Axis.StartPosition, 0, 99);
    AddSpin(QStringLiteral("End:"), Axis.EndPosition, 1, 100);
    Finish();
}

QLineEdit* TChartAxisForm::addText(const QString& caption, const QString& shown,
                                   std::function<void(const QString&)> write) {
    auto* edit = new QLineEdit(this);
    // shown is read at fill time through the property it names
    const QString* property = &shown;
    AddRow(caption, edit, [edit, property] { edit->setText(*property); });
    // The callback is moved into the handler, which owns it for the life of the connection.
    connect(edit, &QLineEdit::textChanged, this, [this, write = std::move(write)](const QString& text) {
        // setText in the fill step also emits textChanged; Showing is true then, so opening the
        // dialog writes nothing and sets no change.
        if (Showing) return;
        write(text);
        Written();
    });
    return edit;
}

bool EditChartAxis(TChartAxis& axis, const QString& caption) {
    TChartAxisForm form(axis);
    // An empty caption leaves the window title as the constructor left it.
    if (!caption.isEmpty()) form.setWindowTitle(caption);
    return form.EditChartAxis();
}
