#pragma once
// A dialog service for unit tests: it records every box, answers the ones a
// test expects with the scripted answer, and fails the test on any other.

#include "platform/dialogs.h"

#include <QtCore/QString>
#include <deque>
#include <ostream>
#include <gtest/gtest.h>
#include <vector>

// Readable QString and QByteArray values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << b.toHex().toStdString(); }

class ScriptedDialogService final : public IDialogService {
public:
    TModalResult MessageBox(const TMessageBoxRequest& request) override;

    // The next box must have this caption (and text, when not empty); it gets answer.
    void Expect(const QString& caption, const QString& text = {}, TModalResult answer = mrOk);
    // Any boxes are allowed from now on (each answered with its default).
    void AllowAny() { allowAny_ = true; }
    const std::vector<TMessageBoxRequest>& Shown() const { return shown_; }
    void Reset();
    // True when every expected box was shown.
    bool AllExpectedShown() const { return expected_.empty(); }

private:
    struct Expectation {
        QString caption, text;
        TModalResult answer;
    };
    std::deque<Expectation> expected_;
    std::vector<TMessageBoxRequest> shown_;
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
        EXPECT_TRUE(TestDialogs().AllExpectedShown()) << "an expected message box was not shown";
        TestDialogs().Reset();
    }
};
