/*
 * Every dialog call first records its request, or the colour or font it starts on, in that kind's
 * shown list. It then takes the front entry of that kind's queue of scripted answers. An empty
 * queue means the dialog was not expected, which fails the test unless AllowAny was called, and
 * the dialog is then cancelled. TestDialogs installs one service for the whole program, and Reset
 * empties every queue and list and turns AllowAny off again.
 */
#include "tests/support/scripted_dialogs.h"

TModalResult ScriptedDialogService::MessageBox(const TMessageBoxRequest& request) {
    shown_.push_back(request);
    // A scripted box always checks the caption, but checks the text only when the expectation's
    // text is not empty. A mismatch is reported, yet the entry is still consumed and its answer
    // returned.
    if (!expected_.empty()) {
        const Expectation e = expected_.front();
        expected_.pop_front();
        EXPECT_EQ(request.Caption, e.caption) << "box text: " << request.Text.toStdString();
        if (!e.text.isEmpty()) {
            EXPECT_EQ(request.Text, e.text);
        }
        return e.answer;
    }
    if (!allowAny_)
        ADD_FAILURE() << "unexpected message box [" << request.Caption.toStdString() << "] "
                      << request.Text.toStdString();
    // An unscripted box takes the request's default button, or mrOk when it has none.
    return request.DefaultButton != mrNone ? request.DefaultButton : mrOk;
}

bool ScriptedDialogService::OpenFileName(const TOpenDialogRequest& request, QString& fileName) {
    openShown_.push_back(request);
    if (expectedOpen_.empty()) {
        if (!allowAny_)
            ADD_FAILURE() << "unexpected file dialog [" << request.Title.toStdString() << "] "
                          << request.Filter.toStdString();
        return false;
    }
    const std::optional<QString> answer = expectedOpen_.front();
    expectedOpen_.pop_front();
    // A nullopt entry, queued by ExpectOpenFileCancel, cancels the dialog and leaves fileName as
    // it was.
    if (!answer) return false;
    fileName = *answer;
    return true;
}

bool ScriptedDialogService::OpenFileNames(const TOpenDialogRequest& request, QStringList& fileNames) {
    // With no multi-file script, the request goes to OpenFileName, which records it in openShown_
    // itself. Recording it here first would list it twice.
    if (expectedOpenMany_.empty()) {
        // one scripted file answers it as a dialog of one file
        QString fileName;
        if (!OpenFileName(request, fileName)) return false;
        fileNames = {fileName};
        return true;
    }
    openShown_.push_back(request);
    fileNames = expectedOpenMany_.front();
    expectedOpenMany_.pop_front();
    // An empty scripted list counts as a cancelled dialog.
    return !fileNames.isEmpty();
}

namespace {
// Takes the next scripted answer of one dialog kind; an unexpected dialog
// fails the test unless any are allowed, and is cancelled.
template <typename T>
bool answerNext(std::deque<std::optional<T>>& expected, bool allowAny, const char* kind, const QString& detail,
                T& value) {
    if (expected.empty()) {
        if (!allowAny) ADD_FAILURE() << "unexpected " << kind << " dialog " << detail.toStdString();
        return false;
    }
    const std::optional<T> answer = expected.front();
    expected.pop_front();
    if (!answer) return false;
    value = *answer;
    return true;
}
} // namespace

bool ScriptedDialogService::SaveFileName(const TOpenDialogRequest& request, QString& fileName) {
    saveShown_.push_back(request);
    return answerNext(expectedSave_, allowAny_, "file-save", request.Filter, fileName);
}

bool ScriptedDialogService::ChooseColor(TColor& color) {
    colorShown_.push_back(color);
    // color is both the starting value recorded above and where answerNext writes the scripted
    // colour. On cancel it keeps its starting value.
    return answerNext(expectedColor_, allowAny_, "colour", QString::number(color), color);
}

bool ScriptedDialogService::ChooseFont(TFont& font) {
    fontShown_.push_back(font);
    return answerNext(expectedFont_, allowAny_, "font", font.Name, font);
}

bool ScriptedDialogService::SelectFolder(const TFolderDialogRequest& request, QString& folder) {
    folderShown_.push_back(request);
    return answerNext(expectedFolder_, allowAny_, "folder", request.StartDir, folder);
}

bool ScriptedDialogService::PrinterSetup(const TPrinterSetupRequest& request, QString& printerName) {
    printerShown_.push_back(request);
    return answerNext(expectedPrinter_, allowAny_, "printer setup", request.PrinterName, printerName);
}

void ScriptedDialogService::Expect(const QString& caption, const QString& text, TModalResult answer) {
    expected_.push_back({caption, text, answer});
}

void ScriptedDialogService::Reset() {
    expected_.clear();
    shown_.clear();
    expectedOpen_.clear();
    expectedOpenMany_.clear();
    openShown_.clear();
    expectedSave_.clear();
    saveShown_.clear();
    expectedColor_.clear();
    colorShown_.clear();
    expectedFont_.clear();
    fontShown_.clear();
    expectedFolder_.clear();
    folderShown_.clear();
    expectedPrinter_.clear();
    printerShown_.clear();
    allowAny_ = false;
}

namespace {
ScriptedDialogService* g_service = nullptr;
}

ScriptedDialogService& TestDialogs() {
    // The first call creates the service and moves it into SetDialogService. g_service keeps only
    // a raw pointer, so every later call returns that same object.
    if (!g_service) {
        auto s = std::make_unique<ScriptedDialogService>();
        g_service = s.get();
        SetDialogService(std::move(s));
    }
    return *g_service;
}

// Installing the service before any test runs puts it in place even for a test that never calls
// TestDialogs itself.
void ScriptedDialogsEnvironment::SetUp() { TestDialogs(); }
