#pragma once
// Text for the 8-bit text records of a metafile: each run of a line in a
// font character set whose code page holds it (platform/font_charsets.h),
// so that no script is written as "?". Vietnamese letters with tone marks
// are written as their base letter and combining marks, as its code page
// holds them.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringConverter>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The Western code page's bytes of a text; "?" for what it does not hold.
QByteArray Cp1252Bytes(const QString& text);

struct TCharsetRun {
    qsizetype From = 0;  // where the run starts in the line
    uint8_t Charset = 0;
    QByteArray Bytes;    // the run in the character set's code page
};

class TCharsetEncoder {
public:
    // Runs take the font's own character set wherever it holds the text
    // (a character set of no known code page writes the Western one; the
    // default set's Western runs are written as Western, which every reader
    // reads alike).
    explicit TCharsetEncoder(uint8_t fontCharset);
    // The line in runs; one run (the font's) for text it holds whole, and
    // none for an empty line. A letter and its combining marks stay in one
    // run, composed; a character no code page holds is "?".
    std::vector<TCharsetRun> Runs(const QString& line);

private:
    std::optional<QByteArray> encode(size_t page, QStringView ch);
    // The character in the code page as it stands; none when it lacks it.
    std::optional<QByteArray> encodeWhole(size_t page, QStringView ch);
    uint8_t fontCharset_;
    size_t own_;  // the code page of the font's character set
    std::array<std::optional<QStringEncoder>, 14> encoders_;
    std::array<std::optional<QStringDecoder>, 14> decoders_;
};
