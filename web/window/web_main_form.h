#pragma once
// The web server window: it owns the server of the web application, shows
// the notification-area icon with the "Shut Down..." menu and the balloon
// that tells the port, and hides itself 100 ms after it was created, leaving
// only the icon. Closing it stops the server and ends the sessions.

#include "web/server_controller.h"

#include <QtCore/QTimer>
#include <QtWidgets/QMainWindow>

#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

class TWebMainForm final : public QMainWindow {
public:
    explicit TWebMainForm(TWebServerSettings settings, QWidget* parent = nullptr);
    ~TWebMainForm() override;

    // Starts the server and shows the icon with its balloon; false when the
    // port cannot be opened.
    bool Start();
    TIWServerController& Server() { return *server_; }
    // "The application server started, listening on port: " and the port.
    QString BalloonText() const;
    // Null where the desktop has no notification area.
    QSystemTrayIcon* TrayIcon() const { return TrayIcon1; }

    QMenu* PopupMenu1 = nullptr;
    QAction* ShutDown2 = nullptr;
    QTimer Timer1;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Timer1Timer();
    void Shutdown1Click();

    std::unique_ptr<TIWServerController> server_;
    QSystemTrayIcon* TrayIcon1 = nullptr;
};
