/*
 * Puts the desktop's QSystemTrayIcon behind the ITrayIcon interface and keeps one replaceable
 * factory for the whole process. CreateTrayIcon calls the installed factory when it is non-empty,
 * and otherwise makes a Qt-backed icon. Qt's activation reasons are turned into the OnClick,
 * OnDblClick and OnContextMenu callbacks.
 */
#include "controls/tray_icon.h"

#include <QtGui/QCursor>
#include <QtWidgets/QSystemTrayIcon>

namespace {
class TQtTrayIcon final : public ITrayIcon {
public:
    TQtTrayIcon() {
        // queued: the handlers may free this icon, which must not happen
        // while the desktop's tray code is still emitting
        QObject::connect(&icon_, &QSystemTrayIcon::activated, &icon_, [this](QSystemTrayIcon::ActivationReason r) {
            switch (r) {
            // A single click maps to OnClick; reasons not listed below are ignored.
            case QSystemTrayIcon::Trigger:
                if (OnClick) OnClick();
                break;
            case QSystemTrayIcon::DoubleClick:
                if (OnDblClick) OnDblClick();
                break;
            case QSystemTrayIcon::Context:
                // The menu position is the cursor position read when the queued call runs, not
                // when the tray emitted.
                if (OnContextMenu) OnContextMenu(QCursor::pos());
                break;
            default: break;
            }
        }, Qt::QueuedConnection);
    }
    void SetVisible(bool visible) override { icon_.setVisible(visible); }
    void SetIcon(const QIcon& icon) override { icon_.setIcon(icon); }
    void SetToolTip(const QString& text) override { icon_.setToolTip(text); }
    void ShowMessage(const QString& title, const QString& text, int timeoutMs) override {
        icon_.showMessage(title, text, QSystemTrayIcon::Information, timeoutMs);
    }

private:
    QSystemTrayIcon icon_;
};

// The installed maker; set only by tests, on the user-interface thread.
TTrayIconFactory& installed() {
    // A function-local static, built on first use and empty until a factory is installed.
    static TTrayIconFactory factory;
    return factory;
}
} // namespace

std::unique_ptr<ITrayIcon> CreateTrayIcon() {
    // An empty std::function tests false, so the Qt icon is used then.
    if (installed()) return installed()();
    return std::make_unique<TQtTrayIcon>();
}

TTrayIconFactory InstallTrayIconFactory(TTrayIconFactory factory) {
    // The old factory is moved out first, so the caller gets back exactly what was installed
    // before.
    TTrayIconFactory old = std::move(installed());
    installed() = std::move(factory);
    return old;
}
