#include "web/web_form.h"

#include "catalogue/host.h"
#include "model/globals.h"
#include "model/kinds/data_set_commands.h"
#include "model/object_records.h"
#include "model/project_file.h"
#include "player/method_arguments.h"
#include "player/name_lookup.h"
#include "player/page_size.h"
#include "platform/align_rects.h"
#include "platform/data_set.h"
#include "web/held_memory.h"
#include "web/user_session.h"
#include "web/web_data.h"

#include <algorithm>
#include <optional>

namespace {
// Exact comparison whose time does not depend on where the texts differ.
bool SameText(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    unsigned diff = unsigned(x.size() ^ y.size());
    for (qsizetype i = 0; i < x.size(); ++i) diff |= unsigned(uchar(x[i]) ^ uchar(i < y.size() ? y[i] : ~x[i]));
    return diff == 0;
}
// The client size the page was designed with; the form's default size when
// the page header cannot be read.
QSize StoredPageSize(const TFormData& formData) {
    try {
        TFileStream file(ProjectFileName, fmOpenRead);
        if (formData.Position < 0 || formData.Position >= file.Size()) return kDefaultPageSize;
        file.SetPosition(formData.Position);
        return ReadPageClientSize(file).value_or(kDefaultPageSize);
    } catch (...) {
        return kDefaultPageSize;
    }
}
}  // namespace

QString TPostedFields::value(const QString& name) const {
    for (const auto& [key, v] : fields_)
        if (key == name) return v;
    return {};
}

QStringList TPostedFields::values(const QString& name) const {
    QStringList list;
    for (const auto& [key, v] : fields_)
        if (key == name) list.append(v);
    return list;
}

bool TPostedFields::contains(const QString& name) const {
    for (const auto& field : fields_)
        if (field.first == name) return true;
    return false;
}

size_t TPostedFields::Hash() const {
    size_t hash = qHash(fields_.size());
    for (const auto& [key, v] : fields_) hash = qHash(v, qHash(key, hash));
    return hash;
}

std::optional<TPostedFields> TPostedFields::Fitting(const std::function<bool(size_t bytes)>& room) const {
    // held at most two bytes a character
    const auto bytesOf = [](const QPair<QString, QString>& field) { return 2 * size_t(field.second.toUtf8().size()); };
    size_t own = 0;
    std::vector<qsizetype> typed;  // the typed fields, the ones to leave out first at the end
    for (qsizetype i = 0; i < fields_.size(); ++i) {
        if (fields_[i].first.startsWith(u'_'))
            own += bytesOf(fields_[i]);
        else
            typed.push_back(i);
    }
    std::ranges::stable_sort(typed, {}, [&](qsizetype i) { return bytesOf(fields_[i]); });
    size_t bytes = own;
    for (qsizetype i : typed) bytes += bytesOf(fields_[i]);
    size_t keep = typed.size();
    while (!room(bytes)) {
        if (keep == 0) return std::nullopt;
        bytes -= bytesOf(fields_[typed[--keep]]);
    }
    std::vector<bool> left(fields_.size(), false);
    for (size_t k = keep; k < typed.size(); ++k) left[typed[k]] = true;
    TPostedFields fitting;
    for (qsizetype i = 0; i < fields_.size(); ++i)
        if (!left[i]) fitting.Add(fields_[i].first, fields_[i].second);
    return fitting;
}

TWebForm::TWebForm(TWebUserSession& session)
    : WebObjects(NewZxObject()), PageObject(std::make_unique<TWebPageObject>(*this)), session_(session) {
    if (!Project.UserName.isEmpty()) {
        loginPage_ = true;
        Title = Project.LoginTitle;
    } else {
        InitMainPage();
    }
}

TWebForm::~TWebForm() {
    FreePage();
    FreeRetired();
    ClearActionsGroup(CustomMethods);
    ClearActionsGroup(CustomEvents);
}

