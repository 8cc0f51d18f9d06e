/*
 * Draws the design-surface icon shared by timer and image-list objects, and runs their live parts.
 * TZxIconObject keeps a fixed 24 x 24 size, shows only when DesignLook is set, and paints whatever
 * picture a subclass's Icon returns. TZxTimer drives a QTimer from the Enabled and Interval fields
 * of its property block, and each setter writes the block before restarting the timer.
 * TZxImageList owns an optional tray icon made by CreateTrayIcon and an animation timer that steps
 * through the list's pictures. The fields shown_, usesList_ and animate_ tie the tray icon and the
 * animation together, and RunTrayStep applies the stored tray settings once each time TrayStepDue
 * is set.
 */
#include "controls/timer_image_list_controls.h"

#include "model/general_form.h"
#include "model/globals.h"
#include "model/kinds/timer_image_list.h"

#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <algorithm>

namespace {
// Width and height of the icon widget, in pixels.
constexpr int kIconObjectSide = 24;

QString applicationTitle() { return QGuiApplication::applicationDisplayName(); }
} // namespace

TZxIconObject::TZxIconObject(QWidget* parent) : TZxWidget(parent) { setFixedSize(kIconObjectSide, kIconObjectSide); }

void TZxIconObject::setVisible(bool visible) {
    // the object factory sets the common sizes and visibility last: the icon
    // keeps its fixed size and shows only on the design surface
    setFixedSize(kIconObjectSide, kIconObjectSide);
    // While DesignLook is false the widget stays hidden, whatever the caller asks for.
    QWidget::setVisible(visible && DesignLook);
}

void TZxIconObject::paintEvent(QPaintEvent*) {
    // Icon is supplied by each subclass; with no form or a null image the widget paints nothing.
    const TPicture* icon = Icon();
    if (!icon) return;
    const QImage image = icon->Image();
    if (image.isNull()) return;
    QPainter p(this);
    // Centres the picture. For example, a 16 x 16 image in the 24 x 24 widget is drawn at (4, 4).
    p.drawImage((width() - image.width()) / 2, (height() - image.height()) / 2, image);
}

TZxTimer::TZxTimer(QWidget* parent) : TZxIconObject(parent) {
    // The QTimer is a member, so ticks reach OnTimer only while this object lives; a tick with no
    // handler hooked is dropped.
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (OnTimer) OnTimer(this);
    });
}

TZxTimer::~TZxTimer() { timer_.stop(); }

const TPicture* TZxTimer::Icon() const { return GeneralForm ? &GeneralForm->Image_Timer() : nullptr; }

// Reapplies the block's Enabled and Interval to the running timer.
void TZxTimer::ApplyProperties() { restart(); }

void TZxTimer::restart() {
    // The block is the only record of the settings; the live timer is always derived from it again
    // here.
    const auto& b = Properties<TZxTimerBlock>();
    // an interval of 0 or below stops the ticks (Qt would tick without pause)
    if (b.Enabled && b.Interval > 0)
        timer_.start(b.Interval);
    else
        timer_.stop();
}

void TZxTimer::SetTimerEnabled(bool enabled) {
    // Enabled is stored even when the interval is 0 or below, so a later SetInterval with a
    // positive value starts the ticks.
    Properties<TZxTimerBlock>().Enabled = enabled;
    restart();
}

bool TZxTimer::TimerEnabled() const { return Properties<TZxTimerBlock>().Enabled; }

void TZxTimer::SetInterval(int32_t interval) {
    Properties<TZxTimerBlock>().Interval = interval;
    restart();
}

int32_t TZxTimer::Interval() const { return Properties<TZxTimerBlock>().Interval; }

TZxImageList::TZxImageList(QWidget* parent) : TZxIconObject(parent) {
    connect(&animation_, &QTimer::timeout, this, [this] {
        // Steps cyclically through the pictures: with 3 pictures and shown_ at 2, the next tick
        // shows picture 0. An empty list leaves the icon as it is.
        const int count = ImageList().Count();
        if (count > 0) showPicture((shown_ + 1) % count);
    });
}

TZxImageList::~TZxImageList() { animation_.stop(); }

const TPicture* TZxImageList::Icon() const { return GeneralForm ? &GeneralForm->Image_ImageList() : nullptr; }

void TZxImageList::ApplyProperties() {
    // Repaints and tells any view sharing this list (see ShareImageList) to take the pictures
    // again.
    update();
    emit PicturesChanged();
}

TImageList& TZxImageList::ImageList() { return Properties<TZxImageListBlock>().Images; }

TZxImageList* ImageListObjectOf(const TZxObject* object) {
    // Returns null for a null object or one of another type; the dynamic_cast also gives null when
    // the object's control is not a TZxImageList.
    if (!object || object->ObjectType != otImageList) return nullptr;
    return dynamic_cast<TZxImageList*>(ObjectControlOf(*object));
}

