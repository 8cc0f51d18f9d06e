// The File menu's project commands: New Project, Open, Reopen, Save and
// Save As, and the save question they share with closing the window.

#include "catalogue/ini_file.h"
#include "designer/designer_globals.h"
#include "designer/edit_form.h"
#include "designer/main_form.h"
#include "designer/recent_projects.h"
#include "model/globals.h"
#include "model/kinds/panel.h"
#include "model/known_folders.h"
#include "model/project_body.h"
#include "model/project_file.h"
#include "platform/dialogs.h"
#include "player/page_window.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTreeWidget>

namespace {
const QString kProjectFilter = QStringLiteral("Vantermill Projects (*.zqm)|*.zqm");

// Builds the request both project dialogs share; Open passes an empty file name, while Save As
// passes the current project's file name so the dialog starts on it.
TOpenDialogRequest projectDialog(const QString& folder, const QString& fileName) {
    TOpenDialogRequest r;
    r.Filter = kProjectFilter;
    r.DefaultExt = QStringLiteral("zqm");
    r.InitialDir = folder;
    r.FileName = fileName;
    return r;
}

// One action of a new CD-menu project's start list.
TZxAction startAction(const QString& pageName, bool splash) {
    // Scripted projects get a method call on the built-in App kind with the page name quoted as
    // its argument, and the splash adds a second line with 3000: a page "SplashScreen" gives
    // Param3 "\"SplashScreen\"\r\n3000". Other projects get the direct show command, with the same
    // 3000 kept in OptionInt.
    TZxAction a;
    const QString quoted = QLatin1Char('"') + pageName + QLatin1Char('"');
    if (Project.AppScriptType == apstScript) {
        a.Command = ctCallMethod;
        a.OptionInt = -1;  // the built-in kind "App"
        a.Param2 = splash ? QStringLiteral("ShowSplashScreen") : QStringLiteral("ShowBackground");
        a.Param3 = splash ? quoted + QStringLiteral("\r\n3000") : quoted;
        a.OptionBool = false;
    } else {
        a.Command = splash ? ctShowPageModal : ctShowFullScreenBackground;
        a.Param1 = pageName;
        a.OptionBool = splash;
        a.OptionInt = splash ? 3000 : 0;
    }
    return a;
}
} // namespace

// Gives an empty folder when the saved project's folder no longer exists.
QString TMainForm::ProjectDialogFolder() const {
    // a new project's dialogs start in the default project folder, made when missing
    if (ProjectFileName.isEmpty()) return ProjectsFolder(true);
    const QString folder = QFileInfo(ProjectFileName).absolutePath();
    return QFileInfo(folder).isDir() ? folder : QString();
}

// True lets the caller go on. Nothing is asked when nothing changed or the project is fresh. Yes
// saves, through Save As when there is no file name yet, and the save's result decides. No goes
// on. Cancel, or any other answer, stops the caller.
bool TMainForm::SaveQuestion() {
    if (!ProjectEditChanged() || IsFreshProject) return true;
    switch (MessageDlg(QStringLiteral("Confirm"), QStringLiteral("Save changes to project?"), mtConfirmation,
                       mbYesNoCancel)) {
    case mrYes: return ProjectFileName.isEmpty() ? SaveProjectAs() : SaveProjectFile(QString());
    case mrNo: return true;
    default: return false;
    }
}

void TMainForm::NewProject2Click() {
    // The save question comes before the type dialog, so cancelling the type choice leaves the old
    // project open.
    if (!UpdateValueEdit() || !SaveQuestion()) return;
    TApplicationType appType = atNormal;
    TAppScriptType scriptType = apstScript;
    int32_t typeDetail = 0;
    if (!windows_->SelectAppType(appType, scriptType, typeDetail)) return;
    // Only a normal application with detail 2 is a CD-menu project, and only it gets a file name
    // up front. Other new projects start without one, so their first save asks for it.
    const bool cdMenu = appType == atNormal && typeDetail == 2;
    bool splash = false, background = false;
    QString fileName;
    if (cdMenu) {
        QString folder;
        bool mainPage = true;
        if (!windows_->GetCDMenuProjectSettings(folder, fileName, mainPage, splash, background)) return;
        while (folder.endsWith(QLatin1Char('/')) && folder.size() > 1) folder.chop(1);
        fileName = folder + QLatin1Char('/') + fileName + QStringLiteral(".zqm");
    }
    // The name is set before the old project is left and the new one made, so the status line and
    // the final save of a CD-menu project use it.
    ProjectFileName = fileName;
    leaveProject();
    NewProject(true, appType == atWebStandAlone, scriptType, typeDetail);
    DoPalette();
    SetEditChanged(true);
    SetProjectChanged(true);
    // Keeps SaveQuestion from asking about the untouched new project.
    IsFreshProject = true;
    StatusPanel0->setText(ProjectFileName);
    ShowTree();
    editForm_->UpdateForm();
    if (cdMenu) zentrixForm_->SetPageCaption(QStringLiteral("MainForm"));
    // The caption set just above is stored into the edited page's record.
    if (editedPage_) zentrixForm_->StoreFormData(editedPage_);
    ShowProperties();
    // Runs last, after the main page is stored and shown, and ends in a save to the chosen file.
    if (cdMenu) createCDMenuPages(splash, background);
}

