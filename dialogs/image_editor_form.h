#pragma once
// The "Image Editor": shows a picture with its type and size over a
// checkerboard, loads one from a file, saves it and clears it. In icon-only
// mode only an icon (or no picture) can be confirmed.

#include "platform/graphics.h"

#include <QtWidgets/QDialog>

class QLabel;
class QPushButton;
class QWidget;

class TImageEditorForm : public QDialog {
    Q_OBJECT
public:
    explicit TImageEditorForm(QWidget* parent = nullptr);
    // True when OK was pressed after a change; the picture is then replaced.
    bool EditImage(TPicture* picture, bool iconOnly);

    // The preview's copy of the picture.
    const TPicture& Preview() const { return preview_; }
    // Loads a file into the preview as "&Load..." does after its dialog.
    bool LoadFile(const QString& fileName);

    QWidget* ScrollBox;   // the preview area with its checkerboard
    QLabel* Image1;       // the picture inside it
    QLabel* InfoLabel;
    QPushButton* LoadButton;
    QPushButton* SaveButton;
    QPushButton* ClearButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    bool Ok = false;
    bool Changed = false;
    bool Icn = false;
    int BoxW = 0;
    int BoxH = 0;

private:
    void refresh();
    void load();
    void saveAs();
    void confirm();
    TPicture preview_;
};

bool EditImage(TPicture& picture, bool iconOnly);
