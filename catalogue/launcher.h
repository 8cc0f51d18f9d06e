#pragma once
// What the Shell methods ask of the desktop: start a program, open a document,
// folder or address with the desktop's opener, find the program that opens a
// file, and find and raise windows. Values reach these calls from what a user
// typed at run time, so nothing here ever passes through a shell interpreter:
// programs get their parameters as a list of arguments.
//
// The application uses the Qt launcher; tests install a recording stand-in.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <cstdint>
#include <functional>

// Whether the desktop's opener is given documents for this user: not for
// root, for whom the browsers it starts refuse to run.
bool OpenerShowsDocumentsFor(unsigned userId);

class ILauncher {
public:
    virtual ~ILauncher() = default;
    // Starts program with these arguments in workingFolder (the current
    // folder when empty), in a session of its own; it goes on when this
    // program ends. True when the program started.
    virtual bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) = 0;
    // Hands a file, folder or address to the desktop's opener. True when the
    // opener accepted it.
    virtual bool OpenUrl(const QUrl& url) = 0;
    // Hands a document to the desktop's opener and calls notShown, on this
    // thread, once it is known that no program shows it (no opener, or the
    // opener and the programs it tried failed). By default: OpenUrl, and
    // notShown at once when it fails.
    virtual void ShowDocument(const QUrl& url, const std::function<void()>& notShown) {
        if (!OpenUrl(url) && notShown) notShown();
    }
    // The program that opens file (relative names are taken inside folder when
    // folder is not empty): the file itself when it is a program, else the
    // program associated with its type. '' when the file does not exist or no
    // program is associated with it.
    virtual QString FindExecutable(const QString& file, const QString& folder) = 0;
    // The handle of this program's top-level window whose title is exactly
    // title; 0 when none has it.
    virtual int32_t FindWindow(const QString& title) = 0;
    // Raises and activates the window with that handle; false when none has it.
    virtual bool SetForegroundWindow(int32_t handle) = 0;
};

// The installed launcher: the Qt launcher unless a test installed another.
ILauncher& Launcher();
// Installs launcher (not owned; null restores the Qt launcher) and returns
// the one installed before.
ILauncher* SetLauncher(ILauncher* launcher);

// The launcher of the application: programs started as children that a
// thread waits for (so that none stays a defunct process under this one, also
// where this one is a container's first process, which takes over every
// orphan), QDesktopServices::openUrl, the desktop's opener "xdg-open" watched
// for documents, the desktop's file-type associations and the program's own
// top-level windows.
class TQtLauncher final : public ILauncher {
public:
    bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) override;
    bool OpenUrl(const QUrl& url) override;
    void ShowDocument(const QUrl& url, const std::function<void()>& notShown) override;
    QString FindExecutable(const QString& file, const QString& folder) override;
    int32_t FindWindow(const QString& title) override;
    bool SetForegroundWindow(int32_t handle) override;
};
