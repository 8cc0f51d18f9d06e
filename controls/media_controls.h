#pragma once
// The controls of the media kinds: the PDF reader, the Flash player, the
// media player and the web browser.

#include "controls/media_backend.h"
#include "controls/object_control.h"
#include "model/kinds/media.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QFrame>
#include <array>
#include <memory>

class IPdfView;
class IWebView;
class QLabel;
class QSlider;
class QToolButton;

// The "not installed" message of a viewer without its live control: blue,
// bold, centred, word-wrapped, with a hand cursor. A click on it opens
// nothing: a player has no network to fetch a viewer from.
QLabel* MakeNotInstalledLabel(QWidget* parent);

// A viewer of PDF files. Its live control (Qt's PDF view) is made by Run
// in a player or a test run; in the designer it stays an empty white panel.
class TZxPDFReader : public TZxWidget<QFrame> {
public:
    explicit TZxPDFReader(QWidget* parent = nullptr);
    ~TZxPDFReader() override;
    void ApplyProperties() override;
    void BlockLoaded() override;

    // (Re)creates the live control and loads FileName when the file exists.
    void Run();
    // The live control loads the resolved file, whether or not it exists.
    void LoadFile(const QString& fileName);
    bool HasReaderControl() const { return PDFReader != nullptr; }
    // pages of the file shown; 0 without a live control
    int PageCount() const;

    QLabel* MessageLabel = nullptr;
    QWidget* PDFReader = nullptr;  // the live control's widget

private:
    void freeReaderControl();
    std::unique_ptr<IPdfView> view_;
};

// A Flash movie player. No Flash runtime exists here: Run always shows the
// "not installed" message and the player has no live control, so its
// methods do nothing.
class TZxFlashPlayer : public TZxWidget<QFrame> {
public:
    explicit TZxFlashPlayer(QWidget* parent = nullptr);
    void ApplyProperties() override;
    void BlockLoaded() override;
    void Run();
    bool HasFlashControl() const { return false; }

    QLabel* MessageLabel = nullptr;
};

enum TMPBtnType { btPlay, btPause, btStop };

// A media player: a black display panel, a control bar with Play, Pause and
// Stop and a position track bar, and a timer that follows the position
// every second and plays the media again when it ended and repeats.
class TZxMediaPlayer : public TZxWidget<QFrame> {
public:
    explicit TZxMediaPlayer(QWidget* parent = nullptr);
    ~TZxMediaPlayer() override;
    void ApplyProperties() override;
    void StoreProperties() override;
    // Replaces the device (tests give a fake one).
    void SetBackend(std::unique_ptr<IMediaBackend> backend);
    IMediaBackend& Backend();

    // Opens the resolved file; Error tells whether it failed.
    void SetFilename(const QString& value);
    // Plays when no error stands and a file is set.
    void Play();
    void SetRunMode();
    // The methods' commands. DoctPlay raises an action error when the
    // device has nothing open.
    void DoctPlay();
    void DoctPause();
    void DoctStop();
    // Closes the device; the player then stands in error (nothing open)
    // until a file is set again, so its timer and Play idle.
    void Close();
    void SetBorder(bool value);
    void SetControlBar(bool value);
    bool GetControlBar() const;

    // The control bar's buttons and the timer's tick, as the user and the
    // clock drive them.
    void PlayerPostClick(TMPBtnType button);
    void TimerTimer();
    void TrackBarChange(int position);

    bool Active = true;
    bool IsRepeat = true;
    bool Error = true;
    bool CancelTrackBarEvent = false;
    TMPBtnType LastButton = btStop;
    QString FileName;  // the device's file, resolved
    QTimer Timer;

    QWidget* ClientPanel() const { return clientPanel_; }
    QWidget* CtrlPanel() const { return ctrlPanel_; }
    QSlider* TrackBar() const { return trackBar_; }
    QToolButton* Button(TMPBtnType b) const { return buttons_[b]; }
    // Which buttons can be pressed.
    void EnableButtons(std::initializer_list<TMPBtnType> enabled);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void sync();
    void applyLength(int64_t length);
    void ctrlPanelResize();

    bool border_ = true;
    std::unique_ptr<IMediaBackend> backend_;
    QWidget* ctrlPanel_ = nullptr;
    QWidget* clientPanel_ = nullptr;
    QSlider* trackBar_ = nullptr;
    std::array<QToolButton*, 3> buttons_{};
};

// A web browser. A stored address is shown once the page is loaded, in a
// player or a test run.
class TZxWebBrowser : public TZxWidget<QFrame> {
public:
    explicit TZxWebBrowser(QWidget* parent = nullptr);
    ~TZxWebBrowser() override;
    void ApplyProperties() override;
    void BlockLoaded() override;
    // The address with a scheme as written; any other through the
    // relative-path rule to a file.
    void Navigate(const QString& address);
    void GoBack();
    void GoForward();
    void Refresh();
    void Stop();
    // The page view, made on first use; null when the web engine's module
    // cannot be loaded (the browser then says so in its area).
    QWidget* View();

private:
    std::unique_ptr<IWebView> view_;
    QLabel* missing_ = nullptr;  // why there is no view
};

// The address a browser goes to: one with a scheme ("https:", "file:") as
// written, any other resolved by the relative-path rule as a local file.
QString BrowserAddress(const QString& address);
