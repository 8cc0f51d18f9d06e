#pragma once
// The disc engine of the application, on the system's disc-burning library:
// drives found by a scan, each job on a drive grabbed for it alone and
// released afterwards (so trays stay free between jobs), and image files
// written through the library's file pseudo-drive the same way as discs.
// Jobs run on the library's own thread; a timer on the user-interface thread
// watches them and sends the events. A disc just written is read back on a
// thread of the engine's and compared with what the drive was given.

#include "designer/disc_engine.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <functional>
#include <memory>

class TBurnEngine final : public QObject, public IDiscEngine {
public:
    TBurnEngine();
    // An engine for the drives at these addresses alone (a "stdio:" address
    // is the library's pseudo-drive on a file) instead of those a scan finds.
    explicit TBurnEngine(QStringList drives);
    // Stops a running job and waits for its end; shuts the library down.
    ~TBurnEngine() override;

    bool Initialize() override;
    std::vector<TDiscDevice> Devices() override;
    void SetEvents(IDiscEvents* events) override { events_ = events; }
    TMediaInfo MediaInfo(int device) override;
    qint64 ImageSize(const TIsoJob& job, QString* error) override;
    bool StartWrite(int device, const TIsoJob& job, int speed, QString* error) override;
    bool StartIsoFile(const TIsoJob& job, QString* error) override;
    bool StartErase(int device, QString* error) override;
    void Abort() override;
    void Eject(int device) override;
    void CloseTray(int device) override;
    // A disc write is read back from the disc and compared with the image
    // before it completes.
    bool WriteVerified() const override { return verified_; }

    // A job is running.
    bool Busy() const { return job_ != nullptr; }
    // Called on this thread once a write job's image writer has started and
    // before the drive reads from it. The writer stops when its buffer is
    // full, a few megabytes into the image, so that a test can change the
    // folder at a known point of the write.
    void SetImageStartedHook(std::function<void()> hook) { imageStarted_ = std::move(hook); }

private:
    struct TJob;
    bool startWrite(const QString& address, const TIsoJob& job, int speed, int padding, QString* error);
    void poll();
    void sendFileWarnings();
    void finishWrite();
    bool startVerify();
    void finishVerify();
    void finishErase();
    void waitForThreads();
    QString address(int device) const;

    bool initialized_ = false;
    QStringList drives_; // given instead of a scan
    bool verified_ = false;
    std::vector<QString> addresses_;
    IDiscEvents* events_ = nullptr;
    std::unique_ptr<TJob> job_;
    QTimer timer_;
    std::function<void()> imageStarted_;
};
