#include "tests/support/scripted_dialogs.h"

TModalResult ScriptedDialogService::MessageBox(const TMessageBoxRequest& request) {
    shown_.push_back(request);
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
    if (!answer) return false;
    fileName = *answer;
    return true;
}

void ScriptedDialogService::Expect(const QString& caption, const QString& text, TModalResult answer) {
    expected_.push_back({caption, text, answer});
}

void ScriptedDialogService::Reset() {
    expected_.clear();
    shown_.clear();
    expectedOpen_.clear();
    openShown_.clear();
    allowAny_ = false;
}

namespace {
ScriptedDialogService* g_service = nullptr;
}

ScriptedDialogService& TestDialogs() {
    if (!g_service) {
        auto s = std::make_unique<ScriptedDialogService>();
        g_service = s.get();
        SetDialogService(std::move(s));
    }
    return *g_service;
}

void ScriptedDialogsEnvironment::SetUp() { TestDialogs(); }
