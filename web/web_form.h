#pragma once
// The page of a designed web application as one browser session sees it:
// the login page or one designed page at a time, built from the stored page
// blob; its twins, its page variables and custom methods, and the command
// executor that runs the page's action lists for clicks.

#include "model/kinds/database.h"
#include "model/page_form.h"
#include "web/catalogue_web_host.h"
#include "web/page_tokens.h"
#include "web/web_controls.h"
#include "web/web_data.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QSize>
#include <QtCore/QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TWebUserSession;

// The form's size before a page is shown (the login page's).
inline constexpr QSize kDefaultPageSize{555, 400};

// What a browser posted with one form: the fields in the order posted. A
// name may come more than once (a list with several items selected).
class TPostedFields {
public:
    void Add(const QString& name, const QString& value) { fields_.append({name, value}); }
    // The first value posted under name; empty when there is none.
    QString value(const QString& name) const;
    // Every value posted under name, in order.
    QStringList values(const QString& name) const;
    bool contains(const QString& name) const;
    // Equal for posts of the same fields in the same order.
    size_t Hash() const;
    // The fields that room takes, in the order posted: the page's own
    // (named with '_') and the most typed fields whose bytes room accepts
    // together, the smaller ones first and, among fields of one size, the
    // earlier ones, so that a large text does not take a small edit's room.
    // room is asked for fewer bytes after each refusal and owns what it
    // accepts; nullopt when it takes not even the page's own fields.
    std::optional<TPostedFields> Fitting(const std::function<bool(size_t bytes)>& room) const;

private:
    QList<QPair<QString, QString>> fields_;
};

// The hash the page's one script is allowed by ("sha256-...").
QString PageScriptHash();

class TWebForm final : public IWebPageForm, public IDataSetForm {
public:
    explicit TWebForm(TWebUserSession& session);
    ~TWebForm() override;

    // Frees the page and shows the first page (or the session's error).
    void InitMainPage();
    // Shows page index of the project; with isSub the page shown before goes on the history.
    void ShowWebPage(int index, bool isSub);
    bool LoadFromFormData(const TFormData* formData);
    bool LoadFromStream(TStream& stream) override;

    PVariable GetVariable(const QString& variableName) const;
    TZxObject* GetZxObjectFromName(const QString& objectName) const override;
    TWebControl* ControlOf(const TZxObject* record) const;

    // Runs the click list of the object at index (the twin's Tag).
    void WebObjectClick(int index);
    // The records the click list of the object at index leaves without what
    // was typed into them, as the navigator's Cancel, Refresh and Delete do:
    // each data set the list cancels, refreshes or deletes from (by the
    // action or the data set's method, called on the object or on the
    // receiver a method call names among its arguments, in a branch, a loop
    // or a custom method it calls) before anything else names it, on some
    // way through the list; not where another way posts it or names it
    // otherwise first.
    std::vector<TLeftRecord> ClickLeavesTypingBehind(int index) const;

    // The database wiring of a loaded page.
    void DoDBObjects();
    void SetDataSetLookupFields(TZxObject& object);
    TDataSource* GetDataSourceFromName(const QString& objectName) const;
    // The table or query object of the page whose data set this is.
    TZxObject* DataSetOwner(const TDataSet* dataSet) const;
    void DataSetCalcFields(TDataSet& dataSet);
    // Runs the custom event of that name of a table or query object.
    void DoCustomEvents(TZxObject* object, const QString& eventName);
    // The twins keep their state in the object records themselves; a check
    // box's twin shows and takes only Checked, which here decides its State.
    void SyncObjectState(TZxObject& object) override;
    void DBDataSetFieldGetText(TField& sender, QString& text, bool displayText) override;

    // The executor.
    bool DoActions(const TZxActions* actions, TVariable* localVariables);
    void DoAction(const TZxAction& action, TVariable* localVariables);
    bool GetIfCondition(const TZxAction& action, bool& value);
    // The data-set and grid-paging commands; false for any other command.
    bool DoDataSetCommand(const TZxAction& action);
    void CallCustomMethod(const QString& methodName);
    void SubPageGoBack();
    void WebAppExit();

