// The page commands of the page window: switching the page shown in the
// window, closing it, its window state and result, the properties of its
// objects, menu items and status bar panels, and calls of object methods.
// Every other command goes on to ExecuteAppCommand.
//
// A switch or a close never happens in the middle of an action of this page:
// the page's objects, lists and variables would be freed under the running
// list (an action may wait in the nested event loop of a box or a modal
// page). Both are deferred to a timer that waits while actions run.

#include "player/page_window.h"

#include "catalogue/catalogue.h"
#include "catalogue/method_kinds.h"
#include "model/action_error.h"
#include "controls/choice_controls.h"
#include "controls/control_properties.h"
#include "controls/panel_control.h"
#include "controls/text_button_controls.h"
#include "controls/text_entry_controls.h"
#include "model/errors.h"
#include "model/globals.h"
#include "model/kinds/choice.h"
#include "model/kinds/data_set_commands.h"
#include "model/kinds/panel.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "model/project_file.h"
#include "model/property_commands.h"
#include "report/report_export.h"
#include "player/interpreter.h"
#include "player/method_arguments.h"
#include "player/name_lookup.h"
#include "player/report_runner.h"

#include <QtCore/QTimer>

namespace {
constexpr int kDeferMs = 10;
const QString kListPanelPrefix = QStringLiteral("StatusBar - Panel[");
const QString kScriptPanelPrefix = QStringLiteral("statusbar.");


QString listPanelName(int i) { return kListPanelPrefix + QString::number(i) + QLatin1Char(']'); }

// Counts the actions of a page in progress for the length of a scope.
struct TRunning {
    explicit TRunning(int& n) : n_(++n) {}
    ~TRunning() { --n_; }
    int& n_;
};
} // namespace

void TZentrixForm::DoAction(const TZxAction& action, TPageFormBase* modalForm, TVariable* localVariables) {
    if (action.Command >= kCommandTypeCount) return;
    const TRunning running(runningActions_);
    const int pages = static_cast<int>(Project.Forms.size());
    const int c = FormIndex;
    switch (action.Command) {
    case ctClosePage: ClosePage(); return;
    case ctGoToPage:
        if (IsDesigner) return;
        for (int i = 0; i < pages; ++i)
            if (Project.Forms[static_cast<size_t>(i)]->FormName == action.Param1) {
                GoToPage(i);
                break;
            }
        return;
    case ctNextPage:
        if (!IsDesigner && c >= 0 && c < pages - 1) GoToPage(c + 1);
        return;
    case ctPreviousPage:
        if (!IsDesigner && c >= 1) GoToPage(c - 1);
        return;
    case ctFirstPage:
        if (!IsDesigner && c >= 1) GoToPage(0);
        return;
    case ctLastPage:
        if (!IsDesigner && c >= 0 && c != pages - 1) GoToPage(pages - 1);
        return;
    case ctSetWindowState:
        switch (action.OptionInt) {
        case 0: SetPageWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)); break;
        case 1: SetPageWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized); break;
        case 2: SetPageWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized); break;
        default: break;
        }
        return;
    case ctDBGridNextPage: case ctDBGridPriorPage: return;  // no effect on the desktop
    case ctSetObjectEnabled: case ctSetObjectVisible: case ctSetObjectFont: case ctSetObjectColor:
    case ctSetObjectText: case ctSetObjectImage:
        setObjectProperty(action);
        return;
    case ctSetObjectSelected: setObjectSelected(action, true); return;
    case ctSetObjectUnselected: setObjectSelected(action, false); return;
    case ctSetModalResult: FormResult = action.OptionInt; return;
    case ctPrintChart: printChart(action); return;
    case ctCallObjectMethod: callObjectMethod(action, localVariables); return;
    case ctPreviewPreport: case ctPrintReport: case ctPrinterSetup: reportCommand(action); return;
    default: break;
    }
    if (ActsOnDataSet(action.Command)) {
        DoDataSetAction(action);
        return;
    }
    ExecuteAppCommand(action, this, modalForm, localVariables);
    if (!TerminateFlag) return;
    // the application ends: a modal page (or a page in the designer) closes
    // itself, any other the main page, or itself when there is none
    if (IsDesigner || IsModal || !MainPageForm) StartDeferredClose(kDeferMs);
    else MainPageForm->StartDeferredClose(kDeferMs);
}

