/*
 * Edits the column list of a database grid block. The list widget shows one row per entry of
 * DBGridColumns in the same order, and selected() maps the current row back to its column. Every
 * control writes its value into the selected column through the edit wrapper or the colour and
 * font buttons; Showing stops those writes while showColumn fills the controls. Each change sets
 * Changed and asks the designer to refresh. Web grids show a link field in place of the pick list
 * and drop-down rows, and both store into the column's PickList.
 */
#include "dialogs/db/db_grid_columns_form.h"

#include "designer/modal_runner.h"
#include "dialogs/db/object_field_names.h"
#include "dialogs/db/select_fields_form.h"
#include "editors/editor_service.h"
#include "model/block_io.h"
#include "model/kinds/database.h"
#include "model/records.h"
#include "model/services.h"
#include "platform/dialogs.h"
#include "platform/sql_data_set.h"
#include "player/page_form_base.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

namespace {
// The entries of a pick list typed as text: one per line, whatever ends the
// lines (the text editor gives CR LF), without empty ones.
QStringList pickListEntries(const QString& text) {
    // Empty lines are dropped, so lines "Red", "" and "Blue" give Red and Blue.
    QStringList entries = SplitStoredLines(text);
    entries.removeAll(QString());
    return entries;
}

// A pick list as the text editor and the link field show it.
QString pickListText(const QStringList& entries) { return entries.join(QStringLiteral("\r\n")); }

// The order must follow TAlignment, because indexes are cast straight to it and showColumn treats
// values above taCenter as outside the list.
QComboBox* alignmentBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->addItems({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")});
    return box;
}
} // namespace

QString TDBGridColumnsForm::ColumnCaption(const TDBGridColumn& column, int index) {
    // A column with no field shows its index, so index 2 reads "[Column2]".
    return column.FieldName.isEmpty() ? QStringLiteral("[Column%1]").arg(index) : column.FieldName;
}

TDBGridColumnsForm::TDBGridColumnsForm(TZxDBGridBlock& grid, TPageFormBase& page, bool web, QWidget* parent)
    : QDialog(parent), DBGridColumns(grid.Columns), grid_(grid), page_(page), web_(web) {
    setWindowTitle(QStringLiteral("DBGrid Columns"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    List = new QListWidget(this);
    left->addWidget(List, 1);
    auto* listButtons = new QHBoxLayout;
    const auto button = [&](QBoxLayout* layout, QWidget* owner, const QString& text, auto slot) {
        auto* b = new QPushButton(text, owner);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        layout->addWidget(b);
        return b;
    };
    AddButton = button(listButtons, this, QStringLiteral("Add"), [this] { AddClick(); });
    DeleteButton = button(listButtons, this, QStringLiteral("Delete"), [this] { DeleteClick(); });
    ClearButton = button(listButtons, this, QStringLiteral("Clear"), [this] { ClearClick(); });
    UpButton = button(listButtons, this, QStringLiteral("Up"), [this] { UpClick(); });
    DownButton = button(listButtons, this, QStringLiteral("Down"), [this] { DownClick(); });
    left->addLayout(listButtons);
    top->addLayout(left, 1);

    // the field names of the grid's data set
    QStringList fieldNames;
    // Field names are offered only when DataSetName names an object on the page; otherwise the
    // combos start empty but stay editable.
    if (const TZxObject* source = page.GetZxObjectFromName(grid.DataSetName); source && !grid.DataSetName.isEmpty())
        fieldNames = ObjectFieldNames(source, &page);

    auto* right = new QVBoxLayout;
    General = new QGroupBox(QStringLiteral("General"), this);
    auto* general = new QFormLayout(General);
    FieldNameBox = new QComboBox(General);
    FieldNameBox->setEditable(true);
    FieldNameBox->addItems(fieldNames);
    AlignmentBox = alignmentBox(General);
    ReadOnlyBox = new QCheckBox(QStringLiteral("Read Only"), General);
    DropDownRowsEdit = new QSpinBox(General);
    // The spin boxes clamp what showColumn puts in them, and Showing keeps a clamped value from
    // being written back to the column.
    DropDownRowsEdit->setRange(1, 99);
    DropDownRowsLabel = new QLabel(QStringLiteral("DropDownRows:"), General);
    WidthEdit = new QSpinBox(General);
    WidthEdit->setRange(1, 9999);
    LinkFieldBox = new QComboBox(General);
    LinkFieldBox->setEditable(true);
    LinkFieldBox->addItems(fieldNames);
    LinkFieldLabel = new QLabel(QStringLiteral("Link Field:"), General);
    general->addRow(QStringLiteral("Field Name:"), FieldNameBox);
    general->addRow(QStringLiteral("Alignment:"), AlignmentBox);
    general->addRow(QString(), ReadOnlyBox);
    general->addRow(DropDownRowsLabel, DropDownRowsEdit);
    general->addRow(QStringLiteral("Width:"), WidthEdit);
    general->addRow(LinkFieldLabel, LinkFieldBox);
    auto* generalButtons = new QHBoxLayout;
    PickListButton = button(generalButtons, General, QStringLiteral("Pick List..."), [this] { PickListClick(); });
    // The member pointer lets one handler serve both Font and TitleFont. The font is edited on a
    // copy and stored only when the font dialog is accepted.
    const auto fontButton = [&](QBoxLayout* layout, QWidget* owner, TFont TDBGridColumn::*font) {
        return button(layout, owner, QStringLiteral("Font..."), [this, font] {
            TDBGridColumn* c = selected();
            if (Showing || !c) return;
            TFont f = c->*font;
            if (!Editors().GetFont(f)) return;
            c->*font = f;
            changed();
        });
    };
    const auto fontColorButton = [&](QBoxLayout* layout, QWidget* owner, TFont TDBGridColumn::*font) {
        return button(layout, owner, QStringLiteral("Font Color..."), [this, font] {
            TDBGridColumn* c = selected();
            if (Showing || !c) return;
            TColor color = (c->*font).Color;
            // A cancelled dialog, or one that returns the same colour, changes nothing and does
            // not mark the dialog as changed.
            if (!Editors().SelectColor(color) || color == (c->*font).Color) return;
            (c->*font).Color = color;
            changed();
        });
    };
    const auto colorButton = [&](QBoxLayout* layout, QWidget* owner, TColor TDBGridColumn::*member) {
        return button(layout, owner, QStringLiteral("Back Color..."), [this, member] {
            TDBGridColumn* c = selected();
            if (Showing || !c) return;
            TColor color = c->*member;
            if (!Editors().SelectColor(color) || color == c->*member) return;
            c->*member = color;
            changed();
        });
    };
    FontButton = fontButton(generalButtons, General, &TDBGridColumn::Font);
    FontColorButton = fontColorButton(generalButtons, General, &TDBGridColumn::Font);
    ColorButton = colorButton(generalButtons, General, &TDBGridColumn::Color);
    general->addRow(generalButtons);
    right->addWidget(General);

    Title = new QGroupBox(QStringLiteral("Title"), this);
    auto* title = new QFormLayout(Title);
    CaptionEdit = new QLineEdit(Title);
    TitleAlignmentBox = alignmentBox(Title);
    title->addRow(QStringLiteral("Caption:"), CaptionEdit);
    title->addRow(QStringLiteral("Alignment:"), TitleAlignmentBox);
    auto* titleButtons = new QHBoxLayout;
    TitleFontButton = fontButton(titleButtons, Title, &TDBGridColumn::TitleFont);
    TitleFontColorButton = fontColorButton(titleButtons, Title, &TDBGridColumn::TitleFont);
    TitleColorButton = colorButton(titleButtons, Title, &TDBGridColumn::TitleColor);
    title->addRow(titleButtons);
    right->addWidget(Title);
    right->addStretch(1);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    CloseButton = button(closeRow, this, QStringLiteral("Close"), [this] { accept(); });
    right->addLayout(closeRow);
    top->addLayout(right, 1);

    // web projects link a column to a field; desktop columns have pick lists
    LinkFieldLabel->setVisible(web_);
    LinkFieldBox->setVisible(web_);
    PickListButton->setVisible(!web_);
    DropDownRowsLabel->setVisible(!web_);
    DropDownRowsEdit->setVisible(!web_);

    // Wraps a setter with the selection and Showing checks and the call to changed(); the value's
    // type comes from each signal's parameter.
    const auto edit = [this](auto apply) {
        return [this, apply](auto value) {
            TDBGridColumn* c = selected();
            if (Showing || !c) return;
            apply(*c, value);
            changed();
        };
    };
    // Fires on typing and on picking alike, and the list row is renamed each time; during
    // showColumn's setEditText, Showing stops it.
    connect(FieldNameBox, &QComboBox::currentTextChanged, this, edit([this](TDBGridColumn& c, const QString& t) {
                c.FieldName = t;
                refreshRow(List->currentRow());
            }));
    // The link field is stored as the column's pick list, so the text "Name" gives PickList
    // ["Name"].
    connect(LinkFieldBox, &QComboBox::currentTextChanged, this, edit([this](TDBGridColumn& c, const QString& t) {
                c.PickList = pickListEntries(t);
                refreshRow(List->currentRow());
            }));
    // activated fires only on a user's choice, and a negative index is skipped.
    connect(AlignmentBox, &QComboBox::activated, this,
            edit([](TDBGridColumn& c, int i) { if (i >= 0) c.Alignment = TAlignment(i); }));
    connect(TitleAlignmentBox, &QComboBox::activated, this,
            edit([](TDBGridColumn& c, int i) { if (i >= 0) c.TitleAlignment = TAlignment(i); }));
    connect(ReadOnlyBox, &QCheckBox::toggled, this, edit([](TDBGridColumn& c, bool on) { c.ReadOnly = on; }));
    connect(DropDownRowsEdit, &QSpinBox::valueChanged, this, edit([](TDBGridColumn& c, int v) { c.DropDownRows = v; }));
    connect(WidthEdit, &QSpinBox::valueChanged, this, edit([](TDBGridColumn& c, int v) { c.Width = v; }));
    // textEdited fires only on typing, so filling the caption in showColumn does not trigger it.
    connect(CaptionEdit, &QLineEdit::textEdited, this, edit([](TDBGridColumn& c, const QString& t) { c.TitleCaption = t; }));
    connect(List, &QListWidget::currentRowChanged, this, [this] { showColumn(); });

    fillList();
    resize(640, 480);
}

TDBGridColumn* TDBGridColumnsForm::selected() {
    const int row = List->currentRow();
    return row >= 0 && row < int(DBGridColumns.size()) ? &DBGridColumns[size_t(row)] : nullptr;
}

// The icon tells columns bound to a field from those without one.
void TDBGridColumnsForm::refreshRow(int row) {
    QListWidgetItem* item = List->item(row);
    if (!item || row >= int(DBGridColumns.size())) return;
    const TDBGridColumn& c = DBGridColumns[size_t(row)];
    item->setText(ColumnCaption(c, row));
    item->setIcon(style()->standardIcon(c.FieldName.isEmpty() ? QStyle::SP_FileIcon : QStyle::SP_FileLinkIcon));
}

void TDBGridColumnsForm::fillList() {
    {
        // Signals are blocked so that filling and selecting rows do not call showColumn once per
        // row; it runs once below.
        const QSignalBlocker block(List);
        List->clear();
        for (size_t i = 0; i < DBGridColumns.size(); ++i) {
            List->addItem(QString());
            refreshRow(int(i));
        }
        if (List->count() > 0) List->setCurrentRow(0);
    }
    showColumn();
}

void TDBGridColumnsForm::showColumn() {
    Showing = true;
    const TDBGridColumn* c = selected();
    General->setEnabled(c != nullptr);
    Title->setEnabled(c != nullptr);
    if (c) {
        FieldNameBox->setEditText(c->FieldName);
        // an alignment outside the list selects nothing and stays as it is
        AlignmentBox->setCurrentIndex(c->Alignment <= taCenter ? int(c->Alignment) : -1);
        ReadOnlyBox->setChecked(c->ReadOnly);
        DropDownRowsEdit->setValue(c->DropDownRows);
        WidthEdit->setValue(c->Width);
        LinkFieldBox->setEditText(pickListText(c->PickList));
        CaptionEdit->setText(c->TitleCaption);
        TitleAlignmentBox->setCurrentIndex(c->TitleAlignment <= taCenter ? int(c->TitleAlignment) : -1);
    } else {
        // nothing selected: no values of a column that is gone
        FieldNameBox->setEditText(QString());
        AlignmentBox->setCurrentIndex(-1);
        ReadOnlyBox->setChecked(false);
        // Spin boxes cannot show nothing, so they show their lowest value.
        DropDownRowsEdit->setValue(DropDownRowsEdit->minimum());
        WidthEdit->setValue(WidthEdit->minimum());
        LinkFieldBox->setEditText(QString());
        CaptionEdit->clear();
        TitleAlignmentBox->setCurrentIndex(-1);
    }
    Showing = false;
}

void TDBGridColumnsForm::changed() {
    Changed = true;
    // The designer is redrawn after every change, not only when the dialog closes.
    DesignerServices().DoRefresh();
}

// A web column gets kWebNoColor as its back colour. Selecting the new row shows it through the
// currentRowChanged signal.
void TDBGridColumnsForm::appendEmptyColumn() {
    TDBGridColumn c;
    if (web_) c.Color = kWebNoColor;
    DBGridColumns.push_back(c);
    List->addItem(QString());
    refreshRow(int(DBGridColumns.size()) - 1);
    List->setCurrentRow(int(DBGridColumns.size()) - 1);
    changed();
}

bool TDBGridColumnsForm::confirm(const QString& text) {
    return MessageDlg(QStringLiteral("Information"), text, mtConfirmation, mbYesNo) == mrYes;
}

// Each check that fails offers to add an empty column by hand; only an active data set table or
// query gets its fields offered.
void TDBGridColumnsForm::AddClick() {
    const QString name = grid_.DataSetName;
    if (name.isEmpty()) {
        if (confirm(QStringLiteral("The DataSet property is missing. Add column manually?"))) appendEmptyColumn();
        return;
    }
    TZxObject* object = page_.GetZxObjectFromName(name);
    if (!object) {
        if (confirm(QStringLiteral("The DataSet \"%1\" can not be found. Add column manually?").arg(name))) appendEmptyColumn();
        return;
    }
    auto* block = dynamic_cast<TZxDataSetBlock*>(object->Properties.get());
    if ((object->ObjectType != otDBTable && object->ObjectType != otDBQuery) || !block) {
        if (confirm(QStringLiteral("The Object \"%1\" is not a DataSet object. Add column manually?").arg(name)))
            appendEmptyColumn();
        return;
    }
    if (!block->DataSet().Active()) {
        if (!confirm(QStringLiteral("The DataSet \"%1\" is not active. Open it?").arg(name))) return;
        try {
            // A table opens by itself, while a query is given the page. An Exception is shown as
            // an error and adds nothing.
            if (auto* table = dynamic_cast<TZxDBTableBlock*>(block)) table->DoActive(true, 2);
            else if (auto* query = dynamic_cast<TZxDBQueryBlock*>(block)) query->DoActive(&page_, true, 2);
        } catch (const Exception& e) {
            MessageDlg(QStringLiteral("Error"), e.Message, mtError);
            return;
        }
    }
    // Checked again, because the attempt to open may return without making the data set active.
    if (!block->DataSet().Active()) {
        if (confirm(QStringLiteral("The DataSet \"%1\" is not active. Add column manually?").arg(name))) appendEmptyColumn();
        return;
    }
    QStringList chosen;
    if (!SelectFields(&block->DataSet(), chosen)) return;
    // Chosen fields are added in the order returned, after the existing columns; the current row
    // stays where it was.
    for (const QString& field : chosen) {
        TDBGridColumn c;
        c.FieldName = field;
        if (web_) c.Color = kWebNoColor;
        DBGridColumns.push_back(c);
        List->addItem(QString());
        refreshRow(int(DBGridColumns.size()) - 1);
    }
    changed();
}

void TDBGridColumnsForm::DeleteClick() {
    const int row = List->currentRow();
    if (row < 0 || row >= int(DBGridColumns.size())) return;
    DBGridColumns.erase(DBGridColumns.begin() + row);
    {
        const QSignalBlocker block(List);
        delete List->takeItem(row);
        // Later rows are relabelled because unbound captions use the index: deleting row 1 of
        // [Column0], [Column1], [Column2] turns the last one into [Column1].
        for (int i = row; i < List->count(); ++i) refreshRow(i);
        // With signals blocked, clearing the selection does not call showColumn, so it is called
        // once below.
        List->setCurrentRow(-1);
    }
    showColumn();
    changed();
}

void TDBGridColumnsForm::ClearClick() {
    if (DBGridColumns.empty()) return;
    if (MessageDlg(QStringLiteral("Confirm"), QStringLiteral("Are you sure you want to delete all the columns?"),
                   mtConfirmation, mbYesNo) != mrYes)
        return;
    DBGridColumns.clear();
    {
        const QSignalBlocker block(List);
        List->clear();
    }
    showColumn();
    changed();
}

void TDBGridColumnsForm::move(int by) {
    const int row = List->currentRow();
    const int to = row + by;
    // Moves past either end are ignored: Up on row 0 gives -1, and Down on the last row gives the
    // column count.
    if (row < 0 || to < 0 || to >= int(DBGridColumns.size())) return;
    std::swap(DBGridColumns[size_t(row)], DBGridColumns[size_t(to)]);
    refreshRow(row);
    refreshRow(to);
    // The selection follows the moved column, and both rows were relabelled first because their
    // indexes changed.
    List->setCurrentRow(to);
    changed();
}

void TDBGridColumnsForm::UpClick() { move(-1); }
void TDBGridColumnsForm::DownClick() { move(1); }

void TDBGridColumnsForm::PickListClick() {
    TDBGridColumn* c = selected();
    if (Showing || !c) return;
    QString text = pickListText(c->PickList);
    const QString before = text;
    if (!Editors().EditText(text) || text == before) return;
    const QStringList entries = pickListEntries(text);
    // Only a different list of entries counts; text that differs only by a blank line gives the
    // same entries.
    if (entries == c->PickList) return;
    c->PickList = entries;
    changed();
}

bool TDBGridColumnsForm::EditDBGridColumns() {
    // The dialog's result is ignored; only whether anything changed is reported.
    RunModal(*this);
    return Changed;
}

bool EditDBGridColumns(TZxDBGridBlock& grid, TPageFormBase& page, bool web) {
    TDBGridColumnsForm form(grid, page, web);
    return form.EditDBGridColumns();
}
