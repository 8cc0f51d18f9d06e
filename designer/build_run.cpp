#include "designer/build_run.h"

#include "catalogue/launcher.h"
#include "designer/designer_windows.h"
#include "designer/edit_form.h"
#include "designer/main_form.h"
#include "model/action_records.h"
#include "model/errors.h"
#include "model/file_access.h"
#include "model/globals.h"
#include "model/kinds/database.h"
#include "model/project_body.h"
#include "model/project_file.h"
#include "platform/caller_token.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/file_copy.h"
#include "platform/streams.h"
#include "platform/version_block.h"
#include "player/page_window.h"
#include "player/startup.h"

#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTemporaryFile>
#include <QtCore/QUrl>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTreeWidget>

#include <cstdio>
#include <cerrno>
#include <cstring>

namespace {
const QString kBuildCaption = QStringLiteral("Build Application");

QString withoutTrailingSeparator(QString folder) {
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\'))) folder.chop(1);
    return folder;
}

// Restores the override cursor, the progress window and the page positions
// however the build ends.
class TBuildGuard {
public:
    explicit TBuildGuard(IDesignerWindows& windows) : windows_(windows) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        windows_.ShowProgress(QStringLiteral("Build"), 5);
    }
    ~TBuildGuard() {
        for (const auto& page : Project.Forms) page->Position = page->OldPosition;
        CloseProgress();
        if (cursorSet_) QGuiApplication::restoreOverrideCursor();
    }
    void CloseProgress() {
        if (progressShown_) windows_.CloseProgress();
        progressShown_ = false;
    }
    // The cursor back, and the progress window closed, before a box.
    void Stop() {
        if (cursorSet_) QGuiApplication::restoreOverrideCursor();
        cursorSet_ = false;
        CloseProgress();
    }

private:
    IDesignerWindows& windows_;
    bool progressShown_ = true;
    bool cursorSet_ = true;
};

// Ends the modal run of the preview once its window is hidden for good.
class TPreviewEnd final : public QObject {
public:
    TPreviewEnd(QWidget& form, QEventLoop& loop) : form_(form), loop_(loop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == &form_ && e->type() == QEvent::Hide && !form_.isVisible()) loop_.quit();
        return false;
    }

private:
    QWidget& form_;
    QEventLoop& loop_;
};

} // namespace

void RunPageModally(TZentrixForm& form) {
    form.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    TPreviewEnd end(form, loop);
    form.installEventFilter(&end);
    form.show();
    form.RunPendingShowWork();
    if (form.isVisible()) loop.exec();
    form.removeEventFilter(&end);
    form.hide();
}

namespace {

// The build's result in the status bar beside the project's path: where the
// program was written, or that the build failed.
void showBuildResult(QMainWindow& main, const QString& text) {
    auto* label = main.statusBar()->findChild<QLabel*>(QStringLiteral("BuildResult"));
    if (!label) {
        label = new QLabel(main.statusBar());
        label->setObjectName(QStringLiteral("BuildResult"));
        main.statusBar()->addWidget(label, 1);
    }
    label->setText(text);
}

// Reads the open tables and queries among the objects and their children
// again, so that what another program wrote meanwhile shows; one that can
// not be read is closed and the reason shown in an error box.
void refreshDataSets(const std::vector<std::unique_ptr<TZxObject>>& objects) {
    for (const auto& o : objects) {
        // a table or query in a panel or on a tab sheet as well
        refreshDataSets(o->Objects);
        if (o->ObjectType != otDBQuery && o->ObjectType != otDBTable) continue;
        auto* block = dynamic_cast<TZxDataSetBlock*>(o->Properties.get());
        if (!block || !block->DataSet().Active()) continue;
        try {
            block->DataSet().Refresh();
        } catch (const Exception& e) {
            ShowErrorMessage(e.Message);
        }
    }
}

TMessageBoxRequest question(const QString& caption, const QString& text) {
    TMessageBoxRequest r;
    r.Caption = caption;
    r.Text = text;
    r.Icon = mtConfirmation;
    r.Buttons = mbYesNo;
    r.DefaultButton = mrYes;
    return r;
}
} // namespace

QString GetOutputFileName() {
    QString folder = Project.AppOutputDir;
    if (folder.isEmpty()) folder = QFileInfo(ProjectFileName).absolutePath();
    folder = withoutTrailingSeparator(folder);
    QString name = Project.AppFileName;
    if (name.isEmpty()) name = QFileInfo(ProjectFileName).completeBaseName();
    return folder + u'/' + name + QStringLiteral(".exe");
}

bool UpdateVersionResources(const QString& exeFile, const QString& originalFileName, const QString& iconFile,
                            const QString& companyName,
                            const QString& fileDescription, const QString& legalCopyright, uint16_t major,
                            uint16_t minor, uint16_t release, uint16_t build) {
    return ChangeVersionBlock(exeFile, [&](TVersionBlock& block) {
        block.SetValue(kVerCompanyName, companyName);
        block.SetValue(kVerFileDescription, fileDescription);
        block.SetValue(kVerLegalCopyright, legalCopyright);
        block.SetValue(kVerFileVersion, QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build));
        block.SetValue(kVerOriginalFilename, IsDesignerRole(originalFileName, originalFileName) ? QString() : originalFileName);
        block.Major = major;
        block.Minor = minor;
        block.Release = release;
        block.Build = build;
        if (!iconFile.isEmpty()) {
            QFile icon(iconFile);
            if (!icon.open(QIODevice::ReadOnly)) return false;
            block.Icon = icon.readAll();
        }
        return true;
    });
}

