#pragma once
// The "DBGrid Columns" dialog: edits a grid's designed columns in place
// (no cancelling): adds them by hand or from the fields of the grid's data
// set, deletes, clears and reorders them, and sets each column's field,
// title, alignment, width, fonts, colours and pick list (desktop) or link
// field (web).

#include "model/kinds/grid_navigator.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class TPageFormBase;

class TDBGridColumnsForm final : public QDialog {
    Q_OBJECT
public:
    TDBGridColumnsForm(TZxDBGridBlock& grid, TPageFormBase& page, bool web, QWidget* parent = nullptr);
    // Runs the dialog; true when anything was changed.
    bool EditDBGridColumns();

    void AddClick();
    void DeleteClick();
    void ClearClick();
    void UpClick();
    void DownClick();
    void PickListClick();
    // "[Column<n>]" for a column without a field name.
    static QString ColumnCaption(const TDBGridColumn& column, int index);

    std::vector<TDBGridColumn>& DBGridColumns;
    bool Changed = false;
    bool Showing = false;

    QListWidget* List = nullptr;
    QGroupBox *General = nullptr, *Title = nullptr;
    QComboBox *FieldNameBox = nullptr, *AlignmentBox = nullptr, *LinkFieldBox = nullptr;
    QCheckBox* ReadOnlyBox = nullptr;
    QSpinBox *DropDownRowsEdit = nullptr, *WidthEdit = nullptr;
    QLabel *DropDownRowsLabel = nullptr, *LinkFieldLabel = nullptr;
    QPushButton *PickListButton = nullptr, *FontButton = nullptr, *FontColorButton = nullptr, *ColorButton = nullptr;
    QLineEdit* CaptionEdit = nullptr;
    QComboBox* TitleAlignmentBox = nullptr;
    QPushButton *TitleFontButton = nullptr, *TitleFontColorButton = nullptr, *TitleColorButton = nullptr;
    QPushButton *AddButton = nullptr, *DeleteButton = nullptr, *ClearButton = nullptr, *UpButton = nullptr,
                *DownButton = nullptr, *CloseButton = nullptr;

private:
    TDBGridColumn* selected();
    void fillList();
    void refreshRow(int row);
    void showColumn();
    void changed();
    void appendEmptyColumn();
    bool confirm(const QString& text);
    void move(int by);
    TZxDBGridBlock& grid_;
    TPageFormBase& page_;
    bool web_;
};

// True when anything was changed. A web project's columns show their link field.
bool EditDBGridColumns(TZxDBGridBlock& grid, TPageFormBase& page, bool web);
