#pragma once
// One browser session of a designed web application: its own copies of the
// project variables and custom methods read from the project file, the page
// history, the argument buffers of method calls, the messages waiting to be
// shown, and its page form. Every session object belongs to the session's
// executor thread; the server reaches it only through tasks run there.

#include "catalogue/catalogue.h"
#include "model/actions.h"
#include "model/db_connection.h"
#include "model/web_session.h"

#include <QtCore/QStringList>
#include <array>
#include <memory>
#include <vector>

class TLoginChecks;
class TWebForm;

class TWebUserSession : public TIWUserSession {
public:
    // Loads the session's project data and creates its page form (the login
    // page or the first page).
    TWebUserSession();
    ~TWebUserSession() override;

    PVariable GetGlobalVariable(const QString& variableName) override;
    // Asked of its page form.
    bool MayMake(size_t bytes) override;

    // Reads the project variables, custom methods and custom events from the
    // project file; false (with SessionErrorMessage possibly set) on failure.
    bool LoadSessionData();

    // Prepares the arguments of one method call from its argument lines.
    void StringToMethodVariables(TWebForm* webForm, const QString& s, int& varCount, bool objectMethod,
                                 QObject* objectControl, const TVariable* localVariables);

    // The page history.
    void AddHisRecord(int parentFormIndex);
    int LastFormIndex() const;
    void GoBack();

    // Whether typed is the stored login password; the check runs on the
    // login threads when the server gave the session some.
    bool CheckPassword(const QString& typed, const QString& stored) const;

    // Queues a text for the browser; shown on the next rendered page.
    void ShowMessage(const QString& text);
    // Ends the session; the browser is shown the text once.
    void Terminate(const QString& message);

    std::unique_ptr<TWebForm> WebForm;
    bool SessionError = false;
    QString SessionErrorMessage;
    int CurrentHisIndex = -1;
    std::vector<int> HisRecords;
    std::vector<PVariable> Variables;
    // The session's own database connections, read from the project file.
    TDBConnectionList DBConnections;
    TZxActionsGroup CustomMethods;
    TZxActionsGroup CustomEvents;
    QStringList MethodVariableStringList;
    TMethodArgs MethodVariables;
    std::array<PVariable, 100> MethodRawVariables;

    // Messages waiting for the next page.
    QStringList PendingMessages;
    // Where password checks run; none: on the calling thread.
    TLoginChecks* LoginChecks = nullptr;
    bool Terminated = false;
    QString TerminateMessage;
};

// The session of the request served on the calling thread; none elsewhere.
TWebUserSession* CurrentWebSession();
// Sets it for the calling thread while a task of that session runs.
class TCurrentSessionScope {
public:
    explicit TCurrentSessionScope(TWebUserSession* session);
    ~TCurrentSessionScope();

private:
    TWebUserSession* previous_;
};
