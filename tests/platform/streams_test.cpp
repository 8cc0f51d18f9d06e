/*
 * Checks the stream classes against their contract: little-endian typed writes and reads, the
 * exceptions for short reads, refused counts and unopenable files, and the read buffer that file
 * and memory streams keep. The core check applies one seeded random sequence of reads, writes,
 * seeks, resizes and read-aheads both to a real stream and to TModelStream, a byte vector with a
 * position. After every step it compares results, position, size and remaining bytes. Because the
 * seeds are fixed, any mismatch repeats exactly. The remaining tests pin down buffer edges, writes
 * after reads, read-ahead, memory stream copies and moves, and peeking and skipping held bytes.
 */
#include "platform/streams.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

TEST(Streams, LittleEndianValuesRoundTrip) {
    TMemoryStream s;
    s.WriteInt32(-2);
    s.WriteInt16(0x1234);
    s.WriteDouble(1.5);
    s.WriteByte(0xAB);
    // The 15 bytes are 4 for the int32 (-2 is fe ff ff ff), 2 for 0x1234 stored low byte first, 8
    // for the IEEE double 1.5 (0x3FF8000000000000 reversed) and 1 for 0xAB.
    EXPECT_EQ(s.Bytes().toHex(), QByteArray("feffffff3412000000000000f83fab"));
    s.SetPosition(0);
    EXPECT_EQ(s.ReadInt32(), -2);
    EXPECT_EQ(s.ReadInt16(), 0x1234);
    EXPECT_EQ(s.ReadDouble(), 1.5);
    EXPECT_EQ(s.ReadByte(), 0xAB);
    // Every byte has been consumed, so a further one-byte read throws rather than returning a
    // default.
    EXPECT_THROW(s.ReadByte(), EReadError);
}

TEST(Streams, ShortReadFailsAndForgedCountIsRefused) {
    TMemoryStream s(QByteArray("\x01\x02\x03", 3));
    // Only 3 bytes are present, so a 4-byte read cannot complete.
    EXPECT_THROW(s.ReadInt32(), EReadError);

    TMemoryStream counts;
    counts.WriteInt32(1000);  // claims 1000 records of 10 bytes, but holds 20 bytes
    counts.WriteBytes(QByteArray(20, 'x'));
    counts.SetPosition(0);
    // After the 4-byte count, 20 bytes remain, and 1000 records of 10 bytes would need 10000, so
    // the count is refused as invalid data.
    EXPECT_THROW(counts.ReadCount(10), EInvalidData);
    counts.SetPosition(0);
    // Overwrites the count in place, because position 0 is inside the existing bytes; the size
    // stays 24.
    counts.WriteInt32(2);
    counts.SetPosition(0);
    // 2 records of 10 bytes need exactly the 20 bytes that remain, so the count is accepted.
    EXPECT_EQ(counts.ReadCount(10), 2);
}

TEST(Streams, FileStreamWritesReadsAndFailsToOpenMissingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    {
        // Scoped, so the writer is destroyed before the same path is reopened for reading.
        TFileStream f(path, fmCreate);
        f.WriteInt32(7);
        f.WriteBytes("abc");
        EXPECT_TRUE(f.Flush());
    }
    TFileStream r(path, fmOpenRead);
    // 4 bytes for the int32 plus 3 for "abc" give 7, so WriteBytes stores no terminator.
    EXPECT_EQ(r.Size(), 7);
    EXPECT_EQ(r.ReadInt32(), 7);
    EXPECT_EQ(r.ReadBytes(3), QByteArray("abc"));
    EXPECT_THROW(TFileStream(dir.filePath("missing"), fmOpenRead), EFOpenError);
}

// ---------------------------------------------------------------------------
// The read window: reads served from memory must behave exactly like reads
// made one call at a time. A plain model of a stream (a byte vector and a
// position) is driven with the same operations as the real streams.