// Each extra page is built on the one page form, stored into its own record and appended after the
// main page. Because editedPage_ is cleared, no later store writes an extra page's contents into
// the main page's record.
void TMainForm::createCDMenuPages(bool splash, bool background) {
    Project.Forms.front()->FormName = QStringLiteral("MainForm");
    auto addPage = [&](const QString& name, auto&& look) {
        auto page = std::make_unique<TFormData>();
        page->FormName = name;
        page->ObjectInfo.ObjectName = QStringLiteral("Unknown");
        zentrixForm_->InitForm(name);
        look(*zentrixForm_);
        zentrixForm_->StoreFormData(page.get());
        Project.Forms.push_back(std::move(page));
    };
    // the page form holds other pages for a while: it forgets the main page
    editedPage_ = nullptr;
    if (splash) {
        addPage(QStringLiteral("SplashScreen"), [](TZentrixForm& form) {
            // The splash page is 500 by 300, single-bordered, with only the system menu icon.
            form.Width = 500;
            form.Height = 300;
            form.BorderIcons = biSystemMenu;
            form.BorderStyle = bsSingle;
        });
        Project.OnStartActions.Actions.push_back(startAction(QStringLiteral("SplashScreen"), true));
    }
    if (background) {
        addPage(QStringLiteral("FullScreenBackground"), [](TZentrixForm& form) {
            if (auto* panel = dynamic_cast<TZxPanelBlock*>(form.PanelObject->Properties.get())) {
                panel->Color = 0xFFFFFF;
                panel->Back.GradientStyle = gsTopBottom;
                panel->Back.GradientColor = 0x800000;
            }
            // The root control is told to apply the panel's changed values.
            if (TObjectControl* root = ObjectControlOf(*form.PanelObject)) root->ApplyProperties();
        });
        Project.OnStartActions.Actions.push_back(startAction(QStringLiteral("FullScreenBackground"), false));
    }
    // Marked changed so the closing Save1Click really writes. The CD-menu file name is already
    // set, so that save asks no question.
    SetEditChanged(true);
    SetProjectChanged(true);
    ShowTree();
    editForm_->UpdateForm();
    if (editedPage_) zentrixForm_->StoreFormData(editedPage_);
    ShowProperties();
    Save1Click();
}

// Empties the tree and property grid and closes the page's data sets before the project model is
// replaced.
void TMainForm::leaveProject() {
    clearTree();
    clearPropertyGrid();
    zentrixForm_->CloseDataSets();
}

void TMainForm::Open1Click() {
    if (!UpdateValueEdit() || !SaveQuestion()) return;
    QString fileName;
    if (!Dialogs().OpenFileName(projectDialog(ProjectDialogFolder(), QString()), fileName)) return;
    // A missing file only gets a message, and the current project stays open.
    if (!QFileInfo(fileName).isFile()) {
        MessageDlg(QStringLiteral("Open"), QStringLiteral("File can not be found."), mtInformation);
        return;
    }
    OpenProject(fileName);
}

void TMainForm::OpenProject(const QString& fileName) {
    // The name is set before reading. When the read fails it is cleared, so the fresh project has
    // no file.
    ProjectFileName = fileName;
    leaveProject();
    if (!ReadProjectFile(fileName)) {
        // the reader has said why; the designer goes on with a new project
        NewProject(true, false, apstScript, 0);
        IsFreshProject = true;
        ProjectFileName.clear();
    }
    DoPalette();
    StatusPanel0->setText(ProjectFileName);
    AddMessage(QStringLiteral("Project: ") + ProjectFileName);
    ShowTree();
    // pages stored by an older version are rewritten at the next save
    if (!Project.Forms.empty() && Project.Forms.front()->WebFormObjectsPosition == 0) {
        MessageDlg(QStringLiteral("Convert"), QStringLiteral("Convert old version project."), mtInformation);
        for (int i = 0; i < static_cast<int>(Project.Forms.size()); ++i) {
            if (Project.Forms[i]->WebFormObjectsPosition != 0) continue;
            if (QTreeWidgetItem* node = PageNode(i)) TreeView1->setCurrentItem(node);
            if (editedPage_ == Project.Forms[i].get()) SetEditChanged(true);
        }
    }
}

