/*
 * Turns the throwing TFileStream constructor into openers that return null, adds a bounded retry
 * loop, and routes reads of the running executable through /proc/self/exe. The retry settings are
 * one process-wide object, so a test can shorten PauseMs or install Sleep before calling the
 * openers.
 */
#include "model/file_access.h"

#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <cerrno>

namespace {
std::unique_ptr<TFileStream> tryOpen(const QString& fileName, int mode) {
    try {
        return std::make_unique<TFileStream>(fileName, mode);
    } catch (const EStreamError&) {
        return nullptr;  // errno still holds the reason
    }
}
} // namespace

TOpenRetries& OpenRetries() {
    static TOpenRetries retries;
    return retries;
}

QString RunningExecutablePath() {
    // symLinkTarget gives "" when the link cannot be read; when the file was removed, the target
    // carries the " (deleted)" suffix, which is cut off here.
    QString target = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted)) target.chop(deleted.size());
    return target;
}

std::unique_ptr<TFileStream> TryOpenForWrite(const QString& fileName) {
    return tryOpen(fileName, fmOpenWrite);
}

std::unique_ptr<TFileStream> TryOpenExeForRead(const QString& fileName) {
    const QString running = RunningExecutablePath();
    if (!running.isEmpty() && QFileInfo(fileName).absoluteFilePath() == QFileInfo(running).absoluteFilePath())
        return tryOpen(QStringLiteral("/proc/self/exe"), fmOpenRead);
    return tryOpen(fileName, fmOpenRead);
}

std::unique_ptr<TFileStream> TryOpenPageSource(const QString& fileName) {
    return tryOpen(fileName, fmOpenRead);
}

std::unique_ptr<TFileStream> OpenWithRetries(const std::function<std::unique_ptr<TFileStream>()>& opener,
                                             int attempts) {
    const TOpenRetries& r = OpenRetries();
    // With attempts of 0 or less, opener is never called and the result is null.
    for (int i = 0; i < attempts; ++i) {
        if (auto s = opener()) return s;
        if (i + 1 < attempts) {
            // The pause may change errno, so it is restored and a caller that gets null reads the
            // reason of the last failed open; no pause follows the last attempt, so 21 attempts
            // wait through at most 20 pauses.
            const int err = errno;
            if (r.Sleep)
                r.Sleep(r.PauseMs);
            else
                QThread::msleep(static_cast<unsigned long>(r.PauseMs));
            errno = err;
        }
    }
    return nullptr;
}
