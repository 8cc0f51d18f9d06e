/*
 * Checks the version block embedded in an executable. The block is serialized into a fixed-size
 * area framed by begin and end markers, parsed back, found by scanning a file in chunks, and
 * rewritten in place. Helpers build a sample block, seeded random padding and files in a temporary
 * directory, so each test can place a serialized block at a chosen offset, including around chunk
 * boundaries. Parsing, reading, the two text getters and both patch functions are expected to
 * refuse malformed, ambiguous or oversized input by returning empty values or false. A refused
 * patch must leave the file byte for byte as it was.
 */
#include "tests/support/test_paths.h"
#include "platform/version_block.h"

#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr uint32_t kSmallBlock = 4096;

// Sets four texts, one empty and one with non-ASCII characters, and a 306-byte icon (6 leading
// bytes plus 300 repeated ones), so round trips cover empty and multi-byte UTF-8 values; the
// forged-header cases rely on these counts of four entries and 306 icon bytes.
TVersionBlock SampleBlock() {
    TVersionBlock b;
    b.Major = 2;
    b.Minor = 5;
    b.Release = 0;
    b.Build = 17;
    b.SetValue(kVerFileVersion, "2.5.0.17");
    b.SetValue(kVerOriginalFilename, "Sample.exe");
    b.SetValue(kVerFileDescription, QString::fromUtf8("Kassenbuch für Vereine \u2713"));
    b.SetValue(kVerCompanyName, "");
    b.Icon = QByteArray("\x00\x00\x01\x00\x01\x00", 6) + QByteArray(300, '\x5A');
    return b;
}

