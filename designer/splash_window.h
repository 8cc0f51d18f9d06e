#pragma once
// The splash window the designer shows while it starts: it fades in when
// shown and fades out when the main window appears, without holding up the
// user-interface thread.

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QLabel;
class QPropertyAnimation;
class THeaderGradient;
class TOutlinedLabel;

class TProSplashForm : public QWidget {
    Q_OBJECT
public:
    // Client size of the window.
    static constexpr int kWidth = 484;
    static constexpr int kHeight = 112;
    // Duration of each fade: steps of 30 (in) and 20 (out) of the 255 alpha
    // levels, 10 ms apart.
    static constexpr int kFadeInMs = 90;
    static constexpr int kFadeOutMs = 130;

    explicit TProSplashForm(QWidget* parent = nullptr);

    // Fades in from the present opacity to fully opaque.
    void DoFadeIn();
    // Fades out from the present opacity and releases the window at the end.
    void FadeOutAndClose();

    THeaderGradient* Image1;   // the gradient filling the window
    QLabel* Image2;            // the application's icon
    TOutlinedLabel* AALabel1;  // "Vantermill"
    TOutlinedLabel* AALabel2;  // "Brevanto Software"

private:
    void fadeTo(qreal opacity, int ms);

    QPropertyAnimation* fade_;
    bool closing_ = false;
};

// The splash window while it is shown, else null.
extern QPointer<TProSplashForm> ProSplashForm;

// Creates the splash window, shows it centred on the screen, paints it and
// starts its fade-in.
void ShowSplash();
// When a splash window exists: starts its fade-out (after which it releases
// itself) and forgets it.
void CloseSplash();
// When a splash window exists: hides and releases it at once, without a
// fade, so that nothing shown next can end up under it.
void CloseSplashNow();
