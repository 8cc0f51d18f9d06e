// The series editor's data source page: where a series takes its points
// from, the table or query and its fields (after the checks of the data set
// and its connection), the single-record and calculation dialogs and the
// data string.

#include "dialogs/chart/chart_series_form.h"

#include "dialogs/chart/chart_calc_form.h"
#include "dialogs/chart/chart_single_record_form.h"
#include "editors/editor_service.h"
#include "model/db_connection.h"
#include "model/kinds/chart_data_set.h"
#include "model/kinds/data_set_columns.h"
#include "model/kinds/database.h"
#include "platform/dialogs.h"
#include "player/page_form_base.h"

#include <QtSql/QSqlDatabase>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {
// The entries and kSourceTypeOrdinals are parallel: combo index i stands for
// kSourceTypeOrdinals[i], so "Data" at index 3 is dstDataString. Both lists must keep the same
// length and order.
const QStringList kSourceTypeEntries = {QStringLiteral("DataSet"), QStringLiteral("SingleRecord"),
                                        QStringLiteral("Calculated"), QStringLiteral("Data")};
const std::vector<uint8_t> kSourceTypeOrdinals = {dstDataSet, dstSingleRecord, dstCalculated, dstDataString};

void inform(const QString& text) { MessageDlg(QStringLiteral("Information"), text, mtInformation); }
} // namespace

// Runs the optional BeforeDropDown callback before the popup opens, so the items can be refilled
// right before the list is shown.
void TRefilledComboBox::showPopup() {
    if (BeforeDropDown) BeforeDropDown();
    QComboBox::showPopup();
}

// ---------------------------------------------------------------- data source

void TChartSeriesForm::buildDataSourcePage() {
    // The type combo lists the four source kinds; its changes go to dataSourceTypeChanged.
    TPlace page = newPage(QStringLiteral("DataSource"));
    DataSourceTypeBox = new QComboBox(page.widget);
    DataSourceTypeBox->addItems(kSourceTypeEntries);
    placeLabelled(page, QStringLiteral("DataSource Type:"), DataSourceTypeBox);
    connect(DataSourceTypeBox, &QComboBox::currentIndexChanged, this, [this](int i) { dataSourceTypeChanged(i); });

    TPlace group = newGroup(page, QStringLiteral("DataSet and Fields"));
    // Each field box is editable with NoInsert, so typed text is not added as a new entry. Its
    // label and the box are recorded in groupControls_, so enableDataSource can switch them
    // together. The optional out-parameter hands back the label.
    const auto fieldBox = [&](const QString& caption, QLabel** label = nullptr) {
        auto* box = new TRefilledComboBox(group.widget);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        QLabel* text = nullptr;
        placeLabelled(group, caption, box, &text);
        groupControls_.insert(groupControls_.end(), {text, box});
        if (label) *label = text;
        return box;
    };
    // The data set's label is also kept in dataSetLabel_, because enableDataSource re-enables the
    // box and this label for more source types than the rest of the group.
    DataSetBox = fieldBox(QStringLiteral("DataSet:"), &dataSetLabel_);
    // Refills the list with the page's data-set object names (none without a page). The edit text
    // is saved and restored because clear() empties it. Showing is set so that the text changes
    // fired by clear and addItems are ignored by dataSetChanged.
    DataSetBox->BeforeDropDown = [this] {
        QStringList names;
        if (page_) page_->GetDataSetObjectNames(names);
        const QString text = DataSetBox->currentText();
        Showing = true;
        DataSetBox->clear();
        DataSetBox->addItems(names);
        DataSetBox->setEditText(text);
        Showing = false;
    };
    // A typed or picked data-set name goes to dataSetChanged.
    connect(DataSetBox, &QComboBox::currentTextChanged, this, [this](const QString& t) { dataSetChanged(t); });

    // A field-source box refills itself with the data set's field names on drop-down, and writes
    // its text into the given common member.
    const auto sourceBox = [&](const QString& caption, QString TChartSeriesCommon::*source) {
        TRefilledComboBox* box = fieldBox(caption);
        box->BeforeDropDown = [this, box] { fillFieldBox(*box); };
        // a chosen field shows at once: the series is read again from its data set
        connect(box, &QComboBox::currentTextChanged, this, [this, source](const QString& text) {
            // Each change stores the text in the chosen source member and reloads the series, so
            // the preview follows the field at once.
            apply([&](TChartSeries& s) {
                s.Common().*source = text;
                reload(s);
            });
        });
        return box;
    };
    LabelsFieldBox = sourceBox(QStringLiteral("Labels Field:"), &TChartSeriesCommon::XLabelsSource);
    XFieldBox = sourceBox(QStringLiteral("X Field:"), &TChartSeriesCommon::XValueSource);
    // The check is added with the caption "X DataTime" but then shows "DataTime" through its text
    // property. It joins groupControls_, so it is enabled only for data-set sources.
    groupControls_.push_back(addCheck(group, QStringLiteral("X DataTime"), [](TChartSeries& s) { return &s.Common().XDateTime; }));
    groupControls_.back()->setProperty("text", QStringLiteral("DataTime"));
    YFieldBox = sourceBox(QStringLiteral("Y Field:"), &TChartSeriesCommon::YValueSource);
    groupControls_.push_back(addCheck(group, QStringLiteral("Y DataTime"), [](TChartSeries& s) { return &s.Common().YDateTime; }));
    groupControls_.back()->setProperty("text", QStringLiteral("DataTime"));
    group.inlineRow = nullptr;
    // Its caption changes with the source type in enableDataSource.
    GroupButton = new QPushButton(QStringLiteral("Data..."));
    // With autoDefault off, the button does not become the dialog's default button when it takes
    // focus.
    GroupButton->setAutoDefault(false);
    placeInline(group, GroupButton, QStringLiteral("Group"));
    connect(GroupButton, &QPushButton::clicked, this, &TChartSeriesForm::GroupButtonClick);

    DataButton = new QPushButton(QStringLiteral("Data..."));
    DataButton->setAutoDefault(false);
    placeInline(page, DataButton, QStringLiteral("Data..."));
    connect(DataButton, &QPushButton::clicked, this, &TChartSeriesForm::DataButtonClick);
    page.grid->setRowStretch(page.grid->rowCount(), 1);
}

