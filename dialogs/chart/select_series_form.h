#pragma once
// The series type picker of the series editor's Add button: six types as
// large icons; OK or a double click picks the selected one.

#include "model/kinds/chart.h"

#include <QtGui/QIcon>
#include <QtWidgets/QDialog>

class QListWidget;

class TSelectSeriesForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectSeriesForm(QWidget* parent = nullptr);
    bool SelectSeriesType(TSeriesType& seriesType);

    QListWidget* SeriesList;
    bool Ok = false;
};

bool SelectSeriesType(TSeriesType& seriesType);

// A small picture of each series type: a line, bars, lying bars, an area,
// points, a pie (a pie for any other number).
QIcon SeriesTypeIcon(int type);
// The type's name as lists show it: "Line", "Bar", "Horiz Bar", "Area",
// "Point", "Pie"; empty for any other number.
QString SeriesTypeName(int type);