#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Reference model for the random driver. known marks the bytes whose values are defined, so that
// comparisons skip bytes a memory stream leaves uninitialised when it grows.
class TModelStream {
public:
    // A memory stream leaves the bytes it grows by uninitialised; a file reads
    // them as zeros.
    explicit TModelStream(std::vector<char> start, bool gapsAreZero)
        : bytes(std::move(start)), known(bytes.size(), true), gapsAreZero_(gapsAreZero) {}

    int64_t Read(char* out, int64_t count) {
        // Clamps to what lies between pos and the end and treats a negative count as zero. For
        // example, size 10, pos 8 and count 5 give 2; pos 12 gives 0.
        const int64_t n = std::clamp<int64_t>(int64_t(bytes.size()) - pos, 0, std::max<int64_t>(count, 0));
        if (n > 0) std::memcpy(out, bytes.data() + pos, size_t(n));
        // SameAsRead indexes known from here, so it must follow the matching Read with no other
        // model read in between.
        lastReadAt = pos;
        pos += n;
        return n;
    }
    int64_t Write(const char* in, int64_t count) {
        if (count <= 0) return 0;
        // Writing past the end grows first. Size 10, pos 15, 3 bytes: it grows to 18, bytes 10..14
        // get the gap rule, and 15..17 become known.
        if (pos + count > int64_t(bytes.size())) grow(pos + count);
        std::memcpy(bytes.data() + pos, in, size_t(count));
        std::fill(known.begin() + pos, known.begin() + pos + count, true);
        pos += count;
        return count;
    }
    int64_t Seek(int64_t offset, TSeekOrigin origin) {
        const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? pos : int64_t(bytes.size());
        // Seeks before the start land on 0, while seeks past the end are allowed; the driver
        // requires the real stream to agree.
        pos = std::max<int64_t>(0, base + offset);
        return pos;
    }
    void SetSize(int64_t n) {
        n = std::max<int64_t>(0, n);
        // Growth goes through grow so that new bytes follow the gap rule. Shrinking truncates and
        // pulls pos back to the new end.
        if (n > Size()) grow(n);
        bytes.resize(size_t(n));
        known.resize(size_t(n));
        pos = std::min<int64_t>(pos, int64_t(bytes.size()));
    }
    int64_t Size() const { return int64_t(bytes.size()); }
    int64_t Remaining() const { return std::max<int64_t>(0, Size() - pos); }
    // Whether the n bytes from at on have defined values.
    bool Known(int64_t at, int64_t n) const {
        // Requires at + n <= Size(); callers check Remaining() >= 4 first.
        return std::all_of(known.begin() + at, known.begin() + at + n, [](bool k) { return k; });
    }
    // Takes over from actual the bytes the model cannot know, then compares.
    bool SameAsRead(const char* actual, const std::vector<char>& expected, int64_t n) const {
        for (int64_t i = 0; i < n; ++i)
            if (known[size_t(lastReadAt + i)] && actual[i] != expected[size_t(i)]) return false;
        return true;
    }
    // Final content check: sizes must match, and only known bytes are compared.
    bool SameBytes(const QByteArray& actual) const {
        if (actual.size() != Size()) return false;
        for (int64_t i = 0; i < Size(); ++i)
            if (known[size_t(i)] && actual[qsizetype(i)] != bytes[size_t(i)]) return false;
        return true;
    }

    // Public, so the driver reads pos and calls Seek on the model directly.
    std::vector<char> bytes;
    std::vector<bool> known;
    int64_t pos = 0;
    int64_t lastReadAt = 0;

private:
    // The bytes are zero-filled either way; gapsAreZero_ decides only whether those zeros count as
    // known and get checked.
    void grow(int64_t n) {
        bytes.resize(size_t(n), 0);
        known.resize(size_t(n), gapsAreZero_);
    }
    bool gapsAreZero_;
};

// Deterministic, so a failure always repeats.
class TRandom {
public:
    explicit TRandom(uint32_t seed) : state_(seed) {}
    // A 32-bit xorshift with shifts 13, 17 and 5. A zero state stays zero, and every seed used
    // here is nonzero.
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // n must be positive, because zero would divide by zero; each caller passes at least 1.
    int64_t Below(int64_t n) { return int64_t(Next() % uint32_t(n)); }

private:
    uint32_t state_;
};

