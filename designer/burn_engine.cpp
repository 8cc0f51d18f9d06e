#include "designer/burn_engine.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QThread>

#include <libburn/libburn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

using namespace burn;

// What the drive was given of an image: its bytes' digest, taken as the
// library reads them on its own thread.
struct TImageDigest {
    std::mutex Mutex;
    QCryptographicHash Hash{QCryptographicHash::Sha256};
    qint64 Bytes = 0;
};

namespace {
// Speeds are counted in 1000 bytes per second; one times the speed of each
// kind of disc.
double OneTimes(int profile) {
    if (profile >= 0x40) return 4495.625; // BD
    if (profile >= 0x10) return 1385.0;   // DVD
    return 176.4;                         // CD, or no medium
}

bool OverwritableInPlace(int profile) {
    switch (profile) {
    case 0x12: case 0x13: case 0x1a: case 0x2a: case 0x43: case 0xffff: return true;
    default: return false;
    }
}

bool ReWritableKind(int profile) {
    switch (profile) {
    case 0x0a: case 0x12: case 0x13: case 0x14: case 0x1a: case 0x2a: case 0x43: return true;
    default: return false;
    }
}

// The library quick-erases CD-RW and DVD-RW; the other re-writable kinds are
// simply written over.
bool ErasableKind(int profile) { return profile == 0x0a || profile == 0x13 || profile == 0x14; }

// The ids of this process's threads. The library says a drive is idle a
// moment before the thread of its job has ended, and that thread still uses
// the drive and the library's message queue on its way out: a job's resources
// are freed, and the library finished, only once the threads it started for
// the job are gone.
std::set<QString> ThreadIds() {
    std::set<QString> ids;
    QDirIterator it(QStringLiteral("/proc/self/task"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) ids.insert(it.next().section(u'/', -1));
    return ids;
}

// The threads in after that were not in before.
std::set<QString> StartedThreads(const std::set<QString>& before) {
    std::set<QString> started;
    for (const QString& id : ThreadIds())
        if (!before.count(id)) started.insert(id);
    return started;
}

bool AnyThreadLeft(const std::set<QString>& threads) {
    if (threads.empty()) return false;
    for (const QString& id : threads)
        if (QFileInfo::exists(QStringLiteral("/proc/self/task/") + id)) return true;
    return false;
}

// Takes the library's queued messages of severity SORRY and above.
QStringList TakeMessages() {
    QStringList texts;
    int code = 0, osErrno = 0;
    char text[BURN_MSGS_MESSAGE_LEN];
    char severity[80];
    while (burn_msgs_obtain(const_cast<char*>("SORRY"), &code, text, &osErrno, severity) == 1)
        texts << QString::fromLocal8Bit(text).trimmed();
    return texts;
}

// Takes the queued messages and tells whether one says that an earlier job
// still holds the drive.
bool RefusedAsBusy() {
    bool busy = false;
    int code = 0, osErrno = 0;
    char text[BURN_MSGS_MESSAGE_LEN];
    char severity[80];
    while (burn_msgs_obtain(const_cast<char*>("SORRY"), &code, text, &osErrno, severity) == 1)
        busy = busy || code == 0x00020102;
    return busy;
}

void DropMessages() {
    int code = 0, osErrno = 0;
    char text[BURN_MSGS_MESSAGE_LEN];
    char severity[80];
    burn_msgs_obtain(const_cast<char*>("NEVER"), &code, text, &osErrno, severity);
}

// One drive grabbed by its address for one job; released when dropped.
struct TGrab {
    burn_drive_info* infos = nullptr;
    burn_drive* drive = nullptr;

    TGrab() = default;
    TGrab(const TGrab&) = delete;
    TGrab& operator=(const TGrab&) = delete;
    ~TGrab() { Release(false); }

    bool Grab(const QString& address, bool load) {
        QByteArray adr = QFile::encodeName(address);
        if (burn_drive_scan_and_grab(&infos, adr.data(), load ? 1 : 0) != 1) {
            infos = nullptr;
            return false;
        }
        drive = infos[0].drive;
        return true;
    }
    void Release(bool eject) {
        if (!infos) return;
        burn_drive_release(drive, eject ? 1 : 0);
        burn_drive_info_free(infos);
        infos = nullptr;
        drive = nullptr;
    }
};

burn_disc_status DiscStatus(burn_drive* drive) {
    burn_disc_status status = burn_disc_get_status(drive);
    for (int i = 0; status == BURN_DISC_UNREADY && i < 100; ++i) {
        QThread::msleep(100);
        status = burn_disc_get_status(drive);
    }
    return status;
}

struct TDigestSourceData {
    burn_source* Inner = nullptr;
    std::shared_ptr<TImageDigest> Digest;
};

int DigestRead(burn_source* source, unsigned char* buffer, int size) {
    auto* d = static_cast<TDigestSourceData*>(source->data);
    burn_source* in = d->Inner;
    const int n = in->read_xt ? in->read_xt(in, buffer, size) : in->read(in, buffer, size);
    if (n > 0) {
        const std::lock_guard lock(d->Digest->Mutex);
        d->Digest->Hash.addData(QByteArrayView(reinterpret_cast<const char*>(buffer), n));
        d->Digest->Bytes += n;
    }
    return n;
}

off_t DigestGetSize(burn_source* source) {
    burn_source* in = static_cast<TDigestSourceData*>(source->data)->Inner;
    return in->get_size(in);
}

int DigestSetSize(burn_source* source, off_t size) {
    burn_source* in = static_cast<TDigestSourceData*>(source->data)->Inner;
    return in->set_size ? in->set_size(in, size) : 0;
}

void DigestFree(burn_source* source) {
    auto* d = static_cast<TDigestSourceData*>(source->data);
    burn_source_free(d->Inner);
    delete d;
}

int DigestCancel(burn_source* source) {
    burn_source* in = static_cast<TDigestSourceData*>(source->data)->Inner;
    return in->version > 0 && in->cancel ? in->cancel(in) : 0;
}

// A source that hands on inner's bytes and takes their digest; it holds a
// reference of inner of its own. The caller owns the one reference returned.
burn_source* DigestSource(burn_source* inner, std::shared_ptr<TImageDigest> digest) {
    auto* source = static_cast<burn_source*>(std::calloc(1, sizeof(burn_source)));
    if (!source) return nullptr;
    ++inner->refcount;
    source->refcount = 1;
    source->get_size = DigestGetSize;
    source->set_size = DigestSetSize;
    source->free_data = DigestFree;
    source->data = new TDigestSourceData{inner, std::move(digest)};
    source->version = 1;
    source->read_xt = DigestRead;
    source->cancel = DigestCancel;
    return source;
}

std::vector<std::pair<QString, int>> WriteSpeeds(burn_drive* drive) {
    std::vector<std::pair<QString, int>> speeds;
    burn_speed_descriptor* list = nullptr;
    if (burn_drive_get_speedlist(drive, &list) <= 0 || !list) return speeds;
    // the speeds reported for the loaded medium, else those of the drive
    for (int wanted : {2, 1}) {
        std::set<int, std::greater<>> values;
        int profile = 0;
        for (burn_speed_descriptor* s = list; s; s = s->next)
            if (s->source == wanted && s->write_speed > 0) {
                values.insert(s->write_speed);
                profile = s->profile_loaded;
            }
        for (int value : values)
            speeds.emplace_back(QString::number(value / OneTimes(profile), 'f', 2) + QLatin1Char('x'), value);
        if (!speeds.empty()) break;
    }
    burn_drive_free_speedlist(&list);
    return speeds;
}
} // namespace

struct TBurnEngine::TJob {
    enum Kind { Write, IsoFile, Erase } kind = Write;
    QString address;
    TGrab grab;
    TIsoStream stream;
    burn_disc* disc = nullptr;
    burn_session* session = nullptr;
    burn_track* track = nullptr;
    bool started = false;   // the first status was sent
    bool cancelled = false;
    int lastStatus = -1;
    QString tempFile;       // image files: written here, then renamed
    QString isoFile;
    std::set<QString> threads; // started by the library for this job
    // the digest of what the drive was given, and the read back of a disc
    std::shared_ptr<TImageDigest> digest = std::make_shared<TImageDigest>();
    bool verifying = false;
    std::thread verifier;
    std::atomic<bool> stopVerify{false};
    std::atomic<int> verifyPercent{0};
    std::atomic<bool> verifyDone{false};
    QString verifyError; // set by the verifier before verifyDone; empty when the disc matched

