// The media framework's half of the media player object, built as a module of
// its own and loaded on first use (see module_loader.h).

#include "controls/media_backend.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtMultimedia/QAudioOutput>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QMediaDevices>
#include <QtMultimedia/QMediaPlayer>
#include <QtMultimedia/QVideoFrame>
#include <QtMultimedia/QVideoSink>
#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <optional>
#include <utility>

namespace {
uchar clampByte(int v) { return uchar(v < 0 ? 0 : v > 255 ? 255 : v); }

// One pixel from video luma and chroma (BT.601, video range).
QRgb fromYuv(int y, int u, int v) {
    const int c = 298 * (y - 16), d = u - 128, e = v - 128;
    return qRgb(clampByte((c + 409 * e + 128) >> 8), clampByte((c - 100 * d - 208 * e + 128) >> 8),
                clampByte((c + 516 * d + 128) >> 8));
}

// The frame as an image, converted here on the processor: the framework's
// own conversion may take a graphics context on the user-interface thread,
// which on an X display stalls the stream so that the video stops on its
// first frame. Formats other than the usual YUV and RGB ones go to the
// framework after all.
QImage frameImage(const QVideoFrame& source) {
    QVideoFrame frame = source;
    if (!frame.isValid() || !frame.map(QVideoFrame::ReadOnly)) return {};
    const int w = frame.width(), h = frame.height();
    const auto format = frame.pixelFormat();
    QImage out;
    const auto row = [&](int plane, int y) { return frame.bits(plane) + qsizetype(y) * frame.bytesPerLine(plane); };
    switch (format) {
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YV12: {
        const int up = format == QVideoFrameFormat::Format_YUV420P ? 1 : 2, vp = 3 - up;
        out = QImage(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y) {
            const uchar *luma = row(0, y), *u = row(up, y / 2), *v = row(vp, y / 2);
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < w; ++x) line[x] = fromYuv(luma[x], u[x / 2], v[x / 2]);
        }
        break;
    }
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21: {
        const int uAt = format == QVideoFrameFormat::Format_NV12 ? 0 : 1;
        out = QImage(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y) {
            const uchar *luma = row(0, y), *uv = row(1, y / 2);
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < w; ++x) line[x] = fromYuv(luma[x], uv[x / 2 * 2 + uAt], uv[x / 2 * 2 + 1 - uAt]);
        }
        break;
    }
    case QVideoFrameFormat::Format_YUYV:
    case QVideoFrameFormat::Format_UYVY: {
        // two pixels in four bytes
        const bool yFirst = format == QVideoFrameFormat::Format_YUYV;
        out = QImage(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y) {
            const uchar* pairs = row(0, y);
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const uchar* p = pairs + x / 2 * 4;
                const int luma = yFirst ? p[x % 2 * 2] : p[1 + x % 2 * 2];
                line[x] = fromYuv(luma, yFirst ? p[1] : p[0], yFirst ? p[3] : p[2]);
            }
        }
        break;
    }
    default:
        if (const auto imageFormat = QVideoFrameFormat::imageFormatFromPixelFormat(format);
            imageFormat != QImage::Format_Invalid)
            out = QImage(frame.bits(0), w, h, frame.bytesPerLine(0), imageFormat).copy();
        break;
    }
    frame.unmap();
    return out.isNull() ? source.toImage() : out;
}

// The picture of a video: each frame drawn into the widget, as large as fits
// with its own proportions, on black. A plain widget, so that the page's
// painting, fading and pictures of it take the video like any other control.
class TVideoView final : public QWidget {
public:
    explicit TVideoView(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        QObject::connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            if (!frame.isValid() && keep_) return;
            keep_ = false;
            frame_ = frameImage(frame);
            update();
        });
    }
    QVideoSink* Sink() { return sink_; }
    // The picture stays until the next frame comes, also when the media is
    // let go meanwhile (to be loaded again).
    void KeepPicture() { keep_ = true; }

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
    bool keep_ = false;
};

