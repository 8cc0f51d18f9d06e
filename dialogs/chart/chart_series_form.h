#pragma once
// The "Chart Series" dialog: the series of one chart in a list, and for the
// selected one its settings on pages (general, marks, data source and the
// pages of its type). It works live like the element editors: every change
// lands at once in the series, repaints the design surface and is
// remembered in Changed; closing keeps everything.

#include "model/kinds/chart.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class TNamedColorBox;
class TPageFormBase;
class TZxDataSetBlock;

// A free-text drop-down list that refills itself each time it opens.
class TRefilledComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> BeforeDropDown;
    void showPopup() override;
};

class TChartSeriesForm : public QDialog {
    Q_OBJECT
public:
    // page: the page form whose tables and queries the series may read; may be null.
    explicit TChartSeriesForm(TPageFormBase* page, QWidget* parent = nullptr);

    // Shows the chart's series, runs the dialog and returns Changed.
    bool EditChartSeries(TZxDBChartBlock& chart);

    TZxDBChartBlock* ChartForEdit = nullptr;
    bool Changed = false;
    bool Showing = false;
    // Run before each repaint of the design surface, so the chart's control
    // draws the edited series.
    std::function<void()> Redraw;

    // The selected series; null when no row is selected.
    TChartSeries* Selected() const;
    // Any control, by its page's caption, "/", its group's caption and "/"
    // where it sits in a group, and its own caption.
    template <typename W> W* Control(const QString& name) const { return findChild<W*>(name); }

    void AddClick();
    void DeleteClick();
    void ClearClick();
    // The DataSource page's group button ("Fields..." or "Calculation...") and its "Data..." button.
    void GroupButtonClick();
    void DataButtonClick();

    QTreeWidget* SeriesList;
    QTabWidget* PageControl;
    QFrame* EmptyFrame;
    QStackedWidget* SeriesPages;
    QComboBox* CursorBox;
    QComboBox* DataSourceTypeBox;
    TRefilledComboBox* DataSetBox;
    TRefilledComboBox* LabelsFieldBox;
    TRefilledComboBox* XFieldBox;
    TRefilledComboBox* YFieldBox;
    QPushButton* GroupButton;
    QPushButton* DataButton;
    QPushButton* AddButton;
    QPushButton* DeleteButton;
    QPushButton* ClearButton;
    QPushButton* CloseButton;

private:
    template <typename T> using TFieldOf = std::function<T*(TChartSeries&)>;
    // Where the controls of a page (or of a group on it) go.
    struct TPlace {
        QWidget* widget;
        QGridLayout* grid;
        QString prefix;
        QWidget* inlineRow = nullptr;
    };

    TPlace newPage(const QString& caption);
    TPlace newGroup(TPlace& page, const QString& caption);
    void placeLabelled(TPlace& place, const QString& caption, QWidget* control, QLabel** label = nullptr);
    void placeInline(TPlace& place, QWidget* control, const QString& caption);

    QCheckBox* addCheck(TPlace& place, const QString& caption, TFieldOf<bool> field);
    QSpinBox* addSpin(TPlace& place, const QString& caption, TFieldOf<int32_t> field, int min, int max);
    QSpinBox* addSpin(TPlace& place, const QString& caption, TFieldOf<double> field, int min, int max);
    QComboBox* addList(TPlace& place, const QString& caption, const QStringList& entries,
                       const std::vector<uint8_t>& ordinals, TFieldOf<uint8_t> field);
    TNamedColorBox* addColorBox(TPlace& place, const QString& caption, TFieldOf<TColor> field);
    void addText(TPlace& place, const QString& caption, TFieldOf<QString> field,
                 std::function<void(const QString&)> after = {});
    void addPenButton(TPlace& place, const QString& caption, TFieldOf<TChartPen> field, const QString& penCaption);
    void addBrushButton(TPlace& place, const QString& caption, TFieldOf<uint8_t> style, TFieldOf<TColor> color,
                        const QString& brushCaption);
    void addFontButton(TPlace& place, const QString& caption, TFieldOf<TFont> field);
    QPushButton* addButton(TPlace& place, const QString& caption, std::function<bool(TChartSeries&)> edit);

    void buildGeneralPage();
    void buildMarksPage();
    void buildDataSourcePage();
    void buildPointPage();
    void buildLinePage();
    void buildBarPage();
    void buildAreaPage();
    void buildPiePage();

    // Runs write on the selected series unless controls are being filled;
    // then Changed and, when asked, a repaint.
    void apply(const std::function<void(TChartSeries&)>& write, bool repaintAfter = true);
    void repaintSurface();
    void fillList();
    void showSeries();
    void enableDataSource(uint8_t sourceType);
    void dataSourceTypeChanged(int index);
    void dataSetChanged(const QString& text);
    void showDataSource(const TChartSeries& series);
    void showFieldBoxes(const TChartSeries& series);
    // Reloads the series' points from its source.
    void reload(TChartSeries& series);
    // The field names of the selected series' table or query after the
    // checks of its name and connection; false, after the box that tells
    // why, when a check fails. withActive also asks for an open data set.
    bool fieldNames(bool withActive, QStringList& names, TZxDataSetBlock** dataSet = nullptr);
    void fillFieldBox(TRefilledComboBox& box);

    TPageFormBase* page_;
    std::vector<std::function<void(TChartSeries&)>> fillers_;
    // The controls of the "DataSet and Fields" group, enabled for a data-set series only.
    std::vector<QWidget*> groupControls_;
    QLabel* dataSetLabel_ = nullptr;
};

// The series editor on the chart of the page being designed.
bool EditChartSeries(TZxDBChartBlock& chart);