    ~TJob() {
        stopVerify = true;
        if (verifier.joinable()) verifier.join();
        if (disc) burn_disc_free(disc);
        if (session) burn_session_free(session);
        if (track) burn_track_free(track);
        grab.Release(false);
        if (!tempFile.isEmpty()) QFile::remove(tempFile);
    }
};

TBurnEngine::TBurnEngine() {
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &TBurnEngine::poll);
}

TBurnEngine::TBurnEngine(QStringList drives) : TBurnEngine() { drives_ = std::move(drives); }

std::unique_ptr<IDiscEngine> MakeDiscEngine() {
    int major = 0, minor = 0, micro = 0;
    burn_version(&major, &minor, &micro);
    const auto version = [](int a, int b, int c) { return (qint64(a) << 32) | (qint64(b) << 16) | c; };
    if (version(major, minor, micro) <
        version(burn_header_version_major, burn_header_version_minor, burn_header_version_micro))
        return nullptr;
    return std::make_unique<TBurnEngine>();
}

TBurnEngine::~TBurnEngine() {
    timer_.stop();
    if (job_ && job_->kind != TJob::Erase) burn_drive_cancel(job_->grab.drive);
    // an erase cannot be interrupted; the drive is waited for in any case
    for (int i = 0; job_ && burn_drive_get_status(job_->grab.drive, nullptr) != BURN_DRIVE_IDLE && i < 6000; ++i)
        QThread::msleep(50);
    waitForThreads();
    job_.reset();
    if (initialized_) burn_finish();
}

