#include "web/window/web_main_form.h"

#include "model/globals.h"

#include <QtCore/QEvent>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QSystemTrayIcon>

#include <cstdio>

TWebMainForm::TWebMainForm(TWebServerSettings settings, QWidget* parent)
    : QMainWindow(parent), server_(std::make_unique<TIWServerController>(std::move(settings))) {
    setWindowTitle(QApplication::applicationDisplayName().isEmpty() ? Project.AppTitle
                                                                    : QApplication::applicationDisplayName());
    // single border, system menu and minimise only
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(354, 73);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    PopupMenu1 = new QMenu(this);
    ShutDown2 = PopupMenu1->addAction(QStringLiteral("Shut Down..."));
    QObject::connect(ShutDown2, &QAction::triggered, this, [this] { Shutdown1Click(); });
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        TrayIcon1 = new QSystemTrayIcon(this);
        QIcon icon = QApplication::windowIcon();
        if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_ComputerIcon);
        TrayIcon1->setIcon(icon);
        TrayIcon1->setContextMenu(PopupMenu1);
    }
    Timer1.setSingleShot(true);
    Timer1.setInterval(100);
    QObject::connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

TWebMainForm::~TWebMainForm() { server_->Stop(); }

bool TWebMainForm::Start() {
    if (!server_->Start()) return false;
    const QString text = BalloonText();
    if (TrayIcon1) {
        TrayIcon1->setToolTip(windowTitle());
        TrayIcon1->show();
        TrayIcon1->showMessage(windowTitle(), text, QSystemTrayIcon::Information);
    } else {
        // no notification area for the balloon: the window shows its text
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        setCentralWidget(label);
    }
    // the same line for a log, and where there is no notification area
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    Timer1.start();
    return true;
}

QString TWebMainForm::BalloonText() const {
    return QStringLiteral("The application server started, listening on port: %1").arg(server_->Port());
}

void TWebMainForm::Timer1Timer() {
    Timer1.stop();
    // without a notification area a hidden window could not be reached again
    if (TrayIcon1) hide();
}

void TWebMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // minimising hides the window; the icon stays
    if (event->type() == QEvent::WindowStateChange && isMinimized() && TrayIcon1) QTimer::singleShot(0, this, &QWidget::hide);
}

void TWebMainForm::Shutdown1Click() { close(); }

void TWebMainForm::closeEvent(QCloseEvent* event) {
    // closing ends the server: the running tasks finish and the sessions end
    server_->Stop();
    if (TrayIcon1) TrayIcon1->hide();
    event->accept();
}
