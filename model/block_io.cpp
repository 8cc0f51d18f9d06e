#include "model/block_io.h"

#include "model/action_records.h"
#include "model/errors.h"
#include "model/kinds/image_list_stream.h"
#include "model/stream_primitives.h"
#include "model/string_pool.h"

#include <QtCore/QVarLengthArray>
#include <cstring>
#include <memory>

namespace {
void require(bool ok) {
    if (!ok) throw ENestedFailure{};
}

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
// Whether any of the four UTF-16 units at units is below 14, as CR and LF
// are. Exact when none is: a unit below 14 always sets the top bit of its
// lane, and only a lower such unit can set the bit of a lane above it.
bool mayHoldBreak(const char* units) {
    uint64_t w;
    std::memcpy(&w, units, 8);
    return ((w - 0x000E000E000E000Eull) & ~w & 0x8000800080008000ull) != 0;
}

// SplitStoredLines of a stored text of n code units still in the stream's
// memory: each line is made straight from the stored units, without making
// the whole text first.
QStringList splitHeldLines(const char* units, qsizetype n) {
    auto at = [units](qsizetype i) {
        char16_t c;
        std::memcpy(&c, units + 2 * i, 2);
        return c;
    };
    // the lines' places first, so the list is made at its size
    struct TSpan {
        qsizetype Start, Length;
    };
    QVarLengthArray<TSpan, 16> spans;
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // four units at a time while none of them can be a break
        while (i + 4 <= n && !mayHoldBreak(units + 2 * i)) i += 4;
        if (i >= n) break;
        const char16_t c = at(i);
        if (c > u'\r' || (c != u'\r' && c != u'\n')) continue;
        spans.append({start, i - start});
        if (c == u'\r' && i + 1 < n && at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) spans.append({start, n - start});
    QStringList lines;
    lines.reserve(spans.size());
    for (const TSpan& span : spans) {
        const char* from = units + 2 * span.Start;
        // short lines share the pool's blocks while a project or page is read
        alignas(QString) unsigned char place[sizeof(QString)];
        auto* pooled = reinterpret_cast<QString*>(place);
        if (ConstructPooledString(pooled, from, int32_t(span.Length))) {
            lines.append(std::move(*pooled));
            std::destroy_at(pooled);
            continue;
        }
        QString line(span.Length, Qt::Uninitialized);  // empty but not null when the line is
        if (span.Length > 0) std::memcpy(line.data(), from, size_t(span.Length) * 2);
        lines.append(std::move(line));
    }
    return lines;
}
#endif
} // namespace

void TBlockWriter::String(QString& v, int) { require(WriteStreamString(s_, v)); }
void TBlockWriter::Font(TFont& v, int) { require(WriteStreamFont(s_, v)); }
void TBlockWriter::Picture(TPicture& v, int) { require(WriteStreamPicture(s_, v)); }
void TBlockWriter::Group(TZxActionsGroup& v, int) { require(WriteActionsGroup(s_, v)); }
void TBlockWriter::Lines(QStringList& v, int) { require(WriteStreamString(s_, JoinStoredLines(v))); }
void TBlockWriter::Bytes(QByteArray& v, int) {
    s_.WriteInt32(static_cast<int32_t>(v.size()));
    s_.WriteBytes(v);
}

void TBlockWriter::Pictures(TImageList& v, TColor transparent, int) { WriteImageListPictures(s_, v, transparent); }

void TBlockReader::String(QString& v, int since) {
    if (has(since)) require(ReadStreamString(s_, v));
}
void TBlockReader::Font(TFont& v, int since) {
    if (has(since)) require(ReadStreamFont(s_, v));
}
void TBlockReader::Picture(TPicture& v, int since) {
    if (has(since)) require(ReadStreamPicture(s_, v));
}
void TBlockReader::Group(TZxActionsGroup& v, int since) {
    if (has(since)) require(ReadActionsGroup(s_, v));
}
void TBlockReader::Lines(QStringList& v, int since) {
    if (!has(since)) return;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // the usual case: the text is in memory, so its lines are made from it directly
    if (const char* head = s_.PeekHeld(4)) {
        int32_t n;
        std::memcpy(&n, head, 4);
        if (n >= 0 && n <= (s_.Remaining() - 4) / 2) {
            const int64_t bytes = 4 + int64_t(n) * 2;
            if (const char* held = s_.PeekHeld(bytes)) {
                v = splitHeldLines(held + 4, n);
                s_.SkipHeld(bytes);
                return;
            }
        }
    }
#endif
    QString text;
    require(ReadStreamString(s_, text));
    v = SplitStoredLines(text);
}
void TBlockReader::Bytes(QByteArray& v, int since) {
    if (!has(since)) return;
    v = s_.ReadBytes(s_.ReadInt32());
}

void TBlockReader::Pictures(TImageList& v, TColor transparent, int since) {
    if (has(since)) ReadImageListPictures(s_, v, transparent);
}

QStringList SplitStoredLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines << text.mid(start);
    return lines;
}

QString JoinStoredLines(const QStringList& lines) {
    QString text;
    for (const QString& l : lines) text += l + QStringLiteral("\r\n");
    return text;
}

std::optional<int32_t> ReadBlockVersion(TStream& stream, int32_t current) {
    const int32_t v = stream.ReadInt32();
    if (v < 0 || v > current) {
        ShowDataError();
        return std::nullopt;
    }
    return v;
}
