// The media framework's half of the media player object, built as a module of
// its own and loaded on first use (see module_loader.h).

#include "controls/media_backend.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtMultimedia/QAudioOutput>
#include <QtMultimedia/QMediaPlayer>
#include <QtMultimedia/QVideoFrame>
#include <QtMultimedia/QVideoSink>
#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

namespace {
// The picture of a video: each frame drawn into the widget, as large as fits
// with its own proportions, on black. A plain widget, so that the page's
// painting, fading and pictures of it take the video like any other control.
class TVideoView final : public QWidget {
public:
    explicit TVideoView(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        QObject::connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            frame_ = frame.isValid() ? frame.toImage() : QImage();
            update();
        });
    }
    QVideoSink* Sink() { return sink_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (frame_.isNull()) return;
        const QSize fitted = frame_.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, frame_);
    }

private:
    QVideoSink* sink_ = new QVideoSink(this);
    QImage frame_;
};

class TQtMediaBackend final : public IMediaBackend {
public:
    TQtMediaBackend() {
        QObject::connect(&player_, &QMediaPlayer::durationChanged, [this](qint64 length) {
            if (OnLengthChanged) OnLengthChanged(length);
        });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, [this](QMediaPlayer::Error error, const QString&) {
            if (error != QMediaPlayer::NoError && OnError) OnError();
        });
        QObject::connect(&player_, &QMediaPlayer::playbackStateChanged, [this](QMediaPlayer::PlaybackState state) {
            if (state == QMediaPlayer::StoppedState && OnStopped) OnStopped();
        });
    }
    ~TQtMediaBackend() override {
        OnStopped = {};
        OnError = {};
        OnLengthChanged = {};
        player_.stop();
    }

    bool Open(const QString& path) override {
        Close();
        if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
        // the sound output is made with the first media
        if (!audio_) {
            audio_ = std::make_unique<QAudioOutput>();
            player_.setAudioOutput(audio_.get());
        }
        player_.setSource(QUrl::fromLocalFile(path));
        open_ = true;
        return true;
    }
    void Close() override {
        open_ = false;
        stopped_ = false;
        player_.stop();
        player_.setSource(QUrl());
    }
    bool IsOpen() const override { return open_; }
    bool Play() override {
        if (!open_) return false;
        stopped_ = false;
        // a media at its end starts again from the beginning
        if (player_.mediaStatus() == QMediaPlayer::EndOfMedia) player_.setPosition(0);
        player_.play();
        return true;
    }
    void Pause() override {
        if (open_) player_.pause();
    }
    void Stop() override {
        if (!open_) return;
        stopped_ = true;
        player_.pause();
        if (OnStopped) OnStopped();
    }
    TMediaMode Mode() const override {
        if (!open_) return TMediaMode::NotReady;
        if (stopped_) return TMediaMode::Stopped;
        switch (player_.playbackState()) {
        case QMediaPlayer::PlayingState: return TMediaMode::Playing;
        case QMediaPlayer::PausedState: return TMediaMode::Paused;
        default: return TMediaMode::Stopped;
        }
    }
    int64_t Position() const override { return player_.position(); }
    void SetPosition(int64_t ms) override { player_.setPosition(ms); }
    int64_t Length() const override { return player_.duration(); }
    void SetDisplay(QWidget* display) override {
        if (!display || video_) return;
        video_ = new TVideoView(display);
        auto* layout = new QVBoxLayout(display);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(video_);
        player_.setVideoOutput(video_->Sink());
    }

private:
    std::unique_ptr<QAudioOutput> audio_;  // goes after the player
    QMediaPlayer player_;
    TVideoView* video_ = nullptr;  // owned by the display
    bool open_ = false;
    bool stopped_ = false;
};
} // namespace

extern "C" Q_DECL_EXPORT IMediaBackend* QuellCreateMediaBackend() { return new TQtMediaBackend(); }
