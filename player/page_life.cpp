// The life of a page window once its page is loaded: placing it, its
// opacity and fades, the work after it is shown, the any-key and timed
// close, the close query and the close work.

#include "player/page_life.h"

#include "model/actions.h"
#include "model/errors.h"
#include "model/globals.h"
#include "model/kinds/data_set_commands.h"
#include "model/object_records.h"
#include "model/variable.h"
#include "platform/colors.h"
#include "platform/window_system.h"
#include "player/custom_events.h"
#include "player/interpreter.h"
#include "player/page_window.h"

#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QBitmap>
#include <QtGui/QCloseEvent>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtGui/QShowEvent>
#include <QtWidgets/QApplication>

#include <algorithm>

QRect PlacePage(const QRect& area, const QRect& frame, TFormPosition position, int margin, int designedX,
                int designedY) {
    // the margin and the designed offsets come from the project file: keep
    // them within a range where the arithmetic below cannot overflow
    constexpr int kLimit = 1 << 20;
    margin = std::clamp(margin, -kLimit, kLimit);
    designedX = std::clamp(designedX, -kLimit, kLimit);
    designedY = std::clamp(designedY, -kLimit, kLimit);
    // edges as the window system counts them: right and bottom lie just
    // outside the area
    const int left = area.x(), top = area.y();
    const int right = area.x() + area.width(), bottom = area.y() + area.height();
    const int w = frame.width(), h = frame.height();
    const int cx = left + (right - left - w) / 2;
    const int cy = top + (bottom - top - h) / 2;
    const int m = margin;
    QRect r = frame;
    auto place = [&r](int x, int y) { r.moveTo(x, y); };
    switch (position) {
    case fpDesigned: place(left + m + designedX, top + m + designedY); break;
    case fpCenter: place(cx, cy); break;
    case fpLeftCenter: place(left + m, cy); break;
    case fpTopCenter: place(cx, top + m); break;
    case fpRightCenter: place(right - w - m, cy); break;
    case fpBottomCenter: place(cx, bottom - h - m); break;
    case fpLeft:
        place(left + m, top + m);
        r.setHeight(bottom - top - 2 * m);
        break;
    case fpTop:
        place(left + m, top + m);
        r.setWidth(right - left - 2 * m);
        break;
    case fpRight:
        place(right - w - m, top + m);
        r.setHeight(bottom - top - 2 * m);
        break;
    case fpBottom:
        place(left + m, bottom - h - m);
        r.setWidth(right - left - 2 * m);
        break;
    case fpLeftTopCorner: place(left + m, top + m); break;
    case fpTopRightCorner: place(right - w - m, top + m); break;
    case fpRightBottomCorner: place(right - w - m, bottom - h - m); break;
    case fpBottomLeftCorner: place(left + m, bottom - h - m); break;
    default: break;  // not one of the placements: the window stays
    }
    return r;
}

QRect PageArea(TFormPositionType type, const QScreen* screen) {
    if (!screen) return {};
    switch (type) {
    case fptWorkArea: return screen->availableGeometry();
    case fptDesktop: return screen->virtualGeometry();
    case fptScreen:
    default: return QRect(0, 0, screen->geometry().width(), screen->geometry().height());
    }
}

int PercentToAlpha(int percent) {
    // in 64 bits: a stored percentage may be any int32
    return static_cast<int>(std::clamp<int64_t>(int64_t(percent) * 255 / 100, 0, 255));
}

int FadeStepAlpha(int percent) {
    return static_cast<int>(std::clamp<int64_t>(int64_t(percent) * 255 / 100, 1, 255));
}

namespace {
// The designer's edit mode: pages there neither fade, run their show and
// close actions, ask their close query nor close by themselves.
bool DesignerEditMode() { return IsDesigner && !IsTestRun; }

constexpr int kFadeStepMs = 25;
constexpr int kDeferredMs = 10;
constexpr int kMaskDelayMs = 20;
constexpr int kFrameWaitMs = 2000;
// The window states in which a fixed border gives way.
constexpr Qt::WindowStates kLargeStates = Qt::WindowMaximized | Qt::WindowFullScreen;
} // namespace

