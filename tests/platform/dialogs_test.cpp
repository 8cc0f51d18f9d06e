/*
 * Tests for the dialog service layer. AutoDialogService prints a "[caption] text" line to stderr
 * and answers with the request's default button, or with the first button when there is no
 * default. MessageDlg sends its request to whatever service is installed. SetDialogService swaps
 * the global service, hands back the old one, and falls back to an automatic service when given
 * null. The fixture expects the scripted TestDialogs service to be installed, so every test that
 * swaps services restores it, and TearDown checks that it did. An environment variable decides
 * whether automatic dialogs are requested.
 */
#include "platform/dialogs.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Installs a service for the lifetime of the guard and then puts back the one
// it replaced, so a failing assertion cannot leave the test program without
// its scripted service.
class InstalledService {
public:
    // installed_ is declared before previous_, so service.get() is read before the pointer is
    // moved into SetDialogService.
    explicit InstalledService(std::unique_ptr<IDialogService> service)
        : installed_(service.get()), previous_(SetDialogService(std::move(service))) {}
    // The unique_ptr that SetDialogService returns here owns the service this guard installed, and
    // it is destroyed at the end of the statement.
    ~InstalledService() { SetDialogService(std::move(previous_)); }
    InstalledService(const InstalledService&) = delete;
    InstalledService& operator=(const InstalledService&) = delete;

    IDialogService* installed() const { return installed_; }
    IDialogService* previous() const { return previous_.get(); }

private:
    IDialogService* installed_;
    std::unique_ptr<IDialogService> previous_;
};

// Tests that swap the service check afterwards that the scripted one is back.
class DialogService : public ::testing::Test {
protected:
    // TearDown runs after the test body's locals are destroyed, so any guard has already put its
    // previous service back.
    void TearDown() override {
        EXPECT_EQ(&Dialogs(), static_cast<IDialogService*>(&TestDialogs()))
            << "the scripted dialog service was not restored";
    }
};

// Runs fn with stderr captured and returns what it wrote.
template <typename Fn>
std::string capturedStderr(Fn fn) {
    testing::internal::CaptureStderr();
    fn();
    return testing::internal::GetCapturedStderr();
}

// A case with mrNone as the default shows the fallback: mbYesNo answers mrYes. An empty caption
// and text still print the brackets, the space and the newline.
TEST_F(DialogService, AutoServicePrintsOneLineAndAnswersWithTheDefault) {
    const struct {
        const char* what;
        TMessageBoxRequest request;
        TModalResult answer;
        std::string line;
    } cases[] = {
        {"default no", {"Confirm", "Save changes?", mtConfirmation, mbYesNoCancel, mrNo}, mrNo,
         "[Confirm] Save changes?\n"},
        {"default ok", {"Error", "Disk full", mtError, mbOK, mrOk}, mrOk, "[Error] Disk full\n"},
        {"non-ASCII as UTF-8", {QStringLiteral("Größe"), QStringLiteral("Wert ändern?"), mtWarning, mbOKCancel, mrCancel},
         mrCancel, "[Gr\xC3\xB6\xC3\x9F" "e] Wert \xC3\xA4ndern?\n"},
        {"no default: first button", {"Ask", "Proceed?", mtConfirmation, mbYesNo, mrNone}, mrYes,
         "[Ask] Proceed?\n"},
        {"empty caption and text", {"", "", mtInformation, mbOK, mrOk}, mrOk, "[] \n"},
    };
    // The service is called directly and never installed, so the global service stays the scripted
    // one.
    AutoDialogService service;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TModalResult answer = mrNone;
        const std::string err = capturedStderr([&] { answer = service.MessageBox(c.request); });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(err, c.line);
    }
}

