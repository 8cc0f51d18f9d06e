/*
 * Builds one browser session of the web application, serves it while it lives, and tears it down.
 * The constructor marks the session current for the thread, reads the session's copies of the
 * project variables, custom methods, custom events and database connections from the project file,
 * and then makes the page form. The destructor runs with the session current too: it drops the
 * form, closes the connections last to first, and then frees the variables and action groups.
 * Method-call arguments are resolved into buffers that are reused from call to call. The page
 * history is a stack of form indexes that is cut at the current position.
 */
#include "web/user_session.h"

#include "model/action_records.h"
#include "model/file_access.h"
#include "model/globals.h"
#include "player/method_arguments.h"
#include "player/name_lookup.h"
#include "player/password_hash.h"
#include "web/login_checks.h"
#include "web/web_form.h"

namespace {
// Each executor thread keeps its own current session. Nested scopes put back the outer one when
// they end.
thread_local TWebUserSession* g_currentSession = nullptr;
}

TWebUserSession* CurrentWebSession() { return g_currentSession; }

TCurrentSessionScope::TCurrentSessionScope(TWebUserSession* session) : previous_(g_currentSession) {
    g_currentSession = session;
}

TCurrentSessionScope::~TCurrentSessionScope() { g_currentSession = previous_; }

TWebUserSession::TWebUserSession() {
    // Code reached from loading or from building the form, and later from the destructor, finds
    // this session through CurrentWebSession.
    TCurrentSessionScope scope(this);
    if (!LoadSessionData()) {
        SessionError = true;
        // A more specific message set inside LoadSessionData is kept. The generic one is used only
        // when none was set.
        if (SessionErrorMessage.isEmpty()) SessionErrorMessage = QStringLiteral("Init database connections failed.");
    }
    // The form is made even when loading failed, and SessionError carries that failure.
    WebForm = std::make_unique<TWebForm>(*this);
}

TWebUserSession::~TWebUserSession() {
    TCurrentSessionScope scope(this);
    WebForm.reset();
    // the page's data sets went with the form; the connections close last to first
    while (!DBConnections.empty()) {
        DBConnections.back()->DoClose();
        DBConnections.pop_back();
    }
    for (auto& v : Variables) DisposeVariable(v);
    Variables.clear();
    ClearActionsGroup(CustomMethods);
    ClearActionsGroup(CustomEvents);
}

bool TWebUserSession::LoadSessionData() {
    std::unique_ptr<TFileStream> file;
    // In the designer the page source is opened once. Otherwise the project file is opened with
    // retries, up to the configured number of attempts.
    if (IsDesigner)
        file = TryOpenPageSource(ProjectFileName);
    else
        file = OpenWithRetries([] { return TryOpenExeForRead(ProjectFileName); }, OpenRetries().ExeReadAttempts);
    if (!file) return false;
    try {
        // Each stored offset is checked against the file size before the seek. The variables may
        // start at 0, but the connections must start past it.
        if (BodyVariablesPosition < 0 || BodyVariablesPosition >= file->Size()) return false;
        file->SetPosition(BodyVariablesPosition);
        if (!ReadVariableList(*file, Variables)) return false;
        if (!ReadActionsGroup(*file, CustomMethods) || !ReadActionsGroup(*file, CustomEvents)) return false;
        // the session's own copies of the connections, opened as stored
        if (BodyDBConnectionsPosition <= 0 || BodyDBConnectionsPosition >= file->Size()) return false;
        file->SetPosition(BodyDBConnectionsPosition);
        // A negative count fails. A count of zero leaves the session with no connections.
        const int32_t count = file->ReadInt32();
        if (count < 0) return false;
        for (int32_t i = 0; i < count; ++i) {
            auto connection = std::make_unique<TZxDBConnection>();
            if (!connection->LoadFromStream(*file)) return false;
            DBConnections.push_back(std::move(connection));
            // Only connections stored as connected are opened. A failed open stops loading, and
            // the connections already added stay in DBConnections for the destructor to close.
            if (TZxDBConnection& c = *DBConnections.back(); c.DBConnected && (c.DoOpen(0), !c.Connected())) {
                SessionErrorMessage = QStringLiteral("Failed to open database connections.");
                return false;
            }
        }
    } catch (...) {
        // Any exception while reading ends the load as a failure and replaces an earlier message.
        SessionErrorMessage = QStringLiteral("Failed to load database connections");
        return false;
    }
    return true;
}

