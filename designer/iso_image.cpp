#include "designer/iso_image.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

#include <fcntl.h>
#include <vector>

#include <libburn/libburn.h>
#include <libisofs/libisofs.h>

#include <memory>
#include <mutex>
#include <utility>

namespace {
// How much written image the disk is asked to start on at a time.
constexpr off_t kStartWritingBytes = off_t(32) << 20;
void initIsoLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        iso_init();
        // messages are queued for TakeIsoFileWarnings, never printed
        iso_set_msgs_severities(const_cast<char*>("ALL"), const_cast<char*>("NEVER"), const_cast<char*>(""));
    });
}

QString isoText(const char* what, int code) {
    const char* msg = iso_error_to_msg(code);
    return QStringLiteral("%1: %2").arg(QString::fromUtf8(what), QString::fromUtf8(msg ? msg : "unknown error"));
}

struct TImageDeleter {
    void operator()(IsoImage* image) const { iso_image_unref(image); }
};
struct TOptsDeleter {
    void operator()(IsoWriteOpts* opts) const { iso_write_opts_free(opts); }
};

// The stream of an image's blocks, laid out with Rock Ridge and Joliet names;
// with sizeOnly it serves only to tell the size. Empty, with the reason in
// *error, when the image cannot be laid out.
TIsoStream layOut(IsoImage& image, bool sizeOnly, QString* error) {
    IsoWriteOpts* rawOpts = nullptr;
    int rc = iso_write_opts_new(&rawOpts, 2);
    if (rc < 0) {
        if (error) *error = isoText("Image options", rc);
        return TIsoStream();
    }
    std::unique_ptr<IsoWriteOpts, TOptsDeleter> opts(rawOpts);
    iso_write_opts_set_rockridge(opts.get(), 1);
    iso_write_opts_set_joliet(opts.get(), 1);
    if (sizeOnly) iso_write_opts_set_will_cancel(opts.get(), 1);
    ::burn_source* rawSource = nullptr;
    rc = iso_image_create_burn_source(&image, opts.get(), &rawSource);
    if (rc < 0) {
        if (error) *error = isoText("The image can not be laid out", rc);
        return TIsoStream();
    }
    return TIsoStream(reinterpret_cast<burn::burn_source*>(rawSource));
}
} // namespace

// In C++ the disc library declares its types in namespace burn; the ISO
// library hands out the same struct under its global name.
TIsoStream::TIsoStream(TIsoStream&& other) noexcept
    : source_(std::exchange(other.source_, nullptr)), complete_(other.complete_) {}

TIsoStream& TIsoStream::operator=(TIsoStream&& other) noexcept {
    if (this != &other) {
        release();
        source_ = std::exchange(other.source_, nullptr);
        complete_ = other.complete_;
    }
    return *this;
}

TIsoStream::~TIsoStream() { release(); }

void TIsoStream::release() {
    if (!source_) return;
    if (!complete_ && source_->cancel) source_->cancel(source_);
    burn::burn_source_free(source_);
    source_ = nullptr;
}

qint64 TIsoStream::Size() const { return source_ ? static_cast<qint64>(source_->get_size(source_)) : 0; }

TIsoStream MakeIsoStream(const TIsoJob& job, QString* error, bool sizeOnly) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return TIsoStream();
    };
    const QDir folder(job.Folder);
    if (job.Folder.isEmpty() || !folder.exists()) return fail(QStringLiteral("The folder \"%1\" can not be found.").arg(job.Folder));
    initIsoLibrary();

    IsoImage* rawImage = nullptr;
    const QByteArray label = job.VolumeLabel.toUtf8();
    int rc = iso_image_new(label.constData(), &rawImage);
    if (rc < 0) return fail(isoText("Image", rc));
    std::unique_ptr<IsoImage, TImageDeleter> image(rawImage);
    iso_image_set_volume_id(image.get(), label.constData());
    // the left-out file as the folder lists it, whatever its letter case
    const QFileInfo leftOut(job.LeftOutFile);
    if (!job.LeftOutFile.isEmpty() && QDir(leftOut.absolutePath()) == folder) {
        for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            if (f.fileName().compare(leftOut.fileName(), Qt::CaseInsensitive) == 0)
                iso_tree_add_exclude(image.get(), QFile::encodeName(f.absoluteFilePath()).constData());
    }
    for (const QString& entry : job.LeftOutEntries)
        iso_tree_add_exclude(image.get(), QFile::encodeName(QFileInfo(entry).absoluteFilePath()).constData());
    rc = iso_tree_add_dir_rec(image.get(), iso_image_get_root(image.get()),
                              QFile::encodeName(folder.absolutePath()).constData());
    if (rc < 0) return fail(isoText("The folder can not be added to the image", rc));
    return layOut(*image, sizeOnly, error);
}