// Fills n bytes from its own generator, so equal seeds give equal data.
std::vector<char> patternBytes(int64_t n, uint32_t seed) {
    TRandom r(seed);
    std::vector<char> v(static_cast<size_t>(n));
    for (auto& c : v) c = char(r.Next());
    return v;
}

// An unopenable file yields an empty array, so a later SameBytes fails unless the model is empty
// too.
QByteArray fileContents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs steps random operations on stream and on the model and compares every
// result. Lengths are chosen around the file stream's buffer size, so reads
// end inside it, on its edge and past it.
void driveAgainstModel(TStream& stream, TModelStream& model, uint32_t seed, int steps,
                       const std::function<void()>& readAhead = {}) {
    TRandom r(seed);
    const int64_t block = TFileStream::kReadBufferBytes;
    // Cases 2 and 4 give lengths within 4 bytes of one or two buffers, for example block - 4 to
    // block + 4, to hit the edges.
    auto length = [&]() -> int64_t {
        switch (r.Below(6)) {
        case 0: return r.Below(9);
        case 1: return r.Below(200);
        case 2: return block - 4 + r.Below(9);
        case 3: return r.Below(3 * block);
        case 4: return 2 * block + r.Below(9);
        default: return r.Below(5000);
        }
    };
    // Reaches up to 199 bytes past the end, so seeks and resizes also go beyond it; the max keeps
    // Below's argument at least 1.
    auto somewhere = [&]() -> int64_t { return r.Below(std::max<int64_t>(1, model.Size() + 200)); };
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step);
        switch (r.Below(12)) {
        case 0:
        case 1: {  // plain read
            const int64_t n = length();
            // One extra byte keeps data() usable when n is 0.
            std::vector<char> a(size_t(n) + 1), b(size_t(n) + 1);
            // The model reads first, to give the expected count and record where the read began.
            const int64_t got = model.Read(b.data(), n);
            ASSERT_EQ(stream.Read(a.data(), n), got);
            ASSERT_TRUE(model.SameAsRead(a.data(), b, got));
            break;
        }
        case 2: {  // typed reads, failing together at the end
            for (int i = 0; i < 1 + r.Below(40); ++i) {
                const int64_t left = model.Remaining();
                if (left >= 4) {
                    int32_t expected;
                    // Taken before the read, because Read advances pos.
                    const bool known = model.Known(model.pos, 4);
                    model.Read(reinterpret_cast<char*>(&expected), 4);
                    const int32_t actual = stream.ReadInt32();
                    if (known) {
                        // The model holds file-order bytes, so decoding them as little-endian
                        // gives the value the stream must return.
                        ASSERT_EQ(actual, qFromLittleEndian(expected));
                    }
                } else {
                    char scratch[4];
                    // The model still takes the few bytes left; the end-of-step position check
                    // then requires the failing stream read to take them too.
                    model.Read(scratch, 4);
                    ASSERT_THROW(stream.ReadInt32(), EReadError);
                }
            }
            break;
        }
        case 3: {  // buffered read of any length
            const int64_t n = length();
            std::vector<char> a(size_t(n) + 1), b(size_t(n) + 1);
            // A short ReadBuffer must throw, yet the stream's position must still match the
            // model's, which has moved to the end.
            const bool whole = model.Read(b.data(), n) == n;
            if (whole) {
                stream.ReadBuffer(a.data(), n);
                ASSERT_TRUE(model.SameAsRead(a.data(), b, n));
            } else {
                ASSERT_THROW(stream.ReadBuffer(a.data(), n), EReadError);
            }
            break;
        }
        case 4:
        case 5: {  // write
            const std::vector<char> data = patternBytes(length(), r.Next());
            ASSERT_EQ(stream.Write(data.data(), int64_t(data.size())), model.Write(data.data(), int64_t(data.size())));
            break;
        }
        case 6: {  // seek from the start
            const int64_t to = somewhere();
            ASSERT_EQ(stream.Seek(to, soBeginning), model.Seek(to, soBeginning));
            break;
        }
        case 7: {  // seek nearby, often inside what was just read
            // An offset in [-block, block), so most seeks land inside or just around a recently
            // filled buffer.
            const int64_t by = r.Below(2 * block) - block;
            ASSERT_EQ(stream.Seek(by, soCurrent), model.Seek(by, soCurrent));
            break;
        }
        case 8: {  // seek from the end, sometimes past it
            // An offset in [-block + 50, 50), so up to 49 bytes past the end.
            const int64_t by = r.Below(block) - block + 50;
            ASSERT_EQ(stream.Seek(by, soEnd), model.Seek(by, soEnd));
            break;
        }
        case 9: {  // resize
            const int64_t n = somewhere();
            // Nothing is returned here; the checks after the switch verify the position and the
            // size.
            stream.SetSize(n);
            model.SetSize(n);
            break;
        }
        case 10:
            // Only file streams pass a read-ahead; the model ignores it, since it must change
            // nothing observable.
            if (readAhead) readAhead();
            break;
        default: {  // a count bounded by what is left
            const int64_t left = model.Remaining();
            // An undefined count cannot be predicted, so both sides simply step over it and the
            // stream's value is discarded.
            if (left >= 4 && !model.Known(model.pos, 4)) {
                model.Seek(4, soCurrent);
                stream.ReadInt32();
            } else if (left >= 4) {
                int32_t v;
                model.Read(reinterpret_cast<char*>(&v), 4);
                v = qFromLittleEndian(v);
                const int64_t minBytes = 1 + r.Below(16);
                // Mirrors ReadCount's rule that the count be non-negative and v * minBytes <=
                // remaining, using integer division. With 20 left and minBytes 10, 3 is refused.
                // On refusal the model has already taken the 4 count bytes, and so must the
                // stream.
                if (v < 0 || v > model.Remaining() / minBytes)
                    ASSERT_THROW(stream.ReadCount(minBytes), EInvalidData);
                else
                    ASSERT_EQ(stream.ReadCount(minBytes), v);
            }
            break;
        }
        }
        // These three must agree after every step, including steps that threw.
        ASSERT_EQ(stream.Position(), model.pos);
        ASSERT_EQ(stream.Size(), model.Size());
        ASSERT_EQ(stream.Remaining(), model.Remaining());
    }
}

} // namespace

