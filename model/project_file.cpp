#include "model/project_file.h"

#include "model/action_records.h"
#include "model/errors.h"
#include "model/file_access.h"
#include "model/globals.h"
#include "model/project_body.h"
#include "model/stream_primitives.h"
#include "model/read_pool.h"
#include "platform/dialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr int kSiteAppend = 100;
constexpr int kSiteLoadExe = 101;
constexpr int kSitePageBlob = 102;
constexpr int kSiteWriteFile = 104;
constexpr int kSiteReadFile = 105;
constexpr int64_t kAppendedHeaderBytes = 16;

void invalidFormat() {
    MessageDlg(QStringLiteral("File Format"), QStringLiteral("Invalid file format."), mtInformation);
}

// The system's message for the last error, then the quoted file name.
void cannotOpen(const QString& fileName) {
    const int code = errno;
    ShowErrorMessage(QStringLiteral("%1 \"%2\" ").arg(FailureText(code), fileName));
}

// The folder part of an absolute path, as written ("/" for a file in the root).
QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// The file a save replaces: a symbolic link (or a chain of them, or one to a
// file not made yet) is followed, so the link stays a link and the file it
// names gets the new content. Paths are joined, never tidied, so the system
// resolves ".." after a linked folder as it does for the link itself.
QString followLinks(const QString& fileName) {
    constexpr int kMaxLinks = 40;  // the system's own limit on links followed
    QString path = fileName.startsWith(u'/') ? fileName : QDir::currentPath() + u'/' + fileName;
    for (int links = 0;; ++links) {
        const QByteArray native = QFile::encodeName(path);
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        if (links == kMaxLinks) {
            errno = ELOOP;
            throw EFCreateError(QStringLiteral("Too many symbolic links"));
        }
        std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(native.constData(), buf.data(), buf.size());
        if (n < 0 || static_cast<size_t>(n) >= buf.size()) throw EFCreateError(QStringLiteral("Cannot read a link"));
        const QString linked = QFile::decodeName(QByteArray(buf.data(), n));
        path = linked.startsWith(u'/') ? linked : folderOf(path) + u'/' + linked;
    }
}

// Makes a rename in the folder durable. The new file's bytes are already on
// the disk and in place, so a file system that cannot sync a folder does not
// fail the save.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The stat fields that change when a file is replaced or written to.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

template <typename Body> bool guardedFile(int site, const QString& fileName, Body&& body) {
    try {
        return body();
    } catch (...) {
        ShowFileError(site, fileName);
        return false;
    }
}
} // namespace

// The designer reads a project's pages one after another, and again as the
// user moves between them: the file stays open for them while the project is
// open, rather than being opened and closed for each page. The open file is
// used only while its name still leads to it unchanged (the same file, size
// and times as when it was opened), so a page reads exactly what opening the
// name again would read; otherwise the page is read through a fresh open,
// which is then held instead. Between reads the stream holds no buffer.
class TPageFile {
public:
    // The held stream, locked for the caller, when fileName still leads to
    // it unchanged; otherwise (or while another thread reads through it)
    // null and nothing locked.
    TFileStream* Take(const QString& fileName, std::unique_lock<std::mutex>& locked) {
        std::unique_lock<std::mutex> lock(lock_, std::try_to_lock);
        if (!lock.owns_lock() || !stream_ || fileName != fileName_) return nullptr;
        struct stat now {};
        if (::stat(nativeName_.constData(), &now) != 0 || !sameFile(now, opened_)) {
            stream_.reset();
            return nullptr;
        }
        locked = std::move(lock);
        return stream_.get();
    }
    // Holds stream, open on fileName, in place of any held before.
    void Hold(std::unique_ptr<TFileStream> stream, const QString& fileName) {
        const std::unique_lock<std::mutex> lock(lock_, std::try_to_lock);
        if (!lock.owns_lock()) return;
        stream_.reset();
        struct stat opened {};
        if (::fstat(stream->Handle(), &opened) != 0) return;
        stream->ReleaseReadBuffer();
        stream_ = std::move(stream);
        fileName_ = fileName;
        nativeName_ = QFile::encodeName(fileName);
        opened_ = opened;
    }
    // Closes the held stream (the caller holds the lock from Take).
    void Drop() { stream_.reset(); }

private:
    std::mutex lock_;
    QString fileName_;
    QByteArray nativeName_;  // fileName_ as the system takes it
    struct stat opened_ {};
    std::unique_ptr<TFileStream> stream_;
};

namespace {
// Hands a stream the designer has read the project or a page through to the
// open project, for its next page.
void holdForPages(std::unique_ptr<TFileStream> stream, const QString& fileName) {
    if (!Project.PageFile) Project.PageFile = std::make_shared<TPageFile>();
    Project.PageFile->Hold(std::move(stream), fileName);
}
} // namespace

