/*
 * Implements the CD menu project options window, whose one form serves two modes.
 * GetCDMenuProjectSettings resets the fields and runs the window for a new project. SetCDInfo
 * fills the form from the open project, disables the folder and name fields and hides the page
 * choices. Button2Click is the OK step: it checks the label in both modes, but only in new-project
 * mode does it validate the folder and name, copy the icon and write a new autorun.inf. In
 * before-burning mode SetCDInfo copies the icon, warns and updates autorun.inf after the window
 * closes, with IsSetCDInfo choosing the mode and Ok reporting acceptance.
 */
#include "designer/cd_menu_project.h"

#include "designer/build_run.h"
#include "designer/cd_menu_autorun.h"
#include "designer/modal_runner.h"
#include "model/globals.h"
#include "model/known_folders.h"
#include "model/records.h"
#include "model/project_body.h"
#include "platform/dialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QIcon>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
// The constructor joins these pieces with line breaks, so each piece shows as its own line in
// Memo3.
const char* const kHelp[] = {
    "Project Folder is the folder that will be used to keep all of the project's files together, ",
    "and will be burned to CD or DVD.",
    "Executable file name is the file name of the startup application that will automatically ",
    "run when a disk is inserted. ",
    "CD Icon is the icon appears in Windows Explorer instead of the standard drive icon. ",
    "The icon that will represent your application's CD or DVD when the drive is viewed with ",
    "My Computer or Explorer. ",
    "CD Label is a text label which represents the CD drive in the Windows user interface.",
};

QString autorunIcon(const QString& folder) { return folder + u'/' + QLatin1String(kAutorunIconName); }

// Yes is the default button; the result is true only for Yes, which is what lets SetCDInfo go on.
bool warn(const QString& text) {
    return MessageDlg(QStringLiteral("Warning"), text, mtWarning, mbYesNo, mrYes) == mrYes;
}
} // namespace

TCDMenuProjectForm::TCDMenuProjectForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Zentrix CD Menu Project Options"));
    auto* outer = new QHBoxLayout(this);
    // the decoration on the left
    auto* left = new QVBoxLayout;
    auto* image1 = new QLabel;
    image1->setFixedSize(105, 105);
    image1->setPixmap(QIcon::fromTheme(QStringLiteral("media-optical")).pixmap(96, 96));
    auto* label10 = new QLabel(QStringLiteral("Zentrix CD Menu"));
    left->addWidget(image1);
    left->addWidget(label10);
    left->addStretch();
    outer->addLayout(left);

    // The right side is a three-column grid: input fields span columns 0 and 1, Select buttons sit
    // in column 2, and headings span all three. row moves on after each full row.
    auto* grid = new QGridLayout;
    int row = 0;
    Label6 = new QLabel(QStringLiteral("Project Options"));
    QFont bold = Label6->font();
    bold.setBold(true);
    Label6->setFont(bold);
    grid->addWidget(Label6, row++, 0, 1, 3);
    Memo3 = new QPlainTextEdit;
    Memo3->setReadOnly(true);
    QStringList help;
    for (const char* line : kHelp) help << QString::fromLatin1(line);
    Memo3->setPlainText(help.join(u'\n'));
    Memo3->setFixedHeight(110);
    // Memo3 takes the window's palette and background, so the read-only help does not look like an
    // input box.
    Memo3->setPalette(palette());
    Memo3->setBackgroundRole(QPalette::Window);
    grid->addWidget(Memo3, row++, 0, 1, 3);

    Label2 = new QLabel(QStringLiteral("Project Folder:"));
    Edit1 = new QLineEdit;
    Button1 = new QPushButton(QStringLiteral("&Select..."));
    grid->addWidget(Label2, row++, 0, 1, 3);
    grid->addWidget(Edit1, row, 0, 1, 2);
    grid->addWidget(Button1, row++, 2);

    Label3 = new QLabel(QStringLiteral("Executable File Name (Project File Name) (e.g. autorun, setup):"));
    Edit2 = new QLineEdit;
    grid->addWidget(Label3, row++, 0, 1, 3);
    grid->addWidget(Edit2, row++, 0, 1, 2);

    Label1 = new QLabel(QStringLiteral("CD Icon:"));
    Image2 = new QLabel;
    Image2->setFixedSize(46, 37);
    Image2->setFrameShape(QFrame::StyledPanel);
    Image2->setAlignment(Qt::AlignCenter);
    Panel2 = new QLabel;
    Panel2->setFrameShape(QFrame::StyledPanel);
    Button4 = new QPushButton(QStringLiteral("&Select..."));
    grid->addWidget(Label1, row++, 0, 1, 3);
    auto* iconRow = new QHBoxLayout;
    iconRow->addWidget(Image2);
    iconRow->addWidget(Panel2, 1);
    grid->addLayout(iconRow, row, 0, 1, 2);
    grid->addWidget(Button4, row++, 2);

    Label4 = new QLabel(QStringLiteral("CD Label:"));
    Edit4 = new QLineEdit;
    grid->addWidget(Label4, row++, 0, 1, 3);
    grid->addWidget(Edit4, row++, 0, 1, 2);

    Label5 = new QLabel(QStringLiteral("Forms:"));
    CheckBox1 = new QCheckBox(QStringLiteral("Main"));
    CheckBox1->setChecked(true);
    // The main page cannot be unchecked, so GetCDMenuProjectSettings always returns fm as true.
    CheckBox1->setEnabled(false);
    CheckBox2 = new QCheckBox(QStringLiteral("Splash Screen"));
    CheckBox2->setChecked(true);
    CheckBox3 = new QCheckBox(QStringLiteral("Full Screen Background"));
    CheckBox3->setChecked(true);
    grid->addWidget(Label5, row++, 0, 1, 3);
    auto* forms = new QHBoxLayout;
    forms->addWidget(CheckBox1);
    forms->addWidget(CheckBox2);
    forms->addWidget(CheckBox3);
    forms->addStretch();
    grid->addLayout(forms, row++, 0, 1, 3);

    Button2 = new QPushButton(QStringLiteral("&OK"));
    Button2->setDefault(true);
    Button3 = new QPushButton(QStringLiteral("&Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    grid->addLayout(buttons, row++, 0, 1, 3);
    outer->addLayout(grid, 1);

    connect(Button1, &QPushButton::clicked, this, &TCDMenuProjectForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TCDMenuProjectForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button4, &QPushButton::clicked, this, &TCDMenuProjectForm::Button4Click);
    resize(560, 520);
}

// The name is trimmed here as Button2Click trims it before writing, while the label is used as
// typed.
QString TCDMenuProjectForm::BuildCDInfText() const { return ::BuildCDInfText(Edit2->text().trimmed(), Edit4->text()); }

void TCDMenuProjectForm::showIcon(const QString& fileName) {
    const QIcon icon(fileName);
    // A file that cannot be loaded as an icon clears the preview, so no earlier picture is left
    // showing.
    Image2->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(32, 32));
}