void TWebForm::FreePage() {
    ++PageGeneration;
    // the page's data sets close; the session's connections stay open. A
    // record still being edited is dropped: a page switch and the Exit command
    // have posted it, and a session that times out or makes room for another
    // has nobody to show a refused value to, so it posts nothing
    for (const auto& record : WebObjects->Objects)
        if (auto* b = dynamic_cast<TZxDataSetBlock*>(record->Properties.get())) b->DataSet().Close();
    // the records and twins go to the retired list: a list of the old page
    // may still be walking them
    retiredTwins_.insert(retiredTwins_.end(), std::make_move_iterator(Twins.begin()),
                         std::make_move_iterator(Twins.end()));
    Twins.clear();
    for (auto& record : WebObjects->Objects) retired_.push_back(std::move(record));
    WebObjects->Objects.clear();
    for (auto it = Variables.rbegin(); it != Variables.rend(); ++it) DisposeVariable(*it);
    Variables.clear();
    LoadedBytes = 0;
}

void TWebForm::InitMainPage() {
    FormIndex = -1;
    loginPage_ = false;
    FreePage();
    if (session_.CurrentHisIndex >= 0) return;
    if (session_.SessionError) {
        Title = Project.AppTitle;
        return;
    }
    ShowWebPage(0, true);
}

void TWebForm::ShowWebPage(int index, bool isSub) {
    if (index < 0 || index >= int(Project.Forms.size())) return;
    // the page shown so far goes: a record being edited on it is posted first,
    // as on the desktop (a session that times out posts nothing: see FreePage)
    PostEditedRecords(*WebObjects, [this](const QString& message) { session_.ShowMessage(message); });
    try {
        const int parentIndex = FormIndex;
        const bool read = LoadFromFormData(Project.Forms[index].get());
        // what the page holds as stored; what it holds beyond is counted as posted data
        LoadedBytes = PageHeldBytes(*this);
        FormIndex = index;
        if (isSub) session_.AddHisRecord(parentIndex);
        Loading = true;
        // the data sets open once the page is in place, as their events may
        // run lists that act on it or show yet another page; a page whose
        // objects could not all be read shows those read, unwired
        if (read) DoDBObjects();
        Loading = true;
    } catch (...) {
        session_.ShowMessage(QStringLiteral("Create web page error!"));
    }
}

bool TWebForm::LoadFromFormData(const TFormData* formData) {
    FreePage();
    // the old page's methods may be running: they go with the retired records
    retiredGroups_.push_back(std::move(CustomMethods));
    retiredGroups_.push_back(std::move(CustomEvents));
    CustomMethods = {};
    CustomEvents = {};
    if (!formData) return false;
    Title = formData->WebFormCaption;
    Color = formData->WebFormColor;
    PageSize = StoredPageSize(*formData);
    if (formData->WebFormObjectsPosition == 0) return false;
    const int64_t objects = int64_t(formData->Position) + formData->WebFormObjectsPosition;
    const int64_t data = formData->WebFormDataPosition != 0 ? int64_t(formData->Position) + formData->WebFormDataPosition : 0;
    return ReadPageBlob(nullptr, this, objects, false, data);
}

