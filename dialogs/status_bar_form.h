#pragma once
// The "Status Bar Panels Editor": the captions, alignments and widths of the
// page's status-bar panels, edited as rows and written back only after OK
// with a change.

#include "platform/menus.h"

#include <QtWidgets/QDialog>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

class TStatusBarForm : public QDialog {
    Q_OBJECT
public:
    explicit TStatusBarForm(QWidget* parent = nullptr);
    // True when the panels were rebuilt from the rows.
    bool EditStatusBar(std::vector<TStatusPanel>& st);

    QTreeWidget* ListView1;
    QLineEdit* CaptionEdit;
    QComboBox* AlignmentBox;
    QSpinBox* WidthEdit;
    QPushButton* AddButton;
    QPushButton* DeleteButton;
    QPushButton* ClearButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    bool Ok = false;
    bool Changed = false;
    bool Showing = false;

private:
    void showRow();
    void addRow(const QString& caption, const QString& alignment, const QString& width);
    void writeCell(int column, const QString& text);
};

bool EditStatusBar(std::vector<TStatusPanel>& st);

// "Left", "Right" or "Center".
QString AlignmentName(TAlignment alignment);
// taRightJustify for "Right", taCenter for "Center", else taLeftJustify.
TAlignment AlignmentFromName(const QString& name);
