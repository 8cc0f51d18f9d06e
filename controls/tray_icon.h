#pragma once
// The notification-area icon of an image list, behind a small interface so
// that tests (and sessions without a tray, such as the offscreen platform)
// can stand in for the desktop's tray.

#include <QtGui/QIcon>
#include <QtCore/QPoint>
#include <functional>
#include <memory>

class ITrayIcon {
public:
    virtual ~ITrayIcon() = default;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetIcon(const QIcon& icon) = 0;
    virtual void SetToolTip(const QString& text) = 0;
    virtual void ShowMessage(const QString& title, const QString& text, int timeoutMs) = 0;

    // Raised by the icon: a click, a double click, a request for the menu.
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(QPoint globalPos)> OnContextMenu;
};

using TTrayIconFactory = std::function<std::unique_ptr<ITrayIcon>()>;

// Makes a tray icon: the desktop's own unless a stand-in was installed.
std::unique_ptr<ITrayIcon> CreateTrayIcon();
// Installs a maker of tray icons (an empty one restores the desktop's);
// returns the one it replaces.
TTrayIconFactory InstallTrayIconFactory(TTrayIconFactory factory);
