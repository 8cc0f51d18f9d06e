#pragma once
// Writing a folder as an ISO 9660 image file with Joliet and Rock Ridge
// names, the way a CD-menu project goes onto a disc: every file and subfolder
// of the folder except one file (the project file, compared without regard to
// letter case).

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace burn {
struct burn_source;
}

struct TIsoJob {
    QString Folder;        // what goes onto the disc
    QString LeftOutFile;   // a file of Folder kept off the disc; '' for none
    QString VolumeLabel;   // checked with CheckVolumeLabel first
    QString IsoFileName;   // the image written
    // Called with 0..100 as the image is written; false aborts.
    std::function<bool(int percent)> Progress;
    // Entries of Folder (files or folders, full paths) kept off the disc as
    // well: those CheckIsoEntry refused.
    QStringList LeftOutEntries = {};
};

// Whether one entry of a folder (a file, or a folder with all it holds) can
// go onto a disc: '' when it can, else why not (a file of 4 GiB or more, one
// that cannot be read as it is laid out).
QString CheckIsoEntry(const QString& path);

// Writes the image beside IsoFileName and renames it into place once
// complete. False, with a message in *error and no image left behind, when the
// folder cannot be read, the image cannot be written or the job was aborted.
bool WriteIsoImage(const TIsoJob& job, QString* error);

// The image of a job's folder as a stream of 2048-byte blocks, to be read here
// or handed to the disc library (which takes its own reference). Releasing a
// stream not read to its end cancels it first, so that its writer ends.
class TIsoStream {
public:
    TIsoStream() = default;
    explicit TIsoStream(burn::burn_source* source) : source_(source) {}
    TIsoStream(TIsoStream&& other) noexcept;
    TIsoStream& operator=(TIsoStream&& other) noexcept;
    ~TIsoStream();

    burn::burn_source* get() const { return source_; }
    explicit operator bool() const { return source_ != nullptr; }
    // The image's size in bytes.
    qint64 Size() const;
    // The stream was read to its end: releasing it needs no cancel.
    void SetComplete() { complete_ = true; }

private:
    void release();
    burn::burn_source* source_ = nullptr;
    bool complete_ = false;
};

// Lays the job's folder out (VolumeLabel, LeftOutFile); an empty stream with a
// message in *error when the folder cannot be read. With sizeOnly the stream
// serves only to tell the size and is never read.
TIsoStream MakeIsoStream(const TIsoJob& job, QString* error, bool sizeOnly = false);

// What the ISO library said about files of the folder while it wrote their
// data (a file that vanished or cannot be read goes onto the disc filled with
// zeros): each message with its cause where it gave one. Taking them empties
// the library's queue.
struct TIsoFileWarning {
    QString Text;
    QString Cause;
};
std::vector<TIsoFileWarning> TakeIsoFileWarnings();