void TZxImageList::RunTrayStep() {
    auto& b = Properties<TZxImageListBlock>();
    if (!b.TrayStepDue) return;
    // The flag is cleared before the designer check, so in the designer's edit mode the step is
    // used up without making a tray icon.
    b.TrayStepDue = false;
    // the designer's edit mode never makes a tray icon
    if (IsDesigner && !IsTestRun) return;
    // Shows or hides the icon as stored; the balloon then appears only if an icon exists.
    TraySetVisible(b.Tray_Visible);
    TrayShowBalloonHint();
}

void TZxImageList::TraySetVisible(bool visible) {
    auto& b = Properties<TZxImageListBlock>();
    b.Tray_Visible = visible;
    // Hiding destroys the tray icon and its handlers; the next show makes a new one, starting
    // again from picture 0 unless a stored index applies.
    if (!visible) {
        animation_.stop();
        tray_.reset();
        return;
    }
    // Handlers are hooked only when the icon is made; later calls refresh only its tip, picture
    // and animation.
    if (!tray_) {
        tray_ = CreateTrayIcon();
        shown_ = 0;
        tray_->OnClick = [this] {
            // a click on the tray icon is a click on the object; its actions
            // may free the object (and this tray icon) on the way
            const QPointer<TZxImageList> alive(this);
            if (OnMouseDown) OnMouseDown(this);
            if (alive && OnClick) OnClick(this);
            if (alive && OnMouseUp) OnMouseUp(this);
        };
        tray_->OnDblClick = [this] {
            if (OnDblClick) OnDblClick(this);
        };
        tray_->OnContextMenu = [this](QPoint pos) {
            if (OnContextMenu) OnContextMenu(pos);
        };
    }
    // The tip is the object's Hint, or empty when there is no model object.
    tray_->SetToolTip(ZxObject ? ZxObject->Hint : QString());
    // a stored interval of 0 or below would spin the animation
    animation_.setInterval(std::max(1, b.Tray_AnimateInterval));
    const int count = ImageList().Count();
    // Recomputed on every show from the list's current size.
    usesList_ = count > 0;
    if (usesList_) {
        animate_ = b.Tray_Animate;
        // A valid stored index takes over; otherwise the previous shown_ is kept, clamped to the
        // last picture. For example, shown_ 5 with 3 pictures shows picture 2.
        if (b.Tray_IconIndex >= 0 && b.Tray_IconIndex < count) shown_ = b.Tray_IconIndex;
        showPicture(std::min(shown_, count - 1));
    } else {
        animate_ = false;
        // Without pictures the tray shows the application's window icon and never animates.
        tray_->SetIcon(QApplication::windowIcon());
    }
    // The picture is set before the icon is made visible, so it never appears blank.
    updateAnimation();
    tray_->SetVisible(true);
}

void TZxImageList::showPicture(int index) {
    shown_ = index;
    // The index is not checked here; each caller passes one within the list.
    if (tray_) tray_->SetIcon(QIcon(QPixmap::fromImage(ImageList().Images[size_t(index)])));
}

void TZxImageList::updateAnimation() {
    if (tray_ && usesList_ && animate_)
        animation_.start();
    else
        animation_.stop();
}

void TZxImageList::TrayShowBalloonHint() {
    if (!tray_) return;
    const auto& b = Properties<TZxImageListBlock>();
    // An empty title or hint falls back to the application's display name.
    const QString title = b.Tray_BalloonTitle.isEmpty() ? applicationTitle() : b.Tray_BalloonTitle;
    const QString hint = b.Tray_BalloonHint.isEmpty() ? applicationTitle() : b.Tray_BalloonHint;
    tray_->ShowMessage(title, hint, b.Tray_BalloonTimeout);
}

void TZxImageList::TraySetAnimate(bool animate) {
    // The setting is always stored; it reaches the live animation only while a tray icon exists,
    // and otherwise applies at the next TraySetVisible.
    Properties<TZxImageListBlock>().Tray_Animate = animate;
    if (!tray_) return;
    animate_ = animate;
    updateAnimation();
}

void TZxImageList::TraySetAnimateInterval(int32_t interval) {
    auto& b = Properties<TZxImageListBlock>();
    // Clamped to at least 1 ms: both 0 and -5 are stored as 1.
    b.Tray_AnimateInterval = interval > 0 ? interval : 1;
    if (tray_) animation_.setInterval(b.Tray_AnimateInterval);
}

// Only stored; it is read when the next balloon is shown.
void TZxImageList::TraySetBalloonHint(const QString& hint) { Properties<TZxImageListBlock>().Tray_BalloonHint = hint; }

void TZxImageList::TraySetBalloonTitle(const QString& title) {
    Properties<TZxImageListBlock>().Tray_BalloonTitle = title;
}

void TZxImageList::TraySetIconIndex(int32_t index) {
    Properties<TZxImageListBlock>().Tray_IconIndex = index;
    // The index is stored even when out of range; it is shown now only if valid, and otherwise
    // TraySetVisible checks it again later.
    if (tray_ && usesList_ && index >= 0 && index < ImageList().Count()) showPicture(index);
}
