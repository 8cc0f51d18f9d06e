// The login password's stored form and the player's login dialog, driven
// through its widgets.

#include "model/globals.h"
#include "player/login_dialog.h"
#include "player/password_hash.h"
#include "tests/support/scripted_dialogs.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Few iterations where the count does not matter, so the suite stays fast.
constexpr int kFast = 1000;

// ---------------------------------------------------------------- hashing

TEST(Pbkdf2Sha256, KnownAnswers) {
    // Each row gives the inputs, the output length in bytes and the expected key in hex. A length
    // of 32 is one SHA-256 block, and 40 takes a second block cut to 8 bytes.
    struct Case {
        QByteArray password, salt;
        int iterations, length;
        const char* hex;
    };
    const Case cases[] = {
        {"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 2, 32, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        // Two blocks, the second one cut.
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
    };
    // Each case compares hex text, so a mismatch prints both keys readably. The message names the
    // password and count so the failing row can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(Pbkdf2Sha256(c.password, c.salt, c.iterations, c.length).toHex(), QByteArray(c.hex))
            << c.password.constData() << " x" << c.iterations;
}

TEST(LoginPasswordHash, SelfDescribingFormWithSaltAndIterations) {
    // Capture 1 is the iteration count, 2 the Base64 salt and 3 the Base64 hash. Anchoring both
    // ends rejects stray fields or text around the form.
    static const QRegularExpression form(
        QStringLiteral("^\\$pbkdf2-sha256\\$(\\d+)\\$([A-Za-z0-9+/=]+)\\$([A-Za-z0-9+/=]+)$"));
    const QString stored = HashLoginPassword(QStringLiteral("s3cret"));
    const auto m = form.match(stored);
    ASSERT_TRUE(m.hasMatch()) << stored.toStdString();
    // The stored count must equal the constant, and the next line pins that constant to 200000, so
    // changing the default means changing this test.
    EXPECT_EQ(m.captured(1).toInt(), kLoginPasswordIterations);
    EXPECT_EQ(kLoginPasswordIterations, 200000);
    // The salt is 16 random bytes once decoded.
    EXPECT_EQ(QByteArray::fromBase64(m.captured(2).toLatin1()).size(), 16);
    const QByteArray salt = QByteArray::fromBase64(m.captured(2).toLatin1());
    const QByteArray hash = QByteArray::fromBase64(m.captured(3).toLatin1());
    // Recomputing with the stored salt and a 32-byte length must give the stored hash, which ties
    // the form to the plain PBKDF2 function tested above.
    EXPECT_EQ(hash, Pbkdf2Sha256("s3cret", salt, kLoginPasswordIterations, 32));
    // The password text must not appear anywhere in what is stored.
    EXPECT_FALSE(stored.contains(QStringLiteral("s3cret")));
    EXPECT_TRUE(IsLoginPasswordHash(stored));
    EXPECT_TRUE(CheckLoginPassword(QStringLiteral("s3cret"), stored));

    // The count asked for is the count written, and the one used to check.
    const QString fast = HashLoginPassword(QStringLiteral("s3cret"), kFast);
    // With kFast, 1000 is written right after the prefix.
    EXPECT_TRUE(fast.startsWith(QStringLiteral("$pbkdf2-sha256$1000$"))) << fast.toStdString();
    EXPECT_TRUE(CheckLoginPassword(QStringLiteral("s3cret"), fast));
    // A count of 0 is written as 1, so a stored hash never carries a zero count.
    EXPECT_TRUE(HashLoginPassword(QStringLiteral("x"), 0).startsWith(QStringLiteral("$pbkdf2-sha256$1$")));
}

// A new salt is drawn on each call, so the same password gives different strings. Splitting on '$'
// leaves an empty field 0 before the first dollar, which makes field 3 the salt and field 4 the
// hash.
TEST(LoginPasswordHash, TwoHashesOfOnePasswordDifferBySalt) {
    const QString a = HashLoginPassword(QStringLiteral("same"), kFast);
    const QString b = HashLoginPassword(QStringLiteral("same"), kFast);
    EXPECT_NE(a, b);
    EXPECT_NE(a.section(u'$', 3, 3), b.section(u'$', 3, 3)) << "salts";
    EXPECT_NE(a.section(u'$', 4, 4), b.section(u'$', 4, 4)) << "hashes";
    EXPECT_TRUE(CheckLoginPassword(QStringLiteral("same"), a));
    EXPECT_TRUE(CheckLoginPassword(QStringLiteral("same"), b));
}

TEST(LoginPasswordHash, CheckAgainstHashAndOlderPlainText) {
    const QString hashed = HashLoginPassword(QStringLiteral("Open Sesame"), kFast);
    const QString unicode = HashLoginPassword(QStringLiteral("pässwörd€"), kFast);
    const QString empty = HashLoginPassword(QString(), kFast);
    // Each case states what was typed, what is stored and whether the check must pass.
    struct Case {
        const char* what;
        QString typed, stored;
        bool ok;
    };
    // A stored value in the full hash form is checked by rehashing. Anything else is compared
    // exactly as plain text. "$pbkdf2$x" lacks the full form, so it matches itself like any plain
    // string, while a real hash typed as text never matches.
    const Case cases[] = {
        {"hash: right", QStringLiteral("Open Sesame"), hashed, true},
        {"hash: wrong", QStringLiteral("Open Sesam"), hashed, false},
        {"hash: other case", QStringLiteral("open sesame"), hashed, false},
        {"hash: trailing blank", QStringLiteral("Open Sesame "), hashed, false},
        {"hash: empty typed", QString(), hashed, false},
        {"hash: the stored text typed", hashed, hashed, false},
        {"hash: non-ASCII right", QStringLiteral("pässwörd€"), unicode, true},
        {"hash: non-ASCII wrong", QStringLiteral("passwörd€"), unicode, false},
        {"hash of empty: empty", QString(), empty, true},
        {"hash of empty: something", QStringLiteral("x"), empty, false},
        {"plain: right", QStringLiteral("Secret"), QStringLiteral("Secret"), true},
        {"plain: other case", QStringLiteral("secret"), QStringLiteral("Secret"), false},
        {"plain: prefix", QStringLiteral("Secre"), QStringLiteral("Secret"), false},
        {"plain: longer", QStringLiteral("Secret!"), QStringLiteral("Secret"), false},
        {"plain: empty both", QString(), QString(), true},
        {"plain: empty stored", QStringLiteral("a"), QString(), false},
        {"plain: non-ASCII", QStringLiteral("Grüße"), QStringLiteral("Grüße"), true},
        {"plain: looks like a dollar form", QStringLiteral("$pbkdf2$x"), QStringLiteral("$pbkdf2$x"), true},
    };
    // The label of each case appears on failure, since many rows share the same stored value.
    for (const auto& c : cases) EXPECT_EQ(CheckLoginPassword(c.typed, c.stored), c.ok) << c.what;
}

// A stored hash that was changed matches nothing: not the password, and not
// the changed text typed as it is (it is never taken for plain text).
TEST(LoginPasswordHash, ChangedHashMatchesNothing) {
    // The form is built with the fast count so that each of the many checks below stays quick.
    const QString good = HashLoginPassword(QStringLiteral("pw"), kFast);
    // A well-formed value splits into five fields; the assertion stops the test before indexing
    // f[4] on anything else.
    const QStringList f = good.split(u'$');  // "", "pbkdf2-sha256", n, salt, hash
    ASSERT_EQ(f.size(), 5);
    // Rebuilds a stored value from its count, salt and hash text, so each case can alter exactly
    // one field.
    const auto join = [&](const QString& n, const QString& salt, const QString& hash) {
        return QStringLiteral("$pbkdf2-sha256$%1$%2$%3").arg(n, salt, hash);
    };
    // Replaces one character with 'A', or with 'B' if it already was 'A', so the result always
    // differs from the input. For example, "xyz" with at=1 gives "xAz".
    auto flip = [](QString s, int at) {
        s[at] = s[at] == u'A' ? u'B' : u'A';
        return s;
    };
    struct Case {
        const char* what;
        QString stored;
    };
    const Case cases[] = {
        {"hash character changed", join(f[2], f[3], flip(f[4], 5))},
        {"salt character changed", join(f[2], flip(f[3], 2), f[4])},
        {"iterations changed", join(QStringLiteral("1001"), f[3], f[4])},
        {"iterations signed", join(QStringLiteral("+1000"), f[3], f[4])},
        {"iterations zero", join(QStringLiteral("0"), f[3], f[4])},
        {"iterations not a number", join(QStringLiteral("many"), f[3], f[4])},
        {"iterations empty", join(QString(), f[3], f[4])},
        {"iterations absurd", join(QStringLiteral("999999999"), f[3], f[4])},
        {"hash cut short", join(f[2], f[3], f[4].left(20))},
        {"hash empty", join(f[2], f[3], QString())},
        {"salt empty", join(f[2], QString(), f[4])},
        {"hash not base64", join(f[2], f[3], QString(f[4]).replace(0, 1, u'*'))},
        {"padding dropped", join(f[2], f[3], QString(f[4]).remove(u'='))},
        {"extra field", good + QStringLiteral("$x")},
        {"fields missing", QStringLiteral("$pbkdf2-sha256$1000$") + f[3]},
        {"prefix only", QStringLiteral("$pbkdf2-sha256$")},
    };
    // The unchanged value must pass first, so each failure below comes from its one change and not
    // from a bad starting value.
    ASSERT_TRUE(CheckLoginPassword(QStringLiteral("pw"), good));
    for (const auto& c : cases) {
        // Every damaged value still starts with the hash prefix and is recognized as a hash. That
        // is why it is never compared as plain text.
        EXPECT_TRUE(IsLoginPasswordHash(c.stored)) << c.what;
        // an absurd count that was run would hold the test for many minutes, past
        // its time limit
        EXPECT_FALSE(CheckLoginPassword(QStringLiteral("pw"), c.stored)) << c.what << ": " << c.stored.toStdString();
        // Typing the damaged text itself must fail too, because a value in hash form is never
        // matched as plain text.
        EXPECT_FALSE(CheckLoginPassword(c.stored, c.stored)) << c.what;
    }
}

// ---------------------------------------------------------------- dialog

// Shows the form without a modal loop, hands it to the test's script and
// returns; it remembers what it saw.
class ScriptedLoginRunner final : public ILoginRunner {
public:
    // The test body for one showing; it may leave the form open or close it through its buttons.
    std::function<void(TLoginForm&)> script;
    // Counts showings so tests can check that no dialog, or exactly one per login, appeared.
    int runs = 0;
    // True when the form was already hidden after the script, meaning the dialog closed itself,
    // for example after a correct login or its third failure.
    bool closedByScript = false;

    // Runs the script, then closes a form still open so that no window outlives the call. The
    // result is read only after the script has finished.
    void Run(TLoginForm& form) override {
        ++runs;
        form.show();
        if (script) script(form);
        // The flag must be read before the close below, or every run would look closed by the
        // script.
        closedByScript = !form.isVisible();
        if (form.isVisible()) form.close();
    }
};

struct Step {
    // Confirm types both fields and clicks the login button; Cancel clicks the second button;
    // CloseWindow closes the window without either button.
    enum Kind { Confirm, Cancel, CloseWindow } kind = Confirm;
    QString user, password;
};
// Builds a Confirm step with the given user name and password.
Step Try(const QString& user, const QString& password) { return {Step::Confirm, user, password}; }
const Step kCancel{Step::Cancel, {}, {}};
const Step kCloseWindow{Step::CloseWindow, {}, {}};

void TypeInto(QLineEdit* edit, const QString& text) {
    // Clearing first makes each attempt replace the previous one instead of appending to it.
    edit->clear();
    // Real key events go through the line edit the way typing would, so the password echo mode
    // also applies.
    QTest::keyClicks(edit, text);
}

// Carries out the steps while the dialog stays open; returns how many it took.
int Perform(TLoginForm& form, const std::vector<Step>& steps) {
    // Counts every step started, including the one that closed the dialog. Three failures followed
    // by a right try give 3, because the third failure closes it.
    int done = 0;
    for (const Step& s : steps) {
        // Once the dialog has closed, later steps are skipped, which lets cases list steps that
        // must never run.
        if (!form.isVisible()) break;
        ++done;
        switch (s.kind) {
        case Step::Confirm:
            TypeInto(form.Edit1, s.user);
            TypeInto(form.Edit2, s.password);
            QTest::mouseClick(form.Button1, Qt::LeftButton);
            break;
        case Step::Cancel: QTest::mouseClick(form.Button2, Qt::LeftButton); break;
        // Closes the window as its title-bar button would, without pressing Cancel.
        case Step::CloseWindow: form.close(); break;
        }
    }
    return done;
}

// The widget Tab moves to from w.
QWidget* NextTabStop(QWidget* w) {
    // Walks the focus chain from w and skips widgets that take no Tab focus or are disabled. If
    // the walk returns to w, or the chain ends, there is no next stop and null is returned.
    for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
        if ((n->focusPolicy() & Qt::TabFocus) && n->isEnabled()) return n;
    return nullptr;
}

// Installs a scripted runner in place of the real one and sets the project's login texts to known
// values. TearDown puts back both the runner and the texts.
class LoginTest : public DialogTest {
protected:
    ScriptedLoginRunner* runner = nullptr;
    // The runner that was installed before, returned by SetLoginRunner and handed back in
    // TearDown.
    std::unique_ptr<ILoginRunner> previous;
    // A copy of the project's login fields taken before SetUp overwrites them.
    TZentrixProject saved;

    void SetUp() override {
        DialogTest::SetUp();
        auto r = std::make_unique<ScriptedLoginRunner>();
        // The raw pointer stays valid while the installed runner owns the object, which lasts
        // until TearDown swaps it out.
        runner = r.get();
        previous = SetLoginRunner(std::move(r));
        // This must run before the assignments below, or the test's own values would be restored
        // in TearDown.
        saveLoginTexts(Project, saved);
        // A failed login sets this flag, and a set flag makes the next login fail at once without
        // a dialog, so each test starts with it cleared.
        TerminateFlag = false;
        Project.ApplicationType = atNormal;
        Project.AppTitle = QStringLiteral("Inventory 2000");
        Project.UserName = QStringLiteral("admin");
        Project.Password = QStringLiteral("letmein");
        Project.UserLabel = QStringLiteral("Operator:");
        Project.PasswordLabel = QStringLiteral("Passphrase:");
        Project.LoginErrorMessage = QStringLiteral("Access denied.");
        Project.LoginTitle = QStringLiteral("Please sign in");
        Project.LoginButtonCaption = QStringLiteral("&Enter");
        Project.CancelButtonCaption = QStringLiteral("&Leave");
    }
    void TearDown() override {
        // SetLoginRunner returns the scripted runner here, and it is destroyed at the end of the
        // statement.
        SetLoginRunner(std::move(previous));
        saveLoginTexts(saved, Project);
        TerminateFlag = false;
        DialogTest::TearDown();
    }
    // Copies only the login-related project fields. It is used in both directions: to save them in
    // SetUp and to restore them in TearDown.
    static void saveLoginTexts(const TZentrixProject& from, TZentrixProject& to) {
        to.ApplicationType = from.ApplicationType;
        to.AppTitle = from.AppTitle;
        to.UserName = from.UserName;
        to.Password = from.Password;
        to.UserLabel = from.UserLabel;
        to.PasswordLabel = from.PasswordLabel;
        to.LoginErrorMessage = from.LoginErrorMessage;
        to.LoginTitle = from.LoginTitle;
        to.LoginButtonCaption = from.LoginButtonCaption;
        to.CancelButtonCaption = from.CancelButtonCaption;
    }
};

TEST_F(LoginTest, TextsAndLayoutComeFromTheProject) {
    runner->script = [](TLoginForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Inventory 2000"));
        EXPECT_EQ(f.Label3->text(), QStringLiteral("Please sign in"));
        EXPECT_EQ(f.Label1->text(), QStringLiteral("Operator:"));
        EXPECT_EQ(f.Label2->text(), QStringLiteral("Passphrase:"));
        EXPECT_EQ(f.Button1->text(), QStringLiteral("&Enter"));
        EXPECT_EQ(f.Button2->text(), QStringLiteral("&Leave"));
        EXPECT_TRUE(f.Edit1->text().isEmpty());
        EXPECT_TRUE(f.Edit2->text().isEmpty());
        EXPECT_EQ(f.Edit2->echoMode(), QLineEdit::Password);
        EXPECT_EQ(f.Edit1->echoMode(), QLineEdit::Normal);
        // A fixed 452 by 150 size, and a minimum equal to the maximum, so the user cannot resize
        // the form.
        EXPECT_EQ(f.size(), QSize(452, 150));
        EXPECT_EQ(f.minimumSize(), f.maximumSize()) << "not sizeable";
        EXPECT_EQ(f.Edit1->geometry().topLeft(), QPoint(176, 56));
        EXPECT_EQ(f.Edit2->geometry().topLeft(), QPoint(176, 98));
        EXPECT_EQ(f.Button1->geometry(), QRect(336, 56, 75, 25));
        EXPECT_EQ(f.Button2->geometry(), QRect(336, 96, 75, 25));
        EXPECT_EQ(f.Label2->geometry().topLeft(), QPoint(48, 101));
        EXPECT_EQ(f.focusWidget(), f.Edit1) << "the user name is entered first";
        // The Tab order runs user name, password, login button, cancel button.
        EXPECT_EQ(NextTabStop(f.Edit1), f.Edit2);
        EXPECT_EQ(NextTabStop(f.Edit2), f.Button1);
        EXPECT_EQ(NextTabStop(f.Button1), f.Button2);
        // Cancel ends the dialog, so LoginAtStart returns false after exactly one showing.
        QTest::mouseClick(f.Button2, Qt::LeftButton);
    };
    EXPECT_FALSE(LoginAtStart());
    EXPECT_EQ(runner->runs, 1);
}

TEST_F(LoginTest, ShowLoginTakesItsTextsAsGiven) {
    runner->script = [](TLoginForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Cap"));
        EXPECT_EQ(f.Label3->text(), QStringLiteral("T"));
        EXPECT_EQ(f.Label1->text(), QStringLiteral("U:"));
        EXPECT_EQ(f.Label2->text(), QStringLiteral("P:"));
        EXPECT_EQ(f.Button1->text(), QStringLiteral("Yes"));
        EXPECT_EQ(f.Button2->text(), QStringLiteral("No"));
        Perform(f, {Try(QStringLiteral("u"), QStringLiteral("p"))});
    };
    // The arguments map to user name, password, user label, password label, title label, window
    // caption, error message, login caption and cancel caption, as the checks above show. None are
    // read from the project.
    EXPECT_TRUE(ShowLogin(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("U:"), QStringLiteral("P:"),
                          QStringLiteral("T"), QStringLiteral("Cap"), QStringLiteral("E"), QStringLiteral("Yes"),
                          QStringLiteral("No")));
    // The correct attempt closes the form itself, before the runner would.
    EXPECT_TRUE(runner->closedByScript);
}

TEST_F(LoginTest, AttemptsDecideTheLogin) {
    const QString hashed = HashLoginPassword(QStringLiteral("letmein"), kFast);
    const QString wrong = QStringLiteral("nope");
    // Each case sets the stored password, lists the steps, and states the outcome, the number of
    // error boxes, the steps carried out and whether the dialog closed on its own.
    struct Case {
        const char* what;
        QString storedPassword;
        std::vector<Step> steps;
        bool loggedIn;
        int boxes;       // error boxes shown
        int stepsTaken;  // steps carried out before the dialog closed
        bool closed;
    };
    const QString admin = QStringLiteral("admin"), pw = QStringLiteral("letmein");
    // A wrong attempt shows one box. The third wrong attempt ends the login, and a fourth step
    // never runs. An empty user name shows no box and leaves the dialog open. A single wrong
    // attempt leaves it open, so closed is false. The user name compares exactly, and a stored
    // hash typed as text fails.
    const std::vector<Case> cases = {
        {"first try", pw, {Try(admin, pw)}, true, 0, 1, true},
        {"two failures, then right", pw, {Try(admin, wrong), Try(admin, wrong), Try(admin, pw)}, true, 2, 3, true},
        {"three failures end it", pw, {Try(admin, wrong), Try(admin, wrong), Try(admin, wrong), Try(admin, pw)},
         false, 3, 3, true},
        {"wrong user name, right password", pw, {Try(QStringLiteral("root"), pw), Try(admin, pw)}, true, 1, 2, true},
        {"user name in other case", pw,
         {Try(QStringLiteral("Admin"), pw), Try(QStringLiteral("ADMIN"), pw), Try(QStringLiteral("admiN"), pw)},
         false, 3, 3, true},
        {"password in other case", pw, {Try(admin, QStringLiteral("LetMeIn"))}, false, 1, 1, false},
        {"empty user name is no attempt", pw,
         {Try(QString(), pw), Try(QString(), wrong), Try(QString(), wrong), Try(QString(), wrong)}, false, 0, 4,
         false},
        {"empty user name, empty project password", QString(), {Try(QString(), QString()), Try(admin, QString())},
         true, 0, 2, true},
        {"cancel", pw, {kCancel}, false, 0, 1, true},
        {"cancel after two failures", pw, {Try(admin, wrong), Try(admin, wrong), kCancel}, false, 2, 3, true},
        {"window closed", pw, {kCloseWindow, Try(admin, pw)}, false, 0, 1, true},
        {"hashed: right", hashed, {Try(admin, pw)}, true, 0, 1, true},
        {"hashed: wrong, then right", hashed, {Try(admin, wrong), Try(admin, pw)}, true, 1, 2, true},
        {"hashed: the stored text typed", hashed, {Try(admin, hashed)}, false, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Recorded and expected boxes are cleared for each case, so counts from earlier cases do
        // not add up.
        TestDialogs().Reset();
        TerminateFlag = false;
        Project.Password = c.storedPassword;
        // The boxes are queued in advance with the project's title and error message. One is
        // queued for each failure the case expects.
        for (int i = 0; i < c.boxes; ++i)
            TestDialogs().Expect(QStringLiteral("Inventory 2000"), QStringLiteral("Access denied."));
        int taken = 0;
        // Starting at -1 makes the check fail if the script never ran.
        int errorCount = -1;
        runner->script = [&](TLoginForm& f) {
            taken = Perform(f, c.steps);
            // The count is read inside the script, while the form still exists.
            errorCount = f.ErrorCount();
        };
        EXPECT_EQ(LoginAtStart(), c.loggedIn);
        // The terminate flag is set exactly when the login fails, whether by cancel, closing or
        // failed attempts.
        EXPECT_EQ(TerminateFlag, !c.loggedIn);
        EXPECT_EQ(taken, c.stepsTaken);
        EXPECT_EQ(errorCount, c.boxes);
        EXPECT_EQ(runner->closedByScript, c.closed);
        EXPECT_TRUE(TestDialogs().AllExpectedShown());
        ASSERT_EQ(int(TestDialogs().Shown().size()), c.boxes);
        for (const auto& box : TestDialogs().Shown()) {
            // Every error box is an information box with only an OK button.
            EXPECT_EQ(box.Icon, mtInformation);
            EXPECT_EQ(box.Buttons, TMsgDlgButtons(mbOK));
            EXPECT_FALSE(box.Text.contains(pw)) << "the password is never shown";
        }
    }
}

// Each showing starts over: a new dialog, no failures carried over.
TEST_F(LoginTest, FailuresDoNotCarryOverToTheNextLogin) {
    const QString admin = QStringLiteral("admin"), pw = QStringLiteral("letmein");
    for (int i = 0; i < 2; ++i)
        TestDialogs().Expect(QStringLiteral("Inventory 2000"), QStringLiteral("Access denied."));
    // Two failures then Cancel, so the first login fails after two boxes.
    runner->script = [&](TLoginForm& f) { Perform(f, {Try(admin, QStringLiteral("x")), Try(admin, QStringLiteral("y")), kCancel}); };
    EXPECT_FALSE(LoginAtStart());
    for (int i = 0; i < 2; ++i)
        TestDialogs().Expect(QStringLiteral("Inventory 2000"), QStringLiteral("Access denied."));
    // The failed first login set the flag. Without clearing it, the second login would fail
    // without a dialog.
    TerminateFlag = false;
    // Two more failures, then the right password. Had the count carried over, the first of these
    // would have been the third failure and ended the login.
    runner->script = [&](TLoginForm& f) { Perform(f, {Try(admin, QStringLiteral("x")), Try(admin, QStringLiteral("y")), Try(admin, pw)}); };
    EXPECT_TRUE(LoginAtStart());
    EXPECT_EQ(runner->runs, 2);
}

TEST_F(LoginTest, NoDialogWithoutAUserNameForWebOrAfterTermination) {
    // Any showing fails the test, since every case must decide the result without a dialog.
    runner->script = [](TLoginForm&) { ADD_FAILURE() << "no login dialog expected"; };
    struct Case {
        const char* what;
        QString user;
        TApplicationType type;
        bool terminated;
        bool result;
    };
    // No user name, or a web stand-alone application, lets the login succeed. A set terminate flag
    // makes it fail. In every case the flag is left as it was.
    const Case cases[] = {
        {"no user name", QString(), atNormal, false, true},
        {"web application", QStringLiteral("admin"), atWebStandAlone, false, true},
        {"already terminated", QStringLiteral("admin"), atNormal, true, false},
    };
    for (const auto& c : cases) {
        Project.UserName = c.user;
        Project.ApplicationType = c.type;
        TerminateFlag = c.terminated;
        EXPECT_EQ(LoginAtStart(), c.result) << c.what;
        EXPECT_EQ(TerminateFlag, c.terminated) << c.what;
    }
    EXPECT_EQ(runner->runs, 0);
}

TEST_F(LoginTest, RunnerCanBeReplacedAndRestored) {
    // Passing null reinstalls the application's own Qt runner and hands back the scripted one.
    auto mine = SetLoginRunner(nullptr);  // back to the application's runner
    EXPECT_EQ(mine.get(), runner);
    EXPECT_NE(dynamic_cast<QtLoginRunner*>(&LoginRunner()), nullptr);
    // Putting the scripted runner back returns the Qt runner. That leaves the fixture's state as
    // it was for TearDown.
    auto qt = SetLoginRunner(std::move(mine));
    EXPECT_NE(dynamic_cast<QtLoginRunner*>(qt.get()), nullptr);
    EXPECT_EQ(&LoginRunner(), runner);
}

} // namespace
