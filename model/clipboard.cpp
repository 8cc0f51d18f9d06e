/*
 * Moves a stream's bytes to and from the clipboard as one block under a caller-named format: a
 * little-endian int32 count, then the bytes. Both directions need a running GUI application and
 * rewind the stream to position 0 first. Stream errors become false rather than escaping.
 */
#include "model/clipboard.h"

#include "platform/exceptions.h"
#include "platform/streams.h"

#include <QtCore/QMimeData>
#include <QtCore/QtEndian>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <cstdint>
#include <limits>
#include <memory>

namespace {
constexpr qsizetype kCountBytes = 4;

// Null without a QGuiApplication, so both calls then return false.
QClipboard* clipboard() { return qGuiApp ? QGuiApplication::clipboard() : nullptr; }
} // namespace

bool StreamToClipboard(TStream* stream, const QString& format) {
    QClipboard* board = clipboard();
    if (!stream || format.isEmpty() || !board) return false;
    const int64_t size = stream->Size();
    // The count plus its 4 header bytes must fit an int32: a size of INT32_MAX - 3 would need
    // INT32_MAX + 1 bytes and is refused.
    if (size < 0 || size > std::numeric_limits<int32_t>::max() - kCountBytes) return false;
    QByteArray block(kCountBytes + size, Qt::Uninitialized);
    qToLittleEndian<int32_t>(static_cast<int32_t>(size), block.data());
    try {
        stream->SetPosition(0);
        stream->ReadBuffer(block.data() + kCountBytes, size);
    } catch (const EStreamError&) {
        return false;
    }
    auto mime = std::make_unique<QMimeData>();
    mime->setData(format, block);
    // The clipboard takes the mime data over, so the unique pointer lets it go.
    board->setMimeData(mime.release());
    return true;
}

bool ClipboardToStream(TStream* stream, const QString& format) {
    QClipboard* board = clipboard();
    if (!stream || format.isEmpty() || !board) return false;
    const QMimeData* mime = board->mimeData();
    if (!mime || !mime->hasFormat(format)) return false;
    const QByteArray block = mime->data(format);
    if (block.size() < kCountBytes) return false;
    const int32_t count = qFromLittleEndian<int32_t>(block.constData());
    // Bytes past count are ignored; a count of 0 writes nothing and still succeeds.
    if (count < 0 || count > block.size() - kCountBytes) return false;
    try {
        stream->SetPosition(0);
        stream->WriteBuffer(block.constData() + kCountBytes, count);
    } catch (const EStreamError&) {
        return false;
    }
    return true;
}