// Sees the keys of every widget before the widget does, for the any-key
// close and the shortcuts of popup menus; the page window keeps only its own
// window's.
class TZentrixForm::TLifeEventFilter final : public QObject {
public:
    explicit TLifeEventFilter(TZentrixForm& form) : QObject(&form), form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyRelease: form_.lifeEventFilter(watched, e); break;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            if (form_.popupShortcutEvent(watched, static_cast<QKeyEvent*>(e))) return true;
            break;
        default: break;
        }
        return false;
    }

private:
    TZentrixForm& form_;
};

bool TZentrixForm::lifeEventFilter(QObject* watched, QEvent* e) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || !isVisible()) return false;
    // a click closes through the object's click handler (page_objects.cpp)
    if (e->type() == QEvent::KeyRelease && (AnyKeyClose || (IsDesigner && IsTestRun))) StartDeferredClose(kDeferredMs);
    return false;
}

void TZentrixForm::DoPosition() {
    positioned_ = true;
    placeInArea();
    Qt::WindowStates state = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (FormWindowState == wsMinimized) state |= Qt::WindowMinimized;
    else if (FormWindowState == wsMaximized) state |= Qt::WindowMaximized;
    SetPageWindowState(state);
    // the window manager tells the frame's size only once the window is
    // shown: until then the outer and the client rectangles are the same
    framePending_ = BorderStyle != bsNone && frameGeometry().size() == size();
}

void TZentrixForm::placeInArea() {
    const QRect area = PageArea(FormPositionType, QGuiApplication::primaryScreen());
    if (area.isEmpty()) return;
    const QRect frame = frameGeometry();
    const QRect placed = PlacePage(area, frame, FormPosition, FormPositionMargin, FormPositionX, FormPositionY);
    if (placed.size() != frame.size()) {
        // the placement gives the outer size; the frame stays as it is
        const QSize inner = size() + placed.size() - frame.size();
        resizePage(QSize(std::max(inner.width(), 0), std::max(inner.height(), 0)));
    }
    // the frame's position (a window's position includes its frame)
    move(placed.topLeft());
}

void TZentrixForm::placeFrame() {
    if (!isVisible()) return;
    if (windowState() & (kLargeStates | Qt::WindowMinimized)) {
        framePending_ = false;  // the window system places it
        return;
    }
    if (frameGeometry().size() == size()) return;  // no frame yet
    framePending_ = false;
    placeInArea();
}