bool BuildApplication(const QString& outputFile, const QString& sourceExe, IDesignerWindows& windows,
                      TPageFormBase* editedForm, TFormData* editedPage) {
    // 1. the edited page goes back into its record first
    if (editedForm && editedPage && editedForm->DataChanged && !editedForm->StoreFormData(editedPage)) return false;
    const QString target = QFileInfo(outputFile).absoluteFilePath();
    const QString source = QFileInfo(sourceExe).canonicalFilePath();
    if (!source.isEmpty() && QFileInfo(target).canonicalFilePath() == source) {
        MessageDlg(kBuildCaption,
                   QStringLiteral("The application can not be built onto the running program itself.\r\nFile name: \"%1\".")
                       .arg(target),
                   mtInformation, mbOK);
        return false;
    }
    // 2. the positions come back whatever happens
    const bool changed = ProjectChanged;
    for (const auto& page : Project.Forms) page->OldPosition = page->Position;
    // 3. hourglass and progress
    TBuildGuard guard(windows);
    // 4. the copy is made beside the output and replaces it only when complete
    QTemporaryFile temp(QFileInfo(target).absolutePath() + u'/' + QFileInfo(target).fileName() +
                        QStringLiteral(".tmp-XXXXXX"));
    QString copyError;
    if (!temp.open()) {
        copyError = temp.errorString();
    } else {
        QFile in(sourceExe);
        if (!in.open(QIODevice::ReadOnly)) {
            copyError = in.errorString();
        } else if (!CopyFileContents(in, temp, copyError) && copyError.isEmpty()) {
            copyError = temp.errorString();
        }
        if (copyError.isEmpty() && !temp.flush()) copyError = temp.errorString();
        temp.close();
    }
    if (!copyError.isEmpty()) {
        guard.Stop();
        MessageDlg(kBuildCaption,
                   QStringLiteral("The application is running. You need close it first. \r\nFile name: \"%1\".\r\nMessage: %2")
                       .arg(target, copyError),
                   mtInformation, mbOK);
        return false;
    }
    const QString tempName = temp.fileName();
    // 5. the icon file lives in a folder of its own for the build only
    windows.DoProgressPosition(2);
    QTemporaryDir iconDir;
    QString iconFile;
    if (!Project.AppIconFileStream.isEmpty() && !ProjectFileName.isEmpty()) {
        iconFile = iconDir.filePath(QStringLiteral("FileIcon__.ico"));
        QFile icon(iconFile);
        if (!iconDir.isValid() || !icon.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            icon.write(Project.AppIconFileStream) != Project.AppIconFileStream.size()) {
            guard.Stop();
            ShowCodedError(0);
            return false;
        }
    }
    // 6. version texts, numbers and icon; a program without a block keeps its own
    windows.DoProgressPosition(3);
    UpdateVersionResources(tempName, QFileInfo(target).fileName(), iconFile, Project.AppCompanyName, Project.AppFileDescription,
                           Project.AppLegalCopyright, static_cast<uint16_t>(Project.AppFileVersionMajor),
                           static_cast<uint16_t>(Project.AppFileVersionMinor),
                           static_cast<uint16_t>(Project.AppFileVersionRelease),
                           static_cast<uint16_t>(Project.AppFileVersionBuild));
    // 7.
    windows.DoProgressPosition(4);
    iconDir.remove();
    guard.CloseProgress();
    // 8. the project goes onto the copy, which then takes the output's place
    const QString projectSource = QFileInfo(ProjectFileName).isFile() ? ProjectFileName : QString();
    if (!AppendProjectToExe(tempName, projectSource)) return false;
    QFile::setPermissions(tempName, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                        QFileDevice::ExeOther);
    if (std::rename(QFile::encodeName(tempName).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        guard.Stop();
        MessageDlg(kBuildCaption,
                   QStringLiteral("The application is running. You need close it first. \r\nFile name: \"%1\".\r\nMessage: %2")
                       .arg(target, why),
                   mtInformation, mbOK);
        return false;
    }
    temp.setAutoRemove(false);
    // 9. the guard restores the positions; the body writer cleared the flag
    ProjectChanged = changed;
    return true;
}

bool PreviewPageForm(TPageFormBase& editedForm, const std::function<void(TZentrixForm&)>& run) {
    TMemoryStream stream;
    if (!editedForm.SaveToStream(stream)) return false;
    auto form = std::make_unique<TZentrixForm>();
    IsTestRun = true;
    stream.Seek(0, soBeginning);
    if (!form->LoadFromStream(stream, false)) {
        IsTestRun = false;
        return false;
    }
    // the same stream now keeps the variables as they are before the run
    stream.Clear();
    stream.WriteInt32(static_cast<int32_t>(Project.Variables.size()));
    for (const PVariable& v : Project.Variables) {
        if (!WriteVariable(stream, *v)) {
            form.reset();
            IsTestRun = false;
            return false;
        }
    }
    form->CloseFree = false;
    form->IsPreview = true;
    form->DoPosition();
    if (run) run(*form);
    else RunPageModally(*form);
    TerminateFlag = false;
    IsTestRun = false;
    form.reset();
    stream.Seek(0, soBeginning);
    return ReadVariableList(stream, Project.Variables);
}

TBuildRunCommands::TBuildRunCommands(TMainForm& main) : QObject(&main), main_(main) {
    SourceExecutable = RunningExecutablePath();
}

bool TBuildRunCommands::ensureSaved() {
    if (!ProjectFileName.isEmpty()) return true;
    if (ShowMessageBox(question(QStringLiteral("Save Project"), QStringLiteral("Save project?"))) != mrYes)
        return false;
    return main_.SaveProjectAs();
}

bool TBuildRunCommands::Compile() {
    main_.AddMessage(QStringLiteral("Building..."));
    const QString output = GetOutputFileName();
    const bool built =
        BuildApplication(output, SourceExecutable, main_.Windows(), &main_.ZentrixForm(), main_.EditedPage());
    main_.AddMessage(built ? QStringLiteral("Built: \"%1\"").arg(output) : QStringLiteral("Error!"));
    showBuildResult(main_, main_.LastMessage);
    main_.UpdateTreeNodeImages();
    return built;
}

void TBuildRunCommands::Build1Click() {
    if (!main_.UpdateValueEdit() || !ensureSaved()) return;
    Compile();
}

void TBuildRunCommands::Run1Click() {
    if (!main_.UpdateValueEdit() || !ensureSaved() || !Compile()) return;
    main_.AddMessage(QStringLiteral("Run"));
    const QString output = GetOutputFileName();
    // the player reads the second argument: the token on which it calls this
    // window forward when it ends
    if (!caller_) caller_ = new TCallerListener([this] { bringForward(); }, this);
    Launcher().StartProgram(output, {ProjectFileName, QString::number(caller_->Token())},
                            QFileInfo(output).absolutePath());
    if (Project.ApplicationType != atWebStandAlone) return;
    const QString port = QString::number(Project.WebPort);
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    const QString text =
        QStringLiteral("The application server started, listening on port: %1. You can find the application icon from "
                       "the tray on system taskbar.\r\n")
            .arg(port) +
        QStringLiteral("If you want to shut down it, you can right click the icon and click the \"Shut Down\" popup menu "
                       "item.\r\n") +
        QStringLiteral("Don't forget to shut down it before it run next time!\r\n") +
        QStringLiteral("You can visit it with URL \"%1\" to browse the web pages.\r\n").arg(url) +
        QStringLiteral("Run browser?");
    // the started program's server window comes up while the box is shown: the box stays above it
    TMessageBoxRequest ask = question(QStringLiteral("Application Run"), text);
    ask.StayOnTop = true;
    if (ShowMessageBox(ask) != mrYes) return;
    // no browser may start at all (none installed, or each refuses to run for
    // root): the user is told and given the address to open by hand
    Launcher().ShowDocument(QUrl(url), [url] {
        MessageDlg(QStringLiteral("Application Run"),
                   QStringLiteral("No browser could be started. Open the address \"%1\" in a browser.").arg(url),
                   mtInformation);
    });
}

void TBuildRunCommands::bringForward() {
    // the program may have written to the page's tables: the surface shows
    // what they hold now
    if (main_.ZentrixForm().PanelObject) refreshDataSets(main_.ZentrixForm().PanelObject->Objects);
    main_.EditForm().DoRefresh();
    main_.setWindowState(main_.windowState() & ~Qt::WindowMinimized);
    main_.show();
    main_.raise();
    main_.activateWindow();
}

void TBuildRunCommands::PreviewPage1Click() {
    if (!main_.UpdateValueEdit()) return;
    if (TMainForm::NodeLevel(main_.TreeView1->currentItem()) < 1) return;
    if (Project.ApplicationType == atWebStandAlone &&
        ShowMessageBox(question(QStringLiteral("Preview Form"),
                                      QStringLiteral("The project is for Web Application. Can not preview form as a "
                                                     "web page. Preview form as a Windows form?"))) != mrYes)
        return;
    PreviewPageForm(main_.ZentrixForm(), RunPreview);
}

TBuildRunCommands* InstallBuildRunCommands(TMainForm& main) {
    auto* commands = new TBuildRunCommands(main);
    QObject::connect(main.Build1, &QAction::triggered, commands, &TBuildRunCommands::Build1Click);
    QObject::connect(main.Run1, &QAction::triggered, commands, &TBuildRunCommands::Run1Click);
    QObject::connect(main.PreviewPage1, &QAction::triggered, commands, &TBuildRunCommands::PreviewPage1Click);
    return commands;
}