// Slots with no name or a missing file are skipped, but each shown entry keeps its slot number,
// for example "2 [Title] path". When every slot is skipped, a disabled "(Empty)" item is shown
// instead.
void TMainForm::BuildReopenMenu() {
    Reopen1->clear();
    for (int i = 0; i < kRecentProjectCount; ++i) {
        const TRecentProject& entry = RecentProjects[i];
        if (entry.ProjectFileName.isEmpty() || !QFileInfo(entry.ProjectFileName).isFile()) continue;
        const QString title = entry.ProjectName.isEmpty() ? QStringLiteral("[Untitled]") : entry.ProjectName;
        QAction* a = Reopen1->addAction(QStringLiteral("%1 [%2] %3").arg(i).arg(title, entry.ProjectFileName));
        a->setData(i);
        connect(a, &QAction::triggered, this, [this, i] { RecentProjectClick(i); });
    }
    if (Reopen1->isEmpty()) Reopen1->addAction(QStringLiteral("(Empty)"))->setEnabled(false);
}

// The index and file are checked again on each click, and the save question comes only once the
// file is known to exist.
void TMainForm::RecentProjectClick(int index) {
    if (!UpdateValueEdit()) return;
    if (index < 0 || index >= kRecentProjectCount) return;
    const QString fileName = RecentProjects[index].ProjectFileName;
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return;
    if (!SaveQuestion()) return;
    OpenProject(fileName);
}

void TMainForm::Save1Click() {
    if (!UpdateValueEdit()) return;
    if (ProjectFileName.isEmpty())
        SaveProjectAs();
    else
        SaveProjectFile(QString());
}

void TMainForm::SaveAs1Click() {
    if (!UpdateValueEdit()) return;
    SaveProjectAs();
}

bool TMainForm::SaveProjectAs() {
    // The old file name is passed to the writer as its source, and it is put back when the write
    // fails. A cancelled dialog also returns false.
    const QString current = ProjectFileName.isEmpty() ? QString() : QFileInfo(ProjectFileName).fileName();
    QString chosen;
    if (!Dialogs().SaveFileName(projectDialog(ProjectDialogFolder(), current), chosen)) return false;
    const QString old = ProjectFileName;
    ProjectFileName = QFileInfo(chosen).absoluteFilePath();
    if (!SaveProjectFile(old)) {
        ProjectFileName = old;
        return false;
    }
    StatusPanel0->setText(ProjectFileName);
    return true;
}

bool TMainForm::SaveProjectFile(const QString& orgName) {
    // A non-empty orgName (Save As) forces a write even when nothing changed. An unchanged plain
    // Save only updates the settings, the recent list and the message.
    if (ProjectEditChanged() || !orgName.isEmpty()) {
        // The edited page is stored first only when its form data changed, and a failed store
        // stops the save.
        if (editedPage_ && zentrixForm_->DataChanged && !zentrixForm_->StoreFormData(editedPage_)) return false;
        QString source = orgName.isEmpty() ? ProjectFileName : orgName;
        // A source file that does not exist, as with a new project, is passed as empty.
        if (!QFileInfo(source).isFile()) source.clear();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // the file is written beside its place and replaces it only when
        // complete, so a failed save leaves the old file (and the open
        // project's pages in memory) as they were
        const bool written = WriteProjectFile(ProjectFileName, source);
        QGuiApplication::restoreOverrideCursor();
        if (!written) return false;
        // Runs only after a complete write: each page's FormInfoData is dropped and the form
        // counts as unchanged.
        for (const auto& page : Project.Forms) page->FormInfoData.reset();
        zentrixForm_->DataChanged = false;
        UpdateTreeNodeImages();
    }
    // Keeps the last saved project under START/DEFAULTFILE in the settings file.
    TIniFile(IniFileName).WriteString(QStringLiteral("START"), QStringLiteral("DEFAULTFILE"), ProjectFileName);
    AddRecentProject(Project.AppTitle, ProjectFileName, ProjectKindIcon());
    AddMessage(QStringLiteral("Project saved: \"%1\"").arg(ProjectFileName));
    return true;
}