void TZentrixForm::ApplyWindowStyle() {
    Qt::WindowFlags flags = Qt::Window;
    switch (BorderStyle) {
    case bsNone: flags |= Qt::FramelessWindowHint; break;
    case bsDialog: flags = Qt::Dialog; break;
    case bsToolWindow: case bsSizeToolWin: flags = Qt::Tool; break;
    default: break;
    }
    if (BorderStyle != bsNone) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        // without the system menu the title bar has no buttons at all; the
        // minimise and maximise buttons belong to the single and sizeable
        // borders only, the help button to dialogs or to a bar without them
        if (BorderIcons & biSystemMenu) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            const bool framed = BorderStyle == bsSingle || BorderStyle == bsSizeable;
            if (framed && (BorderIcons & biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
            if (framed && (BorderIcons & biMaximize)) flags |= Qt::WindowMaximizeButtonHint;
            const bool minMax = framed && (BorderIcons & (biMinimize | biMaximize));
            if ((BorderIcons & biHelp) && !minMax) flags |= Qt::WindowContextHelpButtonHint;
        }
    }
    // pages are never child windows of one another here
    if (FormStyle == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
    if (flags != windowFlags()) {
        const bool shown = isVisible();
        setWindowFlags(flags);  // hides the window
        if (shown) {
            // shown again as it was: no show actions, fade or placement
            const bool cancelled = CancelOnShowEvent;
            CancelOnShowEvent = true;
            show();
            CancelOnShowEvent = cancelled;
        }
    }
    keepSizeFixed();
}

namespace {
// Drops a size limit set before (only then: each change goes to the window system).
void unfixSize(QWidget& w) {
    if (w.minimumSize() != QSize(0, 0)) w.setMinimumSize(0, 0);
    if (w.maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) w.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}
} // namespace

void TZentrixForm::resizePage(QSize size) {
    // a fixed border holds the size only against the user
    unfixSize(*this);
    resize(size);
    keepSizeFixed();
}

void TZentrixForm::keepSizeFixed(bool leftLargeState) {
    // a single border with a maximise button stays maximisable: the window
    // system offers no way to keep a maximisable window's size
    const bool maximisable = (BorderIcons & biSystemMenu) && (BorderIcons & biMaximize);
    const bool fixedBorder = (BorderStyle == bsSingle && !maximisable) || BorderStyle == bsDialog ||
                             BorderStyle == bsToolWindow;
    const bool fixed = fixedBorder && !(windowState() & kLargeStates) && !IsFullScreenBackground;
    if (!fixed) {
        unfixSize(*this);
        return;
    }
    // back from maximised or full screen the window system resizes the
    // window only later: the size to keep is the one kept before
    const QSize keep = leftLargeState && keptSize_.isValid() ? keptSize_ : size();
    keptSize_ = keep;
    if (minimumSize() != keep || maximumSize() != keep) setFixedSize(keep);
}

void TZentrixForm::UpdateTransparentMask() {
    if (!TransparentColor) {
        if (maskTimer_) maskTimer_->stop();
        clearMask();
        return;
    }
    if (!maskTimer_) {
        maskTimer_ = new QTimer(this);
        maskTimer_->setSingleShot(true);
        connect(maskTimer_, &QTimer::timeout, this, [this] {
            if (!TransparentColor || !isVisible()) return;
            // what the window shows now, at its logical size
            QImage shown = grab().toImage();
            if (shown.size() != size()) shown = shown.scaled(size());
            shown = shown.convertToFormat(QImage::Format_RGB32);
            const QRgb key = ColorToQColor(TransparentColorValue).rgb();
            // the window keeps every pixel that is not of the key colour;
            // an unchanged shape is not set again (that would paint again)
            const QRegion shape(QBitmap::fromImage(shown.createMaskFromColor(key, Qt::MaskInColor)));
            if (shape != mask()) setMask(shape);
        });
    }
    // soon, and once for a burst of repaints (a blinking cursor, an animation)
    if (!maskTimer_->isActive()) maskTimer_->start(kMaskDelayMs);
}

void TZentrixForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (TransparentColor) UpdateTransparentMask();
}

bool TZentrixForm::event(QEvent* e) {
    const bool done = QMainWindow::event(e);
    // the first events after the window manager framed the window (the
    // type first: after a deferred delete this window is gone)
    switch (e->type()) {
    case QEvent::Move: case QEvent::Resize: case QEvent::UpdateRequest: case QEvent::Paint:
    case QEvent::WindowActivate:
        if (framePending_) placeFrame();
        break;
    default: break;
    }
    // after each repaint of the window the shape follows what it shows
    if (e->type() == QEvent::UpdateRequest && TransparentColor) UpdateTransparentMask();
    return done;
}

void TZentrixForm::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // a window maximised or restored by the window system too
    if (e->type() == QEvent::WindowStateChange) {
        const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(e)->oldState();
        keepSizeFixed((old & kLargeStates) && !(windowState() & kLargeStates));
    }
}

void TZentrixForm::SetPageWindowState(Qt::WindowStates state) {
    const bool wasLarge = windowState() & kLargeStates;
    // a fixed size would keep the window from being maximised
    unfixSize(*this);
    setWindowState(state);
    keepSizeFixed(wasLarge && !(windowState() & kLargeStates));
}

void TZentrixForm::SetAlphaBlend(bool on) {
    alphaBlend_ = on;
    applyOpacity();
}

void TZentrixForm::SetAlphaBlendValue(int value) {
    alphaBlendValue_ = std::clamp(value, 0, 255);
    applyOpacity();
}

