#pragma once
// The "ListView Column Editor": a list view's report columns as rows of
// caption, alignment and width, written back only after OK with a change.

#include "dialogs/caption_rows.h"
#include "model/kinds/view_items.h"

#include <vector>

class TListColumnForm : public TCaptionRowsForm {
    Q_OBJECT
public:
    explicit TListColumnForm(QWidget* parent = nullptr);
    // True when OK was pressed after a change; the columns are then replaced.
    bool EditListViewColumn(std::vector<TListColumn>& columns);

protected:
    void addRow(const QString& caption, const QString& alignment, const QString& width) override;
    void addNewRow() override;
};

bool EditListViewColumn(std::vector<TListColumn>& columns);
