#pragma once
// A dialog service for unit tests: it records every box and file dialog,
// answers the ones a test expects with the scripted answer, and fails the test
// on any other.

#include "platform/dialogs.h"

#include <QtCore/QString>
#include <deque>
#include <ostream>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

// Readable QString and QByteArray values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << b.toHex().toStdString(); }

class ScriptedDialogService final : public IDialogService {
public:
    TModalResult MessageBox(const TMessageBoxRequest& request) override;
    bool OpenFileName(const TOpenDialogRequest& request, QString& fileName) override;

    // The next box must have this caption (and text, when not empty); it gets answer.
    void Expect(const QString& caption, const QString& text = {}, TModalResult answer = mrOk);
    // The next file-open dialog is confirmed with fileName.
    void ExpectOpenFile(const QString& fileName) { expectedOpen_.push_back(fileName); }
    // The next file-open dialog is cancelled.
    void ExpectOpenFileCancel() { expectedOpen_.push_back(std::nullopt); }
    // Any boxes are allowed from now on (each answered with its default); any
    // file dialog is cancelled.
    void AllowAny() { allowAny_ = true; }
    const std::vector<TMessageBoxRequest>& Shown() const { return shown_; }
    const std::vector<TOpenDialogRequest>& OpenDialogsShown() const { return openShown_; }
    void Reset();
    // True when every expected box and file dialog was shown.
    bool AllExpectedShown() const { return expected_.empty() && expectedOpen_.empty(); }

private:
    struct Expectation {
        QString caption, text;
        TModalResult answer;
    };
    std::deque<Expectation> expected_;
    std::vector<TMessageBoxRequest> shown_;
    std::deque<std::optional<QString>> expectedOpen_;  // nullopt: cancel
    std::vector<TOpenDialogRequest> openShown_;
    bool allowAny_ = false;
};

// The scripted service installed for the whole test program.
ScriptedDialogService& TestDialogs();

// Installs the scripted service before the tests and clears it before each test.
class ScriptedDialogsEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
};

// Clears the recorded boxes and expectations for each test and checks at the
// end that every expected box appeared.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { TestDialogs().Reset(); }
    void TearDown() override {
        EXPECT_TRUE(TestDialogs().AllExpectedShown()) << "an expected message box or file dialog was not shown";
        TestDialogs().Reset();
    }
};
