/*
 * A frameless, always-on-top splash window with a gradient, the application icon and two outlined
 * captions, plus free functions that keep a single instance in the ProSplashForm guarded pointer.
 * One property animation drives the opacity: fading in goes to 1, and fading out goes to 0 and
 * then, because closing_ is set, closes and deletes the window. Being a QPointer, ProSplashForm
 * becomes null by itself once the window is deleted.
 */
#include "designer/splash_window.h"

#include "designer/product_header.h"

#include <QtCore/QPropertyAnimation>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

QPointer<TProSplashForm> ProSplashForm;

TProSplashForm::TProSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setFixedSize(kWidth, kHeight);
    // The window starts fully transparent, so nothing shows before the fade-in begins.
    setWindowOpacity(0.0);
    Image1 = new THeaderGradient(this);
    Image1->setGeometry(0, 0, kWidth, kHeight);
    Image2 = new QLabel(this);
    Image2->setGeometry(64, 40, 32, 33);
    Image2->setPixmap(ApplicationIcon().pixmap(32, 32));
    AALabel1 = new TOutlinedLabel(QStringLiteral("Vantermill"), HeaderTitleFont(), this);
    AALabel1->setGeometry(120, 32, 378, 45);
    AALabel1->SetOutline(true);
    QFont small(QStringLiteral("Arial"));
    small.setPointSize(12);
    small.setBold(true);
    AALabel2 = new TOutlinedLabel(QStringLiteral("Brevanto Software"), small, this);
    AALabel2->setGeometry(0, kHeight - 42, kWidth, 42);
    AALabel2->SetAlignment(Qt::AlignCenter);
    fade_ = new QPropertyAnimation(this, "windowOpacity", this);
    connect(fade_, &QPropertyAnimation::finished, this, [this] {
        // Only the end of a fade-out closes the window; a finished fade-in does nothing.
        if (closing_) {
            close();
            deleteLater();
        }
    });
}

void TProSplashForm::fadeTo(qreal opacity, int ms) {
    // Any running fade is stopped, and the new one starts from the present opacity. A fade-out
    // requested at 0.5 therefore runs from 0.5 to 0 over the full fade-out time.
    fade_->stop();
    fade_->setStartValue(windowOpacity());
    fade_->setEndValue(opacity);
    fade_->setDuration(ms);
    fade_->start();
}

void TProSplashForm::DoFadeIn() { fadeTo(1.0, kFadeInMs); }

void TProSplashForm::FadeOutAndClose() {
    closing_ = true;
    fadeTo(0.0, kFadeOutMs);
}

void ShowSplash() {
    if (ProSplashForm) return;
    ProSplashForm = new TProSplashForm;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), ProSplashForm->size());
        frame.moveCenter(screen->geometry().center());
        ProSplashForm->move(frame.topLeft());
    }
    ProSplashForm->show();
    // repaint paints immediately instead of waiting for the event loop.
    ProSplashForm->repaint();
    ProSplashForm->DoFadeIn();
}

void CloseSplash() {
    if (!ProSplashForm) return;
    ProSplashForm->FadeOutAndClose();
    // The window is forgotten while it is still fading out. A later ShowSplash can then create a
    // new one, and CloseSplashNow no longer reaches the fading one.
    ProSplashForm = nullptr;
}

void CloseSplashNow() {
    if (!ProSplashForm) return;
    TProSplashForm* splash = ProSplashForm;
    ProSplashForm = nullptr;
    splash->hide();
    // Deleting the window also deletes its child animation, so no fade can finish afterwards.
    delete splash;
}
