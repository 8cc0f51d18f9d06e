#pragma once
// What the burn window asks of the disc work: the drives, their media, and the
// jobs (a disc written from a folder's image, the image saved as a file, a
// re-writable disc erased). Jobs run in the background and report through
// IDiscEvents on the user-interface thread.

#include "designer/iso_image.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <utility>
#include <vector>

// One drive the engine can write to.
struct TDiscDevice {
    QString DisplayName;
    int Index = 0;
    // Caption and speed value of each write speed; none: the single "MAX".
    std::vector<std::pair<QString, int>> Speeds;
};

// The medium in a drive, as last read.
struct TMediaInfo {
    int MediaType = 0;       // 0: no medium; else the medium's profile number
    bool Writable = false;   // blank, or overwritable in place
    bool ReWritable = false; // a re-writable kind of disc
    bool CanErase = false;   // the drive can quick-erase this medium
    qint64 FreeBytes = 0;
};

// Status values of a write job.
enum TWriteStatus {
    wsPreparing = 0,
    wsWriting = 1,
    wsVerifying = 3,  // the written disc is read back and compared
    wsClosingTrack = 4,
    wsLeadIn = 5,
    wsLeadOut = 6,
    wsUpdating = 8,
    wsCompleted = 9,
    wsCancelled = 10,
    wsFailed = 11,
};

// Status values of an erase job.
enum TEraseStatus { esStarted = 0, esProgress = 1, esCompleted = 2, esFailed = 3 };

// Kinds of a write error.
enum TWriteErrorKind { weDevice = 1, weOutputFile = 2, weSourceFile = 3, weSystem = 5, weOther = 0 };

struct TDiscError {
    int Kind = weOther;
    QStringList Texts; // the first text is the main one
};

class IDiscEvents {
public:
    virtual ~IDiscEvents() = default;
    // progress: 0..100 of the running job
    virtual void OnWriteStatus(int status, int progress) = 0;
    // Sent before the wsFailed status.
    virtual void OnWriteError(const TDiscError& error) = 0;
    // A file of the folder that goes onto the disc other than asked.
    virtual void OnTrackFileWarning(const QString& file, const QString& why) = 0;
    virtual void OnEraseStatus(int status, int progress) = 0;
    // Sent before the esFailed status.
    virtual void OnEraseError(const TDiscError& error) = 0;
};

class IDiscEngine {
public:
    virtual ~IDiscEngine() = default;
    // False when the drives cannot be reached at all.
    virtual bool Initialize() = 0;
    // The usable drives.
    virtual std::vector<TDiscDevice> Devices() = 0;
    // Where jobs report; nullptr for nowhere.
    virtual void SetEvents(IDiscEvents* events) = 0;
    // Reads the medium of a drive afresh.
    virtual TMediaInfo MediaInfo(int device) = 0;
    // The size in bytes of the image of job's folder; -1 with *error when the
    // folder cannot be laid out.
    virtual qint64 ImageSize(const TIsoJob& job, QString* error) = 0;
    // Jobs; false (with *error) when they cannot be started. speed: a value
    // of the device's speed list, 0 for the fastest.
    virtual bool StartWrite(int device, const TIsoJob& job, int speed, QString* error) = 0;
    virtual bool StartIsoFile(const TIsoJob& job, QString* error) = 0;
    virtual bool StartErase(int device, QString* error) = 0;
    // Asks the running write job to stop; it ends with wsCancelled.
    virtual void Abort() = 0;
    virtual void Eject(int device) = 0;
    virtual void CloseTray(int device) = 0;
    // The last completed disc write was read back and matched its image.
    virtual bool WriteVerified() const { return false; }
};

// The application's engine; null when it cannot be created (the disc
// library present is older than the one the program was built with).
std::unique_ptr<IDiscEngine> MakeDiscEngine();