TEST(StreamWindow, MemoryStreamMatchesTheModelUnderMixedOperations) {
    for (uint32_t seed : {1u, 2u, 3u, 0xC0FFEEu, 77777u}) {
        const std::vector<char> start = patternBytes(150000, seed);
        TMemoryStream s(QByteArray(start.data(), qsizetype(start.size())));
        // Grown bytes are unknown here, because a memory stream leaves them uninitialised.
        TModelStream model(start, false);
        driveAgainstModel(s, model, seed, 400);
        EXPECT_TRUE(model.SameBytes(s.Bytes()));
    }
}

TEST(StreamWindow, FileStreamMatchesTheModelUnderMixedOperations) {
    QTemporaryDir dir;
    for (uint32_t seed : {1u, 2u, 3u, 0xC0FFEEu, 77777u}) {
        const QString path = dir.filePath(QStringLiteral("mixed%1.bin").arg(seed));
        const std::vector<char> start = patternBytes(200000, seed);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(start.data(), qint64(start.size()));
        }
        // Gaps in a file read back as zeros, so the model can check them.
        TModelStream model(start, true);
        {
            TFileStream s(path, fmOpenReadWrite);
            // A separate generator for the read-ahead lengths, so calling it never shifts the
            // driver's own random sequence.
            TRandom r(seed * 31u);
            driveAgainstModel(s, model, seed, 400, [&] { s.ReadAhead(r.Below(3 * TFileStream::kReadBufferBytes)); });
            // The stream is flushed and destroyed before the file is read back from disk.
            EXPECT_TRUE(s.Flush());
        }
        EXPECT_TRUE(model.SameBytes(fileContents(path)));
    }
}