    // The browser's post: values for the controls of the page that was
    // rendered, then the click. The login page takes its two fields.
    void ApplyPost(const TPostedFields& fields);
    // Why a post did not run, as the page tells it.
    enum class TNotRun {
        PageChanged,  // the page had changed since it was shown (another tab or window), or no page sent it
        SecondPost,   // its rendering had sent a post before, with other fields
        TooOld,       // its rendering was older than the ones the session remembers
        Busy,         // the server had no room for the form
    };
    // A post that did not run: nothing runs and the page says so. What the
    // user typed (a value other than the one its rendering showed: taken's,
    // or for a rendering forgotten since what its form tells) stays in the
    // fields of the same page; a data-aware field's only while its data set
    // is on the record that rendering showed, else the page shows the
    // current record. A password is never kept: the page asks for it again.
    // A post of no rendering of this session (without a token, a guess, a
    // page of another site), or one the server has no room to keep (not
    // room), keeps nothing; the page says so when it brought texts other
    // than the page shows, whatever page it tells it came from.
    void KeepTyped(const TPostedFields& fields, const TPageTokens::TTaken& taken, TNotRun why, bool room = true);
    // The whole HTML page; token is posted back with the form. Sets
    // RenderedFingerprint. A page view shows the queued messages and the
    // focus an action asked for, and takes them; any other rendering (a
    // HEAD, the page loaded as a picture) leaves them for the next view.
    // number: the rendering's among the session's, posted back beside the
    // token (0: none).
    QString Render(const QString& token, bool pageView = true, unsigned long long number = 0);
    // What the page would show now, as RenderedFingerprint tells it; what
    // waits for the next page stays.
    size_t Fingerprint();
    // Places the aligned objects of the page in its client area, in the
    // order the desktop aligns them.
    void AlignObjects();

    // Login page.
    bool IsLoginPage() const { return loginPage_; }
    void LoginClick(const QString& userName, const QString& password);

    int LoginCount = 0;
    int FormIndex = -1;
    std::unique_ptr<TZxObject> WebObjects;
    std::vector<std::unique_ptr<TWebControl>> Twins;
    bool Loading = false;
    // Counts the pages this form has freed: a loop over the page's objects
    // stops when an event it caused showed another page.
    quint64 PageGeneration = 0;
    // What the last rendering's form showed (its controls, rows and values,
    // without the token and the messages): equal fingerprints, equal pages.
    size_t RenderedFingerprint = 0;
    // The text the page held as it was read (PageHeldBytes), before any of
    // its lists ran.
    size_t LoadedBytes = 0;
    // What the last rendering showed in the controls that keep typing.
    TShownTypings RenderedTyping;
    QString Title;
    TColor Color = clBtnFace;
    // The size of the page's form: the stored page's client area.
    QSize PageSize = kDefaultPageSize;
    // This form as the method catalogue's page receiver.
    std::unique_ptr<TWebPageObject> PageObject;
    // How long one event run may take before it is stopped: a click or a
    // post with the lists it causes, or a data-set event that runs on its
    // own (while a page opens or is drawn).
    std::chrono::milliseconds RunBudget{30000};
    // The time source of the run budget; steady_clock when empty (tests).
    std::function<std::chrono::steady_clock::time_point()> Clock;
    // Whether what the session holds now, with what its lists made so far,
    // stays within what the server may hold; asked every few actions while
    // lists run (none: not asked). False stops the run as the time budget
    // does, so a list that makes texts in a loop cannot take the server's
    // memory before its task ends and is counted.
    std::function<bool()> HoldsWithinBound;
    // Whether the session may hold more bytes beyond that and stay within
    // what the server may hold: asked before an action makes much at once
    // (none: it may).
    std::function<bool(size_t more)> MayHoldMore;
    // An action's ask before it makes bytes at once (TIWUserSession::MayMake):
    // refused, the run stops as at the bound and the page says the server is
    // busy.
    bool MayMake(size_t bytes);

private:
    // The lists one event starts, within one budget; a run started inside
    // another belongs to it. The outermost one says on the page when the
    // budget stopped it; with freesRetired it also frees the pages replaced
    // while it ran.
    class TEventRun {
    public:
        TEventRun(TWebForm& form, bool freesRetired);
        ~TEventRun();

    private:
        TWebForm& form_;
        bool outer_;
        bool freesRetired_;
    };

    void FreePage();
    void FreeRetired();
    std::chrono::steady_clock::time_point Now() const;
    bool LoadWebObjectFromStream(TStream& stream, TZxObject& record, int index);

    TWebUserSession& session_;
    bool loginPage_ = false;
    // Pages replaced while a list ran: freed when the event run ends, as the
    // running list may still walk their records.
    std::vector<std::unique_ptr<TZxObject>> retired_;
    std::vector<std::unique_ptr<TWebControl>> retiredTwins_;
    std::vector<TZxActionsGroup> retiredGroups_;
    int runDepth_ = 0;
    // none outside an event run
    std::chrono::steady_clock::time_point runDeadline_{};
    bool runExpired_ = false;
    // The records a post wrote into before one of its values was refused, of
    // the page of that generation: the post did not run, so leaving such a
    // record drops what it wrote there too (as Cancel does) rather than
    // writing it as the user's record.
    struct TRefusedWrite {
        const TDataSet* DataSet = nullptr;
        int64_t Record = -1;
    };
    std::vector<TRefusedWrite> refusedWrites_;
    quint64 refusedGeneration_ = 0;
    void LeaveRefusedWrites(const std::vector<TLeftRecord>& leftBehind);
    bool runPastBound_ = false;  // stopped by HoldsWithinBound
    int actionsUnchecked_ = 0;   // actions since HoldsWithinBound was asked
    std::chrono::steady_clock::time_point heldCheckedAt_{};
};
