#pragma once
// Every message box and file dialog of the system goes through one injectable
// service. The application installs the Qt one; process-level tests select the
// automatic one with QUELLARIUM_AUTO_DIALOGS=1 (each box is one line on stderr
// and takes its default answer, each file dialog is cancelled); unit tests
// install a scripted one.

#include <QtCore/QString>
#include <memory>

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
};

// A file-open dialog. Filter is written "Name|*.ext|Name2|*.ext2;*.ext3";
// DefaultExt (without the dot) is added to a name typed without extension.
struct TOpenDialogRequest {
    QString Title;
    QString Filter;
    QString DefaultExt;
    QString InitialDir;
};

class IDialogService {
public:
    virtual ~IDialogService() = default;
    virtual TModalResult MessageBox(const TMessageBoxRequest& request) = 0;
    // True and the chosen file when the user confirms; false, fileName
    // untouched, when cancelled.
    virtual bool OpenFileName(const TOpenDialogRequest& request, QString& fileName) = 0;
};

// Prints "[caption] text" on stderr and answers with the default button; a
// file dialog prints one line and is cancelled.
class AutoDialogService final : public IDialogService {
public:
    TModalResult MessageBox(const TMessageBoxRequest& request) override;
    bool OpenFileName(const TOpenDialogRequest& request, QString& fileName) override;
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

// Shorthand for the common box forms.
TModalResult MessageDlg(const QString& caption, const QString& text, TMsgDlgType icon,
                        TMsgDlgButtons buttons = mbOK, TModalResult defaultButton = mrNone);