TEST(StreamWindow, FileReadsCrossTheBufferEdge) {
    QTemporaryDir dir;
    const QString path = dir.filePath("edge.bin");
    const int64_t block = TFileStream::kReadBufferBytes;
    QByteArray bytes(3 * block + 10, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + i / 256);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Expected values are decoded straight from the written bytes.
    auto int32At = [&](int64_t at) { return qFromLittleEndian<int32_t>(bytes.constData() + at); };

    TFileStream s(path, fmOpenRead);
    // The 4-byte read takes 2 bytes from the end of the first buffer and 2 from the next one,
    // leaving the position at block + 2.
    s.SetPosition(block - 2);  // straddles the first buffer's end
    EXPECT_EQ(s.ReadInt32(), int32At(block - 2));
    EXPECT_EQ(s.Position(), block + 2);
    // Moves 4 bytes before the previous read, so part of the re-read comes from data already
    // fetched.
    s.SetPosition(block - 6);  // back into the buffer just read
    EXPECT_EQ(s.ReadInt32(), int32At(block - 6));
    EXPECT_EQ(s.ReadInt32(), int32At(block - 2));

    // a read longer than the buffer, starting inside it
    s.SetPosition(100);
    EXPECT_EQ(s.ReadInt16(), qFromLittleEndian<int16_t>(bytes.constData() + 100));
    // Starts at 102, inside the current buffer, and spans two full buffer lengths.
    EXPECT_EQ(s.ReadBytes(2 * block), bytes.mid(102, 2 * block));
    EXPECT_EQ(s.Position(), 102 + 2 * block);
    // Ends at 3 * block, leaving the last 10 bytes unread.
    EXPECT_EQ(s.ReadBytes(block - 102), bytes.mid(102 + 2 * block, block - 102));

    // the end of the file
    s.Seek(-3, soEnd);
    EXPECT_EQ(s.Remaining(), 3);
    EXPECT_THROW(s.ReadInt32(), EReadError);
    // The failed read still consumes the 3 available bytes, unlike a failed read with nothing
    // left.
    EXPECT_EQ(s.Position(), bytes.size());  // the three bytes there were taken
    char scratch[8];
    EXPECT_EQ(s.Read(scratch, 8), 0);
    // Seeking past the end is allowed and returns the new position; Remaining then reports 0
    // rather than a negative number.
    EXPECT_EQ(s.Seek(5, soEnd), bytes.size() + 5);
    EXPECT_EQ(s.Remaining(), 0);
    EXPECT_EQ(s.Read(scratch, 8), 0);
}

TEST(StreamWindow, FileWriteAfterReadLandsAtThePositionAndReadsBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("rw.bin");
    {
        TFileStream f(path, fmCreate);
        // 50000 int32 values make 200000 bytes, with value i at offset 4 * i.
        for (int32_t i = 0; i < 50000; ++i) f.WriteInt32(i);
    }
    TFileStream s(path, fmOpenReadWrite);
    EXPECT_EQ(s.ReadInt32(), 0);
    EXPECT_EQ(s.ReadInt32(), 1);  // the buffer now holds far more than was read
    // The write lands at position 8, the logical position, not where the file's read buffer
    // stopped.
    s.WriteInt32(-2);             // replaces 2, not a value further on
    EXPECT_EQ(s.Position(), 12);
    EXPECT_EQ(s.ReadInt32(), 3);
    s.SetPosition(8);
    EXPECT_EQ(s.ReadInt32(), -2);

    // rewrite a header after reading on, then go back to the end
    s.SetPosition(40000);
    // Offset 40000 holds value 40000 / 4.
    EXPECT_EQ(s.ReadInt32(), 10000);
    const int64_t end = s.Seek(0, soEnd);
    EXPECT_EQ(end, 200000);
    s.SetPosition(4);
    s.WriteInt32(-1);
    s.SetPosition(end);
    // Writing at the end grows the file by 4 bytes.
    s.WriteInt32(50000);
    EXPECT_EQ(s.Size(), 200004);
    s.SetPosition(0);
    EXPECT_EQ(s.ReadInt32(), 0);
    EXPECT_EQ(s.ReadInt32(), -1);
    s.Seek(-4, soEnd);
    EXPECT_EQ(s.ReadInt32(), 50000);

    // cutting the file back below the position moves the position to the end
    s.SetPosition(100);
    // Offset 100 holds value 25, leaving the position at 104.
    EXPECT_EQ(s.ReadInt32(), 25);
    // Truncating below the position, 104, pulls it back to 50.
    s.SetSize(50);
    EXPECT_EQ(s.Size(), 50);
    EXPECT_EQ(s.Position(), 50);
    s.SetPosition(44);
    EXPECT_EQ(s.ReadInt32(), 11);
    // Only 2 bytes remain at 48, so the read fails.
    EXPECT_THROW(s.ReadInt32(), EReadError);
    s.Flush();
    EXPECT_EQ(fileContents(path).size(), 50);
}