qreal TZentrixForm::WindowOpacityValue() const { return alphaBlend_ ? alphaBlendValue_ / 255.0 : 1.0; }

void TZentrixForm::applyOpacity() { setWindowOpacity(WindowOpacityValue()); }

void TZentrixForm::DoFadeIn() {
    if (!FormFade) return;
    SetAlphaBlend(true);
    const int target = PercentToAlpha(FormAlpha);
    const int step = FadeStepAlpha(FormFadeInStep);
    for (int a = 0; a < 255 && a < target; a += step) {
        SetAlphaBlendValue(a);
        showFadeStep();
        if (FadeSleep) FadeSleep(kFadeStepMs);
        else QThread::msleep(kFadeStepMs);
    }
    SetAlphaBlendValue(target);
    showFadeStep();
}

void TZentrixForm::DoFadeOut() {
    if (!FormFade) return;
    SetAlphaBlend(true);
    const int step = FadeStepAlpha(FormFadeOutStep);
    for (int a = alphaBlendValue_; a > 0; a -= step) {
        SetAlphaBlendValue(a);
        showFadeStep();
        if (FadeSleep) FadeSleep(kFadeStepMs);
        else QThread::msleep(kFadeStepMs);
    }
    SetAlphaBlendValue(0);
    showFadeStep();
}

void TZentrixForm::showFadeStep() {
    // the thread sleeps between the steps and runs no event loop: the window
    // paints now (this window only, nothing else of the application runs),
    // and the new opacity goes to the window system before the sleep
    if (isVisible()) repaint();
    FlushWindowSystem();
}

void TZentrixForm::StartDeferredClose(int intervalMs) {
    if (!closeTimer_) {
        closeTimer_ = new QTimer(this);
        closeTimer_->setSingleShot(true);
        connect(closeTimer_, &QTimer::timeout, this, [this] {
            // never while a list of this page is still running (inside a
            // message box or a modal page): its objects must stay alive
            if (ActionsRunning()) {
                closeTimer_->start(10);
                return;
            }
            // once: a close that the close query refused leaves the way
            // open for the next one
            if (!deferredCloseDone_) deferredCloseDone_ = close();
        });
    }
    closeTimer_->start(std::max(intervalMs, 0));
}

void TZentrixForm::showEvent(QShowEvent* event) {
    // a window restored from minimised is shown again by the window system:
    // no show work then
    if (TransparentColor) UpdateTransparentMask();
    if (!event->spontaneous() && !DesignerEditMode()) {
        if (!positioned_) DoPosition();
        // a window manager that frames nothing (or late) leaves the first placement
        if (framePending_) QTimer::singleShot(kFrameWaitMs, this, [this] { framePending_ = false; });
        if (!lifeFilter_) {
            lifeFilter_ = new TLifeEventFilter(*this);
            qApp->installEventFilter(lifeFilter_);
        }
        if (!CancelOnShowEvent) {
            shownOnce_ = true;
            CancelTreeViewEvent = false;
            // the starting opacity: clear while it fades in, else the page's
            SetAlphaBlend(FormFade || FormAlpha != 100);
            SetAlphaBlendValue(FormFade ? 0 : PercentToAlpha(FormAlpha));
            if (!showWorkTimer_) {
                showWorkTimer_ = new QTimer(this);
                showWorkTimer_->setSingleShot(true);
                connect(showWorkTimer_, &QTimer::timeout, this, [this] { showWork(); });
                showTimer_ = new QTimer(this);
                showTimer_->setSingleShot(true);
                connect(showTimer_, &QTimer::timeout, this, [this] { afterShow(); });
            }
            showWorkTimer_->start(0);
        }
    }
    QMainWindow::showEvent(event);
}

void TZentrixForm::RunPendingShowWork() {
    if (!showWorkTimer_ || !showWorkTimer_->isActive()) return;
    showWorkTimer_->stop();
    showWork();
}

