#pragma once
// The 8-bit code pages of font character sets, as a metafile's text records
// and fonts use them: the bytes of a text drawn in a font of a character set
// are in that set's code page.

#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <cstdint>
#include <span>

struct TCharsetCodePage {
    uint8_t Charset;
    const char* Name;  // as Qt's converters know it
};

// The character sets with a code page of their own (Western, Central
// European, Cyrillic, Greek, Turkish, Baltic, Hebrew, Arabic, Vietnamese,
// Thai, Japanese, Simplified and Traditional Chinese, Korean), the Western
// one first.
std::span<const TCharsetCodePage> CharsetCodePages();

constexpr uint8_t kAnsiCharset = 0;
constexpr uint8_t kDefaultCharset = 1;
constexpr uint8_t kVietnameseCharset = 163;

// The code page of a character set; the Western one for the default set,
// null for a set of no known code page (symbol fonts among them).
const char* CharsetCodePage(uint8_t charset);

// The text of bytes written in a font of that character set; a set of no
// known code page gives each byte the character of its value.
QString DecodeCharsetText(QByteArrayView bytes, uint8_t charset);