bool TBurnEngine::Initialize() {
    if (!initialized_) {
        if (burn_initialize() != 1) return false;
        initialized_ = true;
        // messages are taken from the queue and shown by the window, not printed
        burn_msgs_set_severities(const_cast<char*>("SORRY"), const_cast<char*>("NEVER"), const_cast<char*>(""));
    }
    return true;
}

QString TBurnEngine::address(int device) const {
    return device >= 0 && device < static_cast<int>(addresses_.size()) ? addresses_[static_cast<size_t>(device)]
                                                                       : QString();
}

std::vector<TDiscDevice> TBurnEngine::Devices() {
    std::vector<TDiscDevice> devices;
    addresses_.clear();
    if (!initialized_ || job_) return devices;
    if (!drives_.isEmpty()) {
        for (const QString& adr : drives_) {
            TGrab grab;
            if (!grab.Grab(adr, false)) continue;
            TDiscDevice device;
            device.DisplayName = adr;
            device.Index = static_cast<int>(addresses_.size());
            device.Speeds = WriteSpeeds(grab.drive);
            addresses_.push_back(adr);
            devices.push_back(std::move(device));
        }
        DropMessages();
        return devices;
    }
    burn_drive_info* infos = nullptr;
    unsigned int count = 0;
    int rc = 0;
    while ((rc = burn_drive_scan(&infos, &count)) == 0) QThread::msleep(10);
    if (rc < 0 || !infos) return devices;
    for (unsigned int i = 0; i < count; ++i) {
        burn_drive_info& info = infos[i];
        char adr[BURN_DRIVE_ADR_LEN] = {};
        const bool writer = info.write_cdr || info.write_cdrw || info.write_dvdr || info.write_dvdram;
        if (burn_drive_get_adr(&info, adr) <= 0 || !writer || burn_drive_grab(info.drive, 0) != 1) {
            burn_drive_info_forget(&info, 0);
            continue;
        }
        TDiscDevice device;
        device.DisplayName = QStringLiteral("%1 %2 (%3)")
                                 .arg(QString::fromLatin1(info.vendor).trimmed(),
                                      QString::fromLatin1(info.product).trimmed(), QString::fromLocal8Bit(adr));
        device.Index = static_cast<int>(addresses_.size());
        device.Speeds = WriteSpeeds(info.drive);
        burn_drive_release(info.drive, 0);
        addresses_.push_back(QFile::decodeName(adr));
        devices.push_back(std::move(device));
    }
    burn_drive_info_free(infos);
    DropMessages();
    return devices;
}

