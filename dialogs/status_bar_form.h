#pragma once
// The "Status Bar Panels Editor": the captions, alignments and widths of the
// page's status-bar panels, edited as rows and written back only after OK
// with a change.

#include "dialogs/caption_rows.h"

#include <vector>

class TStatusBarForm : public TCaptionRowsForm {
    Q_OBJECT
public:
    explicit TStatusBarForm(QWidget* parent = nullptr);
    // True when the panels were rebuilt from the rows.
    bool EditStatusBar(std::vector<TStatusPanel>& st);

protected:
    void addRow(const QString& caption, const QString& alignment, const QString& width) override;
    void addNewRow() override;
};

bool EditStatusBar(std::vector<TStatusPanel>& st);
