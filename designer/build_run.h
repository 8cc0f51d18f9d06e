#pragma once
// Build, run and preview. Build writes a standalone executable: a copy of the
// designer's own program whose version block holds the application's texts,
// numbers and icon, with the project appended, so that the copy starts as the
// player of that project. Run builds and starts it (for a web project it also
// offers to open the served pages in the browser; the program calls the
// designer forward as it ends). Preview shows the edited
// page as a live page in a modal window, with the project's variables as they
// were afterwards.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <cstdint>
#include <functional>

class IDesignerWindows;
class TCallerListener;
class TMainForm;
class TPageFormBase;
class TZentrixForm;
struct TFormData;

// The built executable: the folder is Project.AppOutputDir, else the project
// file's folder; the name Project.AppFileName, else the project file's name
// without its extension; then ".exe".
QString GetOutputFileName();

// Replaces the version texts, numbers and main icon of an executable's
// version block. Its OriginalFilename becomes originalFileName, or '' when
// that is the designer's own name, so that a built copy never takes the
// designer's role whatever it is called. iconFile '' keeps the icon. False
// when the executable has no block or the new content does not fit.
bool UpdateVersionResources(const QString& exeFile, const QString& originalFileName, const QString& iconFile,
                            const QString& companyName,
                            const QString& fileDescription, const QString& legalCopyright, uint16_t major,
                            uint16_t minor, uint16_t release, uint16_t build);

// Builds outputFile from sourceExe (the running program in the designer).
// The copy is written beside outputFile and renamed over it only when
// complete, so a failed build leaves the old output as it was. editedForm and
// editedPage: the page form and the page it shows, stored back first when
// changed. Page positions and ProjectChanged are as they were afterwards.
bool BuildApplication(const QString& outputFile, const QString& sourceExe, IDesignerWindows& windows,
                      TPageFormBase* editedForm, TFormData* editedPage);

// Shows the page held by editedForm in a new page form, modally and running
// as in a player; afterwards TerminateFlag is clear and the project's
// variables are those from before the preview. False when the page or the
// variables could not be written or read.
// run: the modal run, by default an event loop until the window closes.
bool PreviewPageForm(TPageFormBase& editedForm, const std::function<void(TZentrixForm&)>& run = {});

// Shows a page window application-modally until it is hidden for good.
void RunPageModally(TZentrixForm& form);

// The main window's Build, Run and Preview Form commands.
class TBuildRunCommands : public QObject {
    Q_OBJECT
public:
    explicit TBuildRunCommands(TMainForm& main);

    void Build1Click();
    void Run1Click();
    void PreviewPage1Click();
    // "Building...", the build, then "Built: "<file>"" or "Error!".
    bool Compile();

    // The program copied by Build: the running executable unless set.
    QString SourceExecutable;
    // The modal run of a preview; tests replace it to close the page.
    // Default: an event loop until the preview window closes.
    std::function<void(TZentrixForm&)> RunPreview;

private:
    // Asks "Save project?" for a project without a file: true when the
    // project now has one.
    bool ensureSaved();
    // The main window out of its minimised state, raised and active.
    void bringForward();

    TMainForm& main_;
    // Listens from the first Run on for the started programs' call as they end.
    TCallerListener* caller_ = nullptr;
};

// Creates the commands as a child of the main window and wires its menu
// items and tool buttons to them.
TBuildRunCommands* InstallBuildRunCommands(TMainForm& main);
