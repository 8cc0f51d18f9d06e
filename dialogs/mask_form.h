#pragma once
// The "Mask" dialog: edits a masked edit's mask, with a list of samples.

#include <QtWidgets/QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

class TMaskForm : public QDialog {
    Q_OBJECT
public:
    explicit TMaskForm(QWidget* parent = nullptr);
    // True when OK was pressed and the mask differs; it is then replaced.
    bool EditMask(QString& mask);

    QLineEdit* Edit1;
    QListWidget* ListBox1;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    bool Ok = false;
};

bool EditMask(QString& mask);

// The samples: the shown text and its mask.
struct TMaskSample {
    QString Text;
    QString Mask;
};
const std::vector<TMaskSample>& MaskSamples();