TEST(StreamWindow, ReadAheadChangesNothingButTheBuffering) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ahead.bin");
    QByteArray bytes(300000, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 13 + 5);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    TFileStream s(path, fmOpenRead);
    s.SetPosition(1000);
    // Read-ahead fills the buffer but leaves the position unchanged.
    s.ReadAhead(200000);  // more than the usual buffer
    EXPECT_EQ(s.Position(), 1000);
    EXPECT_EQ(s.ReadBytes(10), bytes.mid(1000, 10));
    s.ReadAhead(250000);  // keeps what is held, reaches further
    EXPECT_EQ(s.ReadBytes(249000), bytes.mid(1010, 249000));
    s.SetPosition(299990);
    // The request is limited by the file, so exactly 10 bytes stay readable.
    s.ReadAhead(1 << 30);  // no further than the file
    EXPECT_EQ(s.Remaining(), 10);
    EXPECT_EQ(s.ReadBytes(10), bytes.right(10));
    EXPECT_THROW(s.ReadByte(), EReadError);
    s.SetPosition(400000);
    // From beyond the end there is nothing to fetch; the later read returns 0 without throwing.
    s.ReadAhead(100);  // past the end: nothing to bring in
    EXPECT_EQ(s.Position(), 400000);
    char c;
    EXPECT_EQ(s.Read(&c, 1), 0);
}

TEST(StreamWindow, MemoryStreamWindowFollowsItsBytes) {
    QByteArray shared("abcdefgh");
    TMemoryStream s(shared);
    EXPECT_EQ(s.ReadByte(), 'a');
    // Changing the source array afterwards does not reach the stream's bytes.
    shared[1] = 'X';  // the stream keeps its own bytes
    EXPECT_EQ(s.ReadByte(), 'b');

    // writing past the end grows the bytes (possibly moving them)
    s.Seek(2, soEnd);
    EXPECT_EQ(s.Position(), 10);
    EXPECT_EQ(s.Remaining(), 0);
    // With nothing left to take, the failed read leaves the position unchanged.
    EXPECT_THROW(s.ReadByte(), EReadError);
    EXPECT_EQ(s.Position(), 10);
    // Writing at 10 grows the 8 bytes to 5010: a 2-byte gap, then 5000 'z'.
    s.WriteBytes(QByteArray(5000, 'z'));
    EXPECT_EQ(s.Size(), 5010);
    s.SetPosition(6);
    EXPECT_EQ(s.ReadBytes(2), QByteArray("gh"));
    s.SetPosition(10);
    EXPECT_EQ(s.ReadByte(), 'z');

    // copies and moves keep the position and read their own bytes
    s.SetPosition(3);
    // The copy starts at position 3 with its own bytes, so the 'Q' written to s is never seen by
    // the copy.
    TMemoryStream copy(s);
    s.SetPosition(0);
    s.WriteByte('Q');
    EXPECT_EQ(copy.Position(), 3);
    EXPECT_EQ(copy.ReadByte(), 'd');
    copy.SetPosition(0);
    EXPECT_EQ(copy.ReadByte(), 'a');
    TMemoryStream moved(std::move(copy));
    EXPECT_EQ(moved.Position(), 1);
    EXPECT_EQ(moved.ReadByte(), 'b');
    TMemoryStream assigned;
    // Copy assignment carries moved's position 2, so the next byte is 'c'.
    assigned = moved;
    EXPECT_EQ(assigned.ReadByte(), 'c');
    // s is at 1 after writing 'Q', and move assignment keeps that position.
    assigned = std::move(s);
    EXPECT_EQ(assigned.Position(), 1);
    EXPECT_EQ(assigned.ReadByte(), 'b');

    // cutting back, clearing and taking the bytes
    assigned.SetPosition(4000);
    // Position 4000 lies past the new size of 100, so it is pulled back to 100; offsets 98 and 99
    // fall inside the 'z' run.
    assigned.SetSize(100);
    EXPECT_EQ(assigned.Position(), 100);
    assigned.SetPosition(98);
    EXPECT_EQ(assigned.ReadBytes(2), QByteArray("zz"));
    // TakeBytes hands over all 100 bytes and leaves an empty stream at position 0.
    const QByteArray taken = assigned.TakeBytes();
    EXPECT_EQ(taken.size(), 100);
    EXPECT_EQ(assigned.Size(), 0);
    EXPECT_EQ(assigned.Position(), 0);
    EXPECT_THROW(assigned.ReadByte(), EReadError);
    assigned.WriteInt32(9);
    assigned.Clear();
    EXPECT_EQ(assigned.Position(), 0);
    EXPECT_EQ(assigned.Size(), 0);
}

