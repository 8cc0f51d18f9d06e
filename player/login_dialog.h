#pragma once
// The login dialog of a desktop player: asks for the project's user name and
// password before anything else runs. All its texts come from the project.
//
// Showing the dialog goes through an injectable runner, like the message
// boxes: the application runs it modally, tests drive its widgets with QTest
// and return.

#include <QtWidgets/QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

class TLoginForm : public QDialog {
    Q_OBJECT
public:
    explicit TLoginForm(QWidget* parent = nullptr);

    // Sets the texts, keeps the expected user name and password (Password as
    // stored: hash or older plain text) and the error message, shows the
    // dialog through the login runner and returns whether the login
    // succeeded.
    bool DoLogin(const QString& UserName, const QString& Password, const QString& UserLabel,
                 const QString& PasswordLabel, const QString& Title, const QString& Caption,
                 const QString& ErrorMessage, const QString& OkCaption, const QString& CancelCaption);

    bool LoginOk() const { return Ok; }
    int ErrorCount() const { return ErrorCount_; }

    QLabel* Label3;       // title line
    QLabel* Label1;       // user name label
    QLineEdit* Edit1;     // user name
    QLabel* Label2;       // password label
    QLineEdit* Edit2;     // password, masked
    QPushButton* Button1; // confirm
    QPushButton* Button2; // cancel

public slots:
    void Button1Click();
    void Button2Click();

private:
    void placeLabel(QLabel* label, const QString& text);

    bool Ok = false;
    QString UN;  // the expected user name
    QString PD;  // the expected password as stored
    QString EM;  // the error message
    int ErrorCount_ = 0;
};

// Shows a login form and returns when it is closed (or, in tests, when the
// script is done).
class ILoginRunner {
public:
    virtual ~ILoginRunner() = default;
    virtual void Run(TLoginForm& form) = 0;
};

// The application's runner: the form's modal loop.
class QtLoginRunner final : public ILoginRunner {
public:
    void Run(TLoginForm& form) override;
};

// The runner in use; the Qt one until another is installed.
ILoginRunner& LoginRunner();
// Installs a runner and returns the one it replaces.
std::unique_ptr<ILoginRunner> SetLoginRunner(std::unique_ptr<ILoginRunner> runner);

// Creates the dialog, runs DoLogin with these texts, releases the dialog and
// returns its result.
bool ShowLogin(const QString& UserName, const QString& Password, const QString& UserLabel,
               const QString& PasswordLabel, const QString& Title, const QString& Caption,
               const QString& ErrorMessage, const QString& OkCaption, const QString& CancelCaption);

// The player's login at start: when nothing has ended the program yet, the
// project is a desktop application and it defines a user name, ShowLogin with
// the project's texts (the application title as the window caption); a
// refused or cancelled login sets TerminateFlag. Returns !TerminateFlag.
bool LoginAtStart();
