#pragma once
// The series type picker of the series editor's Add button: six types as
// large icons; OK or a double click picks the selected one.

#include "model/kinds/chart.h"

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
