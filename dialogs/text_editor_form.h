#pragma once
// The "Text Editor": edits any multi-line text property as a whole. The text
// comes back with every line followed by CR LF.

#include <QtWidgets/QDialog>

class QPlainTextEdit;
class QPushButton;

class TTextEditorForm : public QDialog {
    Q_OBJECT
public:
    explicit TTextEditorForm(QWidget* parent = nullptr);
    // Shows the text; True when OK was pressed after a change, the text then replaced.
    bool EditText(QString& text);

    QPlainTextEdit* Memo1;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QPushButton* LoadButton;
    QPushButton* SaveButton;
    QPushButton* ClearButton;
    bool Ok = false;
    bool Changed = false;

private:
    void load();
    void saveAs();
    bool showing_ = false;
};

bool EditText(QString& text);

// The memo's lines, each followed by CR LF ("" for an empty memo).
QString LinesWithCrLf(const QString& memoText);
