#include "player/page_window.h"

#include "model/controls/panel_control.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "player/custom_events.h"
#include "player/interpreter.h"

#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QVBoxLayout>

namespace {
// Mouse events of a control, reported to the page window; buttons report
// their clicks through their own signal (it also covers the keyboard).
class TMouseHook final : public QObject {
public:
    TMouseHook(TZentrixForm& form, TZxObject& object, bool clicks) : form_(form), object_(object), clicks_(clicks) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress: form_.ObjectMouseDown(object_); break;
        case QEvent::MouseButtonRelease:
            form_.ObjectMouseUp(object_);
            if (clicks_) form_.ObjectClick(object_);
            break;
        case QEvent::MouseButtonDblClick: form_.ObjectDblClick(object_); break;
        default: break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    TZentrixForm& form_;
    TZxObject& object_;
    bool clicks_;
};
} // namespace

class TZentrixForm::TPageObjectHost final : public TWidgetObjectHost {
public:
    TPageObjectHost(TZentrixForm& form, QWidget* root, TControlContext context)
        : TWidgetObjectHost(root, context), form_(form) {}
    TMenuItem::ClickHandler PopupItemClickHandler() override { return form_.MenuItemClickHandler(); }

protected:
    void ControlCreated(TObjectControl& control) override { form_.hookControl(control); }

private:
    TZentrixForm& form_;
};

TZentrixForm::TZentrixForm(TControlContext context, QWidget* parent) : QMainWindow(parent) {
    rootHost_ = new QWidget(this);
    auto* layout = new QVBoxLayout(rootHost_);
    layout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(rootHost_);
    host_ = std::make_unique<TPageObjectHost>(*this, rootHost_, context);
    statusBar()->hide();
}

TZentrixForm::~TZentrixForm() {
    // the records own their controls; free them while the window still exists
    PanelObject.reset();
}

IObjectHost* TZentrixForm::ObjectHost() { return host_.get(); }

bool TZentrixForm::LoadPage(int index) {
    if (index < 0 || index >= static_cast<int>(Project.Forms.size())) return false;
    FormIndex = index;
    return LoadPageData(Project.Forms[static_cast<size_t>(index)].get(), this, false);
}

void TZentrixForm::PageLoaded(bool isGotoPage) {
    setWindowTitle(Caption);
    if (QWidget* root = PanelObject->ObjectControl ? qobject_cast<QWidget*>(PanelObject->ObjectControl.data()) : nullptr)
        if (rootHost_->layout()->indexOf(root) < 0) rootHost_->layout()->addWidget(root);
    if (!isGotoPage) {
        resize(Width, Height);
        rebuildMenuBar();
    }
    rebuildStatusBar();
    if (Icon.HasGraphic()) setWindowIcon(QIcon(QPixmap::fromImage(Icon.Image())));
}

// rebuildMenuBar and rebuildStatusBar: page_menus.cpp

void TZentrixForm::hookControl(TObjectControl& control) {
    TZxObject& object = *control.ZxObject;
    if (object.PopupMenu && object.PopupMenu->Count() > 0) AttachPopupMenu(object);
    control.OnMouseEnter = [this, &object](QWidget*) { ObjectMouseEnter(object); };
    control.OnMouseLeave = [this, &object](QWidget*) { ObjectMouseLeave(object); };
    control.OnChange = [this, &object](QWidget*) { ObjectChange(object); };
    if (auto* panel = dynamic_cast<TZxPanel*>(&control)) {
        panel->OnClick = [this, &object](QWidget*) { ObjectClick(object); };
        panel->OnDblClick = [this, &object](QWidget*) { ObjectDblClick(object); };
        panel->OnMouseDown = [this, &object](QWidget*, const TMouseState&) { ObjectMouseDown(object); };
        panel->OnMouseUp = [this, &object](QWidget*, const TMouseState&) { ObjectMouseUp(object); };
        return;
    }
    QWidget* w = control.Widget();
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (button) connect(button, &QAbstractButton::clicked, this, [this, &object] { ObjectClick(object); });
    auto* hook = new TMouseHook(*this, object, button == nullptr);
    hook->setParent(w);  // goes with the control
    w->installEventFilter(hook);
}

void TZentrixForm::runEvent(TZxActions& actions) {
    RunActionsFromEvent(&actions, this, &actions.Variables);
    if (TerminateFlag && !closeRan_) close();
}

void TZentrixForm::ObjectClick(TZxObject& o) { runEvent(o.OnClickActions); }
void TZentrixForm::ObjectDblClick(TZxObject& o) { runEvent(o.OnDblClickActions); }
void TZentrixForm::ObjectMouseEnter(TZxObject& o) { runEvent(o.OnEnterActions); }
void TZentrixForm::ObjectMouseLeave(TZxObject& o) { runEvent(o.OnLeaveActions); }
void TZentrixForm::ObjectMouseDown(TZxObject& o) { runEvent(o.OnMouseDownActions); }
void TZentrixForm::ObjectMouseUp(TZxObject& o) { runEvent(o.OnMouseUpActions); }

void TZentrixForm::ObjectChange(TZxObject& object) {
    try {
        FireCustomEvent(&object, this, QStringLiteral("OnChange"));
    } catch (const Exception& e) {
        ReportActionError(e.Message);
    }
    if (TerminateFlag && !closeRan_) close();
}

void TZentrixForm::SyncObjectState(TZxObject& object) {
    if (TObjectControl* control = ObjectControlOf(object)) control->StoreProperties();
}

void TZentrixForm::SetPageCaption(const QString& caption) {
    Caption = caption;
    setWindowTitle(caption);
}

// showEvent and closeEvent: page_life.cpp
