/*
 * Turns bytes of unknown encoding into text. DecodeTextFile first looks for a byte-order mark,
 * then tries strict UTF-8, and falls back to DecodeCp1252, which cannot fail because every byte
 * maps to one character.
 */
#include "platform/text_codec.h"

#include <QtCore/QStringDecoder>
#include <array>
#include <optional>

namespace {
// 0x80-0x9F of code page 1252.
constexpr std::array<char16_t, 32> kAnsiHighChars = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeAs(QStringConverter::Encoding encoding, QByteArrayView bytes) {
    // Stateless keeps no state between calls, so an incomplete sequence at the end of bytes counts
    // as an error rather than being held back.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

std::optional<QString> strictUtf8Text(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // Any invalid or cut-off sequence rejects the whole input, so mixed text falls back to code
    // page 1252 instead of showing replacement characters; empty input decodes to an empty string.
    if (decoder.hasError()) return std::nullopt;
    return text;
}
} // namespace

QString DecodeCp1252(QByteArrayView bytes) {
    QString out;
    // Each byte yields exactly one UTF-16 unit.
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Outside 0x80-0x9F the byte value is the code point: 0xE9 gives U+00E9, while 0x85 takes
        // kAnsiHighChars[5].
        out += QChar(b >= 0x80 && b < 0xA0 ? kAnsiHighChars[b - 0x80] : char16_t(b));
    }
    return out;
}

QString DecodeTextFile(const QByteArray& bytes) {
    // A mark decides the encoding before any content check and is sliced off, so it never appears
    // in the text.
    if (bytes.startsWith("\xFF\xFE")) return decodeAs(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xFE\xFF")) return decodeAs(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xEF\xBB\xBF")) return decodeAs(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
    if (auto text = strictUtf8Text(bytes)) return *text;
    return DecodeCp1252(bytes);
}
