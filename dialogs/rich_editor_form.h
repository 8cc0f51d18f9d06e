#pragma once
// The "Rich Editor": formatted text edited with a tool bar of font, size,
// colour, style, alignment and bullet controls. One instance lives on between
// calls, so its tool bar and file dialogs keep their last state. Content
// travels as RTF, and only OK with the document modified writes it back, so
// untouched content keeps its stored bytes.

#include <QtWidgets/QDialog>

class QFontComboBox;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolButton;
class QTextCharFormat;

class TRichEditorForm : public QDialog {
    Q_OBJECT
public:
    explicit TRichEditorForm(QWidget* parent = nullptr);
    // True when OK was pressed with the editor modified; the control's
    // content is then replaced.
    bool EditRichText(QTextEdit* control);

    QTextEdit* Editor;
    QFontComboBox* FontName;
    QLineEdit* FontSize;
    QPushButton* ColorButton;
    QToolButton* BoldButton;
    QToolButton* ItalicButton;
    QToolButton* UnderlineButton;
    QToolButton* LeftAlign;
    QToolButton* CenterAlign;
    QToolButton* RightAlign;
    QToolButton* BulletsButton;
    QToolButton* ClearButton;
    QToolButton* CutButton;
    QToolButton* CopyButton;
    QToolButton* PasteButton;
    QToolButton* UndoButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QPushButton* LoadButton;
    QPushButton* SaveButton;
    QPushButton* PanelClearButton;
    bool Ok = false;
    bool FUpdating = false;
    QString LastFolder;

private:
    void selectionChanged();
    void mergeFormat(const QTextCharFormat& format);
    void applySize();
    void clearText();
    void load();
    void saveAs();
};

// The one rich text editor, made on first use.
TRichEditorForm& RichEditorForm();
bool EditRichText(QTextEdit* control);