class TQtMediaBackend final : public IMediaBackend {
public:
    TQtMediaBackend() {
        QObject::connect(&player_, &QMediaPlayer::durationChanged, [this](qint64 length) {
            if (!reopening_ && OnLengthChanged) OnLengthChanged(length);
        });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, [this](QMediaPlayer::Error error, const QString&) {
            if (!reopening_ && error != QMediaPlayer::NoError && OnError) OnError();
        });
        QObject::connect(&player_, &QMediaPlayer::playbackStateChanged, [this](QMediaPlayer::PlaybackState state) {
            if (!reopening_ && state == QMediaPlayer::StoppedState && OnStopped) OnStopped();
        });
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus status) {
            switch (status) {
            case QMediaPlayer::EndOfMedia: atEnd_ = true; break;
            case QMediaPlayer::LoadedMedia:
            case QMediaPlayer::BufferedMedia:
                // once the framework has told whether the media can seek,
                // which it does right after
                if (positionOnLoad_) QMetaObject::invokeMethod(&player_, [this] { settleLoaded(); }, Qt::QueuedConnection);
                break;
            case QMediaPlayer::InvalidMedia:
                positionOnLoad_.reset();
                playOnLoad_ = false;
                break;
            default: break;
            }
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
        source_ = QUrl::fromLocalFile(path);
        player_.setSource(source_);
        open_ = true;
        return true;
    }
    void Close() override {
        open_ = false;
        stopped_ = false;
        atEnd_ = false;
        positionOnLoad_.reset();
        playOnLoad_ = false;
        player_.stop();
        player_.setSource(QUrl());
    }
    bool IsOpen() const override { return open_; }
    bool Play() override {
        if (!open_) return false;
        stopped_ = false;
        // a media at its end starts again from the beginning
        if (atEnd_) reopen(0);
        if (positionOnLoad_) playOnLoad_ = true;
        else player_.play();
        return true;
    }
    void Pause() override {
        // a media at its end is at rest already
        if (!open_ || atEnd_) return;
        if (positionOnLoad_) playOnLoad_ = false;
        else player_.pause();
    }
    void Stop() override {
        if (!open_) return;
        stopped_ = true;
        Pause();
        if (OnStopped) OnStopped();
    }
    TMediaMode Mode() const override {
        if (!open_) return TMediaMode::NotReady;
        if (stopped_) return TMediaMode::Stopped;
        if (positionOnLoad_) return playOnLoad_ ? TMediaMode::Playing : TMediaMode::Stopped;
        switch (player_.playbackState()) {
        case QMediaPlayer::PlayingState: return TMediaMode::Playing;
        case QMediaPlayer::PausedState: return TMediaMode::Paused;
        default: return TMediaMode::Stopped;
        }
    }
    int64_t Position() const override { return positionOnLoad_ ? *positionOnLoad_ : player_.position(); }
    void SetPosition(int64_t ms) override {
        if (atEnd_) reopen(ms);
        else if (positionOnLoad_) positionOnLoad_ = ms;
        else player_.setPosition(ms);
    }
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
    // Loads the media again, to stand at ms once loaded (and to play then if
    // asked meanwhile). The framework's pipeline that has played to the end
    // does not recover from a seek: played again from there, its sound
    // output runs on to the end through a later pause, so a stopped media
    // went on sounding and its position jumped to the end.
    void reopen(int64_t ms) {
        atEnd_ = false;
        positionOnLoad_ = ms;
        playOnLoad_ = false;
        if (video_) video_->KeepPicture();
        reopening_ = true;
        player_.setSource(QUrl());
        reopening_ = false;
        player_.setSource(source_);
    }

    // Goes where the media was asked to be while it loaded again, and plays
    // from there if asked.
    void settleLoaded() {
        const auto at = std::exchange(positionOnLoad_, std::nullopt);
        if (!at) return;
        if (*at > 0) player_.setPosition(*at);
        if (std::exchange(playOnLoad_, false)) player_.play();
    }

    std::unique_ptr<QAudioOutput> audio_;  // goes after the player
    QMediaPlayer player_;
    TVideoView* video_ = nullptr;  // owned by the display
    QUrl source_;
    bool open_ = false;
    bool stopped_ = false;
    bool atEnd_ = false;                    // played to its end
    bool reopening_ = false;                // the media is let go only to load it again
    std::optional<int64_t> positionOnLoad_;  // where the media goes once loaded again
    bool playOnLoad_ = false;                // and whether it plays from there
};
} // namespace

extern "C" Q_DECL_EXPORT IMediaBackend* QuellCreateMediaBackend() { return new TQtMediaBackend(); }
