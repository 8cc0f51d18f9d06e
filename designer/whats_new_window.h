#pragma once
// The what's-new window: the text of "Tips.rtf" beside the executable,
// shown once for each new program version unless the user keeps it on.

#include <QtWidgets/QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;

class TTipsForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 553;
    static constexpr int kHeight = 386;

    explicit TTipsForm(QWidget* parent = nullptr);
    // With CheckNewVersion nothing is shown when the settings file records
    // this program version. The check box shows only when the recorded
    // version differs; unchecked when the window closes, it records this
    // version. Without a readable "Tips.rtf" nothing is shown.
    void ShowTips(bool CheckNewVersion);

    QLabel* Image1;        // the application's icon
    QTextEdit* RichEdit1;  // the text, read-only
    QCheckBox* CheckBox1;  // "Show this on startup"
    QPushButton* Button1;  // OK
};

// Creates the window, runs ShowTips and releases it.
void ShowTips(bool CheckNewVersion);
