/*
 * Builds the widgets behind four media kinds. The PDF reader and the web browser make their live
 * view on demand through CreatePdfView and CreateWebView, and show a message label when that
 * fails. The Flash player only ever shows its message, and the media player drives an
 * IMediaBackend. Each widget reads its settings from its properties block in ApplyProperties, and
 * BlockLoaded starts the live part, which happens only outside the designer or in a test run. The
 * media player keeps its buttons, track bar and Error flag in step with the device through sync,
 * the device's callbacks and a one-second timer.
 */
#include "controls/media_controls.h"

#include "controls/pdf_view.h"
#include "controls/web_view.h"

#include "model/action_error.h"
#include "model/globals.h"
#include "model/paths.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {
// True in a player or a test run; in the designer the live controls stay unmade.
bool RunsLive() { return !IsDesigner || IsTestRun; }

// Stacks child below any widgets already added, reusing the host's vertical layout; the first call
// makes one with no margins so the child fills the client area.
void fillClient(QWidget& host, QWidget* child) {
    auto* layout = qobject_cast<QVBoxLayout*>(host.layout());
    if (!layout) {
        layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(child);
}

// Fills the window role with the given colour; without auto-fill the palette colour would not be
// painted.
void setWhiteBackground(QWidget& w, TColor color) {
    w.setAutoFillBackground(true);
    QPalette p = w.palette();
    p.setColor(QPalette::Window, ColorToQColor(color));
    w.setPalette(p);
}

// The page view's background around and between the pages: every role a
// view may fill its area with takes the colour.
void setViewBackground(QWidget& view, TColor color) {
    QPalette p = view.palette();
    const QColor c = ColorToQColor(color);
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Dark, QPalette::Mid, QPalette::Button})
        p.setColor(role, c);
    view.setPalette(p);
}

// A single border is a plain one-pixel box; any other style removes the frame.
void setBorder(QFrame& frame, bool single) {
    frame.setFrameStyle(single ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    frame.setLineWidth(1);
}
} // namespace

// Hidden until a Run shows it with a reason.
QLabel* MakeNotInstalledLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setCursor(Qt::PointingHandCursor);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(p);
    label->hide();
    return label;
}

// ---- PDF reader ----

TZxPDFReader::TZxPDFReader(QWidget* parent) : TZxWidget<QFrame>(parent) {
    setMinimumSize(1, 1);
    setFocusPolicy(Qt::NoFocus);
    MessageLabel = MakeNotInstalledLabel(this);
    fillClient(*this, MessageLabel);
    setWhiteBackground(*this, clWhite);
}

TZxPDFReader::~TZxPDFReader() { freeReaderControl(); }

void TZxPDFReader::ApplyProperties() {
    const auto& b = Properties<TZxPDFReaderBlock>();
    setWhiteBackground(*this, b.Color);
    setBorder(*this, b.BorderStyle == bsSingle);
    if (PDFReader) setViewBackground(*PDFReader, b.Color);
}

void TZxPDFReader::BlockLoaded() { Run(); }

// Deletes the widget first, then drops the view that made it; a second call returns at once
// because PDFReader is then null.
void TZxPDFReader::freeReaderControl() {
    if (!PDFReader) return;
    delete PDFReader;
    PDFReader = nullptr;
    view_.reset();
    ComObjectsUsed = true;
}

// Each Run discards any earlier live control, so calling it again rebuilds the view and reloads
// the file.
void TZxPDFReader::Run() {
    if (!RunsLive()) return;
    freeReaderControl();
    QString error;
    // On failure, error holds the reason the message label shows.
    view_ = CreatePdfView(this, &error);
    if (!view_) {
        // no live control: the message says why
        qWarning("%s", qPrintable(error));
        MessageLabel->setText(error);
        MessageLabel->show();
        return;
    }
    PDFReader = view_->Widget();
    // the live control exists, so the message stays hidden
    MessageLabel->setText(QStringLiteral("Adobe Reader is not installed.\r\nPlease click here to get it."));
    // the reader's border is the object's own, as on the design surface;
    // the view inside draws none of its own
    if (auto* viewFrame = qobject_cast<QFrame*>(PDFReader)) viewFrame->setFrameStyle(QFrame::NoFrame);
    // Border and background are applied here as well as in ApplyProperties, because the view did
    // not exist when the properties were last applied.
    setBorder(*this, Properties<TZxPDFReaderBlock>().BorderStyle == bsSingle);
    setViewBackground(*PDFReader, Properties<TZxPDFReaderBlock>().Color);
    fillClient(*this, PDFReader);
    const QString path = ResolveLocalPath(Properties<TZxPDFReaderBlock>().FileName, QStringLiteral("PDFReader"), false);
    // A missing file leaves the view empty instead of loading it.
    if (!path.isEmpty() && QFileInfo(path).isFile()) view_->Load(path);
}