void TZentrixForm::reportCommand(const TZxAction& a) {
    TZxObject* report = GetZxObjectFromName(a.Param1);
    if (!report || report->ObjectType != otReport) return;
    if (a.Command == ctPreviewPreport) return PreviewPageReport(*this, *report);
    if (a.Command == ctPrinterSetup) return PageReportPrinterSetup(*report);
    // print: 1 prints, the export formats ask for a file
    if (a.OptionInt == 1) return PrintPageReport(*this, *report);
    if (IsReportExportFilter(a.OptionInt)) ExportReportWithDialog(*report, PageReportContext(*this), a.OptionInt);
}

void TZentrixForm::setObjectProperty(const TZxAction& a) {
    if (TZxObject* object = GetZxObjectFromName(a.Param2)) {
        TObjectControl* control = ObjectControlOf(*object);
        if (!control || !control->Widget() || !PropertyCommandActsOn(a.Command, object->ObjectType)) return;
        switch (a.Command) {
        case ctSetObjectEnabled: SetControlEnabled(*control, a.OptionBool); break;
        case ctSetObjectVisible: control->Widget()->setVisible(a.OptionBool); break;
        case ctSetObjectFont:
            if (a.Font) SetControlFont(*control, *a.Font);  // an action without a font changes nothing
            break;
        case ctSetObjectColor: SetControlColor(*control, a.OptionInt); break;
        case ctSetObjectText: SetControlText(*control, a.Param1); break;
        case ctSetObjectImage: SetControlPicture(*control, a.Picture ? &*a.Picture : nullptr); break;
        default: break;
        }
        return;
    }
    bool statusChanged = false;
    if (a.Command == ctSetObjectText && a.Param2.startsWith(kListPanelPrefix)) {
        for (int i = 0; i < static_cast<int>(StatusPanels.size()); ++i)
            if (listPanelName(i) == a.Param2) {
                StatusPanels[static_cast<size_t>(i)].Text = a.Param1;
                statusChanged = true;
            }
    }
    if (statusChanged) rebuildStatusBar();
    TMenuItem* item = GetMenuItemFromName(a.Param2);
    if (!item) return;
    switch (a.Command) {
    case ctSetObjectEnabled: item->Enabled = a.OptionBool; break;
    case ctSetObjectVisible: item->Visible = a.OptionBool; break;
    case ctSetObjectText: item->Caption = a.Param1; break;
    default: return;
    }
    MenuItemChanged(*item);
}

void TZentrixForm::setObjectSelected(const TZxAction& a, bool selected) {
    if (TZxObject* object = GetZxObjectFromName(a.Param2)) {
        TObjectControl* control = ObjectControlOf(*object);
        if (auto* check = dynamic_cast<TZxCheckBox*>(control)) {
            check->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
        } else if (auto* radio = dynamic_cast<TZxRadioButton*>(control)) {
            // an exclusive radio button cannot be unchecked directly
            const bool exclusive = radio->autoExclusive();
            radio->setAutoExclusive(false);
            radio->setChecked(selected);
            radio->setAutoExclusive(exclusive);
        } else if (auto* list = dynamic_cast<TZxListBox*>(control)) {
            list->SetItemIndex(selected ? a.OptionInt : -1);
        } else if (auto* combo = dynamic_cast<TZxComboBox*>(control)) {
            combo->SetItemIndex(selected ? a.OptionInt : -1);
        }
        return;
    }
    // a radio item that is checked unchecks the others of its group
    if (TMenuItem* item = GetMenuItemFromName(a.Param2)) SetMenuItemChecked(*item, selected);
}