bool WriteProjectFile(const QString& fileName, const QString& sourceFileName) {
    // outlives the error box, so removing it cannot change the error it shows
    std::optional<QTemporaryFile> temp;
    const TPagePlacement before;
    const bool saved = guardedFile(kSiteWriteFile, fileName, [&] {
        // written in the folder of the file it replaces, so the rename stays on one file system
        const QString targetName = followLinks(fileName);
        const QString folder = folderOf(targetName);
        const QFileInfo target(targetName);
        temp.emplace(folder + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
        if (!temp->open()) throw EFCreateError(QStringLiteral("Cannot create a temporary file"));
        const QString tempName = temp->fileName();
        temp->close();
        bool ok;
        {
            TFileStream out(tempName, fmCreate);
            std::unique_ptr<TFileStream> source;
            if (!sourceFileName.isEmpty()) source = std::make_unique<TFileStream>(sourceFileName, fmOpenRead);
            out.WriteInt32(kProjectFileMagic);
            out.WriteInt32(kProjectFileVersion);
            for (int i = 0; i < 3; ++i)
                if (!WriteStreamString(out, QString())) return false;
            ok = WriteProjectBody(out, source.get(), QStringLiteral("Save Project"));
            if (ok && !out.Flush()) throw EWriteError(QStringLiteral("Cannot flush the project file"), out.LastSystemError());
        }
        if (!ok) return false;  // the temporary file goes; the old file stays
        // keep the old file's permissions, then replace it in one step
        if (target.exists()) QFile::setPermissions(tempName, QFile::permissions(targetName));
        else QFile::setPermissions(tempName, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        if (std::rename(QFile::encodeName(tempName).constData(), QFile::encodeName(targetName).constData()) != 0)
            throw EWriteError(QStringLiteral("Cannot replace the project file"));
        temp->setAutoRemove(false);
        syncFolder(folder);
        Project.PageFile.reset();  // it may hold the file just replaced
        return true;
    });
    // the pages keep pointing into the old file until the new one is in its place
    if (!saved) before.Restore();
    return saved;
}

bool ReadProjectFile(const QString& fileName) {
    NewProject(false, false, apstNone, 0);
    return guardedFile(kSiteReadFile, fileName, [&] {
        auto file = std::make_unique<TFileStream>(fileName, fmOpenRead);
        TFileStream& in = *file;
        if (in.Size() < 4 || in.ReadInt32() != kProjectFileMagic) {
            invalidFormat();
            return false;
        }
        if (in.ReadInt32() != kProjectFileVersion) {
            MessageDlg(QStringLiteral("Information"),
                       QStringLiteral("The file is too new to read, maybe you need install newest version of the software."),
                       mtInformation);
            return false;
        }
        QString reserved;
        for (int i = 0; i < 3; ++i)
            if (!ReadStreamString(in, reserved)) return false;
        if (!ReadProjectBody(in)) return false;
        if (IsDesigner) holdForPages(std::move(file), fileName);
        return true;
    });
}

namespace {
// Cuts the executable back to its size before a failed append. The stream
// is closed first: a write the system refused stays in its buffer and is
// tried once more on closing, so the file is cut only after that.
bool cutBack(std::unique_ptr<TFileStream>& exe, const QString& fileName, int64_t size) {
    exe.reset();
    return ::truncate(QFile::encodeName(fileName).constData(), static_cast<off_t>(size)) == 0;
}
} // namespace

bool AppendProjectToExe(const QString& exeFileName, const QString& sourceFileName) {
    const TPagePlacement before;
    bool restored = true;  // false: a failed build could not cut the executable back
    bool built = false;
    try {
        auto exe = OpenWithRetries([&] { return TryOpenForWrite(exeFileName); }, OpenRetries().WriteAttempts);
        if (!exe) exe = std::make_unique<TFileStream>(exeFileName, fmOpenWrite);  // raises the failure
        std::unique_ptr<TFileStream> source;
        if (!sourceFileName.isEmpty()) source = std::make_unique<TFileStream>(sourceFileName, fmOpenRead);
        // the project goes after the executable's last byte, never over it
        const int64_t start = exe->Size();
        try {
            if (start > std::numeric_limits<int32_t>::max())
                throw EWriteError(QStringLiteral("The executable is too large"));
            exe->SetPosition(start);
            exe->WriteInt32(kAppendedProjectMagic);
            exe->WriteInt32(0);
            exe->WriteInt64(0);
            built = WriteProjectBody(*exe, source.get(), QStringLiteral("Build"));
            if (built) {
                exe->WriteInt32(static_cast<int32_t>(start));
                // bytes that never reach the disk fail the build like any other write
                if (!exe->Flush()) throw EWriteError(QStringLiteral("Cannot flush the executable"), exe->LastSystemError());
            }
        } catch (...) {
            const int err = errno;  // the box tells why the write failed, not why the cut did
            restored = cutBack(exe, exeFileName, start);  // no body without a trailer is left behind
            errno = err;
            throw;
        }
        if (!built) {
            // the body writer has shown its box; a cut that fails has a box of its own
            if (!cutBack(exe, exeFileName, start)) {
                restored = false;
                throw EWriteError(QStringLiteral("Cannot cut the executable back"), errno);
            }
        }
    } catch (...) {
        built = false;
        QString text = QStringLiteral("\"%1\", %2").arg(exeFileName, CodedErrorText(FailureSystemError(), kSiteAppend));
        if (!restored)
            text += QStringLiteral(" The executable could not be cut back to its size before the build and may be damaged: "
                                   "build it again from a fresh copy.");
        ShowErrorMessage(text);
    }
    if (!built) before.Restore();
    return built;
}

bool LoadProjectFromExe(const QString& fileName) {
    NewProject(false, false, apstNone, 0);
    return guardedFile(kSiteLoadExe, fileName, [&] {
        auto exe = OpenWithRetries([&] { return TryOpenExeForRead(fileName); }, OpenRetries().ExeReadAttempts);
        if (!exe) {
            cannotOpen(fileName);
            return false;
        }
        const int64_t size = exe->Size();
        int64_t start = -1;
        if (size >= 4 + kAppendedHeaderBytes) {
            exe->SetPosition(size - 4);
            start = exe->ReadInt32();
        }
        // the trailer is outside input: it must point inside the file, before the trailer
        if (start < 0 || start > size - 4 - kAppendedHeaderBytes) {
            invalidFormat();
            return false;
        }
        exe->SetPosition(start);
        if (exe->ReadInt32() != kAppendedProjectMagic) {
            invalidFormat();
            return false;
        }
        exe->ReadInt32();
        exe->ReadInt64();
        return ReadProjectBody(*exe);
    });
}

bool ReadPageBlob(IPageForm* pageForm, IWebPageForm* webForm, int64_t position, bool isGotoPage,
                  int64_t dataPosition, int64_t length) {
    const TReadPoolScope pooled;
    const QString fileName = ProjectFileName;
    // a desktop page in the designer is read through the file the project
    // holds open; a failed read does not leave it held
    const bool designedPage = IsDesigner && pageForm && !webForm;
    const std::shared_ptr<TPageFile> pageFile = designedPage ? Project.PageFile : nullptr;
    std::unique_lock<std::mutex> locked;  // after pageFile: unlocked before pageFile may go
    // a held stream holds no bytes: it reads from the file, as a fresh open would
    TFileStream* held = pageFile ? pageFile->Take(fileName, locked) : nullptr;
    std::unique_ptr<TFileStream> file;
    const bool ok = guardedFile(kSitePageBlob, fileName, [&] {
        if (!held && IsDesigner) {
            file = std::make_unique<TFileStream>(fileName, fmOpenRead);
        } else if (!held) {
            file = OpenWithRetries([&] { return TryOpenExeForRead(fileName); }, OpenRetries().ExeReadAttempts);
            if (!file) {
                cannotOpen(fileName);
                return false;
            }
        }
        TFileStream& in = held ? *held : *file;
        auto seekInside = [&](int64_t pos) {
            if (pos < 0 || pos >= in.Size()) throw EReadError(QStringLiteral("Page data lies outside its file"));
            in.SetPosition(pos);
        };
        if (webForm) {
            if (dataPosition != 0) {
                seekInside(dataPosition);
                if (!ReadVariableList(in, webForm->Variables)) return false;
                if (!ReadActionsGroup(in, webForm->CustomMethods) || !ReadActionsGroup(in, webForm->CustomEvents))
                    return false;
            }
            seekInside(position);
            return webForm->LoadFromStream(in);
        }
        if (pageForm) {
            seekInside(position);
            if (length > 0) in.ReadAhead(length);
            return pageForm->LoadFromStream(in, isGotoPage);
        }
        return false;
    });
    if (held) {
        if (ok) held->ReleaseReadBuffer();
        else pageFile->Drop();
    } else if (ok && designedPage) {
        holdForPages(std::move(file), fileName);
    }
    return ok;
}

bool LoadPageData(const TFormData* formData, IPageForm* form, bool isGotoPage) {
    if (!formData || !form) return false;
    const TReadPoolScope pooled;
    bool ok;
    if (formData->FormInfoData) {
        TMemoryStream blob(*formData->FormInfoData);
        ok = form->LoadFromStream(blob, isGotoPage);
    } else {
        ok = ReadPageBlob(form, nullptr, formData->Position, isGotoPage, 0, formData->Length);
    }
    if (ok) form->DataChanged = false;
    return ok;
}