// Switches the page's controls for one source type. For dstSingleRecord, the group's controls are
// off, the data-set box and its label are on, and GroupButton is on and reads "Fields...". For
// dstDataString, only DataButton is enabled. For an unknown value everything is disabled and
// GroupButton reads "Data...".
void TChartSeriesForm::enableDataSource(uint8_t sourceType) {
    const bool dataSet = sourceType == dstDataSet;
    const bool singleRecord = sourceType == dstSingleRecord;
    const bool calculated = sourceType == dstCalculated;
    for (QWidget* control : groupControls_) control->setEnabled(dataSet);
    // This must follow the loop, which has just disabled the data-set box for every type except
    // dstDataSet.
    DataSetBox->setEnabled(dataSet || singleRecord || calculated);
    dataSetLabel_->setEnabled(DataSetBox->isEnabled());
    GroupButton->setEnabled(singleRecord || calculated);
    GroupButton->setText(singleRecord ? QStringLiteral("Fields...")
                         : calculated ? QStringLiteral("Calculation...")
                                      : QStringLiteral("Data..."));
    DataButton->setEnabled(sourceType == dstDataString);
}

void TChartSeriesForm::showDataSource(const TChartSeries& series) {
    // Maps the stored ordinal back to a combo position by searching; an ordinal not in the list
    // gives -1, which leaves the combo with no current entry.
    const auto source = std::find(kSourceTypeOrdinals.begin(), kSourceTypeOrdinals.end(), series.DataSourceType);
    DataSourceTypeBox->setCurrentIndex(source == kSourceTypeOrdinals.end() ? -1 : int(source - kSourceTypeOrdinals.begin()));
    enableDataSource(series.DataSourceType);
    // dataSourceTypeChanged and dataSetChanged both return early while Showing is set; these
    // setters fire the signals that reach them.
    DataSetBox->setEditText(series.DataSetName);
    showFieldBoxes(series);
}

void TChartSeriesForm::showFieldBoxes(const TChartSeries& series) {
    // Showing is restored rather than cleared, so calling this while Showing is already set leaves
    // it set.
    const bool showing = Showing;
    Showing = true;
    LabelsFieldBox->setEditText(series.Common().XLabelsSource);
    XFieldBox->setEditText(series.Common().XValueSource);
    YFieldBox->setEditText(series.Common().YValueSource);
    Showing = showing;
}

void TChartSeriesForm::reload(TChartSeries& series) {
    // The loader's callback resolves a data-set name through the page. It returns false when there
    // is no page, no object of that name, or properties that are not a data-set block; otherwise
    // it loads the series from that data set with the series' own source type.
    SeriesLoadData(series, [this](const QString& name, TChartSeries& s) {
        TZxObject* object = page_ ? page_->GetZxObjectFromName(name) : nullptr;
        auto* block = object ? dynamic_cast<TZxDataSetBlock*>(object->Properties.get()) : nullptr;
        if (!block) return false;
        LoadSeriesFromDataSet(s, block->DataSet(), s.DataSourceType);
        return true;
    });
}

