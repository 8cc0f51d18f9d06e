#pragma once
// The "Calculation" dialog of a calculated series: the summary form
// ("#FUNCTION#field") and the grouping form ("#PERIOD#field" for a date or
// time field, "#SORTASC#field" / "#SORTDES#field" otherwise), parsed into
// its lists and built back from them.

#include <QtWidgets/QDialog>

class QComboBox;
class QLabel;
class TDataSet;

class TChartCalc : public QDialog {
    Q_OBJECT
public:
    explicit TChartCalc(QWidget* parent = nullptr);
    // dataSet may be null: no field is then a date or time.
    bool GetChartCalc(TDataSet* dataSet, const QString& fieldList, const QString& groupList, QString& x, QString& y);

    QComboBox* CalcFieldBox;
    QComboBox* CalcFunctionBox;
    QComboBox* GroupFieldBox;
    QComboBox* GroupByBox;
    QComboBox* SortBox;
    QLabel* GroupByLabel;
    QLabel* SortLabel;

    bool Ok = false;
    TDataSet* DT = nullptr;

private:
    // Group By applies to a date or time group field, Sort to any other.
    void groupFieldChanged();
    QString builtY() const;
    QString builtX() const;
};

bool GetChartCalc(TDataSet* dataSet, const QString& fieldList, const QString& groupList, QString& x, QString& y);
