/*
 * A series dialog lists the chart's series in a tree whose row i is Series[i], and shows the
 * selected one on tab pages built once in the constructor. Every selection change runs showSeries,
 * which fills each bound control with Showing set and hides the type pages that do not apply. Add,
 * Delete and Clear change the vector and the tree together, then set Changed and repaint. Close
 * only rejects, since edits are already stored, and EditChartSeries returns Changed.
 */
#include "dialogs/chart/chart_series_form.h"

#include "designer/modal_runner.h"
#include "dialogs/chart/select_series_form.h"
#include "editors/editor_service.h"
#include "model/cursors.h"
#include "platform/dialogs.h"
#include "player/page_form_base.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {
// The pages in tab order; the type pages follow the three every series has.
enum TSeriesPage { pgGeneral, pgMarks, pgDataSource, pgPoint, pgLine, pgBar, pgArea, pgPie };
} // namespace

TChartSeriesForm::TChartSeriesForm(TPageFormBase* page, QWidget* parent) : QDialog(parent), page_(page) {
    setWindowTitle(QStringLiteral("Chart Series"));
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    SeriesList = new QTreeWidget(this);
    SeriesList->setObjectName(QStringLiteral("SeriesList"));
    SeriesList->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Series Type")});
    SeriesList->setRootIsDecorated(false);
    SeriesList->setSelectionBehavior(QAbstractItemView::SelectRows);
    SeriesList->setSelectionMode(QAbstractItemView::SingleSelection);
    SeriesList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SeriesList->setMinimumWidth(220);
    // a title is shown whole: the list scrolls sideways rather than cut it
    SeriesList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    SeriesList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    left->addWidget(SeriesList);
    auto* buttons = new QHBoxLayout;
    // Each button's object name is its caption, so Control finds it by, e.g., "Delete".
    const auto button = [&](const QString& caption, void (TChartSeriesForm::*click)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(caption);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, click);
        buttons->addWidget(b);
        return b;
    };
    AddButton = button(QStringLiteral("Add..."), &TChartSeriesForm::AddClick);
    DeleteButton = button(QStringLiteral("Delete"), &TChartSeriesForm::DeleteClick);
    ClearButton = button(QStringLiteral("Clear"), &TChartSeriesForm::ClearClick);
    left->addLayout(buttons);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    EmptyFrame = new QFrame(this);
    EmptyFrame->setObjectName(QStringLiteral("EmptyFrame"));
    EmptyFrame->setFrameShape(QFrame::StyledPanel);
    EmptyFrame->setMinimumSize(360, 300);
    // one place for both, as large as the larger: the dialog keeps its size
    // whether a series is shown or not
    SeriesPages = new QStackedWidget(this);
    SeriesPages->addWidget(EmptyFrame);
    SeriesPages->addWidget(PageControl);
    right->addWidget(SeriesPages);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    CloseButton = new QPushButton(QStringLiteral("Close"), this);
    CloseButton->setObjectName(QStringLiteral("Close"));
    CloseButton->setDefault(true);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    closeRow->addWidget(CloseButton);
    right->addLayout(closeRow);
    layout->addLayout(right, 1);

    // Pages are built in TSeriesPage order, so each tab index equals the enum value that
    // setCurrentIndex and setTabVisible use.
    buildGeneralPage();
    buildMarksPage();
    buildDataSourcePage();
    buildPointPage();
    buildLinePage();
    buildBarPage();
    buildAreaPage();
    buildPiePage();

    connect(SeriesList, &QTreeWidget::itemSelectionChanged, this, [this] { showSeries(); });
}

// ---------------------------------------------------------------- opening and showing

bool TChartSeriesForm::EditChartSeries(TZxDBChartBlock& chart) {
    ChartForEdit = &chart;
    QStringList names;
    if (page_) page_->GetDataSetObjectNames(names);
    // Showing is set while DataSetBox is refilled, so handlers that check it ignore the clearing
    // and adding.
    Showing = true;
    DataSetBox->clear();
    DataSetBox->addItems(names);
    Showing = false;
    fillList();
    // Reset after fillList, which already selects and shows row 0.
    Changed = false;
    RunModal(*this);
    return Changed;
}

void TChartSeriesForm::fillList() {
    SeriesList->clear();
    for (const TChartSeries& series : ChartForEdit->Series) {
        auto* item = new QTreeWidgetItem(SeriesList, {series.Common().Title, SeriesTypeName(series.SeriesType())});
        item->setIcon(0, SeriesTypeIcon(series.SeriesType()));
    }
    // The dialog opens on the first series; with none, showSeries shows the empty frame.
    if (SeriesList->topLevelItemCount() > 0) SeriesList->setCurrentItem(SeriesList->topLevelItem(0));
    showSeries();
}

