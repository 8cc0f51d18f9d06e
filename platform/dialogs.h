#pragma once
// Every message box and every file, colour, font and folder dialog of the
// system goes through one injectable service. The application installs the Qt
// one; process-level tests select the automatic one with
// QUELLARIUM_AUTO_DIALOGS=1 (each box is one line on stderr and takes its
// default answer, each other dialog is cancelled); unit tests install a
// scripted one.

#include "platform/font.h"

#include <QtCore/QString>
#include <functional>
#include <QtCore/QStringList>
#include <memory>

class QObject;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0, mbNo = 1u << 1, mbOK = 1u << 2, mbCancel = 1u << 3, mbAbort = 1u << 4,
    mbRetry = 1u << 5, mbIgnore = 1u << 6, mbAll = 1u << 7, mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9, mbHelp = 1u << 10,
};
using TMsgDlgButtons = unsigned;  // bit set of TMsgDlgBtn
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

enum TModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
    mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10,
};

struct TMessageBoxRequest {
    QString Caption;
    QString Text;
    TMsgDlgType Icon = mtInformation;
    TMsgDlgButtons Buttons = mbOK;
    TModalResult DefaultButton = mrOk;
    // Kept above other windows, also those of programs started just before
    // it (a box about a program the designer has started).
    bool StayOnTop = false;
};

// A file-open or file-save dialog. Filter is written
// "Name|*.ext|Name2|*.ext2;*.ext3"; DefaultExt (without the dot) is added to a
// name typed without extension. With ExtensionFromFilter such a name takes
// the extension of the selected filter instead when that filter is one plain
// extension ("*.txt"); with another filter it takes DefaultExt, or stays as
// typed when DefaultExt is empty. FileName is the file the dialog starts on.
struct TOpenDialogRequest {
    QString Title;
    QString Filter;
    QString DefaultExt;
    QString InitialDir;
    QString FileName;
    bool ExtensionFromFilter = false;
};

// A folder browser: Caption above the tree (may be empty), starting in StartDir.
struct TFolderDialogRequest {
    QString Caption;
    QString StartDir;
};

// A printer setup dialog offering PrinterNames, starting on PrinterName.
struct TPrinterSetupRequest {
    QString PrinterName;
    QStringList PrinterNames;
};

// The Windows message-box flags (MB_...) that designed applications pass
// through to a box, and the numbers of the button pressed (ID...).
namespace WinMessageBox {
constexpr unsigned MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
                   MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5, MB_CANCELTRYCONTINUE = 0x6, MB_TYPEMASK = 0xF;
constexpr unsigned MB_ICONHAND = 0x10, MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30,
                   MB_ICONASTERISK = 0x40, MB_ICONMASK = 0xF0;
constexpr unsigned MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200, MB_DEFBUTTON4 = 0x300, MB_DEFMASK = 0xF00;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7,
              IDTRYAGAIN = 10, IDCONTINUE = 11;
} // namespace WinMessageBox

class IDialogService {
public:
    virtual ~IDialogService() = default;
    virtual TModalResult MessageBox(const TMessageBoxRequest& request) = 0;
    // True and the chosen file when the user confirms; false, fileName
    // untouched, when cancelled.
    virtual bool OpenFileName(const TOpenDialogRequest& request, QString& fileName) = 0;
    // The same for a file-save dialog (the file need not exist).
    virtual bool SaveFileName(const TOpenDialogRequest& request, QString& fileName) = 0;
    // The colour dialog in its full form, starting on color; true and the
    // chosen colour when confirmed, color untouched when cancelled.
    virtual bool ChooseColor(TColor& color) = 0;
    // The font dialog starting on font (name, size, colour, styles); true and
    // the chosen font when confirmed, font untouched when cancelled.
    virtual bool ChooseFont(TFont& font) = 0;
    // A folder browser; true and the chosen folder when confirmed.
    virtual bool SelectFolder(const TFolderDialogRequest& request, QString& folder) = 0;
    // The printer setup dialog; true and the chosen printer when confirmed.
    // A service without one cancels it.
    virtual bool PrinterSetup(const TPrinterSetupRequest& request, QString& printerName) { return false; }
};

// Prints "[caption] text" on stderr and answers with the default button; a
// file, colour, font or folder dialog prints one line and is cancelled.
class AutoDialogService final : public IDialogService {
public:
    TModalResult MessageBox(const TMessageBoxRequest& request) override;
    bool OpenFileName(const TOpenDialogRequest& request, QString& fileName) override;
    bool SaveFileName(const TOpenDialogRequest& request, QString& fileName) override;
    bool ChooseColor(TColor& color) override;
    bool ChooseFont(TFont& font) override;
    bool SelectFolder(const TFolderDialogRequest& request, QString& folder) override;
    bool PrinterSetup(const TPrinterSetupRequest& request, QString& printerName) override;
};

// The service in use. Until one is installed: the automatic service.
IDialogService& Dialogs();
// Installs a service and returns the one it replaces.
std::unique_ptr<IDialogService> SetDialogService(std::unique_ptr<IDialogService> service);
// True when QUELLARIUM_AUTO_DIALOGS is set to a non-empty value other than "0".
bool AutoDialogsRequested();

// A filter in the "Name|*.a;*.b|..." form as Qt's file dialogs take it:
// "Name (*.a *.b);;...". A pattern list already at the end of a name is
// replaced by the pair's patterns, so it is not shown twice.
QString FileFilterToQt(const QString& filter);

// A box described by the Windows message-box flags: the buttons, icon and
// default button they name (an unknown button set gives OK alone; "Try Again"
// and "Continue" are shown as the Retry and Ignore buttons). The result is
// the Windows number of the button pressed.
TMessageBoxRequest WinMessageBoxRequest(const QString& caption, const QString& text, unsigned flags);
int WinMessageBoxResult(unsigned flags, TModalResult result);
int ShowWinMessageBox(const QString& caption, const QString& text, unsigned flags);

// Shows a box through the service in use. Every box of the system goes
// through here (or the forms below), so that MessageBoxOpen knows of it.
TModalResult ShowMessageBox(const TMessageBoxRequest& request);
// Whether a message box is being shown now (its own event loop runs: what
// paints meanwhile should not open another on top of it).
bool MessageBoxOpen();
// Whether one of them is an error box (mtError).
bool ErrorBoxOpen();
// Runs run once every box open now has closed, after the step that closed
// the last one (at once, from the event loop, where none is open); nothing
// once context is gone.
void WhenBoxesClosed(QObject* context, std::function<void()> run);
// Shorthand for the common box forms.
TModalResult MessageDlg(const QString& caption, const QString& text, TMsgDlgType icon,
                        TMsgDlgButtons buttons = mbOK, TModalResult defaultButton = mrNone);
