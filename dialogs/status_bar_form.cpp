#include "dialogs/status_bar_form.h"

#include "designer/modal_runner.h"
#include "designer/pickers/dialog_buttons.h"
#include "dialogs/caption_rows.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

QString AlignmentName(TAlignment alignment) {
    switch (alignment) {
    case taRightJustify: return QStringLiteral("Right");
    case taCenter: return QStringLiteral("Center");
    default: return QStringLiteral("Left");
    }
}

TAlignment AlignmentFromName(const QString& name) {
    if (name == QLatin1String("Right")) return taRightJustify;
    if (name == QLatin1String("Center")) return taCenter;
    return taLeftJustify;
}

TStatusBarForm::TStatusBarForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Status Bar Panels Editor"));
    setObjectName(QStringLiteral("StatusBarForm"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Caption"), QStringLiteral("Alignment"),
                                QStringLiteral("Width")});
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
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
    resize(460, 360);

    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] { showRow(); });
    connect(CaptionEdit, &QLineEdit::textChanged, this, [this](const QString& t) { writeCell(1, t); });
    connect(AlignmentBox, &QComboBox::currentTextChanged, this, [this](const QString& t) { writeCell(2, t); });
    connect(WidthEdit, &QSpinBox::valueChanged, this, [this](int v) { writeCell(3, QString::number(v)); });
    connect(AddButton, &QPushButton::clicked, this, [this] {
        const QString name = QStringLiteral("Panel%1").arg(ListView1->topLevelItemCount());
        addRow(name, QStringLiteral("Left"), QStringLiteral("100"));
        ListView1->setCurrentItem(ListView1->topLevelItem(ListView1->topLevelItemCount() - 1));
        Changed = true;
    });
    connect(DeleteButton, &QPushButton::clicked, this, [this] {
        QTreeWidgetItem* item = ListView1->currentItem();
        if (!item || !item->isSelected()) return;
        delete item;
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

void TStatusBarForm::addRow(const QString& caption, const QString& alignment, const QString& width) {
    // the name is the row's index when it is added; names are shown only
    auto* item = new QTreeWidgetItem(ListView1);
    item->setText(0, QStringLiteral("Panel%1").arg(ListView1->topLevelItemCount() - 1));
    item->setText(1, caption);
    item->setText(2, alignment);
    item->setText(3, width);
}

void TStatusBarForm::showRow() {
    Showing = true;
    ShowCaptionRow(*ListView1, 1, {CaptionEdit, AlignmentBox, WidthEdit, DeleteButton, ClearButton});
    Showing = false;
}

void TStatusBarForm::writeCell(int column, const QString& text) {
    if (!Showing && WriteSelectedCell(*ListView1, column, text)) Changed = true;
}

bool TStatusBarForm::EditStatusBar(std::vector<TStatusPanel>& st) {
    ListView1->clear();
    for (const TStatusPanel& panel : st) addRow(panel.Text, AlignmentName(panel.Alignment), QString::number(panel.Width));
    showRow();
    Ok = false;
    Changed = false;
    RunModal(*this);
    if (!(Ok && Changed)) return false;
    std::vector<TStatusPanel> panels;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(i);
        TStatusPanel panel;
        panel.Text = item->text(1);
        panel.Alignment = AlignmentFromName(item->text(2));
        panel.Width = item->text(3).toInt();
        panels.push_back(panel);
    }
    st = std::move(panels);
    return true;
}

bool EditStatusBar(std::vector<TStatusPanel>& st) {
    TStatusBarForm form;
    return form.EditStatusBar(st);
}