bool TCDMenuProjectForm::copyIcon(const QString& folder, const QString& source) {
    const QString target = autorunIcon(folder);
    // Comparing canonical paths catches a chosen icon that already is folder/autorun.ico; without
    // this the remove below would delete the very file to be copied.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath()) return true;
    // QFile::copy does not overwrite an existing file, so the old autorun.ico is removed first. If
    // the copy still fails, the box shows the copy's own error text.
    QFile::remove(target);
    QFile file(source);
    if (file.copy(target)) return true;
    MessageDlg(QStringLiteral("Error"), file.errorString(), mtError, mbOK);
    return false;
}

void TCDMenuProjectForm::Button1Click() {
    QString start = Edit1->text();
    // An empty folder field makes the picker start in the projects folder.
    if (start.isEmpty()) start = ProjectsFolderPath();
    QString chosen;
    if (Dialogs().SelectFolder({QStringLiteral("Zentrix CD Menu Project Folder"), start}, chosen)) Edit1->setText(chosen);
}

void TCDMenuProjectForm::Button4Click() {
    TOpenDialogRequest request;
    request.Filter = QStringLiteral("Icons (*.ico)|*.ico");
    request.FileName = IconFileName;
    request.InitialDir = QFileInfo(IconFileName).absolutePath();
    QString chosen;
    // A cancelled picker leaves the icon, its shown path and its preview unchanged.
    if (!Dialogs().OpenFileName(request, chosen)) return;
    IconFileName = chosen;
    Panel2->setText(chosen);
    showIcon(chosen);
}

void TCDMenuProjectForm::Button2Click() {
    // the label names the disc: it must fit the disc's file systems
    if (const QString why = CheckVolumeLabel(Edit4->text()); !why.isEmpty()) {
        MessageDlg(QStringLiteral("CD Label"), why, mtInformation, mbOK);
        Edit4->setFocus();
        return;
    }
    // In before-burning mode the folder and name fields are disabled and already filled, so OK
    // only needs the label. SetCDInfo does the file work once the window has closed.
    if (IsSetCDInfo) {
        Ok = true;
        accept();
        return;
    }
    const QString typed = Edit1->text().trimmed();
    if (typed.isEmpty()) {
        MessageDlg(QStringLiteral("Project Folder"), QStringLiteral("Invalid folder name!"), mtInformation, mbOK);
        Edit1->setFocus();
        return;
    }
    if (!QFileInfo(typed).isDir()) {
        MessageDlg(QStringLiteral("Project Folder"), QStringLiteral("The folder can not be found!"), mtInformation, mbOK);
        Edit1->setFocus();
        return;
    }
    if (Edit2->text().trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("File Name"), QStringLiteral("Invalid file name!"), mtInformation, mbOK);
        Edit2->setFocus();
        return;
    }
    QString folder = typed;
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\'))) folder.chop(1);
    QString source = IconFileName;
    // With no icon chosen, an autorun.ico in ExeDir is used when one exists. With neither, no icon
    // is copied, though autorun.inf still names autorun.ico.
    if (source.isEmpty() && QFileInfo::exists(autorunIcon(ExeDir))) source = autorunIcon(ExeDir);
    // A failed copy has already shown its error box, so OK returns and the window stays open.
    if (!source.isEmpty() && !copyIcon(folder, source)) return;
    if (!WriteNewAutorunInf(folder, Edit2->text().trimmed(), Edit4->text())) {
        MessageDlg(QStringLiteral("Error"),
                   QStringLiteral("\"%1\" can not be written.").arg(folder + u'/' + QLatin1String(kAutorunInfName)),
                   mtError, mbOK);
        return;
    }
    Ok = true;
    accept();
}

