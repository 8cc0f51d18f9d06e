#pragma once
// Text for the 8-bit text records of a metafile: each run of a line in a
// font character set whose code page holds it (Western, Central European,
// Cyrillic, Greek, Turkish, Baltic, Hebrew, Arabic, Vietnamese, Thai,
// Japanese, Simplified and Traditional Chinese, Korean), so that no script
// is written as "?".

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
    // (a character set of no known code page writes the Western one).
    explicit TCharsetEncoder(uint8_t fontCharset);
    // The line in runs; one run (the font's) for text it holds whole, and
    // none for an empty line. A character no code page holds is "?".
    std::vector<TCharsetRun> Runs(const QString& line);

private:
    std::optional<QByteArray> encode(size_t page, QStringView ch);
    uint8_t fontCharset_;
    size_t own_;  // the code page of the font's character set
    std::array<std::optional<QStringEncoder>, 14> encoders_;
    std::array<std::optional<QStringDecoder>, 14> decoders_;
};
