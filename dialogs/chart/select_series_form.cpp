/*
 * Builds the series type picker. SeriesTypeName and SeriesTypeIcon give each type number from 0 to
 * kSeriesTypeCount-1 a label and a drawn 32 by 32 picture. The constructor puts one icon item per
 * type into a static icon list, and SelectSeriesType runs the form and reads the chosen item back.
 * Each item carries its type number under Qt::UserRole, so the result depends on neither the item
 * order nor the label text.
 */
#include "dialogs/chart/select_series_form.h"

#include "designer/modal_runner.h"
#include "dialogs/chart/chart_dialog_buttons.h"

#include <QtGui/QPainter>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

QString SeriesTypeName(int type) {
    static const char* const names[kSeriesTypeCount] = {"Line", "Bar", "Horiz Bar", "Area", "Point", "Pie"};
    // Any number outside 0 to kSeriesTypeCount-1, negative ones included, gives an empty string
    // rather than reading past the table.
    return type >= 0 && type < kSeriesTypeCount ? QString::fromUtf8(names[type]) : QString();
}

QIcon SeriesTypeIcon(int type) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkBlue, 2));
    p.setBrush(QColor(0x40, 0x80, 0xE0));
    switch (type) {
    case stLine: p.drawPolyline(QPolygon({QPoint(3, 26), QPoint(11, 14), QPoint(19, 20), QPoint(29, 5)})); break;
    case stBar:
        // Three bars rise from left to right with their feet at y 26: bar i is (i+1)*7 high, so
        // for i = 2 it starts at y 5 and is 21 high.
        for (int i = 0; i < 3; ++i) p.drawRect(4 + i * 9, 26 - (i + 1) * 7, 6, (i + 1) * 7);
        break;
    case stHBar:
        // The lying bars all start at x 3 and are 8, 16 and then 24 pixels long.
        for (int i = 0; i < 3; ++i) p.drawRect(3, 4 + i * 9, (i + 1) * 8, 6);
        break;
    case stArea: p.drawPolygon(QPolygon({QPoint(3, 29), QPoint(3, 18), QPoint(12, 10), QPoint(20, 16), QPoint(29, 6), QPoint(29, 29)})); break;
    case stPoint:
        for (const QPoint c : {QPoint(7, 22), QPoint(14, 12), QPoint(22, 18), QPoint(26, 7)}) p.drawRect(c.x() - 2, c.y() - 2, 4, 4);
        break;
    // Pie, and any number not listed above, draws a three-quarter pie; QPainter takes angles in
    // sixteenths of a degree, so 270 * 16 is 270 degrees.
    default: p.drawPie(3, 3, 26, 26, 0, 270 * 16); break;
    }
    return QIcon(pixmap);
}

TSelectSeriesForm::TSelectSeriesForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select Series "));
    SeriesList = new QListWidget(this);
    SeriesList->setObjectName(QStringLiteral("SeriesList"));
    SeriesList->setViewMode(QListView::IconMode);
    SeriesList->setIconSize(QSize(32, 32));
    SeriesList->setMovement(QListView::Static);
    SeriesList->setGridSize(QSize(72, 64));
    SeriesList->setMinimumSize(240, 160);
    for (int type = 0; type < kSeriesTypeCount; ++type) {
        auto* item = new QListWidgetItem(SeriesTypeIcon(type), SeriesTypeName(type), SeriesList);
        item->setData(Qt::UserRole, type);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SeriesList);
    layout->addWidget(AddOkCancel(*this, Ok));
    // A double click counts as OK: Ok is set before the form is accepted.
    connect(SeriesList, &QListWidget::itemDoubleClicked, this, [this] {
        Ok = true;
        accept();
    });
    SetFixedDialogWindow(*this);
}

bool TSelectSeriesForm::SelectSeriesType(TSeriesType& seriesType) {
    // Ok is cleared first so that a form run twice does not keep the answer of its last run.
    Ok = false;
    RunModal(*this);
    const QListWidgetItem* item = SeriesList->currentItem();
    // Fails on cancel, on no current item, or on a current item that was deselected; seriesType is
    // left untouched then.
    if (!Ok || !item || !item->isSelected()) return false;
    seriesType = static_cast<TSeriesType>(item->data(Qt::UserRole).toInt());
    return true;
}

bool SelectSeriesType(TSeriesType& seriesType) {
    TSelectSeriesForm form;
    return form.SelectSeriesType(seriesType);
}
