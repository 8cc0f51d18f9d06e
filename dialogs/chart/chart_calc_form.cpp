/*
 * Implements the Calculation dialog. It splits a series' y and x source strings into a function,
 * calculated field, group field and period or sort order, and builds the strings back.
 * GetChartCalc fills the field lists from line-separated text and selects the parts found by
 * SplitChartSource. It then enables Group By or Sort from the group field's type in the data set.
 * On OK, builtY and builtX compose the new strings, and the method writes them and returns true
 * only when either differs from its input.
 */
#include "dialogs/chart/chart_calc_form.h"

#include "designer/modal_runner.h"
#include "dialogs/chart/chart_dialog_buttons.h"
#include "model/kinds/chart_calculation.h"
#include "platform/data_set.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace {
QStringList fieldLines(const QString& list) {
    // Any of CRLF, CR or LF separates names: "A\r\nB\r\n" splits into "A", "B" and "", and the
    // trailing empty entry is dropped; an empty list gives no entries.
    QStringList lines = list.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Only these four field types count as a date or time.
bool isDateOrTime(TFieldType type) {
    return type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp;
}
} // namespace

TChartCalc::TChartCalc(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Calculation"));
    auto* grid = new QGridLayout(this);
    // Each call puts a caption label and its combo box in the next grid row and makes the combo
    // box the label's buddy; labelOut receives the label when the caller needs it to be enabled or
    // disabled later.
    const auto addList = [&](const QString& caption, QLabel** labelOut) {
        auto* box = new QComboBox(this);
        box->setObjectName(caption);
        box->setMinimumWidth(160);
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        if (labelOut) *labelOut = label;
        return box;
    };
    CalcFieldBox = addList(QStringLiteral("Calculated Field:"), nullptr);
    CalcFunctionBox = addList(QStringLiteral("Calculate:"), nullptr);
    CalcFunctionBox->addItems({QStringLiteral("SUM"), QStringLiteral("COUNT"), QStringLiteral("HIGH"),
                               QStringLiteral("LOW"), QStringLiteral("AVG")});
    GroupFieldBox = addList(QStringLiteral("Group Field:"), nullptr);
    GroupByBox = addList(QStringLiteral("Group By:"), &GroupByLabel);
    GroupByBox->addItems({QStringLiteral("HOUR"), QStringLiteral("DAY"), QStringLiteral("WEEK"),
                          QStringLiteral("WEEKDAY"), QStringLiteral("MONTH"), QStringLiteral("QUARTER"),
                          QStringLiteral("YEAR")});
    SortBox = addList(QStringLiteral("Sort:"), &SortLabel);
    SortBox->addItems({QStringLiteral("None"), QStringLiteral("Ascending"), QStringLiteral("Descending")});
    // The OK and Cancel row spans both columns below the lists; OK sets Ok before closing.
    grid->addWidget(AddOkCancel(*this, Ok), grid->rowCount(), 0, 1, 2);
    // GetChartCalc blocks this signal while filling and calls groupFieldChanged itself once
    // afterwards.
    connect(GroupFieldBox, &QComboBox::currentIndexChanged, this, [this] { groupFieldChanged(); });
    // This comes last because the window helper fixes the size of the finished layout.
    SetFixedDialogWindow(*this);
}

void TChartCalc::groupFieldChanged() {
    bool groupBy = false, sort = false;
    // With no group field selected both Group By and Sort stay disabled.
    if (GroupFieldBox->currentIndex() >= 0) {
        // The field is looked up by its shown name; with no data set or no match, the field gets
        // Sort.
        const TField* field = DT ? DT->FindField(GroupFieldBox->currentText()) : nullptr;
        if (field && isDateOrTime(field->DataType())) groupBy = true;
        else sort = true;
    }
    GroupByBox->setEnabled(groupBy);
    GroupByLabel->setEnabled(groupBy);
    SortBox->setEnabled(sort);
    SortLabel->setEnabled(sort);
}

QString TChartCalc::builtY() const {
    // Without a calculated field, y is empty whatever function is chosen.
    if (CalcFieldBox->currentIndex() < 0) return {};
    if (CalcFunctionBox->currentIndex() < 0) return CalcFieldBox->currentText();
    // Function SUM over field Amount builds "#SUM#Amount".
    return u'#' + CalcFunctionBox->currentText() + u'#' + CalcFieldBox->currentText();
}

QString TChartCalc::builtX() const {
    const QString field = GroupFieldBox->currentIndex() >= 0 ? GroupFieldBox->currentText() : QString();
    // The enabled state chosen by groupFieldChanged decides the form: period DAY over a date field
    // OrderDate builds "#DAY#OrderDate"; no period leaves the bare field.
    if (GroupByBox->isEnabled())
        return GroupByBox->currentIndex() >= 0 ? u'#' + GroupByBox->currentText() + u'#' + field : field;
    if (SortBox->isEnabled()) {
        if (SortBox->currentIndex() == 1) return QStringLiteral("#SORTASC#") + field;
        if (SortBox->currentIndex() == 2) return QStringLiteral("#SORTDES#") + field;
        return field;
    }
    // Neither box is enabled only when no group field is selected, so x is then empty.
    return {};
}

bool TChartCalc::GetChartCalc(TDataSet* dataSet, const QString& fieldList, const QString& groupList, QString& x,
                              QString& y) {
    DT = dataSet;
    {
        // The blocker keeps groupFieldChanged from running on every clear and selection until both
        // lists and all selections are set.
        const QSignalBlocker quiet(GroupFieldBox);
        CalcFieldBox->clear();
        CalcFieldBox->addItems(fieldLines(fieldList));
        GroupFieldBox->clear();
        GroupFieldBox->addItems(fieldLines(groupList));
        QString prefix, field;
        SplitChartSource(y, prefix, field);
        // findText gives -1 for a part not in the list, which leaves that box without a selection.
        CalcFieldBox->setCurrentIndex(CalcFieldBox->findText(field, Qt::MatchExactly | Qt::MatchCaseSensitive));
        CalcFunctionBox->setCurrentIndex(CalcFunctionBox->findText(prefix, Qt::MatchExactly | Qt::MatchCaseSensitive));
        SplitChartSource(x, prefix, field);
        GroupFieldBox->setCurrentIndex(GroupFieldBox->findText(field, Qt::MatchExactly | Qt::MatchCaseSensitive));
        GroupByBox->setCurrentIndex(GroupByBox->findText(prefix, Qt::MatchExactly | Qt::MatchCaseSensitive));
        // The sort box reads the same prefix as Group By: SORTASC selects Ascending, SORTDES
        // selects Descending, and any other prefix selects None.
        SortBox->setCurrentIndex(prefix == QLatin1String("SORTASC") ? 1 : prefix == QLatin1String("SORTDES") ? 2 : 0);
    }
    groupFieldChanged();
    Ok = false;
    RunModal(*this);
    if (!Ok) return false;
    const QString newY = builtY();
    const QString newX = builtX();
    // OK with nothing changed still returns false and leaves x and y untouched.
    if (newX == x && newY == y) return false;
    x = newX;
    y = newY;
    return true;
}

bool GetChartCalc(TDataSet* dataSet, const QString& fieldList, const QString& groupList, QString& x, QString& y) {
    TChartCalc form;
    return form.GetChartCalc(dataSet, fieldList, groupList, x, y);
}
