#pragma once
// The media device behind a media player object: opens a file, plays,
// pauses, stops and seeks, in milliseconds. The player object uses it
// through this interface, so tests drive a fake device; the application's
// device plays through Qt Multimedia.

#include <QtCore/QString>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

enum class TMediaMode { NotReady, Stopped, Playing, Paused };

class IMediaBackend {
public:
    virtual ~IMediaBackend() = default;
    // Opens the file; false when it cannot be opened (a missing file). A
    // file that opens but does not decode reports through OnError later.
    virtual bool Open(const QString& path) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // False when no media is open.
    virtual bool Play() = 0;
    virtual void Pause() = 0;
    // Stops where the media is (no rewind).
    virtual void Stop() = 0;
    virtual TMediaMode Mode() const = 0;
    virtual int64_t Position() const = 0;
    virtual void SetPosition(int64_t ms) = 0;
    virtual int64_t Length() const = 0;
    // Where a video is shown.
    virtual void SetDisplay(QWidget* display) {}

    // The length once the device knows it; a failure while decoding or playing.
    std::function<void(int64_t length)> OnLengthChanged;
    std::function<void()> OnError;
    // The media stopped by itself (at its end) or by a command.
    std::function<void()> OnStopped;
};

// The device of the application: QMediaPlayer with an audio output and a
// video widget, from the media module (see module_loader.h). When the module
// cannot be loaded, a device that opens nothing (the reason goes to the log).
std::unique_ptr<IMediaBackend> CreateQtMediaBackend();

inline constexpr char kMediaModule[] = "libquell_media.so";
inline constexpr char kCreateMediaBackendSymbol[] = "QuellCreateMediaBackend";
