#pragma once
// A media device for tests: files open when the test says they exist, the
// length is known at once or later, and the test ends the media or makes
// the device fail.

#include "controls/media_backend.h"

#include <QtCore/QSet>

class TFakeMediaBackend : public IMediaBackend {
public:
    QSet<QString> Existing;  // paths that open
    int64_t MediaLength = 5000;
    int Plays = 0;

    bool Open(const QString& path) override {
        Close();
        if (!Existing.contains(path)) return false;
        open_ = true;
        position_ = 0;
        return true;
    }
    void Close() override {
        open_ = false;
        mode_ = TMediaMode::NotReady;
    }
    bool IsOpen() const override { return open_; }
    bool Play() override {
        if (!open_) return false;
        ++Plays;
        if (position_ >= MediaLength) position_ = 0;
        mode_ = TMediaMode::Playing;
        return true;
    }
    void Pause() override {
        if (open_) mode_ = TMediaMode::Paused;
    }
    void Stop() override {
        if (!open_) return;
        mode_ = TMediaMode::Stopped;
        if (OnStopped) OnStopped();
    }
    TMediaMode Mode() const override { return open_ ? mode_ : TMediaMode::NotReady; }
    int64_t Position() const override { return position_; }
    void SetPosition(int64_t ms) override { position_ = ms; }
    int64_t Length() const override { return open_ ? MediaLength : 0; }

    // The media plays to its end and stops by itself.
    void Finish() {
        position_ = MediaLength;
        mode_ = TMediaMode::Stopped;
        if (OnStopped) OnStopped();
    }
    void Advance(int64_t ms) { position_ += ms; }

private:
    bool open_ = false;
    TMediaMode mode_ = TMediaMode::NotReady;
    int64_t position_ = 0;
};