TMediaInfo TBurnEngine::MediaInfo(int device) {
    TMediaInfo media;
    TGrab grab;
    if (job_ || address(device).isEmpty() || !grab.Grab(address(device), false)) return media;
    const burn_disc_status status = DiscStatus(grab.drive);
    if (status == BURN_DISC_EMPTY || status == BURN_DISC_UNREADY) return media;
    int profile = 0;
    char name[80] = {};
    burn_disc_get_profile(grab.drive, &profile, name);
    media.MediaType = profile ? profile : -1;
    media.Writable = status == BURN_DISC_BLANK || OverwritableInPlace(profile);
    media.ReWritable = ReWritableKind(profile);
    media.CanErase = ErasableKind(profile) && burn_disc_erasable(grab.drive);
    media.FreeBytes = media.Writable ? static_cast<qint64>(burn_disc_available_space(grab.drive, nullptr)) : 0;
    DropMessages();
    return media;
}

qint64 TBurnEngine::ImageSize(const TIsoJob& job, QString* error) {
    const TIsoStream stream = MakeIsoStream(job, error, true);
    return stream ? stream.Size() : -1;
}

bool TBurnEngine::startWrite(const QString& adr, const TIsoJob& layout, int speed, int padding, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        job_.reset();
        return false;
    };
    if (!initialized_) return fail(QStringLiteral("The disc library is not ready."));
    TakeIsoFileWarnings(); // only this job's file warnings are sent
    TIsoStream stream = MakeIsoStream(layout, error);
    if (!stream) return fail(error ? *error : QString());
    if (imageStarted_) imageStarted_();
    DropMessages();
    job_->address = adr;
    if (!job_->grab.Grab(adr, false)) {
        const QStringList why = TakeMessages();
        return fail(why.isEmpty() ? QStringLiteral("The drive \"%1\" can not be used.").arg(adr) : why.join(QStringLiteral("; ")));
    }
    job_->stream = std::move(stream);
    job_->disc = burn_disc_create();
    job_->session = burn_session_create();
    job_->track = burn_track_create();
    burn_disc_add_session(job_->disc, job_->session, BURN_POS_END);
    burn_track_define_data(job_->track, 0, padding, 1, BURN_MODE1);
    burn_source* digested = DigestSource(job_->stream.get(), job_->digest);
    if (!digested) return fail(QStringLiteral("The image can not be handed to the drive."));
    const bool sourced = burn_track_set_source(job_->track, digested) == BURN_SOURCE_OK;
    burn_source_free(digested); // the track holds its own reference
    if (!sourced) return fail(QStringLiteral("The image can not be handed to the drive."));
    burn_session_add_track(job_->session, job_->track, BURN_POS_END);

    burn_write_opts* opts = burn_write_opts_new(job_->grab.drive);
    if (!opts) return fail(QStringLiteral("The drive can not be set up for writing."));
    burn_write_opts_set_perform_opc(opts, 0);
    burn_write_opts_set_multi(opts, 0);
    burn_write_opts_set_simulate(opts, 0);
    burn_write_opts_set_underrun_proof(opts, 1);
    burn_drive_set_speed(job_->grab.drive, 0, speed);
    char reasons[BURN_REASONS_LEN] = {};
    if (burn_write_opts_auto_write_type(opts, job_->disc, reasons, 0) == BURN_WRITE_NONE) {
        burn_write_opts_free(opts);
        return fail(QString::fromLocal8Bit(reasons).trimmed());
    }
    // The library reports a drive idle a moment before the thread of its last
    // job has left; a write started before that is refused at once with
    // "A drive operation is still going on". It is tried again for a while.
    for (int attempt = 0;; ++attempt) {
        const std::set<QString> before = ThreadIds();
        burn_disc_write(opts, job_->disc);
        job_->threads = StartedThreads(before);
        if (!RefusedAsBusy() || attempt == 150) break;
        QThread::msleep(20);
    }
    burn_write_opts_free(opts);
    timer_.start();
    return true;
}