bool TWebForm::LoadFromStream(TStream& stream) {
    try {
        const int32_t count = stream.ReadInt32();
        for (int32_t i = 0; i < count; ++i) {
            auto record = NewZxObject();
            if (!LoadWebObjectFromStream(stream, *record, i)) return false;
            WebObjects->Objects.push_back(std::move(record));
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool TWebForm::LoadWebObjectFromStream(TStream& stream, TZxObject& record, int index) {
    try {
        // the desktop record layout; only top-level objects of the web kinds
        if (!ReadZxObject(stream, record, nullptr, nullptr, false)) return false;
        if (!record.Objects.empty()) return false;
        std::unique_ptr<TWebControl> twin;
        if (HasWebTwin(record.ObjectType)) twin = CreateWebControl(record, index);
        else if (HasWebDataTwin(record.ObjectType)) twin = CreateWebDataControl(record, index);
        if (!twin) return false;
        Twins.push_back(std::move(twin));
        return true;
    } catch (...) {
        return false;
    }
}

PVariable TWebForm::GetVariable(const QString& variableName) const {
    return FindVariableIn(Variables, variableName, u"~", TNameSyntax::Current());
}

TZxObject* TWebForm::GetZxObjectFromName(const QString& objectName) const {
    for (const auto& record : WebObjects->Objects)
        if (record->ObjectName == objectName) return record.get();
    return nullptr;
}

TWebControl* TWebForm::ControlOf(const TZxObject* record) const {
    for (const auto& twin : Twins)
        if (twin->ZxObject == record) return twin.get();
    return nullptr;
}

void TWebForm::WebObjectClick(int index) {
    if (index < 0 || index >= int(Twins.size())) return;
    TWebControl& twin = *Twins[index];
    if (!twin.HasClickHook() || !twin.ZxObject->Visible || !twin.ZxObject->Enable) return;
    Loading = false;
    // the retired page is freed however the run ends, an exception included
    TEventRun run(*this, true);
    // the click hook means the object has click actions, so its list is made
    TZxActions& list = *twin.ZxObject->OnClickActions.Made();
    DoActions(&list, &list.Variables);
}

std::vector<TLeftRecord> TWebForm::ClickLeavesTypingBehind(int index) const {
    std::vector<TLeftRecord> left;
    if (index < 0 || index >= int(Twins.size())) return left;
    const TWebControl& twin = *Twins[index];
    if (!twin.HasClickHook() || !twin.ZxObject->Visible || !twin.ZxObject->Enable) return left;
    const TZxActions* list = twin.ZxObject->OnClickActions.Made();
    if (!list) return left;
    // What may come first to each data set's record on the ways through the
    // list: nothing yet, a Cancel or Refresh, a Delete (each leaves the
    // typing), or anything else that names the data set (a Post, a move that
    // posts, a read of its fields: each wants the record as typed), as its
    // own action or the data set's method, called on the object or on the
    // receiver a method call names. Either branch of an If may be taken and
    // a loop may run no round, so every way is counted; the typing is left
    // behind where some way leaves the record and none names it otherwise
    // first (a Post on another way would store the record without it).
    enum : unsigned { Undecided = 1, Leaves = 2, Deletes = 4, Wants = 8 };
    using TWays = std::vector<std::pair<const TDataSet*, unsigned>>;
    const auto waysOf = [](const TWays& ways, const TDataSet* set) {
        const auto it = std::ranges::find(ways, set, &TWays::value_type::first);
        return it == ways.end() ? unsigned(Undecided) : it->second;
    };
    // the ways of both, where a data set either has not met counts as undecided there
    const auto join = [&waysOf](TWays& into, const TWays& other) {
        for (auto& [set, ways] : into) ways |= waysOf(other, set);
        for (const auto& [set, ways] : other)
            if (std::ranges::find(into, set, &TWays::value_type::first) == into.end()) into.emplace_back(set, ways | Undecided);
    };
    std::vector<const TZxActions*> calling;
    const TNameSyntax syntax = TNameSyntax::Current();
    // the data set of a table or query object of this page
    const auto dataSetOf = [](const TZxObject* object) -> const TDataSet* {
        auto* block = object ? dynamic_cast<TZxDataSetBlock*>(object->Properties.get()) : nullptr;
        return block ? &block->DataSet() : nullptr;
    };
    // the receiver a method call names first among its arguments, as the
    // call finds it: a variable of the list, the page or the project that
    // refers to a twin of this page of the call's kind
    const auto receiverOf = [&](const TZxAction& action, const TVariable* locals) -> const TZxObject* {
        const QStringList lines = MethodArgumentLines(action.Param3);
        if (lines.isEmpty() || IsOmittedArgumentLine(lines.first())) return nullptr;
        PVariable v = FindLocalVariable(locals, lines.first());
        if (!v) v = GetVariable(lines.first());
        if (!v) v = session_.GetGlobalVariable(lines.first());
        QObject* receiver = v ? ReceiverObject(v.get()) : nullptr;
        for (const auto& t : Twins)
            if (t.get() == receiver) return int32_t(t->ZxObject->ObjectType) == action.OptionInt ? t->ZxObject : nullptr;
        return nullptr;
    };
    // what a data set's method of that name does first to its record
    const auto methodDoes = [](const QString& name) -> unsigned {
        if (name == QLatin1String("Cancel") || name == QLatin1String("Refresh")) return Leaves;
        return name == QLatin1String("Delete") ? Deletes : Wants;
    };
    std::function<void(const TZxActions&, const TVariable*, TWays&)> walk = [&](const TZxActions& actions,
                                                                              const TVariable* locals, TWays& ways) {
        // a method calling itself goes through the same actions again
        if (std::ranges::find(calling, &actions) != calling.end()) return;
        calling.push_back(&actions);
        for (const TZxAction& action : actions.Actions) {
            unsigned first = Wants;
            const TDataSet* set = nullptr;
            switch (action.Command) {
            case ctDataSetCancel:
            case ctDataSetRefresh: first = Leaves; break;
            case ctDataSetDelete: first = Deletes; break;
            case ctCallObjectMethod: first = methodDoes(action.Param2); break;
            case ctCallMethod:
                if (action.OptionInt != otDBTable && action.OptionInt != otDBQuery) continue;
                first = methodDoes(action.Param2);
                set = dataSetOf(receiverOf(action, locals));
                break;
            case ctIfThenElse:
            case ctWhileDo:
            case ctLoop: {
                // a branch of each, or a loop's body run or not
                TWays taken = ways;
                walk(*action.Actions1, locals, taken);
                if (action.Command == ctIfThenElse) walk(*action.Actions2, locals, ways);
                join(ways, taken);
                continue;
            }
            case ctCallCustomMethod: {
                // the page's methods of that name, else the project's, as a call runs them
                bool found = false;
                for (const TZxActions& m : CustomMethods.ActionsGroup)
                    if (syntax.NameMatches(m.StringParam, action.Param1)) found = true, walk(m, &m.Variables, ways);
                if (!found)
                    for (const TZxActions& m : session_.CustomMethods.ActionsGroup)
                        if (syntax.NameMatches(m.StringParam, action.Param1)) walk(m, &m.Variables, ways);
                continue;
            }
            default: break;
            }
            if (action.Command != ctCallMethod) set = dataSetOf(GetZxObjectFromName(action.Param1));
            if (!set) continue;
            const auto it = std::ranges::find(ways, set, &TWays::value_type::first);
            if (it == ways.end()) ways.emplace_back(set, first);
            else if (it->second & Undecided) it->second = (it->second & ~unsigned(Undecided)) | first;
        }
        calling.pop_back();
    };
    TWays ways;
    walk(*list, &list->Variables, ways);
    for (const auto& [set, w] : ways)
        if ((w & (Leaves | Deletes)) && !(w & Wants)) left.push_back({set, (w & Deletes) != 0});
    return left;
}

std::chrono::steady_clock::time_point TWebForm::Now() const {
    return Clock ? Clock() : std::chrono::steady_clock::now();
}

TWebForm::TEventRun::TEventRun(TWebForm& form, bool freesRetired)
    : form_(form), outer_(form.runDepth_++ == 0), freesRetired_(freesRetired) {
    if (!outer_) return;
    form_.runExpired_ = false;
    form_.runDeadline_ = form_.Now() + form_.RunBudget;
}

TWebForm::TEventRun::~TEventRun() {
    --form_.runDepth_;
    if (!outer_) return;
    if (freesRetired_) form_.FreeRetired();
    if (form_.runPastBound_)
        form_.session_.ShowMessage(QStringLiteral("The action was stopped: the server is busy."));
    else if (form_.runExpired_) {
        const auto seconds = std::chrono::ceil<std::chrono::seconds>(form_.RunBudget).count();
        form_.session_.ShowMessage(seconds == 1 ? QStringLiteral("The action was stopped: it ran for longer than 1 second.")
                                                : QStringLiteral("The action was stopped: it ran for longer than %1 seconds.")
                                                      .arg(seconds));
    }
    form_.runExpired_ = form_.runPastBound_ = false;
    form_.runDeadline_ = {};
}

void TWebForm::FreeRetired() {
    retired_.clear();
    retiredTwins_.clear();
    for (auto& group : retiredGroups_) ClearActionsGroup(group);
    retiredGroups_.clear();
}

void TWebForm::ApplyPost(const TPostedFields& fields) {
    if (loginPage_) {
        if (fields.value(QStringLiteral("_login")) == QLatin1String("cancel"))
            WebAppExit();
        else if (fields.contains(QStringLiteral("_login")))
            LoginClick(fields.value(QStringLiteral("user")), fields.value(QStringLiteral("password")));
        return;
    }
    // the whole post is one event run: data-set events that taking the
    // values or a grid or navigator command cause, and the click, run within
    // its time budget
    Loading = false;
    TEventRun run(*this, true);
    // taking a value may run a data-set event that shows another page: the
    // twins stay alive on the retired list, and the rest of the post is dropped
    const quint64 generation = PageGeneration;
    std::vector<TWebControl*> twins;
    for (const auto& twin : Twins) twins.push_back(twin.get());
    // a grid row, a link or a navigator button: for a shown, enabled data twin only
    TWebDataControl* commanded = nullptr;
    QString command = fields.value(QLatin1String(TWebDataControl::kCommandField));
    if (const qsizetype colon = command.indexOf(QLatin1Char(':')); colon > 0) {
        bool isIndex = false;
        const int index = command.left(colon).toInt(&isIndex);
        if (isIndex && index >= 0 && index < int(Twins.size()) && Twins[index]->ZxObject->Visible &&
            Twins[index]->ZxObject->Enable)
            commanded = dynamic_cast<TWebDataControl*>(Twins[index].get());
        command = command.mid(colon + 1);
    }
    bool ok = false;
    const int click = fields.value(QStringLiteral("_click")).toInt(&ok);
    // a command, or a click whose list cancels or refreshes a data set
    // without posting it before, leaves the record without what was typed
    // into it: that typing is dropped instead of taken first
    std::vector<TLeftRecord> leftBehind;
    if (commanded) {
        if (const TLeftRecord left = commanded->LeavesTypingBehind(command); left.DataSet) leftBehind.push_back(left);
    } else if (ok) {
        leftBehind = ClickLeavesTypingBehind(click);
    }
    // a value its field refuses is told with the field's message; it and
    // what follows stay on the page as typed, and nothing more runs, so
    // that the user corrects it and clicks again
    LeaveRefusedWrites(leftBehind);
    if (PageGeneration != generation) return;
    bool refused = false;
    // the records this post writes into before a value is refused
    std::vector<TRefusedWrite> wrote;
    for (TWebControl* twin : twins) {
        if (PageGeneration != generation) return;
        if (!twin->TakesPosts()) continue;
        if (twin->WebDataSet() &&
            std::ranges::find(leftBehind, twin->WebDataSet(), &TLeftRecord::DataSet) != leftBehind.end()) {
            twin->DropTyped();
            continue;
        }
        const QString name = twin->PostedName();
        // a check box absent from the form is unchecked only when the page had it
        if (!fields.contains(name) && !fields.contains(QStringLiteral("_shown"))) continue;
        const QStringList values = fields.values(name);
        if (!refused) {
            try {
                twin->ApplyPostedValues(values);
                if (const TDataSet* set = twin->WebDataSet();
                    set && (set->State() == dsEdit || set->State() == dsInsert) &&
                    std::ranges::none_of(wrote, [set](const TRefusedWrite& w) { return w.DataSet == set; }))
                    wrote.push_back({set, set->GetBookmark().Id});
                continue;
            } catch (const EDatabaseError& e) {
                refused = true;
                session_.ShowMessage(e.Message);
            }
        }
        twin->KeepTyped(values);
    }
    if (PageGeneration != generation) return;
    if (refused) {
        // kept with the ones of earlier refused posts into records still edited
        if (refusedGeneration_ != generation) refusedWrites_.clear();
        refusedGeneration_ = generation;
        for (const TRefusedWrite& w : wrote) {
            const auto it = std::ranges::find_if(refusedWrites_, [&w](const TRefusedWrite& r) { return r.DataSet == w.DataSet; });
            if (it == refusedWrites_.end()) refusedWrites_.push_back(w);
            else *it = w;
        }
        return;
    }
    // every value taken: the records hold what the user posted
    refusedWrites_.clear();
    if (commanded) commanded->ApplyCommand(command);
    if (PageGeneration != generation) return;
    if (ok) WebObjectClick(click);
}

void TWebForm::LeaveRefusedWrites(const std::vector<TLeftRecord>& leftBehind) {
    if (refusedGeneration_ != PageGeneration) refusedWrites_.clear();
    if (refusedWrites_.empty()) return;
    const quint64 generation = PageGeneration;
    std::vector<TDataSet*> cancelled;
    for (const TLeftRecord& left : leftBehind) {
        const auto it = std::ranges::find(refusedWrites_, left.DataSet, &TRefusedWrite::DataSet);
        if (it == refusedWrites_.end()) continue;
        // the data sets left behind are the page's own, so alive here
        auto* set = const_cast<TDataSet*>(left.DataSet);
        // Delete ends an insert itself: cancelled first, the insert would
        // leave the Delete to the record it was made beside
        if (left.Deletes && set->State() == dsInsert) continue;
        const int64_t record = it->Record;
        refusedWrites_.erase(it);
        if ((set->State() == dsEdit || set->State() == dsInsert) && set->GetBookmark().Id == record) cancelled.push_back(set);
    }
    for (TDataSet* set : cancelled) {
        if (PageGeneration != generation) return;
        set->Cancel();
    }
}

void TWebForm::KeepTyped(const TPostedFields& fields, const TPageTokens::TTaken& taken, TNotRun why, bool room) {
    const bool samePage = !loginPage_ && !session_.SessionError &&
                          fields.value(QStringLiteral("_pg")) == QString::number(PageGeneration);
    const bool keeps = taken.Use != TPageTokens::TUse::Unknown && room;
    // what the rendering's typed controls showed; a forgotten one's form
    // tells it (on this page the data sets are the ones shown now). None:
    // typed is what differs from what is shown now
    std::optional<TShownTypings> forgotten;
    if (taken.Use == TPageTokens::TUse::TooOld && samePage && fields.contains(QStringLiteral("_rt"))) {
        forgotten = TypingFromSummary(fields.value(QStringLiteral("_rt")).toStdString());
        for (TShownTyping& t : *forgotten)
            if (t.Control >= 0 && t.Control < int(Twins.size())) t.DataSet = Twins[t.Control]->Typing().DataSet;
    }
    const TShownTypings* shown = taken.Typing ? &*taken.Typing : forgotten ? &*forgotten : nullptr;
    // a data-aware one belongs to the record that rendering showed and goes nowhere else
    bool kept = false, moved = false, cut = false, dropped = false, password = false;
    for (const auto& twin : Twins) {
        // a post that keeps nothing is compared with the page shown now,
        // whatever page it tells
        if (!samePage && (keeps || loginPage_ || session_.SessionError)) break;
        if (!twin->TakesPosts()) continue;
        const TWebControl::TTyping now = twin->Typing();
        if (!now.Keeps) continue;
        if (!fields.contains(twin->PostedName())) {
            // a form read without room for it lacks the fields too long to keep
            cut = cut || (samePage && why == TNotRun::Busy);
            continue;
        }
        const QStringList values = fields.values(twin->PostedName());
        const QString posted = twin->PostedText(values.first());
        const TShownTyping* then = nullptr;
        if (shown)
            for (const TShownTyping& t : *shown)
                if (t.Control == twin->Tag) then = &t;
        if (shown ? then && qHash(posted) == then->Text : posted == now.Text) continue;
        if (!keeps) {
            dropped = true;
            continue;
        }
        if (now.Hidden) {
            password = true;
            continue;
        }
        if (now.DataAware && (!then || !now.DataSet || then->DataSet != now.DataSet || then->Record != now.Record)) {
            moved = true;
            continue;
        }
        twin->KeepTyped(values);
        kept = true;
    }
    QString text = why == TNotRun::Busy ? QStringLiteral("The form was not sent: the server is busy.")
                   : why == TNotRun::SecondPost
                       ? QStringLiteral("Your click did not run: the page had already sent a click, whose answer was "
                                        "still on its way.")
                   : why == TNotRun::TooOld
                       ? QStringLiteral("Your click did not run: this page is too old (it was shown before the last %1 "
                                        "pages of this session).")
                             .arg(TPageTokens::kKept)
                   // a form without a token, or with one this session never
                   // gave, came from no page it showed
                   : taken.Use == TPageTokens::TUse::Unknown
                       ? QStringLiteral("Your click did not run: the form was not sent from a page this session showed.")
                       : QStringLiteral("Your click did not run: the page had changed since it was shown (in another "
                                        "tab or window).");
    const QString again = why == TNotRun::Busy                           ? QStringLiteral("try again in a moment.")
                          : kept || moved || cut || dropped || password ? QStringLiteral("check the page and try again.")
                                                                         : QStringLiteral("try again.");
    if (moved)
        text += kept ? QStringLiteral(" Some of what you typed was not kept, as the record it was typed into is no "
                                      "longer the one shown; the rest is still here.")
                     : QStringLiteral(" What you typed was not kept, as the record it was typed into is no longer the "
                                      "one shown.");
    else if (dropped)
        text += QStringLiteral(" What you typed was not kept.");
    else if (kept && !cut && !password)
        return session_.ShowMessage(QStringLiteral("%1 What you typed is still here; please %2").arg(text, again));
    else if (kept)
        text += QStringLiteral(" What you typed is still here.");
    if (password) text += QStringLiteral(" A password is not shown again: please type it again.");
    if (cut) text += QStringLiteral(" A text too long to be read while the server is busy was left as it was.");
    text += QStringLiteral(" Please ") + again;
    session_.ShowMessage(text);
}

void TWebForm::LoginClick(const QString& userName, const QString& password) {
    // both checks run whatever the first gives, so the time tells nothing
    const bool userOk = SameText(userName, Project.UserName);
    const bool passwordOk = session_.CheckPassword(password, Project.Password);
    if (userOk && passwordOk) {
        InitMainPage();
        return;
    }
    if (++LoginCount < 3)
        session_.ShowMessage(Project.LoginErrorMessage);
    else
        WebAppExit();
}

void TWebForm::AlignObjects() {
    std::vector<TAlignItem> items;
    for (const auto& twin : Twins) {
        const TZxObject& o = *twin->ZxObject;
        if (o.Visible && o.Align != alNone && o.Align != alCustom)
            items.push_back({o.Align, QRect(o.Left, o.Top, o.Width, o.Height)});
    }
    if (items.empty()) return;
    AlignRects(QRect(QPoint(0, 0), PageSize), items);
    size_t i = 0;
    for (const auto& twin : Twins) {
        TZxObject& o = *twin->ZxObject;
        if (!o.Visible || o.Align == alNone || o.Align == alCustom) continue;
        const QRect& r = items[i++].Bounds;
        o.Left = r.x();
        o.Top = r.y();
        o.Width = r.width();
        o.Height = r.height();
    }
}

void TWebForm::SubPageGoBack() {
    const int index = session_.LastFormIndex();
    if (index < 0) WebAppExit();
    session_.GoBack();
    ShowWebPage(index, false);
}

void TWebForm::WebAppExit() {
    // as the desktop's Exit closes its main page: a record being edited is posted
    PostEditedRecords(*WebObjects, [this](const QString& message) { session_.ShowMessage(message); });
    session_.Terminate(Project.TerminateMessage);
    Loading = true;  // nothing more runs in this session
}
