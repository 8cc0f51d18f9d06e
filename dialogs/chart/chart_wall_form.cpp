/*
 * Edits a chart wall in a live editor, binding colour, size, dark 3D, transparency, border pen and
 * pattern brush to the fields of the referenced TChartWall.
 */
#include "dialogs/chart/chart_wall_form.h"

TChartWallForm::TChartWallForm(TChartWall& wall, QWidget* parent) : TChartLiveEditor(parent), Wall(wall) {
    AddColorBox(QStringLiteral("Color:"), Wall.Color);
    AddSpin(QStringLiteral("Size:"), Wall.Size, 0, 9999);
    AddCheck(QStringLiteral("Dark 3D"), Wall.Dark3D);
    AddCheck(QStringLiteral("Transparent"), Wall.Transparent);
    AddPenButton(QStringLiteral("Border..."), Wall.Pen, QStringLiteral("Wall Border"));
    AddBrushButton(QStringLiteral("Pattern..."), Wall.Brush, QStringLiteral("Pattern"));
    Finish();
}

// An empty caption keeps the form's own window title.
bool EditChartWall(TChartWall& wall, const QString& caption) {
    TChartWallForm form(wall);
    if (!caption.isEmpty()) form.setWindowTitle(caption);
    return form.EditChartWall();
}
