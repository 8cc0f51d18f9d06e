#include "dialogs/list_column_form.h"

#include "designer/modal_runner.h"
#include "designer/pickers/dialog_buttons.h"
#include "dialogs/caption_rows.h"

#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {
QString alignmentName(TColumnAlignment a) {
    return a == caRight ? QStringLiteral("Right") : a == caCenter ? QStringLiteral("Center") : QStringLiteral("Left");
}

TColumnAlignment alignmentOf(const QString& name) {
    if (name == QLatin1String("Right")) return caRight;
    if (name == QLatin1String("Center")) return caCenter;
    return caLeft;
}

// The icon every row carries: a small column sign.
QIcon columnIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::darkGray);
    p.drawRect(1, 2, 13, 11);
    p.fillRect(2, 3, 12, 3, Qt::lightGray);
    p.drawLine(6, 3, 6, 12);
    return QIcon(pixmap);
}
} // namespace

TListColumnForm::TListColumnForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("ListView Column Editor"));
    setObjectName(QStringLiteral("ListColumnForm"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    ListView1 = new QTreeWidget(this);
    ListView1->setHeaderLabels({QStringLiteral("Caption"), QStringLiteral("Alignment"), QStringLiteral("Width")});
    ListView1->setColumnWidth(0, 180);
    ListView1->setColumnWidth(1, 90);
    ListView1->setRootIsDecorated(false);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(ListView1, 1);
    auto* buttons = new QVBoxLayout;
    AddButton = new QPushButton(QStringLiteral("&Add"), this);
    DeleteButton = new QPushButton(QStringLiteral("&Delete"), this);
    ClearButton = new QPushButton(QStringLiteral("C&lear"), this);
    for (QPushButton* b : {AddButton, DeleteButton, ClearButton}) buttons->addWidget(b);
    buttons->addStretch(1);
    top->addLayout(buttons);
    layout->addLayout(top, 1);
    auto* form = new QFormLayout;
    CaptionEdit = new QLineEdit(this);
    AlignmentBox = new QComboBox(this);
    AlignmentBox->addItems({QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    WidthEdit = new QSpinBox(this);
    WidthEdit->setRange(1, 9999);
    form->addRow(QStringLiteral("Caption:"), CaptionEdit);
    form->addRow(QStringLiteral("Alignment:"), AlignmentBox);
    form->addRow(QStringLiteral("Width:"), WidthEdit);
    layout->addLayout(form);
    const TOkCancel ok = AddOkCancel(*this, *layout, Ok);
    OkButton = ok.Ok;
    CancelButton = ok.Cancel;
    resize(440, 340);

    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] { showRow(); });
    connect(CaptionEdit, &QLineEdit::textChanged, this, [this](const QString& t) { writeCell(0, t); });
    connect(AlignmentBox, &QComboBox::currentTextChanged, this, [this](const QString& t) { writeCell(1, t); });
    connect(WidthEdit, &QSpinBox::valueChanged, this, [this](int v) { writeCell(2, QString::number(v)); });
    connect(AddButton, &QPushButton::clicked, this, [this] {
        addRow(QStringLiteral("New Column"), QStringLiteral("Left"), QStringLiteral("100"));
        ListView1->setCurrentItem(ListView1->topLevelItem(ListView1->topLevelItemCount() - 1));
        Changed = true;
    });
    connect(DeleteButton, &QPushButton::clicked, this, [this] {
        const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
        if (selected.isEmpty()) return;
        delete selected.first();
        showRow();
        Changed = true;
    });
    connect(ClearButton, &QPushButton::clicked, this, [this] {
        if (ListView1->topLevelItemCount() == 0) return;
        ListView1->clear();
        showRow();
        Changed = true;
    });
}

void TListColumnForm::addRow(const QString& caption, const QString& alignment, const QString& width) {
    static const QIcon icon = columnIcon();
    auto* item = new QTreeWidgetItem(ListView1, {caption, alignment, width});
    item->setIcon(0, icon);
}

void TListColumnForm::showRow() {
    Showing = true;
    ShowCaptionRow(*ListView1, 0, {CaptionEdit, AlignmentBox, WidthEdit, DeleteButton, ClearButton});
    Showing = false;
}

void TListColumnForm::writeCell(int column, const QString& text) {
    if (!Showing && WriteSelectedCell(*ListView1, column, text)) Changed = true;
}

bool TListColumnForm::EditListViewColumn(std::vector<TListColumn>& columns) {
    ListView1->clear();
    for (const TListColumn& c : columns) addRow(c.Caption, alignmentName(c.Alignment), QString::number(c.Width));
    showRow();
    Ok = false;
    Changed = false;
    RunModal(*this);
    if (!(Ok && Changed)) return false;
    std::vector<TListColumn> rebuilt;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(i);
        TListColumn column;
        column.Caption = item->text(0);
        column.Alignment = alignmentOf(item->text(1));
        column.Width = item->text(2).toInt();
        rebuilt.push_back(column);
    }
    columns = std::move(rebuilt);
    return true;
}

bool EditListViewColumn(std::vector<TListColumn>& columns) {
    TListColumnForm form;
    return form.EditListViewColumn(columns);
}