void TZxPDFReader::LoadFile(const QString& fileName) {
    // Without a live control the call does nothing.
    if (!view_) return;
    view_->Load(ResolveLocalPath(fileName, QStringLiteral("PDFReader"), false));
}

int TZxPDFReader::PageCount() const { return view_ ? view_->PageCount() : 0; }

// ---- Flash player ----

TZxFlashPlayer::TZxFlashPlayer(QWidget* parent) : TZxWidget<QFrame>(parent) {
    setMinimumSize(1, 1);
    setFocusPolicy(Qt::NoFocus);
    MessageLabel = MakeNotInstalledLabel(this);
    fillClient(*this, MessageLabel);
    setWhiteBackground(*this, clWhite);
}

void TZxFlashPlayer::ApplyProperties() {
    const auto& b = Properties<TZxFlashPlayerBlock>();
    setWhiteBackground(*this, b.Color);
    setBorder(*this, b.BorderStyle == bsSingle);
}

void TZxFlashPlayer::BlockLoaded() { Run(); }

void TZxFlashPlayer::Run() {
    // Needs no live control: outside the designer the message always shows, with a flat panel
    // frame instead of the box set by ApplyProperties.
    if (!RunsLive()) return;
    // no Flash runtime: the message, with a flat bevel
    setFrameStyle(QFrame::Panel | QFrame::Plain);
    MessageLabel->setText(QStringLiteral("Flash player is not installed.\r\nPlease click here to get it."));
    MessageLabel->show();
}

// ---- media player ----

