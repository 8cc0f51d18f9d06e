/*
 * Builds the fixed-size login dialog and checks the entered user name and password against the
 * project's. DoLogin fills in the texts and the expected values, then hands the form to the
 * installed runner. That runner lives in a function-local slot, which SetLoginRunner can replace.
 * Button1Click either accepts the login or counts a failure. ShowLogin wraps one dialog's life,
 * and LoginAtStart turns a refused login into TerminateFlag.
 */
#include "player/login_dialog.h"

#include "model/globals.h"
#include "platform/dialogs.h"
#include "player/password_hash.h"
#include "player/windowless_start.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {
constexpr int kClientWidth = 452;
constexpr int kClientHeight = 150;
constexpr int kEditHeight = 21;

// The runner is created on first use. SetLoginRunner never stores null here, so LoginRunner can
// always dereference it.
std::unique_ptr<ILoginRunner>& runnerSlot() {
    static std::unique_ptr<ILoginRunner> runner = std::make_unique<QtLoginRunner>();
    return runner;
}
} // namespace

TLoginForm::TLoginForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("LoginForm"));
    setFixedSize(kClientWidth, kClientHeight);

    // Children are parented to the dialog, so Qt deletes them with it; no member needs freeing.
    Label3 = new QLabel(this);
    Label1 = new QLabel(this);
    Edit1 = new QLineEdit(this);
    Label2 = new QLabel(this);
    Edit2 = new QLineEdit(this);
    Button1 = new QPushButton(this);
    Button2 = new QPushButton(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));

    // Only the top-left corner is set here; placeLabel then sizes each label to its text, so a
    // longer project text grows rightward from this point.
    Label3->move(48, 16);
    Label1->move(48, 56);
    Label2->move(48, 101);
    placeLabel(Label3, QStringLiteral("Login"));
    placeLabel(Label1, QStringLiteral("User Name:"));
    placeLabel(Label2, QStringLiteral("Password:"));
    Edit1->setGeometry(176, 56, 137, kEditHeight);
    Edit2->setGeometry(176, 98, 137, kEditHeight);
    Edit2->setEchoMode(QLineEdit::Password);
    Edit2->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
    Button1->setGeometry(336, 56, 75, 25);
    Button2->setGeometry(336, 96, 75, 25);
    Button1->setText(QStringLiteral("&OK"));
    Button2->setText(QStringLiteral("&Cancel"));
    // Neither button is the dialog's default: Return in an entry presses nothing.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);

    // The chain runs Edit1, Edit2, OK, Cancel, and the dialog opens with focus on the user name.
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Button1);
    setTabOrder(Button1, Button2);
    Edit1->setFocus();

    connect(Button1, &QPushButton::clicked, this, &TLoginForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TLoginForm::Button2Click);
}

// Labels size themselves to their text, keeping their left and top.
void TLoginForm::placeLabel(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

bool TLoginForm::DoLogin(const QString& UserName, const QString& Password, const QString& UserLabel,
                         const QString& PasswordLabel, const QString& Title, const QString& Caption,
                         const QString& ErrorMessage, const QString& OkCaption, const QString& CancelCaption) {
    setWindowTitle(Caption);
    placeLabel(Label3, Title);
    placeLabel(Label1, UserLabel);
    placeLabel(Label2, PasswordLabel);
    Button1->setText(OkCaption);
    Button2->setText(CancelCaption);
    UN = UserName;
    PD = Password;
    EM = ErrorMessage;
    // These are reset on every call, so a form shown again starts with a fresh failure count and
    // an unaccepted result.
    ErrorCount_ = 0;
    Ok = false;

    // The dialog is centred in the primary screen's available area. Without a primary screen it
    // keeps its current position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Edit1->setFocus();
    // Returns once the runner's loop ends; Ok is only true if Button1Click accepted.
    LoginRunner().Run(*this);
    return Ok;
}

void TLoginForm::Button1Click() {
    // An empty user name is ignored: no message is shown and no failure is counted.
    if (Edit1->text().isEmpty()) return;
    // The password is checked even after a wrong user name, so the time taken
    // does not tell which of the two was wrong.
    const bool nameOk = Edit1->text() == UN;
    const bool passwordOk = CheckLoginPassword(Edit2->text(), PD);
    if (nameOk && passwordOk) {
        Ok = true;
        done(QDialog::Accepted);
        return;
    }
    // The message is shown before counting, so even the closing failure shows it.
    MessageDlg(windowTitle(), EM, mtInformation, mbOK);
    ++ErrorCount_;
    // The third failure raises the count to 3 and closes the dialog as refused, leaving Ok false.
    if (ErrorCount_ > 2) done(QDialog::Rejected);
}

void TLoginForm::Button2Click() { done(QDialog::Rejected); }

void QtLoginRunner::Run(TLoginForm& form) { form.exec(); }

ILoginRunner& LoginRunner() { return *runnerSlot(); }

// Passing null reinstalls the Qt runner. Callers get the previous runner back so they can restore
// it.
std::unique_ptr<ILoginRunner> SetLoginRunner(std::unique_ptr<ILoginRunner> runner) {
    if (!runner) runner = std::make_unique<QtLoginRunner>();
    std::swap(runnerSlot(), runner);
    return runner;
}

bool ShowLogin(const QString& UserName, const QString& Password, const QString& UserLabel,
               const QString& PasswordLabel, const QString& Title, const QString& Caption,
               const QString& ErrorMessage, const QString& OkCaption, const QString& CancelCaption) {
    // The form lives on the stack, so it is destroyed as soon as the result is returned.
    TLoginForm form;
    return form.DoLogin(UserName, Password, UserLabel, PasswordLabel, Title, Caption, ErrorMessage, OkCaption,
                        CancelCaption);
}

bool LoginAtStart() {
    // If something has already set TerminateFlag, the dialog is skipped and false is returned.
    if (!TerminateFlag && LoginBoxAtStart()) {
        if (!ShowLogin(Project.UserName, Project.Password, Project.UserLabel, Project.PasswordLabel,
                       Project.LoginTitle, Project.AppTitle, Project.LoginErrorMessage,
                       Project.LoginButtonCaption, Project.CancelButtonCaption))
            TerminateFlag = true;
    }
    return !TerminateFlag;
}