bool TBurnEngine::StartWrite(int device, const TIsoJob& job, int speed, QString* error) {
    if (job_ || address(device).isEmpty()) {
        if (error) *error = QStringLiteral("The drive is not ready.");
        return false;
    }
    job_ = std::make_unique<TJob>();
    job_->kind = TJob::Write;
    // discs get the usual 300 KiB of padding, against drives that read ahead
    return startWrite(address(device), job, speed, 300 * 1024, error);
}

bool TBurnEngine::StartIsoFile(const TIsoJob& job, QString* error) {
    if (job_) {
        if (error) *error = QStringLiteral("Another job is running.");
        return false;
    }
    // the image goes to a new file beside its place, renamed there when complete
    const QFileInfo target(job.IsoFileName);
    QString temp;
    for (int attempt = 0; attempt < 100 && temp.isEmpty(); ++attempt) {
        const QString name = target.absoluteDir().filePath(
            QStringLiteral(".%1.tmp-%2").arg(target.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        QFile file(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) temp = name;
        else if (!QFileInfo::exists(name)) break; // not a clash of names: the folder cannot be written
    }
    if (temp.isEmpty()) {
        if (error) *error = QStringLiteral("\"%1\" can not be written.").arg(target.absoluteFilePath());
        return false;
    }
    job_ = std::make_unique<TJob>();
    job_->kind = TJob::IsoFile;
    job_->tempFile = temp;
    job_->isoFile = target.absoluteFilePath();
    return startWrite(QStringLiteral("stdio:") + temp, job, 0, 0, error);
}

bool TBurnEngine::StartErase(int device, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        job_.reset();
        return false;
    };
    if (job_ || address(device).isEmpty()) return fail(QStringLiteral("The drive is not ready."));
    job_ = std::make_unique<TJob>();
    job_->kind = TJob::Erase;
    DropMessages();
    if (!job_->grab.Grab(address(device), false)) return fail(QStringLiteral("The drive can not be used."));
    const burn_disc_status status = DiscStatus(job_->grab.drive);
    if (status != BURN_DISC_FULL && status != BURN_DISC_APPENDABLE) return fail(QStringLiteral("The disc is blank."));
    const std::set<QString> before = ThreadIds();
    burn_disc_erase(job_->grab.drive, 1);
    job_->threads = StartedThreads(before);
    timer_.start();
    return true;
}

void TBurnEngine::waitForThreads() {
    // bounded: a thread that never ends is left rather than hanging the program
    for (int i = 0; job_ && AnyThreadLeft(job_->threads) && i < 5000; ++i) QThread::msleep(1);
}

void TBurnEngine::Abort() {
    // erasing is done wholly by the drive and cannot be interrupted
    if (!job_ || job_->kind == TJob::Erase) return;
    job_->cancelled = true;
    if (job_->verifying) job_->stopVerify = true;
    else burn_drive_cancel(job_->grab.drive);
}

void TBurnEngine::Eject(int device) {
    TGrab grab;
    if (!job_ && !address(device).isEmpty() && grab.Grab(address(device), false)) grab.Release(true);
    DropMessages();
}

void TBurnEngine::CloseTray(int device) {
    TGrab grab;
    if (!job_ && !address(device).isEmpty()) grab.Grab(address(device), true);
    DropMessages();
}

void TBurnEngine::poll() {
    if (!job_) {
        timer_.stop();
        return;
    }
    if (job_->verifying) {
        if (job_->verifyDone) finishVerify();
        else if (events_) events_->OnWriteStatus(wsVerifying, job_->verifyPercent);
        return;
    }
    burn_progress progress{};
    const burn_drive_status status = burn_drive_get_status(job_->grab.drive, &progress);
    const int percent = progress.sectors > 0 ? std::clamp(progress.sector * 100 / progress.sectors, 0, 100) : 0;
    if (job_->kind == TJob::Erase) {
        if (!job_->started) {
            job_->started = true;
            if (events_) events_->OnEraseStatus(esStarted, 0);
        }
        if (status == BURN_DRIVE_IDLE && !AnyThreadLeft(job_->threads)) finishErase();
        else if (status == BURN_DRIVE_IDLE) return;
        else if (events_) events_->OnEraseStatus(esProgress, percent);
        return;
    }
    if (!job_->started) {
        job_->started = true;
        if (events_) events_->OnWriteStatus(wsPreparing, 0);
    }
    sendFileWarnings();
    // a cancel asked for while the job was still starting takes effect once it writes
    if (job_->cancelled && (status == BURN_DRIVE_WRITING || status == BURN_DRIVE_WRITING_SYNC))
        burn_drive_cancel(job_->grab.drive);
    int mapped = -1;
    switch (status) {
    case BURN_DRIVE_IDLE:
        // the job's thread is on its way out: it is finished at a later poll
        if (!AnyThreadLeft(job_->threads)) finishWrite();
        return;
    case BURN_DRIVE_WRITING: case BURN_DRIVE_WRITING_SYNC: case BURN_DRIVE_WRITING_PREGAP:
        if (events_) events_->OnWriteStatus(wsWriting, percent);
        return;
    case BURN_DRIVE_CLOSING_TRACK: mapped = wsClosingTrack; break;
    case BURN_DRIVE_WRITING_LEADIN: mapped = wsLeadIn; break;
    case BURN_DRIVE_WRITING_LEADOUT: mapped = wsLeadOut; break;
    case BURN_DRIVE_CLOSING_SESSION: mapped = wsUpdating; break;
    default: return;
    }
    if (mapped != job_->lastStatus) {
        job_->lastStatus = mapped;
        if (events_) events_->OnWriteStatus(mapped, percent);
    }
}

void TBurnEngine::sendFileWarnings() {
    // the files that went onto the disc other than they are: the job goes on
    for (const TIsoFileWarning& w : TakeIsoFileWarnings())
        if (events_) events_->OnTrackFileWarning(w.Text, w.Cause);
}

void TBurnEngine::finishWrite() {
    timer_.stop();
    verified_ = false;
    sendFileWarnings();
    const bool wroteWell = burn_drive_wrote_well(job_->grab.drive) == 1;
    if (wroteWell && !job_->cancelled && job_->kind == TJob::Write) {
        job_->stream.SetComplete();
        if (startVerify()) return;
    }
    std::unique_ptr<TJob> job = std::move(job_);
    const bool cancelled = job->cancelled;
    QStringList why = TakeMessages();
    if (wroteWell && !cancelled) job->stream.SetComplete();
    const bool toFile = job->kind == TJob::IsoFile;
    TDiscError error{toFile ? weOutputFile : weDevice, why};
    bool ok = wroteWell && !cancelled;
    if (ok && toFile) {
        // drop the drive (which closes the file) before putting the file in place
        job->grab.Release(false);
        if (std::rename(QFile::encodeName(job->tempFile).constData(), QFile::encodeName(job->isoFile).constData()) == 0) {
            job->tempFile.clear();
        } else {
            ok = false;
            error.Texts = QStringList{QStringLiteral("\"%1\" can not be written.").arg(job->isoFile)};
        }
    }
    job.reset(); // the drive is free and any partial image gone before anyone hears of the end
    if (!events_) return;
    if (ok) {
        events_->OnWriteStatus(wsCompleted, 100);
    } else if (cancelled) {
        events_->OnWriteStatus(wsCancelled, 0);
    } else {
        if (error.Texts.isEmpty()) error.Texts << QStringLiteral("The write did not complete.");
        events_->OnWriteError(error);
        events_->OnWriteStatus(wsFailed, 0);
    }
}

void TBurnEngine::finishErase() {
    timer_.stop();
    std::unique_ptr<TJob> job = std::move(job_);
    const bool ok = burn_drive_wrote_well(job->grab.drive) == 1;
    const QStringList why = TakeMessages();
    job.reset();
    if (!events_) return;
    if (ok) {
        events_->OnEraseStatus(esCompleted, 100);
        return;
    }
    TDiscError error{weDevice, why.isEmpty() ? QStringList{QStringLiteral("The disc was not erased.")} : why};
    events_->OnEraseError(error);
    events_->OnEraseStatus(esFailed, 0);
}

// The disc just written, read back from the start of its last session (the
// one written) and compared with the digest of what the drive was given.
bool TBurnEngine::startVerify() {
    TJob& job = *job_;
    const QByteArray expected = [&] {
        const std::lock_guard lock(job.digest->Mutex);
        return job.digest->Hash.result();
    }();
    const qint64 bytes = job.digest->Bytes;
    // the drive is taken afresh, so that it reads the disc as it is now
    job.grab.Release(false);
    DropMessages();
    if (!job.grab.Grab(job.address, false)) return false;
    int start = 0;
    if (burn_disc_get_msc1(job.grab.drive, &start) <= 0 || start < 0) start = 0;
    DropMessages();
    job.verifying = true;
    burn_drive* drive = job.grab.drive;
    job.verifier = std::thread([&job, drive, expected, bytes, start] {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        constexpr off_t kChunk = 32 * 2048;
        QByteArray buffer(kChunk, Qt::Uninitialized);
        const off_t base = off_t(start) * 2048;
        QString error;
        for (off_t done = 0; done < bytes && error.isEmpty(); done += kChunk) {
            if (job.stopVerify) return void(job.verifyDone = true);
            const off_t size = std::min<off_t>(kChunk, bytes - done);
            off_t count = 0;
            if (burn_read_data(drive, base + done, buffer.data(), size, &count, 0) <= 0 || count < size)
                error = QStringLiteral("The disc can not be read back at byte %1.").arg(qint64(done + count));
            else
                hash.addData(QByteArrayView(buffer.constData(), qsizetype(size)));
            job.verifyPercent = int(bytes > 0 ? (done + size) * 100 / bytes : 100);
        }
        if (error.isEmpty() && hash.result() != expected) error = QStringLiteral("The disc does not match the image.");
        job.verifyError = error;
        job.verifyDone = true;
    });
    timer_.start();
    return true;
}

void TBurnEngine::finishVerify() {
    timer_.stop();
    std::unique_ptr<TJob> job = std::move(job_);
    job->verifier.join();
    const bool cancelled = job->cancelled;
    const QString error = job->verifyError;
    QStringList why = TakeMessages();
    job.reset();
    if (!events_) return;
    if (cancelled) {
        events_->OnWriteStatus(wsCancelled, 0);
    } else if (error.isEmpty()) {
        verified_ = true;
        events_->OnWriteStatus(wsCompleted, 100);
    } else {
        events_->OnWriteError(TDiscError{weDevice, QStringList{error} + why});
        events_->OnWriteStatus(wsFailed, 0);
    }
}
