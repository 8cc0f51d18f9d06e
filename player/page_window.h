#pragma once
// The page window (TZentrixForm): one window showing one page of the
// project with its objects, menu and status bar. It builds the page's
// controls through the widget object host, hooks their events to its
// handlers, and runs the page's and the objects' action lists; every list
// runs from an entry point that reports an error once.

#include "catalogue/host.h"
#include "model/controls/widget_object_host.h"
#include "player/page_form_base.h"

#include <QtWidgets/QMainWindow>
#include <memory>

class TZentrixForm : public QMainWindow, public TPageFormBase, public ICataloguePage {
    Q_OBJECT
public:
    explicit TZentrixForm(TControlContext context = {}, QWidget* parent = nullptr);
    ~TZentrixForm() override;

    // Loads page index of the project into this window; false when the page
    // does not exist or cannot be read (the reader has reported why).
    bool LoadPage(int index);
    int FormIndex = -1;
    // Closing this window frees it; the main window of the player does not.
    bool CloseFree = false;
    bool IsMainPage = false;

    // The handlers the controls' events reach.
    void ObjectClick(TZxObject& object);
    void ObjectDblClick(TZxObject& object);
    void ObjectMouseEnter(TZxObject& object);
    void ObjectMouseLeave(TZxObject& object);
    void ObjectMouseDown(TZxObject& object);
    void ObjectMouseUp(TZxObject& object);
    void ObjectChange(TZxObject& object);

    // TPageFormBase
    IObjectHost* ObjectHost() override;
    QObject* RootParentControl() override { return rootHost_; }
    void PageLoaded(bool isGotoPage) override;
    void SyncObjectState(TZxObject& object) override;

    // ICataloguePage
    QString PageCaption() const override { return windowTitle(); }
    void SetPageCaption(const QString& caption) override;
    bool CallCustomMethod(const QString& methodName) override { return TPageFormBase::CallCustomMethod(methodName); }

    // --- page commands (page_commands.cpp) ---

    // --- page life: position, fades, show, switch, close (page_life.cpp) ---

    // --- menus, popup menus and the status bar at run time (page_menus.cpp) ---

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs one of the page's or an object's lists as an event; an exit
    // command then closes the main window.
    void runEvent(TZxActions& actions);
    void hookControl(TObjectControl& control);
    void rebuildMenuBar();
    void rebuildStatusBar();

    // --- private parts of the page commands, page life and menus go here, each
    // under its own file's name ---

    class TPageObjectHost;
    std::unique_ptr<TPageObjectHost> host_;
    QWidget* rootHost_ = nullptr;  // holds the root panel's control
    bool shownOnce_ = false;
    bool closeRan_ = false;
};