void TZentrixForm::showWork() {
    // the show actions run once the window is shown, never inside Qt's show
    // (an exit or a close among them can then end the window normally): from
    // the event loop for the main page, which starts it, and right after the
    // show for a page that an action opens; the fade-in follows on its own
    // timer
    runEvent(OnShowActions);
    if (closeRan_ || !isVisible()) return;
    showTimer_->start(kDeferredMs);
}

void TZentrixForm::afterShow() {
    DoFadeIn();
    if (CloseAfterMs > 100) StartDeferredClose(CloseAfterMs);
    afterLoadDoObjects(*PanelObject);
}

void TZentrixForm::closeEvent(QCloseEvent* event) {
    if (!DesignerEditMode()) {
        // the page's "OnCloseQuery" event may refuse through SetCanClose
        OnCloseQuery_CanClose = true;
        // an error in the event is shown (here, or by the list that closes
        // the page) and keeps the page open, as a refusal does
        const bool ran = RunGuarded(
            [this] { FireCustomEvent(static_cast<TPageFormBase*>(this), this, QStringLiteral("OnCloseQuery")); });
        if (!ran || !OnCloseQuery_CanClose) {
            event->ignore();
            return;
        }
    }
    if (!closeRan_) {
        closeRan_ = true;
        if (showWorkTimer_) showWorkTimer_->stop();
        if (showTimer_) showTimer_->stop();
        if (!DesignerEditMode()) {
            // a record being edited is posted, with what is being typed, before the page goes
            if (PanelObject) PostEditedRecords(*PanelObject, ShowErrorMessage);
            DoFadeOut();
            RunActionsFromEvent(&OnCloseActions, this, &OnCloseActions.Variables);
            if (IsMainPage) {
                // the project's exit actions run when the main page closes
                RunActionsFromEvent(&Project.OnExitActions, nullptr, &Project.OnExitActions.Variables);
            }
        }
    }
    QMainWindow::closeEvent(event);
    if (IsFullScreenBackground && FullScreenBackgroundForm == this) FullScreenBackgroundForm = nullptr;
    // the application ends with its main page, also while other page
    // windows are open: the records being edited on those are posted too
    if (!IsDesigner && IsMainPage && MainPageForm == this) {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* page = dynamic_cast<TZentrixForm*>(window); page && page != this && page->PanelObject)
                PostEditedRecords(*page->PanelObject, ShowErrorMessage);
        QCoreApplication::quit();
    }
    if (CloseFree) deleteAfterFree_ = true;
    // the designer's edit mode keeps the page it edits
    if (!DesignerEditMode()) freeClosedPage();
    else if (deleteAfterFree_) deleteLater();
}

void TZentrixForm::freeClosedPage() {
    if (ActionsRunning()) {
        // the close came from inside one of this page's lists (a box or a
        // modal page it shows, an exit): that list still uses the objects
        // and variables, and the window itself
        if (!freeTimer_) {
            freeTimer_ = new QTimer(this);
            freeTimer_->setSingleShot(true);
            connect(freeTimer_, &QTimer::timeout, this, [this] { freeClosedPage(); });
        }
        freeTimer_->start(kDeferredMs);
        return;
    }
    if (!contentFreed_) {
        contentFreed_ = true;
        // a closed page switches no more
        if (switchTimer_) switchTimer_->stop();
        ClearActions(OnShowActions);
        ClearActions(OnCloseActions);
        if (QWidget* focused = focusWidget()) focused->clearFocus();
        // the root record stays, empty, so that the window keeps a page to
        // show; its objects go with their controls
        TZxObject& root = *PanelObject;
        CloseDataSets();
        FreeZxObjectChildren(root);
        for (TEventList* list : EventLists(root))
            if (TZxActions* actions = list->Made()) ClearActions(*actions);
        root.PopupMenu.reset();
        for (auto& v : Variables) DisposeVariable(v);
        Variables.clear();
        ClearActionsGroup(CustomMethods);
        ClearActionsGroup(CustomEvents);
    }
    if (deleteAfterFree_) {
        deleteAfterFree_ = false;
        deleteLater();
    }
}