// The generator is seeded, so the same seed always yields the same bytes and a failing case
// repeats exactly; distinct seeds keep the padding before and after a block from matching.
QByteArray RandomBytes(qsizetype n, quint32 seed) {
    QRandomGenerator g(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (char& c : b) c = static_cast<char>(g.bounded(256));
    return b;
}

// Stores v little-endian, lowest byte first: 0x01020304 becomes 04 03 02 01 from pos on. It
// overwrites four bytes in place, so pos + 3 must lie inside b.
void PutU32(QByteArray& b, qsizetype pos, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[pos + i] = static_cast<char>(v >> (8 * i));
}

class VersionBlockFiles : public ::testing::Test {
protected:
    // Uses EXPECT rather than ASSERT, so a failed write is recorded while the caller still gets
    // the path; WriteOnly truncates any earlier file of that name.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(bytes), bytes.size());
        return path;
    }
    static QByteArray Contents(const QString& path) {
        QFile f(path);
        // A missing or unreadable file yields an empty array, which the callers' isEmpty
        // assertions turn into a clear failure.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A stand-in executable: random bytes with a block at an odd offset.
    QString FakeExe(const QString& name, const QByteArray& block, qsizetype before, qsizetype after) {
        // Seeds 1 and 2 fix the padding, so two files built with the same sizes differ only in
        // their block.
        return Write(name, RandomBytes(before, 1) + block + RandomBytes(after, 2));
    }
    // Created fresh for each test and removed with it, so names such as "exe" or "target.exe" can
    // be reused across cases.
    QTemporaryDir dir_;
};

TEST(VersionBlock, SerializeAndParseRoundTripUpToTheExactFit) {
    const TVersionBlock sample = SampleBlock();
    const QByteArray bytes = SerializeVersionBlock(sample, kSmallBlock);
    // Serialization pads to exactly the requested size whatever the content length, so a block can
    // be replaced in a file without moving the bytes after it.
    ASSERT_EQ(bytes.size(), qsizetype(kSmallBlock));
    EXPECT_TRUE(bytes.startsWith(VersionBlockBeginMarker()));
    EXPECT_TRUE(bytes.endsWith(VersionBlockEndMarker()));
    EXPECT_EQ(ParseVersionBlock(bytes), sample);
    EXPECT_EQ(ParseVersionBlock(bytes)->Value(kVerFileDescription), QString::fromUtf8("Kassenbuch für Vereine \u2713"));
    // An absent key gives a null text rather than an error.
    EXPECT_EQ(sample.Value(u"Missing"), QString());

    // Fill the block to the last byte before the end marker, then one more.
    TVersionBlock full;
    // With no texts and zero version numbers, an empty block takes kVersionBlockMinSize bytes. An
    // icon of kSmallBlock - kVersionBlockMinSize bytes therefore fills the block exactly, and one
    // byte more must make serialization return an empty array rather than a truncated block.
    full.Icon = QByteArray(kSmallBlock - kVersionBlockMinSize, '\x01');
    EXPECT_EQ(ParseVersionBlock(SerializeVersionBlock(full, kSmallBlock)), full);
    full.Icon.append('\x01');
    EXPECT_TRUE(SerializeVersionBlock(full, kSmallBlock).isEmpty());
}

TEST(VersionBlock, SerializeRefusesWhatCannotBeStored) {
    struct Case {
        const char* what;
        TVersionBlock block;
    };
    TVersionBlock longKey, beginInIcon, endInIcon;
    // 70000 one-byte characters exceed the 65535 that a 16-bit key length can hold.
    longKey.SetValue(QString(70000, 'k'), "v");
    beginInIcon.Icon = "ico" + VersionBlockBeginMarker();
    endInIcon.Icon = VersionBlockEndMarker() + "ico";
    for (const Case& c : {Case{"key longer than 65535 bytes", longKey}, Case{"icon holding the begin marker", beginInIcon},
                          Case{"icon holding the end marker", endInIcon}}) {
        SCOPED_TRACE(c.what);
        // Each case must yield an empty array rather than a block that could not be read back or
        // that would show a scanner a second marker.
        EXPECT_TRUE(SerializeVersionBlock(c.block, kVersionBlockSize).isEmpty());
    }
    // A text made of the marker's characters is stored as UTF-8, which differs.
    TVersionBlock markerText;
    markerText.SetValue(kVerProductName, QString::fromLatin1(VersionBlockBeginMarker()));
    const QByteArray stored = SerializeVersionBlock(markerText, kSmallBlock);
    // A count of one, the block's own begin marker, shows the stored text did not reproduce the
    // marker bytes.
    EXPECT_EQ(stored.count(VersionBlockBeginMarker()), 1);
    EXPECT_EQ(ParseVersionBlock(stored), markerText);
}

TEST_F(VersionBlockFiles, FindsTheBlockAtAnyOffset) {
    const TVersionBlock sample = SampleBlock();
    const QByteArray block = SerializeVersionBlock(sample, kSmallBlock);
    struct Case {
        const char* what;
        qsizetype before, after;
    };
    // Offsets are set against kVersionScanChunk. kVersionScanChunk - 7 starts the begin marker
    // seven bytes before a chunk ends. Subtracting the marker size makes the marker the chunk's
    // last bytes. Two chunks plus three bytes, with nothing after, puts the block at the very end
    // of a multi-chunk file.
    const Case cases[] = {
        {"whole file", 0, 0},
        {"odd offset", 12345, 777},
        {"begin marker split between chunks", kVersionScanChunk - 7, 1001},
        {"begin marker ends a chunk", kVersionScanChunk - qsizetype(kVersionMarkerSize), 3},
        {"end of a file of several chunks", 2 * kVersionScanChunk + 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = FakeExe("exe", block, c.before, c.after);
        EXPECT_EQ(ReadVersionBlock(path), sample);
        // Both getters read the text entries, not the numeric fields, as the bare block at the end
        // of the next test shows.
        EXPECT_EQ(GetFileVersionString(path), "2.5.0.17");
        EXPECT_EQ(GetOriginalFileName(path), "Sample.exe");
    }
}

TEST_F(VersionBlockFiles, NoFileOrNoBlockOrNoEntryGivesEmptyTexts) {
    const QByteArray block = SerializeVersionBlock(SampleBlock(), kSmallBlock);
    struct Case {
        const char* what;
        QString path;
    };
    // Each source must give no block and null texts. "block cut short" drops the final byte so the
    // end marker is incomplete, and kOwnExecutable carries no marker, as the last test checks.
    const Case cases[] = {
        {"missing file", dir_.filePath("missing.exe")},
        {"empty file", Write("empty", QByteArray())},
        {"random bytes", Write("random", RandomBytes(300000, 3))},
        {"begin marker alone", Write("begin", RandomBytes(11, 4) + VersionBlockBeginMarker())},
        {"block cut short", Write("cut", RandomBytes(11, 4) + block.first(block.size() - 1))},
        {"a program without a block", kOwnExecutable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ReadVersionBlock(c.path).has_value());
        EXPECT_EQ(GetFileVersionString(c.path), QString());
        EXPECT_EQ(GetOriginalFileName(c.path), QString());
    }

    // A valid block without the FileVersion and OriginalFilename entries: reading succeeds, yet
    // both getters return null texts, so they depend on those entries rather than on Major, Minor,
    // Release and Build.
    TVersionBlock bare;
    bare.SetValue(kVerCompanyName, "Nobody");
    const QString path = FakeExe("bare", SerializeVersionBlock(bare, kSmallBlock), 5, 5);
    ASSERT_TRUE(ReadVersionBlock(path).has_value());
    EXPECT_EQ(GetFileVersionString(path), QString());
    EXPECT_EQ(GetOriginalFileName(path), QString());
}

TEST_F(VersionBlockFiles, ForgedHeadersAreRefused) {
    const QByteArray good = SerializeVersionBlock(SampleBlock(), kSmallBlock);
    // Offset of the first entry's value-size field: past the header, the 16-bit key length and the
    // 11 bytes of "FileVersion", the key SampleBlock sets first.
    const qsizetype firstValueSize = kVersionHeaderSize + 2 + qsizetype(std::strlen("FileVersion"));
    struct Case {
        const char* what;
        qsizetype pos;
        uint32_t value;
    };
    // Each case overwrites one field with a value just past its limit or with 0xFFFFFFFF.
    // SampleBlock stores four entries, so a count of 5 claims one more than exists; its icon is
    // 306 bytes, so 305 is one short. The content case is one above the largest content the
    // exact-fit test accepts.
    const Case cases[] = {
        {"unknown format", 32, 2},
        {"block size beyond the file", 36, kSmallBlock + 1},
        {"huge block size", 36, 0xFFFFFFFFu},
        {"block size too small", 36, kVersionBlockMinSize - 1},
        {"content beyond the block", 40, kSmallBlock - kVersionBlockMinSize + 1},
        {"huge content size", 40, 0xFFFFFFFFu},
        {"huge entry count", 52, 0xFFFFFFFFu},
        {"one entry more than stored", 52, 5},
        {"huge icon size", 56, 0xFFFFFFFFu},
        {"icon size one short", 56, 305},
        {"key size beyond the content", kVersionHeaderSize, 0xFFFF},
        {"huge value size", firstValueSize, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray forged = good;
        // Only the key length is 16 bits wide, so it gets two bytes, low byte first, instead of
        // PutU32.
        if (c.pos == kVersionHeaderSize) {  // the key size is 16 bits
            forged[c.pos] = static_cast<char>(c.value);
            forged[c.pos + 1] = static_cast<char>(c.value >> 8);
        } else {
            PutU32(forged, c.pos, c.value);
        }
        EXPECT_FALSE(ParseVersionBlock(forged).has_value());
        const QString path = FakeExe("forged", forged, 101, 0);
        // The forged block is also embedded in a file, so the chunked reader must refuse it as
        // well, not only ParseVersionBlock.
        EXPECT_FALSE(ReadVersionBlock(path).has_value());
        EXPECT_EQ(GetOriginalFileName(path), QString());
    }
    EXPECT_TRUE(ParseVersionBlock(good).has_value());  // the cases above change one field each
}

TEST_F(VersionBlockFiles, PatchRewritesOnlyTheBlock) {
    // Odd sizes keep the block away from any aligned offset.
    const qsizetype before = 100001, after = 5003;
    const QString path = FakeExe("app.exe", SerializeVersionBlock(SampleBlock(), kSmallBlock), before, after);
    const QByteArray original = Contents(path);

    TVersionBlock patched = SampleBlock();
    patched.Major = 3;
    patched.Build = 65535;
    patched.SetValue(kVerOriginalFilename, "Kasse.exe");
    patched.SetValue(kVerLegalCopyright, "(c) 2024");
    patched.Icon = RandomBytes(2000, 5);
    ASSERT_TRUE(PatchVersionBlock(path, patched));

    EXPECT_EQ(ReadVersionBlock(path), patched);
    const QByteArray now = Contents(path);
    // The patch must keep the file length and leave the 100001 bytes before and 5003 bytes after
    // the block untouched.
    ASSERT_EQ(now.size(), original.size());
    EXPECT_EQ(now.first(before), original.first(before));
    EXPECT_EQ(now.last(after), original.last(after));

    // A smaller content clears what the larger one left behind.
    ASSERT_TRUE(PatchVersionBlock(path, TVersionBlock()));
    // The whole 4096-byte area must equal a fresh serialization of an empty block, so no byte of
    // the earlier 2000-byte icon survives past the shorter content.
    EXPECT_EQ(Contents(path).sliced(before, kSmallBlock), SerializeVersionBlock(TVersionBlock(), kSmallBlock));

    // a block whose end marker lies across two chunks is found and patched
    const QString split = FakeExe("split.exe", SerializeVersionBlock(SampleBlock(), kSmallBlock),
                                  kVersionScanChunk - kSmallBlock + 5, 77);
    // Placed kVersionScanChunk - kSmallBlock + 5 bytes in, the block ends five bytes past the
    // first chunk boundary.
    ASSERT_TRUE(PatchVersionBlock(split, patched));
    EXPECT_EQ(ReadVersionBlock(split), patched);

    // changed in place: one text set, the rest kept; a change that says no writes nothing
    ASSERT_TRUE(ChangeVersionBlock(split, [](TVersionBlock& b) {
        b.SetValue(kVerCompanyName, "Elsewhere");
        return true;
    }));
    patched.SetValue(kVerCompanyName, "Elsewhere");
    EXPECT_EQ(ReadVersionBlock(split), patched);
    const QByteArray kept = Contents(split);
    // A callback returning false makes ChangeVersionBlock return false, and the byte comparison
    // below confirms nothing was written.
    EXPECT_FALSE(ChangeVersionBlock(split, [](TVersionBlock& b) {
        b.Major = 9;
        return false;
    }));
    EXPECT_EQ(Contents(split), kept);
}

TEST_F(VersionBlockFiles, RefusedPatchLeavesTheFileUnchanged) {
    const QByteArray block = SerializeVersionBlock(SampleBlock(), kSmallBlock);
    TVersionBlock tooLarge = SampleBlock();
    // A 4096-byte icon cannot share a 4096-byte block with the markers and header.
    tooLarge.Icon = QByteArray(kSmallBlock, 'i');
    TVersionBlock holdsMarker = SampleBlock();
    holdsMarker.Icon += VersionBlockEndMarker();
    QByteArray forgedSize = block;
    // Claims a block twice the real size. The 8192 random bytes appended after it keep that
    // claimed size inside the file, so the case is not refused merely for running past the file's
    // end.
    PutU32(forgedSize, 36, kSmallBlock * 2);
    struct Case {
        const char* what;
        QByteArray file;
        TVersionBlock block;
    };
    // A patch must be refused where the block is missing or ambiguous: a second block, a stray
    // begin or end marker, or an end marker starting at kVersionScanChunk - 7 so that it straddles
    // a chunk boundary.
    const Case cases[] = {
        {"content does not fit", RandomBytes(33, 6) + block, tooLarge},
        {"icon holding a marker", RandomBytes(33, 6) + block, holdsMarker},
        {"no block", RandomBytes(5000, 7), SampleBlock()},
        {"two blocks", RandomBytes(33, 6) + block + RandomBytes(9, 8) + block, SampleBlock()},
        {"second begin marker", block + VersionBlockBeginMarker(), SampleBlock()},
        {"second end marker", block + VersionBlockEndMarker(), SampleBlock()},
        {"second end marker split between chunks",
         block + RandomBytes(kVersionScanChunk - kSmallBlock - 7, 10) + VersionBlockEndMarker(), SampleBlock()},
        {"forged block size", RandomBytes(33, 6) + forgedSize + RandomBytes(kSmallBlock * 2, 9), SampleBlock()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Write("target.exe", c.file);
        EXPECT_FALSE(PatchVersionBlock(path, c.block));
        EXPECT_EQ(Contents(path), c.file);
        // ChangeVersionBlock must refuse the same files and contents even though the callback
        // agrees to the change.
        EXPECT_FALSE(ChangeVersionBlock(path, [&](TVersionBlock& b) {
            b = c.block;
            return true;
        }));
        EXPECT_EQ(Contents(path), c.file);
    }
    EXPECT_FALSE(PatchVersionBlock(dir_.filePath("missing.exe"), SampleBlock()));
    // A patch on a missing path must fail without creating the file.
    EXPECT_FALSE(QFile::exists(dir_.filePath("missing.exe")));
}

// The real executable, built before this test program.
TEST_F(VersionBlockFiles, DesignerExecutableCarriesItsBlockOnce) {
    const QString exe = QuellExePath();
    const QByteArray bytes = Contents(exe);
    ASSERT_FALSE(bytes.isEmpty()) << QuellExePath().toStdString();
    // The built executable must hold each marker exactly once, so a patch finds one unambiguous
    // block.
    EXPECT_EQ(bytes.count(VersionBlockBeginMarker()), 1);
    EXPECT_EQ(bytes.count(VersionBlockEndMarker()), 1);
    // Neither this program nor the platform library holds a marker of its own.
    const QByteArray self = Contents(kOwnExecutable);
    ASSERT_FALSE(self.isEmpty());
    EXPECT_EQ(self.count(VersionBlockBeginMarker()), 0);
    EXPECT_EQ(self.count(VersionBlockEndMarker()), 0);

    const std::optional<TVersionBlock> block = ReadVersionBlock(exe);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(GetOriginalFileName(exe), "Quellarium.exe");
    // QUELL_FILE_VERSION must appear both as the version text entries and as the four numbers
    // joined with dots.
    EXPECT_EQ(GetFileVersionString(exe), QUELL_FILE_VERSION);
    EXPECT_EQ(block->Value(kVerProductVersion), QUELL_FILE_VERSION);
    EXPECT_EQ(QString("%1.%2.%3.%4").arg(block->Major).arg(block->Minor).arg(block->Release).arg(block->Build),
              QUELL_FILE_VERSION);
    EXPECT_TRUE(block->Icon.isEmpty());

    const QString copy = dir_.filePath("Other.exe");
    ASSERT_TRUE(QFile::copy(exe, copy));
    TVersionBlock patched = *block;
    patched.SetValue(kVerOriginalFilename, "Other.exe");
    patched.Icon = RandomBytes(100000, 10);
    // A 100000-byte icon, far larger than kSmallBlock, must still fit the executable's
    // kVersionBlockSize area.
    ASSERT_TRUE(PatchVersionBlock(copy, patched));
    EXPECT_EQ(GetOriginalFileName(copy), "Other.exe");
    EXPECT_EQ(ReadVersionBlock(copy), patched);
    EXPECT_EQ(GetOriginalFileName(exe), "Quellarium.exe");

    const QByteArray copied = Contents(copy);
    ASSERT_EQ(copied.size(), bytes.size());
    // at is the begin marker's offset; only the kVersionBlockSize bytes from there may differ
    // between the copy and the original.
    const qsizetype at = bytes.indexOf(VersionBlockBeginMarker());
    EXPECT_EQ(copied.first(at), bytes.first(at));
    EXPECT_EQ(copied.sliced(at + kVersionBlockSize), bytes.sliced(at + kVersionBlockSize));
}

}  // namespace