TChartSeries* TChartSeriesForm::Selected() const {
    QTreeWidgetItem* item = SeriesList->currentItem();
    // The tree can keep a current item after its selection is cleared, so isSelected is checked as
    // well.
    if (!ChartForEdit || !item || !item->isSelected()) return nullptr;
    const int index = SeriesList->indexOfTopLevelItem(item);
    // Row and series indexes must agree; a row past the vector's end gives null.
    if (index < 0 || index >= static_cast<int>(ChartForEdit->Series.size())) return nullptr;
    return &ChartForEdit->Series[size_t(index)];
}

void TChartSeriesForm::showSeries() {
    TChartSeries* series = Selected();
    if (!series) {
        SeriesPages->setCurrentWidget(EmptyFrame);
        return;
    }
    SeriesPages->setCurrentWidget(PageControl);
    // Each newly shown series starts on the General tab.
    PageControl->setCurrentIndex(pgGeneral);
    Showing = true;
    for (const auto& fill : fillers_) fill(*series);
    CursorBox->clear();
    QStringList cursors;
    GetCursorNames(cursors);
    CursorBox->addItems(cursors);
    // A cursor name that is not in the list makes findText return -1, which leaves the box empty.
    CursorBox->setCurrentIndex(CursorBox->findText(GetCursorName(series->Common().Cursor), Qt::MatchExactly | Qt::MatchCaseSensitive));
    showDataSource(*series);
    const TSeriesType type = series->SeriesType();
    // The Point page is shared by line, area and point series.
    PageControl->setTabVisible(pgPoint, type == stLine || type == stArea || type == stPoint);
    PageControl->setTabVisible(pgLine, type == stLine);
    PageControl->setTabVisible(pgBar, type == stBar || type == stHBar);
    PageControl->setTabVisible(pgArea, type == stArea);
    PageControl->setTabVisible(pgPie, type == stPie);
    Showing = false;
}

// ---------------------------------------------------------------- add, delete, clear

void TChartSeriesForm::AddClick() {
    if (!ChartForEdit) return;
    TSeriesType type = stLine;
    if (!SelectSeriesType(type)) return;
    TChartSeries* series = ChartForEdit->AddChartSeries(type);
    // When AddChartSeries gives null, no row is added and nothing is marked changed.
    if (!series) return;
    auto* item = new QTreeWidgetItem(SeriesList, {series->Common().Title, SeriesTypeName(type)});
    item->setIcon(0, SeriesTypeIcon(type));
    // Selecting the new row runs showSeries through itemSelectionChanged.
    SeriesList->setCurrentItem(item);
    Changed = true;
    repaintSurface();
}

void TChartSeriesForm::DeleteClick() {
    QTreeWidgetItem* item = SeriesList->currentItem();
    // Selected() also ensures the index is valid for both the vector and the tree before the
    // erase.
    if (!Selected()) return;
    const int index = SeriesList->indexOfTopLevelItem(item);
    {
        // the series and its row go together before the next one is shown
        const QSignalBlocker blocker(SeriesList);
        ChartForEdit->Series.erase(ChartForEdit->Series.begin() + index);
        delete SeriesList->takeTopLevelItem(index);
    }
    // Shows whichever row the tree now selects, or the empty frame when none is.
    showSeries();
    Changed = true;
    repaintSurface();
}

void TChartSeriesForm::ClearClick() {
    // An empty chart returns before the confirmation is asked.
    if (!ChartForEdit || ChartForEdit->Series.empty()) return;
    if (MessageDlg(QStringLiteral("Confirm"), QStringLiteral("Are you sure you want to delete all the series?"),
                   mtConfirmation, mbYesNo) != mrYes)
        return;
    {
        // Blocked so that clearing the tree does not show a series that is about to be removed.
        const QSignalBlocker blocker(SeriesList);
        SeriesList->clear();
        while (!ChartForEdit->Series.empty()) ChartForEdit->Series.pop_back();
    }
    showSeries();
    Changed = true;
    repaintSurface();
}

bool EditChartSeries(TZxDBChartBlock& chart) {
    // The edited page form is passed so the data-set box can list that page's tables and queries.
    TChartSeriesForm form(EditedPageForm());
    return form.EditChartSeries(chart);
}
