#pragma once
// Controls of the timer and the image list: icons seen only on the design
// surface (24 x 24, fixed), each with a live part the page uses: the timer's
// ticks and the image list's pictures and tray icon.

#include "controls/object_control.h"
#include "controls/tray_icon.h"
#include "model/live_objects.h"

#include <QtCore/QTimer>

// The icon-only objects are shown only in the designer's edit mode and keep
// their size.
class TZxIconObject : public TZxWidget<QWidget> {
public:
    explicit TZxIconObject(QWidget* parent = nullptr);
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* e) override;
    virtual const TPicture* Icon() const = 0;
};

class TZxTimer : public TZxIconObject {
public:
    explicit TZxTimer(QWidget* parent = nullptr);
    ~TZxTimer() override;
    void ApplyProperties() override;

    // Enabled is kept as set; an interval of 0 or below gives no ticks.
    void SetTimerEnabled(bool enabled);
    bool TimerEnabled() const;
    void SetInterval(int32_t interval);
    int32_t Interval() const;
    bool Ticking() const { return timer_.isActive(); }

    // Each tick; the page fires "OnTimer" from it.
    TNotify OnTimer;

protected:
    const TPicture* Icon() const override;

private:
    void restart();
    QTimer timer_;
};

class TZxImageList : public TZxIconObject, public IImageListObject {
    Q_OBJECT
public:
    explicit TZxImageList(QWidget* parent = nullptr);
    ~TZxImageList() override;
    void ApplyProperties() override;
    TImageList& ImageList() override;
    // Tells the views that show the list that its pictures or their size
    // changed (after an edit of the block).
    void NotifyPicturesChanged() { emit PicturesChanged(); }

    // Tray operations.
    void TraySetVisible(bool visible);
    void TrayShowBalloonHint();
    void TraySetAnimate(bool animate);
    void TraySetAnimateInterval(int32_t interval);
    void TraySetBalloonHint(const QString& hint);
    void TraySetBalloonTitle(const QString& title);
    void TraySetIconIndex(int32_t index);
    // After a complete read, once the page has hooked the object's events:
    // shows the stored tray icon and its balloon (player and test runs only).
    void RunTrayStep();

    // The live tray icon, when shown.
    ITrayIcon* TrayIcon() const { return tray_.get(); }
    bool TrayAnimating() const { return animation_.isActive(); }
    int TrayAnimationInterval() const { return animation_.interval(); }
    // The picture the tray shows; -1 for the application's own icon.
    int TrayPicture() const { return tray_ && usesList_ ? shown_ : -1; }

    // The object's handlers, which a click on the tray icon raises.
    TNotify OnClick;
    TNotify OnDblClick;
    TNotify OnMouseDown;
    TNotify OnMouseUp;
    std::function<void(QPoint globalPos)> OnContextMenu;

signals:
    void PicturesChanged();

protected:
    const TPicture* Icon() const override;

private:
    void showPicture(int index);
    void updateAnimation();
    std::unique_ptr<ITrayIcon> tray_;
    QTimer animation_;
    bool usesList_ = false;  // the tray shows the list's pictures
    bool animate_ = false;
    int shown_ = 0;
};

// The live image list of an image-list object; null for none, another kind
// or an object without its control.
TZxImageList* ImageListObjectOf(const TZxObject* object);
