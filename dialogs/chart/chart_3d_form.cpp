/*
 * Builds a live editor over a chart block's 3D settings: three check boxes and seven scroll bars,
 * each bound to a field of the block and written back as soon as it changes. The rotation,
 * elevation and perspective bars are collected in angleBars_. Their rows and captions can then be
 * disabled while the view is orthogonal. enableAngles runs as a fill step when the dialog opens
 * and again on every toggle of the Orthogonal box. EditChart3D runs the dialog modally and returns
 * whether any field was written.
 */
#include "dialogs/chart/chart_3d_form.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>

TChart3DForm::TChart3DForm(TZxDBChartBlock& chart, QWidget* parent) : TChartLiveEditor(parent), Chart(chart) {
    setWindowTitle(QStringLiteral("Chart 3D Options"));
    AddCheck(QStringLiteral("3D"), Chart.View3D);
    auto* orthogonal = AddCheck(QStringLiteral("Orthogonal"), Chart.Orthogonal);
    AddCheck(QStringLiteral("Zoom Text"), Chart.ZoomText);
    AddScrollBar(QStringLiteral("3D Percent:"), Chart.Chart3DPercent, 1, 100, 10);
    AddScrollBar(QStringLiteral("Zoom:"), Chart.Zoom, 1, 500, 10);
    // Rotation and elevation both span 270..360 with a page step of 10; each returned bar is kept
    // so enableAngles can reach its row.
    angleBars_.push_back(AddScrollBar(QStringLiteral("Rotation:"), Chart.Rotation, 270, 360, 10));
    angleBars_.push_back(AddScrollBar(QStringLiteral("Elevation:"), Chart.Elevation, 270, 360, 10));
    AddScrollBar(QStringLiteral("Horiz Offset:"), Chart.HorizOffset, -1500, 1500, 20);
    AddScrollBar(QStringLiteral("Vert Offset:"), Chart.VertOffset, -1500, 1500, 20);
    angleBars_.push_back(AddScrollBar(QStringLiteral("Perspective:"), Chart.Perspective, 0, 100, 10));
    AddFill([this] { enableAngles(); });
    // This handler is connected after AddCheck's own toggled handler, so Qt calls it once
    // Chart.Orthogonal already holds the new state; enableAngles reads the field, not the box.
    connect(orthogonal, &QCheckBox::toggled, this, [this] { enableAngles(); });
    Finish();
}

void TChart3DForm::enableAngles() {
    // the bar's row (with its read-back) and the caption that names it
    for (QWidget* bar : angleBars_) {
        // The bar's parent is the row widget AddScrollBar builds around the bar and its read-back
        // label; addControl made that row the buddy of the caption label.
        QWidget* row = bar->parentWidget();
        row->setEnabled(!Chart.Orthogonal);
        // The caption label is a direct child of the same container (dialog or group box) as the
        // row, so a direct-children search of the row's parent finds it by its buddy.
        for (QLabel* label : row->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->buddy() == row) label->setEnabled(!Chart.Orthogonal);
    }
}

bool EditChart3D(TZxDBChartBlock& chart) {
    // The form edits the caller's chart in place; the result is true only when some control wrote
    // a field.
    TChart3DForm form(chart);
    return form.EditChart3D();
}
