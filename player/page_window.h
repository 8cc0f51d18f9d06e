#pragma once
// The page window (TZentrixForm): one window showing one page of the
// project with its objects, menu and status bar. It builds the page's
// controls through the widget object host, hooks their events to its
// handlers, and runs the page's and the objects' action lists; every list
// runs through RunActionsFromEvent, so an error is reported once: by the
// event from the event loop that started the chain, or, for an event that an
// action raised on the spot, by the list that ran the action.

#include "catalogue/host.h"
#include "controls/widget_object_host.h"
#include "player/page_form_base.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMainWindow>
#include <memory>

class TZxImageList;

// The live image-list object of that name on the page; null for none (or an
// empty name).
TZxImageList* PageImageListObject(const TPageFormBase& page, const QString& name);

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
    // A page preview of the designer: set after the page is loaded and
    // before the window shows; its objects' change and timer events then
    // run as in the player.
    bool IsPreview = false;
    // Opened as a modal page (its opener waits until it closes), or as the
    // full-screen background (borderless, maximised, taking no input).
    bool IsModal = false;
    bool IsFullScreenBackground = false;

    // TPageFormBase
    IObjectHost* ObjectHost() override;
    QObject* RootParentControl() override { return rootHost_; }
    void PageLoaded(bool isGotoPage) override;
    void FormInitialized() override;
    // A new object's control under its parent's control.
    void CreateNewObjectControl(TZxObject& object, TZxObject& parent) override;
    // The records' order, and each non-visual object's control in front.
    void ReSetObjectsOrder(TZxObject* obj) override;
    void SyncObjectState(TZxObject& object) override;

    // ICataloguePage
    QString PageCaption() const override { return windowTitle(); }
    void SetPageCaption(const QString& caption) override;
    bool CallCustomMethod(const QString& methodName) override { return TPageFormBase::CallCustomMethod(methodName); }

    // --- page commands (page_commands.cpp) ---
    // Runs one action on this page: the page commands here, every other
    // command through ExecuteAppCommand.
    void DoAction(const TZxAction& action, TPageFormBase* modalForm, TVariable* localVariables) override;
    // Switches this window to page pageIndex of the project once no action
    // of this page is running any more (the last request wins).
    void GoToPage(int pageIndex);
    // ICataloguePage: the deferred close and the deferred switch.
    void ClosePage() override;
    void ShowPage(int pageIndex, bool asSub) override;
    // True while an action of this page runs (also inside the nested event
    // loop of a box or a modal page that the action shows).
    bool ActionsRunning() const { return runningActions_ > 0; }

    // --- page life: position, fades, show, switch, close (page_life.cpp) ---
    // Places the window in its area (FormPositionType) by FormPosition with
    // FormPositionMargin, then applies FormWindowState. Called before the
    // first show when no opener has done it.
    void DoPosition();
    // The window's decoration from BorderStyle, BorderIcons and FormStyle:
    // frameless, tool or dialog window, the title bar's buttons, staying on
    // top; single, dialog and tool-window borders keep the window's size.
    void ApplyWindowStyle();
    // Sets the window state; a fixed border keeps its size only while the
    // window is neither maximised nor full screen.
    void SetPageWindowState(Qt::WindowStates state);
    // Cuts the pixels of TransparentColorValue out of the window when
    // TransparentColor is set, from what the window shows (soon after each
    // show, resize and repaint); clears the shape otherwise.
    void UpdateTransparentMask();
    // The window's opacity: with AlphaBlend off the window is opaque, with it
    // on its opacity is AlphaBlendValue (0..255) / 255.
    bool AlphaBlend() const { return alphaBlend_; }
    void SetAlphaBlend(bool on);
    int AlphaBlendValue() const { return alphaBlendValue_; }
    void SetAlphaBlendValue(int value);
    // The opacity handed to the window system (it may ignore it).
    qreal WindowOpacityValue() const;
    // Blocking fades of the opacity in steps of 25 ms; nothing unless
    // FormFade. FadeSleep waits between the steps (the thread sleeps by
    // default).
    void DoFadeIn();
    void DoFadeOut();
    std::function<void(int ms)> FadeSleep;
    // Closes the window after intervalMs from the event loop; only the first
    // such close that the close query allows takes effect.
    void StartDeferredClose(int intervalMs);
    // ICataloguePage: the answer of the close query, preset true before the
    // page's "OnCloseQuery" event runs.
    void SetCanClose(bool canClose) override { OnCloseQuery_CanClose = canClose; }
    bool OnCloseQuery_CanClose = true;
    // While set, showing the window runs no show work.
    bool CancelOnShowEvent = false;
    // Showing the window arms its show work (the show actions, then the
    // fade-in), which runs from the event loop; an opener that shows a page
    // from a running list calls this right after show() so that the page's
    // show actions run before the opener's next action. Nothing when no show
    // work is waiting.
    void RunPendingShowWork();
    // A key release or a click on any object closes the page.
    bool AnyKeyClose = false;
    // Closes the page this many ms after its fade-in; 100 or less: never.
    int CloseAfterMs = 0;

    // --- menus, popup menus and the status bar at run time (page_menus.cpp) ---
    // The click handler of every menu bar and popup menu item: runs the
    // actions packed into the item's hint on this page, then drops them.
    void MenuItemClick(TMenuItem& item);
    TMenuItem::ClickHandler MenuItemClickHandler() override;
    // The stored shortcut code (key code plus modifier bits) as a key
    // sequence; empty for no shortcut or a key without an equivalent.
    static QKeySequence ShortCutToKeySequence(TShortCut shortCut);
    // Sets an item's checked state; checking a radio item unchecks the radio
    // items of the same group index under the same parent.
    void SetMenuItemChecked(TMenuItem& item, bool checked);
    // The live action of a menu bar item, or of an item of an open popup
    // menu; null when the item is not shown anywhere.
    QAction* MenuItemAction(const TMenuItem& item) const;
    // Brings the live action of an item up to date with its record (caption,
    // shortcut, enabled, visible, checked, default, bitmap).
    void RefreshMenuItem(const TMenuItem& item);
    // After a change of an item's record by a command or a method: the live
    // actions follow (in place when they can, else by making the menus again
    // once no list of the page runs).
    void MenuItemChanged(TMenuItem& item);
    // Shows an object's popup menu at a global position without waiting for
    // it; null when the object has no popup menu.
    QMenu* PopupObjectMenu(TZxObject& object, const QPoint& globalPos);
    // Lets the object's control open the object's popup menu on a
    // context-menu request (once per control).
    void AttachPopupMenu(TZxObject& object);
    // The status bar's height, font and panels from the page's settings; the
    // bar is shown exactly when it has panels.
    void RefreshStatusBar();
    // Builds the menu bar afresh from MainMenu (after the menu was edited).
    void RefreshMenuBar() { rebuildMenuBar(); }
    // Brings one panel's label up to date with StatusPanels[index].
    void RefreshStatusPanel(int index);
    class QLabel* StatusPanelLabel(int index) const;

    // --- object event handlers (page_objects.cpp) ---
    // The handlers the controls' events reach (hooked by the object factory
    // after each control is made, by the kind's events).
    void ObjectClick(TZxObject& object);
    void ObjectDblClick(TZxObject& object);
    // Enter and leave: a disabled control runs no actions. A fading
    // object's mouse-over mark follows the mouse; a label or text with
    // mouse alphas takes its mouse-over or rest alpha.
    void ObjectMouseEnter(TZxObject& object);
    void ObjectMouseLeave(TZxObject& object);
    // Down and up react to the left button only; pos is in the object's
    // coordinates. Down keeps the drag point and, when the control is
    // enabled, runs the down actions; up runs its actions in any case. A
    // fading object with mouse alphas then takes its mouse-down alpha, and
    // on the up its mouse-over alpha while the mouse is over it.
    void ObjectMouseDown(TZxObject& object, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void ObjectMouseUp(TZxObject& object, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    // With only the left button held and no modifier, an object whose record
    // has MoveHandle drags the window along (a borderless page's title bar).
    void ObjectMouseMove(TZxObject& object, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos);
    // In the player or a preview: the object's custom event "OnChange".
    void ObjectChange(TZxObject& object);
    // In the player or a preview: the timer object's custom event "OnTimer".
    void TimerTimer(TZxObject& object);
    // A list view's selection changed: a newly selected item runs its
    // record's select actions, once.
    void ListViewChange(TZxObject& object);
    // A tree view's selection changed: its linked list view shows the
    // selected node's items, and the node runs its select actions.
    void TreeViewChange(TZxObject& object);
    // Enter or Space in a list view selects the tree node its selected item
    // stands for (as a double click does).
    void ListViewKeyDown(TZxObject& object, int key);
    // The turning point of a fading object's fade: the caption, text or
    // picture it holds back is put in place (a slide show's new picture
    // also runs its "OnChange"). An entry point: an action error, such as a
    // picture that cannot be read, ends here with one box.
    void ObjectFadeOver(TZxObject& object);
    // Until the first show a tree's selection runs no item actions.
    bool CancelTreeViewEvent = true;
    // Point of the last left-button press on an object, in its coordinates.
    int MoveX = 0;
    int MoveY = 0;

    // --- methods of the Form kind (page_catalogue.cpp) ---
    // ICataloguePage: shows or hides the window; showing it this way runs
    // none of the page's show work (its OnShow actions among it).
    void SetPageVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs one of the page's or an object's lists as an event; an exit
    // command then closes the main window.
    void runEvent(TZxActions& actions);
    void runEvent(TEventList& list);
    void runSelectActions(const TZxActions& actions);
    // A list view's selected item that stands for a tree node selects that
    // node (a double click, Enter, Space); nothing for other kinds.
    void selectLinkedTreeNode(TZxObject& object);
    void hookControl(TObjectControl& control);
    void rebuildMenuBar();
    void rebuildStatusBar();

    // --- private parts of the page commands, page life and menus go here, each
    // under its own file's name ---
    // page_commands.cpp
    void setObjectProperty(const TZxAction& action);
    // Preview, printer setup, print or export of the report named by Param1.
    void reportCommand(const TZxAction& action);
    void setObjectSelected(const TZxAction& action, bool selected);
    void callObjectMethod(const TZxAction& action, TVariable* localVariables);
    void switchTimerTick();
    void menuRebuildTick();
    void queueMenuRebuild();
    int runningActions_ = 0;
    int switchTarget_ = -1;
    class QTimer* switchTimer_ = nullptr;        // deferred page switch
    bool menuRebuildQueued_ = false;
    // page_life.cpp
    void showWork();
    void afterShow();
    // page_charts_media.cpp
    // Loads the points of every chart below parent from its data sources.
    void loadCharts(TZxObject& parent);
    // The work on loaded objects after the fade-in: media players open their
    // stored file and start when they are active.
    void afterLoadDoObjects(TZxObject& parent);
    void printChart(const TZxAction& action);
    void applyOpacity();
    // Brings one step of a fade to the screen before the fade sleeps.
    void showFadeStep();
    bool lifeEventFilter(QObject* watched, QEvent* e);
    class TLifeEventFilter;
    class QTimer* showWorkTimer_ = nullptr;  // the show actions, unless an opener runs them at once
    class QTimer* showTimer_ = nullptr;      // fade-in and automatic close after them
    class QTimer* closeTimer_ = nullptr;  // deferred close
    QObject* lifeFilter_ = nullptr;
    bool alphaBlend_ = false;
    int alphaBlendValue_ = 255;
    bool positioned_ = false;
    // The placement in the area without the window state.
    void placeInArea();
    // Places the window once more when the window manager has put its frame
    // around it: the frame, not the client area, goes where the page says.
    void placeFrame();
    bool framePending_ = false;  // placed before the frame was known
    void resizePage(QSize size);
    void keepSizeFixed(bool leftLargeState = false);
    QSize keptSize_;  // the size a fixed border kept last
    class QTimer* maskTimer_ = nullptr;  // the transparent colour's mask, after a paint
    bool deferredCloseDone_ = false;
    // Frees the page's objects, variables, custom methods and events and its
    // show and close lists once no list of this page runs, then lets a
    // CloseFree window go; until then it retries from freeTimer_.
    void freeClosedPage();
    class QTimer* freeTimer_ = nullptr;   // content freed after the close
    bool contentFreed_ = false;
    bool deleteAfterFree_ = false;
    // page_menus.cpp
    void addMenuItem(QMenu* menu, TMenuItem& item);
    // Runs a popup menu item whose shortcut the key is (see page_menus.cpp).
    bool popupShortcutEvent(QObject* watched, class QKeyEvent* e);
    void menuItemTriggered(TMenuItem& item);

    class TPageObjectHost;
    std::unique_ptr<TPageObjectHost> host_;
    QWidget* rootHost_ = nullptr;  // holds the root panel's control
    bool shownOnce_ = false;
    bool closeRan_ = false;
};

// The page window open as the full-screen background, if any; a new
// background replaces it (player/open_page.h).
extern QPointer<TZentrixForm> FullScreenBackgroundForm;
// The application's main page window; none in the designer and before the
// player has made it.
extern QPointer<TZentrixForm> MainPageForm;
