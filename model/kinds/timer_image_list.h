#pragma once
// Stored properties of the two icon-only kinds that do more than show an
// icon: the timer and the image list (pictures for the views and a tray
// icon). Both blocks report site code 0.

#include "model/kind_block.h"
#include "platform/image_list.h"

class TZxTimerBlock final : public TKindBlockOf<TZxTimerBlock, otTimer, 0, 0, 0> {
public:
    int32_t Interval = 1000;  // milliseconds
    bool Enabled = true;
    TZxActionsGroup CustomEvents = SingleEventGroup(QStringLiteral("OnTimer"));

    template <typename Io> void Fields(Io& io) {
        io.Int32(Interval);
        io.Bool(Enabled);
        io.Group(CustomEvents);
    }
};

class TZxImageListBlock final : public TKindBlockOf<TZxImageListBlock, otImageList, 1, 0, 0> {
public:
    // The tray fields keep what was stored; the tray itself takes an
    // animation interval of at least 1.
    bool Tray_Animate = true;
    int32_t Tray_AnimateInterval = 1000;
    QString Tray_BalloonHint;  // empty: the application's title
    int32_t Tray_BalloonTimeout = 10000;
    QString Tray_BalloonTitle;  // empty: the application's title
    int32_t Tray_IconIndex = 0;
    bool Tray_Visible = false;
    TColor TransparentColor = 0xFFFFFF;
    TImageList Images;  // 16 x 16 and empty when new

    // Set by a complete read: the tray step is due once the object's events
    // are hooked. Not stored.
    bool TrayStepDue = false;

    template <typename Io> void Fields(Io& io) {
        io.Bool(Tray_Animate, 1);
        io.Int32(Tray_AnimateInterval, 1);
        io.String(Tray_BalloonHint, 1);
        io.Int32(Tray_BalloonTimeout, 1);
        io.String(Tray_BalloonTitle, 1);
        io.Int32(Tray_IconIndex, 1);
        io.Bool(Tray_Visible, 1);
        io.Color(TransparentColor);
        io.Pictures(Images, TransparentColor);
    }
    void AfterLoad() { TrayStepDue = true; }
};