void TZentrixForm::callObjectMethod(const TZxAction& a, TVariable* localVariables) {
    const QString& name = a.Param1;
    const bool script = TNameSyntax::Current().IsScript();
    TPointerValue receiver;
    int32_t kind = mkNone;
    // a menu item or a status panel is plain data: wrapped for this call only
    std::unique_ptr<QObject> wrapper;
    if (name == QStringLiteral("~Form") || (script && name.toLower() == QStringLiteral("form"))) {
        receiver = QPointer<QObject>(this);
        kind = mkForm;
    } else if (TZxObject* object = GetZxObjectFromName(name)) {
        receiver = object->ObjectControl;
        kind = object->ObjectType;
    } else if (TMenuItem* item = GetMenuItemFromName(name)) {
        auto w = std::make_unique<TMenuItemReceiver>(*item);
        w->OnChange = [this, item] { MenuItemChanged(*item); };
        receiver = QPointer<QObject>(w.get());
        wrapper = std::move(w);
        kind = mkMenuItem;
    } else {
        const int panels = static_cast<int>(StatusPanels.size());
        for (int i = 0; i < panels && !wrapper; ++i) {
            const bool match = script ? name.left(kScriptPanelPrefix.size()).toLower() == kScriptPanelPrefix &&
                                            QStringLiteral("statusbar.panel%1").arg(i) == name.toLower()
                                      : name.left(kListPanelPrefix.size()) == kListPanelPrefix && listPanelName(i) == name;
            if (!match) continue;
            auto w = std::make_unique<TStatusPanelReceiver>(StatusPanels[static_cast<size_t>(i)]);
            w->OnChange = [this] { rebuildStatusBar(); };
            receiver = QPointer<QObject>(w.get());
            wrapper = std::move(w);
            kind = mkStatusBarPanel;
        }
        if (!wrapper) return;  // no such receiver
    }
    TMethodArguments args = StringToMethodVariables(this, a.Param3, localVariables, receiver, true);
    ExecuteMethod(kind, a.Param2, args.Variables, args.Count, false);
}

void TZentrixForm::GoToPage(int pageIndex) {
    switchTarget_ = pageIndex;
    if (!switchTimer_) {
        switchTimer_ = new QTimer(this);
        switchTimer_->setSingleShot(true);
        connect(switchTimer_, &QTimer::timeout, this, [this] { switchTimerTick(); });
    }
    switchTimer_->start(kDeferMs);
}

void TZentrixForm::ShowPage(int pageIndex, bool) { GoToPage(pageIndex); }

void TZentrixForm::switchTimerTick() {
    if (runningActions_ > 0) {
        // an action of this page still runs (a box or a modal page is open):
        // its list and objects must stay until it has finished
        switchTimer_->start(kDeferMs);
        return;
    }
    const int target = switchTarget_;
    if (target < 0 || target >= static_cast<int>(Project.Forms.size())) return;
    // the page shown so far goes: a record being edited on it is posted first
    PostEditedRecords(*PanelObject, ShowErrorMessage);
    const auto rootWidget = [this] { return qobject_cast<QWidget*>(PanelObject->ObjectControl.data()); };
    if (QWidget* root = rootWidget()) root->hide();
    // a page that failed to read is still the page shown (with what was read)
    LoadPageData(Project.Forms[static_cast<size_t>(target)].get(), this, true);
    FormIndex = target;
    if (QWidget* root = rootWidget()) {
        root->show();
        root->update();
    }
    // no fade on a switch: the work after it follows at once
    afterLoadDoObjects(*PanelObject);
}

void TZentrixForm::ClosePage() {
    StartDeferredClose(kDeferMs);
}

void TZentrixForm::queueMenuRebuild() {
    // later, from the event loop: the item whose click runs this list keeps
    // its action while the click is being handled
    if (menuRebuildQueued_) return;
    menuRebuildQueued_ = true;
    QTimer::singleShot(0, this, [this] { menuRebuildTick(); });
}

void TZentrixForm::menuRebuildTick() {
    // a list of this page still running (inside a message box or a modal
    // page) may sit in a menu click: rebuild once it has finished
    if (runningActions_ > 0) {
        QTimer::singleShot(10, this, [this] { menuRebuildTick(); });
        return;
    }
    menuRebuildQueued_ = false;
    rebuildMenuBar();
}
