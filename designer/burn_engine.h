#pragma once
// The disc engine of the application, on the system's disc-burning library:
// drives found by a scan, each job on a drive grabbed for it alone and
// released afterwards (so trays stay free between jobs), and image files
// written through the library's file pseudo-drive the same way as discs.
// Jobs run on the library's own thread; a timer on the user-interface thread
// watches them and sends the events.

#include "designer/disc_engine.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <memory>

class TBurnEngine final : public QObject, public IDiscEngine {
public:
    TBurnEngine();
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

    // A job is running.
    bool Busy() const { return job_ != nullptr; }

private:
    struct TJob;
    bool startWrite(const QString& address, const TIsoJob& job, int speed, int padding, QString* error);
    void poll();
    void sendFileWarnings();
    void finishWrite();
    void finishErase();
    void waitForThreads();
    QString address(int device) const;

    bool initialized_ = false;
    std::vector<QString> addresses_;
    IDiscEvents* events_ = nullptr;
    std::unique_ptr<TJob> job_;
    QTimer timer_;
};