PVariable TWebUserSession::GetGlobalVariable(const QString& variableName) {
    return FindVariableIn(Variables, variableName, u"~~", TNameSyntax::Current());
}

// Without a form nothing limits the bytes. With one, the form decides.
bool TWebUserSession::MayMake(size_t bytes) { return !WebForm || WebForm->MayMake(bytes); }

void TWebUserSession::StringToMethodVariables(TWebForm* webForm, const QString& s, int& varCount, bool objectMethod,
                                              QObject* objectControl, const TVariable* localVariables) {
    MethodVariableStringList = MethodArgumentLines(s);
    varCount = int(MethodVariableStringList.size());
    // With no arguments and no object, the buffers are emptied and varCount stays 0.
    if (varCount <= 0 && !objectMethod) {
        // the slots of an earlier call may point at variables freed since
        MethodVariables.clear();
        return;
    }
    // An object method with no argument lines still gets one slot, for the control.
    if (varCount <= 0) varCount = 1;
    MethodVariables.assign(varCount, nullptr);
    // A line is looked up in order: local variables, then the form's variables, then the session's
    // globals. An omitted argument finds nothing and so becomes raw text.
    auto lookUp = [&](const QString& line) -> PVariable {
        if (IsOmittedArgumentLine(line)) return nullptr;
        if (PVariable v = FindLocalVariable(localVariables, line)) return v;
        if (webForm)
            if (PVariable v = webForm->GetVariable(line)) return v;
        return GetGlobalVariable(line);
    };
    for (int i = 0; i < varCount; ++i) {
        // The control takes slot 0 in place of the first argument line, which is not looked up.
        if (i == 0 && objectMethod) {
            MethodRawVariables[0] = NewVariable({}, vtRaw);
            MethodRawVariables[0]->PointerValue = QPointer<QObject>(objectControl);
            MethodVariables[0] = MethodRawVariables[0];
            continue;
        }
        const QString line = i < MethodVariableStringList.size() ? MethodVariableStringList[i] : QString();
        if (PVariable v = lookUp(line)) {
            MethodVariables[i] = v;
        } else {
            // A line that names no variable is passed as a raw variable holding the line's text.
            MethodRawVariables[i] = NewVariable({}, vtRaw);
            MethodRawVariables[i]->StringValue = line;
            MethodVariables[i] = MethodRawVariables[i];
        }
    }
}

void TWebUserSession::AddHisRecord(int parentFormIndex) {
    // Adding after going back drops the forward records. With records [3,5,7] at index 0, adding 9
    // gives [3,9] at index 1.
    HisRecords.resize(CurrentHisIndex + 1);
    HisRecords.push_back(parentFormIndex);
    ++CurrentHisIndex;
}

int TWebUserSession::LastFormIndex() const {
    // Gives -1 when the history is empty.
    if (CurrentHisIndex < 0 || CurrentHisIndex >= int(HisRecords.size())) return -1;
    return HisRecords[CurrentHisIndex];
}

void TWebUserSession::GoBack() {
    // Going back on an empty history does nothing. Otherwise the current record is dropped: [3,9]
    // at index 1 becomes [3] at index 0.
    if (CurrentHisIndex < 0) return;
    HisRecords.resize(CurrentHisIndex);
    --CurrentHisIndex;
}

void TWebUserSession::ShowMessage(const QString& text) { PendingMessages << text; }

void TWebUserSession::Terminate(const QString& message) {
    Terminated = true;
    TerminateMessage = message;
}

bool TWebUserSession::CheckPassword(const QString& typed, const QString& stored) const {
    // With no login threads, the check runs on the calling thread.
    if (!LoginChecks) return CheckLoginPassword(typed, stored);
    return LoginChecks->Run([typed, stored] { return CheckLoginPassword(typed, stored); });
}