QString CheckIsoEntry(const QString& path) {
    initIsoLibrary();
    IsoImage* rawImage = nullptr;
    int rc = iso_image_new("CHECK", &rawImage);
    if (rc < 0) return isoText("Image", rc);
    std::unique_ptr<IsoImage, TImageDeleter> image(rawImage);
    IsoDir* root = iso_image_get_root(image.get());
    const QFileInfo entry(path);
    const QByteArray source = QFile::encodeName(entry.absoluteFilePath());
    if (entry.isDir() && !entry.isSymLink()) {
        // a folder as the whole folder's layout has it: a folder of that
        // name with all it holds
        IsoDir* dir = nullptr;
        rc = iso_tree_add_new_dir(root, QFile::encodeName(entry.fileName()).constData(), &dir);
        if (rc >= 0) rc = iso_tree_add_dir_rec(image.get(), dir, source.constData());
    } else {
        rc = iso_tree_add_node(image.get(), root, source.constData(), nullptr);
    }
    QString why;
    if (rc < 0) why = isoText("The entry can not be added to the image", rc);
    else layOut(*image, true, &why);
    TakeIsoFileWarnings();  // nobody reads a check's messages: keep the queue short
    return why;
}

std::vector<TIsoFileWarning> TakeIsoFileWarnings() {
    initIsoLibrary();
    struct TMessage {
        QString text, severity;
    };
    std::vector<TMessage> messages;
    int code = 0, imageId = 0;
    char text[4096];
    char severity[80];
    while (iso_obtain_msgs(const_cast<char*>("ALL"), &code, &imageId, text, severity) == 1)
        messages.push_back({QString::fromLocal8Bit(text).trimmed(), QString::fromLatin1(severity)});
    // a file's problem is an ERRFILE line naming it, then the message (SORRY
    // or worse), then maybe a NOTE starting with "> Caused by:" that tells why
    static const QStringList problems{QStringLiteral("SORRY"), QStringLiteral("MISHAP"), QStringLiteral("FAILURE"),
                                      QStringLiteral("FATAL")};
    const QString causedBy = QStringLiteral("> Caused by:");
    std::vector<TIsoFileWarning> warnings;
    for (size_t i = 1; i < messages.size(); ++i) {
        if (messages[i - 1].severity != QStringLiteral("ERRFILE") || !problems.contains(messages[i].severity)) continue;
        TIsoFileWarning w{messages[i].text, {}};
        if (i + 1 < messages.size() && messages[i + 1].text.startsWith(causedBy))
            w.Cause = messages[i + 1].text.mid(causedBy.size()).trimmed();
        warnings.push_back(std::move(w));
    }
    return warnings;
}

bool WriteIsoImage(const TIsoJob& job, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    TakeIsoFileWarnings(); // nobody reads this writer's messages: keep the queue short
    TIsoStream source = MakeIsoStream(job, error);
    if (!source) return false;
    burn::burn_source* stream = source.get();

    QSaveFile out(job.IsoFileName);
    // written straight to the file; the commit syncs it to disk before it
    // takes the name
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(out.errorString());
    const off_t total = source.Size();
    off_t done = 0;
    off_t flushed = 0;  // what the disk has been asked to start writing
    int lastPercent = -1;
    std::vector<unsigned char> buffer(2048 * 16);
    unsigned char* block = buffer.data();
    const int blockSize = static_cast<int>(buffer.size());
    for (;;) {
        const int n = stream->read_xt ? stream->read_xt(stream, block, blockSize) : stream->read(stream, block, blockSize);
        if (n < 0) {
            out.cancelWriting();
            return fail(QStringLiteral("The image can not be written."));
        }
        if (n == 0) {
            source.SetComplete();
            break;
        }
        if (out.write(reinterpret_cast<const char*>(block), n) != n) {
            const QString why = out.errorString();
            out.cancelWriting();
            return fail(why);
        }
        done += n;
        // the disk starts on what is written while the image goes on, so
        // the sync at the end waits only for the last part
        if (done - flushed >= kStartWritingBytes) {
            ::sync_file_range(out.handle(), flushed, done - flushed, SYNC_FILE_RANGE_WRITE);
            flushed = done;
        }
        const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
        if (percent != lastPercent && job.Progress) {
            lastPercent = percent;
            if (!job.Progress(std::min(percent, 100))) {
                out.cancelWriting();
                return fail(QStringLiteral("Write cancelled!"));
            }
        }
    }
    if (lastPercent != 100 && job.Progress && !job.Progress(100)) {
        out.cancelWriting();
        return fail(QStringLiteral("Write cancelled!"));
    }
    if (!out.commit()) return fail(out.errorString());
    return true;
}
