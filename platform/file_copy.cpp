#include "platform/file_copy.h"

#include <QtCore/QFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
constexpr qint64 kChunk = 1 << 20;

bool copyThroughMemory(QFile& from, QFile& to, QString& error) {
    while (!from.atEnd()) {
        const QByteArray chunk = from.read(kChunk);
        if (chunk.isEmpty() && from.error() != QFileDevice::NoError) {
            error = from.errorString();
            return false;
        }
        if (chunk.isEmpty()) break;
        if (to.write(chunk) != chunk.size()) {
            error = to.errorString();
            return false;
        }
    }
    // what stayed buffered must reach the file too
    if (!to.flush()) {
        error = to.errorString();
        return false;
    }
    return true;
}
} // namespace

bool CopyFileContents(QFile& from, QFile& to, QString& error) {
    const int in = from.handle();
    const int out = to.handle();
    if (in >= 0 && out >= 0 && to.flush()) {
        // the kernel reads and writes at the descriptors' own positions
        const qint64 inAt = from.pos(), outAt = to.pos();
        if (::lseek(in, inAt, SEEK_SET) == inAt && ::lseek(out, outAt, SEEK_SET) == outAt) {
            qint64 copied = 0;
            for (;;) {
                const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
                if (n > 0) {
                    copied += n;
                    continue;
                }
                // some special files report no bytes to the kernel copy
                // although they have some: those go through memory
                if (n == 0 && (copied > 0 || from.size() <= inAt)) {
                    from.seek(inAt + copied);
                    to.seek(outAt + copied);
                    return true;
                }
                if (n == 0) {
                    from.seek(inAt);
                    to.seek(outAt);
                    break;
                }
                // not between these files (another file system, an old kernel):
                // the bytes go through memory from where the kernel stopped
                if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) {
                    from.seek(inAt + copied);
                    to.seek(outAt + copied);
                    break;
                }
                error = QString::fromLocal8Bit(std::strerror(errno));
                return false;
            }
        }
    }
    return copyThroughMemory(from, to, error);
}
