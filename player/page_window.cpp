#include "player/page_window.h"

#include "controls/panel_control.h"
#include "controls/timer_image_list_controls.h"
#include "controls/view_controls.h"
#include "model/globals.h"
#include "model/kinds/views.h"
#include "model/project_file.h"
#include "player/custom_events.h"
#include "player/interpreter.h"
#include "player/name_lookup.h"

#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QVBoxLayout>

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

void TZentrixForm::CreateNewObjectControl(TZxObject& object, TZxObject& parent) {
    host_->CreateObjectControl(object, parent.ObjectControl.data(), nullptr);
}

void TZentrixForm::ReSetObjectsOrder(TZxObject* obj) {
    TPageFormBase::ReSetObjectsOrder(obj);
    if (!obj) return;
    for (const auto& child : obj->Objects)
        if (IsNonVisualObjectType(child->ObjectType))
            if (auto* w = qobject_cast<QWidget*>(child->ObjectControl.data())) w->raise();
}

bool TZentrixForm::LoadPage(int index) {
    if (index < 0 || index >= static_cast<int>(Project.Forms.size())) return false;
    FormIndex = index;
    return LoadPageData(Project.Forms[static_cast<size_t>(index)].get(), this, false);
}

TZxImageList* PageImageListObject(const TPageFormBase& page, const QString& name) {
    return name.isEmpty() ? nullptr : ImageListObjectOf(page.GetZxObjectFromName(name));
}

namespace {
// List and tree views that name an image list of the page share its pictures.
void bindImageLists(const TPageFormBase& page, TZxObject& parent) {
    for (const auto& child : parent.Objects) {
        // only the two view kinds take image lists (a cast is slow beside the walk)
        if (child->ObjectType != otListView && child->ObjectType != otTreeView) {
            // nothing to bind
        } else if (auto* list = dynamic_cast<TZxListView*>(ObjectControlOf(*child))) {
            if (auto* images = PageImageListObject(page, static_cast<const TZxListViewBlock&>(*child->Properties).ImageListName))
                list->ShareImageList(images);
        } else if (auto* tree = dynamic_cast<TZxTreeView*>(ObjectControlOf(*child))) {
            if (auto* images = PageImageListObject(page, static_cast<const TZxTreeViewBlock&>(*child->Properties).ImageListName))
                tree->ShareImageList(images);
        }
        bindImageLists(page, *child);
    }
}
} // namespace

void TZentrixForm::PageLoaded(bool isGotoPage) {
    bindImageLists(*this, *PanelObject);
    loadCharts(*PanelObject);
    setWindowTitle(Caption);
    if (QWidget* root = PanelObject->ObjectControl ? qobject_cast<QWidget*>(PanelObject->ObjectControl.data()) : nullptr)
        if (rootHost_->layout()->indexOf(root) < 0) rootHost_->layout()->addWidget(root);
    if (!isGotoPage) {
        ApplyWindowStyle();
        resizePage(QSize(Width, Height));
        rebuildMenuBar();
    }
    // another page shows in the window: its shape too
    UpdateTransparentMask();
    rebuildStatusBar();
    // a page without an icon has none, also after a page that had one
    setWindowIcon(Icon.HasGraphic() ? QIcon(QPixmap::fromImage(Icon.Image())) : QIcon());
}

void TZentrixForm::FormInitialized() {
    AnyKeyClose = false;
    CancelTreeViewEvent = true;
    CloseAfterMs = 0;
    SetPageWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    // the root control shows its reset settings
    if (TObjectControl* root = ObjectControlOf(*PanelObject)) root->ApplyProperties();
    PageLoaded(false);
}

// rebuildMenuBar and rebuildStatusBar: page_menus.cpp

// hookControl and the object event handlers: page_objects.cpp

void TZentrixForm::runEvent(TZxActions& actions) {
    RunActionsFromEvent(&actions, this, &actions.Variables);
    // the main page ends at once; any other page has started the close that
    // the exit asks for (DoAction)
    if (TerminateFlag && !closeRan_ && IsMainPage) close();
}

// An object's event; one without a list runs as an empty list does.
void TZentrixForm::runEvent(TEventList& list) {
    if (TZxActions* actions = list.Made()) {
        runEvent(*actions);
        return;
    }
    TZxActions none;
    runEvent(none);
}

void TZentrixForm::SyncObjectState(TZxObject& object) {
    if (TObjectControl* control = ObjectControlOf(object)) control->StoreProperties();
}

void TZentrixForm::SetPageCaption(const QString& caption) {
    Caption = caption;
    setWindowTitle(caption);
}

// showEvent and closeEvent: page_life.cpp
