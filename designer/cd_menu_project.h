#pragma once
// The CD menu project options window. For a new CD-menu project it asks for
// the folder, the program's name (also the project file's), the disc icon,
// the disc label and the pages to create, and writes autorun.inf and
// autorun.ico into the folder. Before a disc is written it shows the saved
// project's settings, lets the icon and the label change, checks that the
// program and the icon exist, and rewrites autorun.inf.

#include <QtWidgets/QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TCDMenuProjectForm : public QDialog {
    Q_OBJECT
public:
    explicit TCDMenuProjectForm(QWidget* parent = nullptr);

    // New-project mode: true when confirmed, with the folder and the name as
    // typed and the three page choices (fm is always true).
    bool GetCDMenuProjectSettings(QString& folder, QString& fileName, bool& fm, bool& fs, bool& fb);
    // Before-burning mode, for the open project: true when confirmed and not
    // stopped at a warning, with the disc label in cdl.
    bool SetCDInfo(QString& cdl);

    void Button1Click();  // choose the folder
    void Button2Click();  // OK
    void Button4Click();  // choose the icon
    // The autorun.inf text for the fields as they are.
    QString BuildCDInfText() const;

    bool IsSetCDInfo = false;
    bool Ok = false;

    QLabel* Label6;
    QPlainTextEdit* Memo3;
    QLabel* Label2;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QLabel* Label3;
    QLineEdit* Edit2;
    QLabel* Label1;
    QLabel* Image2;
    QLabel* Panel2;  // the chosen icon's path
    QPushButton* Button4;
    QLabel* Label4;
    QLineEdit* Edit4;
    QLabel* Label5;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QPushButton* Button2;
    QPushButton* Button3;
    QString IconFileName;  // the chosen icon; '' for none

private:
    void showIcon(const QString& fileName);
    // Copies the chosen icon over folder/autorun.ico; false (with a box
    // naming the system's reason) when the copy fails.
    bool copyIcon(const QString& folder, const QString& source);
};

// Entry routines: create the window, run it, free it.
bool GetCDMenuProjectSettings(QString& folder, QString& fileName, bool& fm, bool& fs, bool& fb);
bool SetCDInfo(QString& cdl);