void TChartSeriesForm::dataSourceTypeChanged(int index) {
    // An index of -1, or one past the ordinal table, is ignored, as are changes made while Showing
    // is set.
    if (Showing || index < 0 || index >= static_cast<int>(kSourceTypeOrdinals.size())) return;
    TChartSeries* series = Selected();
    if (!series) return;
    series->DataSourceType = kSourceTypeOrdinals[size_t(index)];
    // Switching the type drops the data string, file name, field sources and points, so nothing
    // from the previous source type stays in the series.
    series->DataString.clear();
    series->DataFileName.clear();
    TChartSeriesCommon& common = series->Common();
    common.XLabelsSource.clear();
    common.XValueSource.clear();
    common.YValueSource.clear();
    series->Points.clear();
    Changed = true;
    reload(*series);
    enableDataSource(series->DataSourceType);
    showFieldBoxes(*series);
    repaintSurface();
}

void TChartSeriesForm::dataSetChanged(const QString& text) {
    if (Showing) return;
    TChartSeries* series = Selected();
    if (!series) return;
    TChartSeriesCommon& common = series->Common();
    // The old field names belong to the previous data set, so they are cleared and shown empty
    // before the new name is stored and the series is reloaded.
    common.XLabelsSource.clear();
    common.XValueSource.clear();
    common.YValueSource.clear();
    showFieldBoxes(*series);
    series->DataSetName = text;
    reload(*series);
    Changed = true;
    repaintSurface();
}

// Fills names with the fields of the selected series' data set. It returns false silently when no
// series is selected. With an empty name or an unknown object it shows a message and returns
// false; other failures come from TryGetDataSetFieldNames, whose not-active message is replaced
// when withActive is true.
bool TChartSeriesForm::fieldNames(bool withActive, QStringList& names, TZxDataSetBlock** dataSet) {
    names.clear();
    TChartSeries* series = Selected();
    if (!series) return false;
    const QString& name = series->DataSetName;
    if (name.isEmpty()) {
        inform(QStringLiteral("DataSet property is missing."));
        return false;
    }
    TZxObject* object = page_ ? page_->GetZxObjectFromName(name) : nullptr;
    if (!object) {
        inform(QStringLiteral("DataSet \"%1\" can not be found.").arg(name));
        return false;
    }
    TFieldListTexts texts = EditorFieldListTexts();
    if (withActive) texts.NotActive = QStringLiteral("The dataset is not active.");
    if (!TryGetDataSetFieldNames(object, page_, names, texts)) return false;
    // This cast is static, unlike the dynamic_cast in reload; it is reached only after
    // TryGetDataSetFieldNames has succeeded for this object.
    auto* block = static_cast<TZxDataSetBlock*>(object->Properties.get());
    if (dataSet) *dataSet = block;
    return true;
}

void TChartSeriesForm::fillFieldBox(TRefilledComboBox& box) {
    // The items are cleared before the lookup, so a failed lookup (which shows its message as the
    // list drops down) leaves an empty list with the typed text kept. Every change is made under
    // Showing.
    const QString text = box.currentText();
    Showing = true;
    box.clear();
    box.setEditText(text);
    Showing = false;
    QStringList names;
    if (!fieldNames(false, names)) return;
    Showing = true;
    box.addItems(names);
    box.setEditText(text);
    Showing = false;
}

void TChartSeriesForm::GroupButtonClick() {
    TChartSeries* series = Selected();
    if (!series) return;
    QStringList names;
    TZxDataSetBlock* block = nullptr;
    if (!fieldNames(true, names, &block)) return;
    // Field names are joined with CRLF and a trailing break: {"A","B"} gives "A\r\nB\r\n", and no
    // fields give an empty string.
    const QString list = names.isEmpty() ? QString() : names.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    TChartSeriesCommon& common = series->Common();
    bool done = false;
    // Single-record sources edit YValueSource through the fields dialog. Calculated sources pass
    // the data set and the field list twice, and edit XLabelsSource and YValueSource. For other
    // types done stays false and nothing changes.
    if (series->DataSourceType == dstSingleRecord) {
        done = GetChartSingleRecordFields(list, common.YValueSource);
    } else if (series->DataSourceType == dstCalculated) {
        done = GetChartCalc(&block->DataSet(), list, list, common.XLabelsSource, common.YValueSource);
    }
    if (!done) return;
    showFieldBoxes(*series);
    Changed = true;
    reload(*series);
    repaintSurface();
}

void TChartSeriesForm::DataButtonClick() {
    TChartSeries* series = Selected();
    if (!series || series->DataSourceType != dstDataString) return;
    // A copy is edited, so cancelling the editor leaves DataString unchanged.
    QString text = series->DataString;
    if (!Editors().EditText(text)) return;
    series->DataString = text;
    reload(*series);
    Changed = true;
    repaintSurface();
}