bool TCDMenuProjectForm::GetCDMenuProjectSettings(QString& folder, QString& fileName, bool& fm, bool& fs, bool& fb) {
    // Every field is reset to the new-project defaults ("autorun", "CDRom", no folder, no icon),
    // so a reused form starts afresh. The outputs are set only when the window was accepted, and
    // folder and name come back untrimmed.
    IsSetCDInfo = false;
    Edit1->clear();
    Edit2->setText(QStringLiteral("autorun"));
    IconFileName.clear();
    Panel2->clear();
    Edit4->setText(QStringLiteral("CDRom"));
    Ok = false;
    RunModal(*this);
    if (!Ok) return false;
    folder = Edit1->text();
    fileName = Edit2->text();
    fm = CheckBox1->isChecked();
    fs = CheckBox2->isChecked();
    fb = CheckBox3->isChecked();
    return true;
}

bool TCDMenuProjectForm::SetCDInfo(QString& cdl) {
    IsSetCDInfo = true;
    // IsSetCDInfo is set first; without a saved project file there is no folder to use, so the
    // call gives false before showing anything.
    if (ProjectFileName.isEmpty()) return false;
    const QString folder = QFileInfo(ProjectFileName).absolutePath();
    for (QWidget* w : std::initializer_list<QWidget*>{Label5, CheckBox1, CheckBox2, CheckBox3}) w->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, Edit1, Button1, Label3, Edit2}) w->setEnabled(false);
    Edit1->setText(folder);
    Label3->setText(QStringLiteral("Executable File Name:"));
    // Edit2 shows the program's name with ".exe": the project's AppFileName when it is set, else
    // the project file's complete base name. For example, "menu.prj" gives "menu.exe".
    Edit2->setText(Project.AppFileName.isEmpty() ? QFileInfo(ProjectFileName).completeBaseName() + QStringLiteral(".exe")
                                                 : Project.AppFileName + QStringLiteral(".exe"));
    IconFileName.clear();
    Panel2->clear();
    Image2->setPixmap(QPixmap());
    // The preview shows the folder's current autorun.ico, while IconFileName stays empty. Only an
    // icon the user picks is copied after OK.
    if (QFileInfo::exists(autorunIcon(folder))) showIcon(autorunIcon(folder));
    // The label starts from the existing autorun.inf, or "CDROM" when it has none.
    Edit4->setText(ReadAutorunLabel(folder));
    Ok = false;
    RunModal(*this);
    if (!Ok) return false;
    // A failed copy has shown its error box, and burning stops with false.
    if (!IconFileName.isEmpty() && !copyIcon(folder, IconFileName)) return false;
    // cdl is filled before the warnings, so it holds the chosen label even when a warning stops
    // the call.
    cdl = Edit4->text();
    // the program is where the build writes it: the output folder when the
    // project names one, else the project's folder
    if (!QFileInfo::exists(GetOutputFileName()) &&
        !warn(QStringLiteral("The application file \"%1\" can not be found. Continue?").arg(Edit2->text())))
        return false;
    // The icon is checked after any copy, so a freshly copied icon passes. Answering No to either
    // warning gives false before autorun.inf is touched.
    if (!QFileInfo::exists(autorunIcon(folder)) &&
        !warn(QStringLiteral("The \"autorun.ico\" file can not be found. Continue?")))
        return false;
    // Only open, icon and label are set, with open taking the ".exe" name shown in Edit2. All
    // other keys of the file stay where they are.
    if (!UpdateAutorunInf(folder, Edit2->text(), Edit4->text())) {
        MessageDlg(QStringLiteral("Error"),
                   QStringLiteral("\"%1\" can not be written.").arg(folder + u'/' + QLatin1String(kAutorunInfName)),
                   mtError, mbOK);
        return false;
    }
    return true;
}

// Each call builds a fresh form on the stack and destroys it on return, so no field values carry
// over between calls.
bool GetCDMenuProjectSettings(QString& folder, QString& fileName, bool& fm, bool& fs, bool& fb) {
    TCDMenuProjectForm form;
    return form.GetCDMenuProjectSettings(folder, fileName, fm, fs, fb);
}

bool SetCDInfo(QString& cdl) {
    TCDMenuProjectForm form;
    return form.SetCDInfo(cdl);
}