TEST_F(DialogService, MessageDlgWithoutDefaultTakesTheFirstButton) {
    const struct {
        const char* what;
        TMsgDlgButtons buttons;
        TModalResult defaultButton;
        TModalResult answer;
    } cases[] = {
        {"ok", mbOK, mrNone, mrOk},
        {"ok cancel", mbOKCancel, mrNone, mrOk},
        {"yes no", mbYesNo, mrNone, mrYes},
        {"yes no cancel", mbYesNoCancel, mrNone, mrYes},
        {"no cancel", mbNo | mbCancel, mrNone, mrNo},
        {"abort retry ignore", mbAbort | mbRetry | mbIgnore, mrNone, mrAbort},
        {"explicit default wins", mbOKCancel, mrCancel, mrCancel},
    };
    // MessageDlg goes through the global service, so this guard routes it to the automatic one
    // until the end of the test.
    InstalledService automatic(std::make_unique<AutoDialogService>());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TModalResult answer = mrNone;
        const std::string err = capturedStderr(
            [&] { answer = MessageDlg("Title", "Body", mtConfirmation, c.buttons, c.defaultButton); });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(err, "[Title] Body\n");
    }
}

// The guard's previous service is the scripted one because the fixture starts with it installed.
TEST_F(DialogService, SetDialogServiceReturnsThePreviousOneAndNullMeansAutomatic) {
    auto first = std::make_unique<AutoDialogService>();
    IDialogService* firstRaw = first.get();
    InstalledService guard(std::move(first));
    EXPECT_EQ(guard.previous(), static_cast<IDialogService*>(&TestDialogs()));
    EXPECT_EQ(&Dialogs(), firstRaw);

    // This call is not guarded; first now belongs to replaced, so the guard's destructor later
    // discards the fallback instead.
    std::unique_ptr<IDialogService> replaced = SetDialogService(nullptr);
    EXPECT_EQ(replaced.get(), firstRaw);
    IDialogService& fallback = Dialogs();
    EXPECT_NE(&fallback, firstRaw);
    EXPECT_NE(dynamic_cast<AutoDialogService*>(&fallback), nullptr);
    // The guard puts the scripted service back over the fallback.
}

class MessageDlgRequest : public DialogTest {};

TEST_F(MessageDlgRequest, ReachesTheInstalledServiceWithTheDefaultResolved) {
    TestDialogs().Expect("Delete", "Delete 3 records?", mrNo);
    EXPECT_EQ(MessageDlg("Delete", "Delete 3 records?", mtWarning, mbYesNo), mrNo);
    ASSERT_EQ(TestDialogs().Shown().size(), 1u);
    const TMessageBoxRequest& shown = TestDialogs().Shown().front();
    EXPECT_EQ(shown.Caption, QStringLiteral("Delete"));
    EXPECT_EQ(shown.Text, QStringLiteral("Delete 3 records?"));
    EXPECT_EQ(shown.Icon, mtWarning);
    EXPECT_EQ(shown.Buttons, mbYesNo);
    // The request was made without a default, and the service received mrYes, the first button of
    // mbYesNo.
    EXPECT_EQ(shown.DefaultButton, mrYes);
}

// Sets or clears an environment variable and restores its former state.
class EnvValue {
public:
    // old_ is filled only when the variable is set, so a variable that was set to an empty value
    // comes back as empty rather than unset. A null value unsets the variable.
    EnvValue(const char* name, const char* value) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvValue() {
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }
    EnvValue(const EnvValue&) = delete;
    EnvValue& operator=(const EnvValue&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the test passes a string
    // literal.
    const char* name_;
    std::optional<QByteArray> old_;
};

// Unset, empty and "0" do not request automatic dialogs; any other value, such as "1" or "yes",
// does.
TEST(AutoDialogs, RequestedByANonEmptyValueOtherThanZero) {
    const struct {
        const char* value;  // nullptr: unset
        bool requested;
    } cases[] = {
        {nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true},
    };
    for (const auto& c : cases) {
        // The value is quoted in the trace so an empty string shows as "" and can be told apart
        // from unset.
        SCOPED_TRACE(c.value ? std::string("\"") + c.value + '"' : std::string("unset"));
        EnvValue env("QUELLARIUM_AUTO_DIALOGS", c.value);
        EXPECT_EQ(AutoDialogsRequested(), c.requested);
    }
}

} // namespace