TZxMediaPlayer::TZxMediaPlayer(QWidget* parent) : TZxWidget<QFrame>(parent) {
    // Two stacked panels: the display on top takes all spare height (stretch 1) and the control
    // bar below keeps its own; the one-pixel margins leave room for the frame line.
    setMinimumSize(1, 1);
    setWhiteBackground(*this, clBlack);
    setBorder(*this, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    clientPanel_ = new QWidget(this);
    setWhiteBackground(*clientPanel_, clBlack);
    ctrlPanel_ = new QWidget(this);
    setWhiteBackground(*ctrlPanel_, clBtnFace);
    layout->addWidget(clientPanel_, 1);
    layout->addWidget(ctrlPanel_, 0);

    // Button i is made for TMPBtnType i, so the order here must match btPlay, btPause, btStop.
    static const char* const kCaptions[] = {"\u25B6", "\u2016", "\u25A0"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(ctrlPanel_);
        b->setText(QString::fromUtf8(kCaptions[i]));
        // Buttons sit side by side, 28 pixels wide at x 0, 28 and 56; the track bar starts after
        // them at x 86.
        b->setGeometry(i * 28, 1, 28, 20);
        b->setFocusPolicy(Qt::NoFocus);
        // All controls start disabled until a file opens and playback enables them.
        b->setEnabled(false);
        const auto type = static_cast<TMPBtnType>(i);
        // A click drives the device directly, then PlayerPostClick updates LastButton, the enabled
        // buttons and the track bar.
        QObject::connect(b, &QToolButton::clicked, this, [this, type] {
            if (type == btPlay) Backend().Play();
            else if (type == btPause) Backend().Pause();
            else Backend().Stop();
            PlayerPostClick(type);
        });
        buttons_[i] = b;
    }
    trackBar_ = new QSlider(Qt::Horizontal, ctrlPanel_);
    trackBar_->setGeometry(86, 1, 100, 20);
    trackBar_->setTickPosition(QSlider::NoTicks);
    trackBar_->setFocusPolicy(Qt::NoFocus);
    trackBar_->setEnabled(false);
    // Fires for user drags and also for every programmatic setValue; the code guards its own
    // changes with CancelTrackBarEvent.
    QObject::connect(trackBar_, &QSlider::valueChanged, this, [this](int v) { TrackBarChange(v); });
    // The bar is the track bar's 20 pixels plus 2, one for its top offset and one below.
    ctrlPanel_->setFixedHeight(trackBar_->height() + 2);

    // The timer runs from construction, but TimerTimer idles while Error is set, and Error starts
    // true until a file opens.
    Timer.setInterval(1000);
    QObject::connect(&Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
    Timer.start();
}

TZxMediaPlayer::~TZxMediaPlayer() {
    // Stopping the timer first keeps a tick from reaching the device during teardown.
    Timer.stop();
    if (!backend_) return;
    // the device may report its own stop while it goes
    backend_->OnStopped = {};
    backend_->OnError = {};
    backend_->OnLengthChanged = {};
    backend_.reset();
}

IMediaBackend& TZxMediaPlayer::Backend() {
    // the device is made when first needed: a player that never opens a
    // file never starts the sound system
    if (!backend_) SetBackend(CreateQtMediaBackend());
    return *backend_;
}

void TZxMediaPlayer::SetBackend(std::unique_ptr<IMediaBackend> backend) {
    backend_ = std::move(backend);
    // The device draws video onto the display panel.
    backend_->SetDisplay(clientPanel_);
    backend_->OnLengthChanged = [this](int64_t length) { applyLength(length); };
    // A device error puts the player in error, so the timer and Play idle until SetFilename
    // succeeds again.
    backend_->OnError = [this] { Error = true; };
    // the device's notification: a stop leaves only Play to press
    backend_->OnStopped = [this] {
        // Enables only Play when the device really is stopped; the track bar follows the position
        // either way.
        if (backend_ && backend_->Mode() == TMediaMode::Stopped) EnableButtons({btPlay});
        sync();
    };
}

void TZxMediaPlayer::ApplyProperties() {
    const auto& b = Properties<TZxMediaPlayerBlock>();
    // Copies the block into the live fields; StoreProperties writes the same four back.
    Active = b.Active;
    IsRepeat = b.IsRepeat;
    SetControlBar(b.ControlBar);
    SetBorder(b.Border);
}

void TZxMediaPlayer::StoreProperties() {
    auto& b = Properties<TZxMediaPlayerBlock>();
    b.Active = Active;
    b.IsRepeat = IsRepeat;
    b.ControlBar = GetControlBar();
    b.Border = border_;
}

void TZxMediaPlayer::SetBorder(bool value) {
    // border_ starts true, matching the box the constructor draws, so an unchanged value skips the
    // restyle.
    if (value == border_) return;
    border_ = value;
    setBorder(*this, value);
}

void TZxMediaPlayer::SetControlBar(bool value) { ctrlPanel_->setVisible(value); }
// isHidden reflects the bar's own state even while the whole player is hidden, where isVisible
// would report false.
bool TZxMediaPlayer::GetControlBar() const { return !ctrlPanel_->isHidden(); }

void TZxMediaPlayer::EnableButtons(std::initializer_list<TMPBtnType> enabled) {
    // Every button not listed is disabled; for example {btPause, btStop} turns Play off.
    for (int i = 0; i < 3; ++i)
        buttons_[i]->setEnabled(std::find(enabled.begin(), enabled.end(), TMPBtnType(i)) != enabled.end());
}

void TZxMediaPlayer::sync() {
    // The guard keeps the valueChanged handler from treating this move as a user seek, which would
    // stop playback; the position is clamped to 0..INT32_MAX because the slider holds an int.
    CancelTrackBarEvent = true;
    trackBar_->setValue(static_cast<int>(std::clamp<int64_t>(Backend().Position(), 0, INT32_MAX)));
    CancelTrackBarEvent = false;
}

void TZxMediaPlayer::applyLength(int64_t length) {
    // Clamps to the slider's int range and sets a page step of a tenth: length 95000 gives maximum
    // 95000 and step 9500, length 5 gives step max(1, 0) = 1, and a negative length gives maximum
    // 0.
    const int max = static_cast<int>(std::clamp<int64_t>(length, 0, INT32_MAX));
    CancelTrackBarEvent = true;
    trackBar_->setMaximum(max);
    trackBar_->setPageStep(std::max(1, max / 10));
    CancelTrackBarEvent = false;
}

void TZxMediaPlayer::SetFilename(const QString& value) {
    // FileName keeps the resolved path even when value is empty, but nothing is opened then.
    FileName = ResolveLocalPath(value, QStringLiteral("MediaPlayer"), false);
    if (value.isEmpty()) return;
    // A failed open sets Error and leaves the track bar and buttons as they were.
    if (!Backend().Open(FileName)) {
        Error = true;
        return;
    }
    trackBar_->setEnabled(true);
    // The range follows the new media, and the reset to 0 is guarded so it does not seek.
    applyLength(Backend().Length());
    CancelTrackBarEvent = true;
    trackBar_->setValue(0);
    CancelTrackBarEvent = false;
    Error = false;
}

void TZxMediaPlayer::Play() {
    // Nothing plays while an error stands or no file is set; a failed start puts the player in
    // error.
    if (Error || FileName.isEmpty()) return;
    if (!Backend().Play()) {
        Error = true;
        return;
    }
    LastButton = btPlay;
    EnableButtons({btPause, btStop});
    sync();
}

// Reparents the track bar onto the control bar.
void TZxMediaPlayer::SetRunMode() { trackBar_->setParent(ctrlPanel_); }

void TZxMediaPlayer::DoctPlay() {
    // Unlike Play, this ignores Error and reports a failed start as an action error.
    if (!Backend().Play()) RaiseActionError(QStringLiteral("The media device is not open."));
}
void TZxMediaPlayer::DoctPause() { Backend().Pause(); }
void TZxMediaPlayer::DoctStop() {
    Backend().Stop();
    // Clearing IsRepeat keeps the timer from starting the media again after this stop.
    IsRepeat = false;
}

void TZxMediaPlayer::Close() {
    Backend().Close();
    Error = true;
}

void TZxMediaPlayer::PlayerPostClick(TMPBtnType button) {
    LastButton = button;
    // Stop also rewinds to 0 and leaves only Play enabled; Play and Pause leave Pause and Stop
    // enabled.
    if (button == btStop) {
        Backend().SetPosition(0);
        EnableButtons({btPlay});
    } else {
        EnableButtons({btPause, btStop});
    }
    sync();
}

void TZxMediaPlayer::TimerTimer() {
    if (Error) return;
    sync();
    const bool stopped = Backend().Mode() == TMediaMode::Stopped;
    if (stopped) EnableButtons({btPlay});
    // A stop while LastButton is not btStop means the media ended by itself, so with IsRepeat set
    // it plays again; a stop from the button or the track bar sets btStop and stays stopped.
    if (IsRepeat && stopped && LastButton != btStop) Play();
}

void TZxMediaPlayer::TrackBarChange(int position) {
    if (CancelTrackBarEvent) return;
    // Only user moves get here: the device seeks to the new position and stops, leaving Play as
    // the only button.
    Backend().SetPosition(position);
    Backend().Stop();
    LastButton = btStop;
    EnableButtons({btPlay});
}

void TZxMediaPlayer::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    ctrlPanelResize();
}

void TZxMediaPlayer::ctrlPanelResize() {
    // The track bar stretches to the bar's right edge minus a pixel, never below 1: a 300-pixel
    // bar gives 300 - 86 - 1 = 213.
    trackBar_->resize(std::max(1, ctrlPanel_->width() - trackBar_->x() - 1), trackBar_->height());
}

// ---- web browser ----

QString BrowserAddress(const QString& address) {
    const QUrl url(address);
    // a one-letter scheme is a drive letter, not a scheme
    if (url.isValid() && url.scheme().size() > 1) return address;
    const QString path = ResolveLocalPath(address, QStringLiteral("WebBrowser"), false);
    return path.isEmpty() ? QString() : QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString();
}

namespace {
// Why the browser shows no page, over its area (and in the log); the rest of
// the page runs on.
void showBrowserFailure(QFrame& browser, QLabel*& label, const QString& why) {
    qWarning("%s", qPrintable(why));
    // The label is made once and reused; raise puts it above the view when a page process fails
    // after the view exists.
    if (!label) {
        label = new QLabel(&browser);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        fillClient(browser, label);
    }
    label->setText(why);
    label->show();
    label->raise();
}
} // namespace

TZxWebBrowser::TZxWebBrowser(QWidget* parent) : TZxWidget<QFrame>(parent) {
    setMinimumSize(1, 1);
    setWhiteBackground(*this, clWhite);
}

TZxWebBrowser::~TZxWebBrowser() = default;

QWidget* TZxWebBrowser::View() {
    if (view_) return view_->Widget();
    // A label means an earlier creation failed, so no new attempt is made.
    if (missing_) return nullptr;
    QString error;
    view_ = CreateWebView(this, &error);
    if (view_) {
        fillClient(*this, view_->Widget());
        // the page process may still fail: the browser then says why
        view_->SetFailureHandler([this](const QString& why) { showBrowserFailure(*this, missing_, why); });
        return view_->Widget();
    }
    showBrowserFailure(*this, missing_, error);
    return nullptr;
}

void TZxWebBrowser::ApplyProperties() {}

void TZxWebBrowser::BlockLoaded() {
    const QString& url = Properties<TZxWebBrowserBlock>().URL;
    // Navigates only in a player or test run, and only with a stored address.
    if (RunsLive() && !url.isEmpty()) Navigate(url);
}

void TZxWebBrowser::Navigate(const QString& address) {
    const QString target = BrowserAddress(address);
    // An address that resolves to nothing does nothing; View makes the page view on first use.
    if (!target.isEmpty() && View()) view_->SetUrl(QUrl(target));
}

void TZxWebBrowser::GoBack() {
    // These do nothing until a Navigate has made the view.
    if (view_) view_->Back();
}
void TZxWebBrowser::GoForward() {
    if (view_) view_->Forward();
}
void TZxWebBrowser::Refresh() {
    if (view_) view_->Reload();
}
void TZxWebBrowser::Stop() {
    if (view_) view_->Stop();
}
