#pragma once
// Writing a folder as an ISO 9660 image file with Joliet and Rock Ridge
// names, the way a CD-menu project goes onto a disc: every file and subfolder
// of the folder except one file (the project file, compared without regard to
// letter case).

#include <QtCore/QString>
#include <functional>

struct TIsoJob {
    QString Folder;        // what goes onto the disc
    QString LeftOutFile;   // a file of Folder kept off the disc; '' for none
    QString VolumeLabel;   // checked with CheckVolumeLabel first
    QString IsoFileName;   // the image written
    // Called with 0..100 as the image is written; false aborts.
    std::function<bool(int percent)> Progress;
};

// Writes the image beside IsoFileName and renames it into place once
// complete. False, with a message in *error and no image left behind, when the
// folder cannot be read, the image cannot be written or the job was aborted.
bool WriteIsoImage(const TIsoJob& job, QString* error);
