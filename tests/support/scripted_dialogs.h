#pragma once
// A dialog service for unit tests: it records every box and file dialog,
// answers the ones a test expects with the scripted answer, and fails the test
// on any other.

#include "platform/file_list_dialog.h"

#include <QtCore/QString>
#include <deque>
#include <ostream>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

// Readable QString and QByteArray values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << b.toHex().toStdString(); }

class ScriptedDialogService final : public IDialogService, public IFileListDialog {
public:
    TModalResult MessageBox(const TMessageBoxRequest& request) override;
    bool OpenFileName(const TOpenDialogRequest& request, QString& fileName) override;
    // A dialog of several files takes the scripted file names one after
    // another, as long as they were scripted together (ExpectOpenFiles).
    bool OpenFileNames(const TOpenDialogRequest& request, QStringList& fileNames) override;
    bool SaveFileName(const TOpenDialogRequest& request, QString& fileName) override;
    bool ChooseColor(TColor& color) override;
    bool ChooseFont(TFont& font) override;
    bool SelectFolder(const TFolderDialogRequest& request, QString& folder) override;
    bool PrinterSetup(const TPrinterSetupRequest& request, QString& printerName) override;

    // The next box must have this caption (and text, when not empty); it gets answer.
    void Expect(const QString& caption, const QString& text = {}, TModalResult answer = mrOk);
    // The next file-open dialog is confirmed with fileName.
    void ExpectOpenFile(const QString& fileName) { expectedOpen_.push_back(fileName); }
    // The next file-open dialog is cancelled.
    void ExpectOpenFileCancel() { expectedOpen_.push_back(std::nullopt); }
    // The next file-open dialog of several files is confirmed with fileNames.
    void ExpectOpenFiles(const QStringList& fileNames) { expectedOpenMany_.push_back(fileNames); }
    // The next file-save dialog is confirmed with fileName, or cancelled.
    void ExpectSaveFile(const QString& fileName) { expectedSave_.push_back(fileName); }
    void ExpectSaveFileCancel() { expectedSave_.push_back(std::nullopt); }
    // The next colour dialog is confirmed with color, or cancelled.
    void ExpectColor(TColor color) { expectedColor_.push_back(color); }
    void ExpectColorCancel() { expectedColor_.push_back(std::nullopt); }
    // The next font dialog is confirmed with font, or cancelled.
    void ExpectFont(const TFont& font) { expectedFont_.push_back(font); }
    void ExpectFontCancel() { expectedFont_.push_back(std::nullopt); }
    // The next folder dialog is confirmed with folder, or cancelled.
    void ExpectFolder(const QString& folder) { expectedFolder_.push_back(folder); }
    void ExpectFolderCancel() { expectedFolder_.push_back(std::nullopt); }
    // The next printer setup dialog is confirmed with printerName, or cancelled.
    void ExpectPrinterSetup(const QString& printerName) { expectedPrinter_.push_back(printerName); }
    void ExpectPrinterSetupCancel() { expectedPrinter_.push_back(std::nullopt); }
    const std::vector<TPrinterSetupRequest>& PrinterSetupsShown() const { return printerShown_; }
    // Any boxes are allowed from now on (each answered with its default); any
    // file dialog is cancelled.
    void AllowAny() { allowAny_ = true; }
    const std::vector<TMessageBoxRequest>& Shown() const { return shown_; }
    const std::vector<TOpenDialogRequest>& OpenDialogsShown() const { return openShown_; }
    const std::vector<TOpenDialogRequest>& SaveDialogsShown() const { return saveShown_; }
    // The colour or font each colour or font dialog started on.
    const std::vector<TColor>& ColorDialogsShown() const { return colorShown_; }
    const std::vector<TFont>& FontDialogsShown() const { return fontShown_; }
    const std::vector<TFolderDialogRequest>& FolderDialogsShown() const { return folderShown_; }
    void Reset();
    // True when every expected box and file dialog was shown.
    bool AllExpectedShown() const {
        return expected_.empty() && expectedOpen_.empty() && expectedOpenMany_.empty() && expectedSave_.empty() && expectedColor_.empty() &&
               expectedFont_.empty() && expectedFolder_.empty() && expectedPrinter_.empty();
    }

private:
    struct Expectation {
        QString caption, text;
        TModalResult answer;
    };
    std::deque<Expectation> expected_;
    std::vector<TMessageBoxRequest> shown_;
    std::deque<std::optional<QString>> expectedOpen_;  // nullopt: cancel
    std::deque<QStringList> expectedOpenMany_;
    std::vector<TOpenDialogRequest> openShown_;
    std::deque<std::optional<QString>> expectedSave_;
    std::vector<TOpenDialogRequest> saveShown_;
    std::deque<std::optional<TColor>> expectedColor_;
    std::vector<TColor> colorShown_;
    std::deque<std::optional<TFont>> expectedFont_;
    std::vector<TFont> fontShown_;
    std::deque<std::optional<QString>> expectedFolder_;
    std::vector<TFolderDialogRequest> folderShown_;
    std::deque<std::optional<QString>> expectedPrinter_;
    std::vector<TPrinterSetupRequest> printerShown_;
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
