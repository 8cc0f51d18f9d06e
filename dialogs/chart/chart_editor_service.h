#pragma once
// Installs the chart dialogs behind editors/chart_editors.h, where the
// property inspector's chart page opens them.

void InstallChartDialogs();