// PeekHeld(n) returns a pointer to the next n bytes the stream already holds, without moving. It
// returns null for 0 or for more than is held. SkipMatching advances only when those held bytes
// equal the pattern.
TEST(StreamWindow, PeekAndSkipOnlyWhatIsHeld) {
    TMemoryStream m(QByteArray("abcdef"));
    EXPECT_EQ(m.PeekHeld(0), nullptr);
    ASSERT_NE(m.PeekHeld(6), nullptr);
    EXPECT_EQ(std::memcmp(m.PeekHeld(6), "abcdef", 6), 0);
    EXPECT_EQ(m.PeekHeld(7), nullptr);
    EXPECT_EQ(m.Position(), 0);
    m.SkipHeld(2);
    EXPECT_EQ(m.ReadByte(), 'c');
    EXPECT_FALSE(m.SkipMatching("dX", 2));  // differs: nothing moves
    EXPECT_EQ(m.Position(), 3);
    EXPECT_FALSE(m.SkipMatching("defg", 4));  // runs past the end
    EXPECT_EQ(m.Position(), 3);
    EXPECT_TRUE(m.SkipMatching("de", 2));
    EXPECT_EQ(m.Position(), 5);
    // Position 9 lies past the 6-byte end, so nothing is held.
    m.Seek(3, soEnd);
    EXPECT_EQ(m.PeekHeld(1), nullptr);
    EXPECT_FALSE(m.SkipMatching("f", 1));

    // a file stream holds only what its buffer holds
    QTemporaryDir dir;
    const QString path = dir.filePath("peek.bin");
    const int64_t block = TFileStream::kReadBufferBytes;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(block + 100, 'q'));
    }
    TFileStream s(path, fmOpenRead);
    // A file stream holds nothing until its first read fills the buffer.
    EXPECT_EQ(s.PeekHeld(1), nullptr);  // nothing read yet
    EXPECT_EQ(s.ReadByte(), 'q');
    EXPECT_NE(s.PeekHeld(block - 1), nullptr);
    // After one byte, the buffer covers block - 1 more bytes, although the file has block + 99
    // left.
    EXPECT_EQ(s.PeekHeld(block), nullptr);  // past the buffer, though not past the file
    // Needs more than the buffer holds, so it fails and the position stays at 1.
    EXPECT_FALSE(s.SkipMatching(QByteArray(block, 'q').constData(), block));
    EXPECT_EQ(s.Position(), 1);
    EXPECT_TRUE(s.SkipMatching("qqq", 3));
    EXPECT_EQ(s.Position(), 4);
}
