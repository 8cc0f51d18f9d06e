/*
 * Implements the shared rows editor. The constructor lays out the list, the boxes and the buttons
 * and wires them together. showRow copies the selected row into the boxes, and edits in the boxes
 * flow back into the row's cells through writeCell; the Showing flag stops showRow's own box
 * updates from being written back. RunRows fills the list through the derived addRow, tags each
 * row with its index, runs the dialog modally and reads the list back only when both Ok and
 * Changed are set.
 */
#include "dialogs/caption_rows.h"

#include "designer/modal_runner.h"
#include "designer/pickers/dialog_buttons.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <initializer_list>

namespace {
// Where a row keeps the position of the row it was shown from.
constexpr int kRowSourceRole = Qt::UserRole + 1;
} // namespace

QString AlignmentName(TAlignment alignment) {
    switch (alignment) {
    case taRightJustify: return QStringLiteral("Right");
    case taCenter: return QStringLiteral("Center");
    // Any other alignment is shown as Left.
    default: return QStringLiteral("Left");
    }
}

TAlignment AlignmentFromName(const QString& name) {
    if (name == QLatin1String("Right")) return taRightJustify;
    if (name == QLatin1String("Center")) return taCenter;
    // Any other text, including an empty one, gives left justification.
    return taLeftJustify;
}

TCaptionRowsForm::TCaptionRowsForm(QWidget* parent, const QStringList& headers, int first)
    : QDialog(parent), first_(first) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    ListView1 = new QTreeWidget(this);
    ListView1->setHeaderLabels(headers);
    ListView1->setRootIsDecorated(false);
    // Cells are never edited in place; all edits go through the boxes below the list.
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
    // The item texts match AlignmentName, so findText in showRow finds a stored alignment.
    AlignmentBox->addItems({QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    WidthEdit = new QSpinBox(this);
    // A stored width outside 1..9999 is shown clamped, but its cell keeps the stored text until
    // the user edits the box.
    WidthEdit->setRange(1, 9999);
    form->addRow(QStringLiteral("Caption:"), CaptionEdit);
    form->addRow(QStringLiteral("Alignment:"), AlignmentBox);
    form->addRow(QStringLiteral("Width:"), WidthEdit);
    layout->addLayout(form);
    // Ok is handed to the button helper; RunRows reads it after the modal run.
    const TOkCancel ok = AddOkCancel(*this, *layout, Ok);
    OkButton = ok.Ok;
    CancelButton = ok.Cancel;

    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] { showRow(); });
    connect(CaptionEdit, &QLineEdit::textChanged, this, [this](const QString& t) { writeCell(first_, t); });
    connect(AlignmentBox, &QComboBox::currentTextChanged, this, [this](const QString& t) { writeCell(first_ + 1, t); });
    // The alignment and the width follow the caption in the two columns after first_.
    connect(WidthEdit, &QSpinBox::valueChanged, this, [this](int v) { writeCell(first_ + 2, QString::number(v)); });
    connect(AddButton, &QPushButton::clicked, this, [this] {
        addNewRow();
        // Making the appended row current selects it, and the selection change shows it in the
        // boxes.
        ListView1->setCurrentItem(ListView1->topLevelItem(ListView1->topLevelItemCount() - 1));
        Changed = true;
    });
    connect(DeleteButton, &QPushButton::clicked, this, [this] {
        QTreeWidgetItem* item = selectedRow();
        if (!item) return;
        // Deleting the item removes it from the list; showRow then reflects whatever selection
        // remains.
        delete item;
        showRow();
        Changed = true;
    });
    connect(ClearButton, &QPushButton::clicked, this, [this] {
        // Clearing an empty list does nothing and leaves Changed as it was.
        if (ListView1->topLevelItemCount() == 0) return;
        ListView1->clear();
        showRow();
        Changed = true;
    });
}

QTreeWidgetItem* TCaptionRowsForm::selectedRow() const {
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// Shows the selected row's caption, alignment and width in the boxes, or
// clears and disables them when no row is selected; Delete follows the
// selection and Clear whether there are rows.
void TCaptionRowsForm::showRow() {
    Showing = true;
    QTreeWidgetItem* item = selectedRow();
    for (QWidget* w : std::initializer_list<QWidget*>{CaptionEdit, AlignmentBox, WidthEdit}) w->setEnabled(item);
    CaptionEdit->clear();
    // These resets run while Showing is set, so they are not written into any row.
    AlignmentBox->setCurrentIndex(-1);
    WidthEdit->setValue(WidthEdit->minimum());
    if (item) {
        CaptionEdit->setText(item->text(first_));
        // An unknown alignment text gives index -1, which leaves the box blank.
        AlignmentBox->setCurrentIndex(AlignmentBox->findText(item->text(first_ + 1)));
        // A non-numeric width reads as 0, and the spin box raises it to 1.
        WidthEdit->setValue(item->text(first_ + 2).toInt());
    } else {
        // no number at all rather than the least one
        WidthEdit->clear();
    }
    DeleteButton->setEnabled(item);
    ClearButton->setEnabled(ListView1->topLevelItemCount() > 0);
    Showing = false;
}

void TCaptionRowsForm::writeCell(int column, const QString& text) {
    // Box changes made by showRow itself are ignored.
    if (Showing) return;
    QTreeWidgetItem* item = selectedRow();
    if (!item) return;
    item->setText(column, text);
    Changed = true;
}

bool TCaptionRowsForm::RunRows(const std::vector<TRow>& rows, std::vector<TRow>& edited) {
    ListView1->clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        const TRow& row = rows[i];
        addRow(row.Caption, AlignmentName(row.Alignment), QString::number(row.Width));
        // The source index stays on the item through later deletes: rows A, B, C with B deleted
        // and D added end with sources 0, 2 and -1.
        ListView1->topLevelItem(ListView1->topLevelItemCount() - 1)->setData(first_, kRowSourceRole, int(i));
    }
    showRow();
    Ok = false;
    // Both flags are reset before every run, so a previous run does not carry over.
    Changed = false;
    RunModal(*this);
    // After Cancel, or OK without a change, edited is left untouched.
    if (!(Ok && Changed)) return false;
    edited.clear();
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(i);
        const QVariant source = item->data(first_, kRowSourceRole);
        edited.push_back({item->text(first_), AlignmentFromName(item->text(first_ + 1)), item->text(first_ + 2).toInt(),
                          source.isValid() ? source.toInt() : -1});
    }
    return true;
}
