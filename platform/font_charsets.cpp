/*
 * Maps font character-set numbers to Qt codec names through one fixed table, and decodes text
 * bytes with those codecs. CharsetCodePage treats the default set as the Western one and searches
 * the table in order. DecodeCharsetText falls back to one Latin-1 character per byte when the set
 * has no entry.
 */
#include "platform/font_charsets.h"

#include <QtCore/QStringConverter>
#include <iterator>

namespace {
constexpr TCharsetCodePage kCodePages[] = {
    {kAnsiCharset, "windows-1252"}, {238, "windows-1250"}, {204, "windows-1251"}, {161, "windows-1253"},
    {162, "windows-1254"},          {186, "windows-1257"}, {177, "windows-1255"}, {178, "windows-1256"},
    {kVietnameseCharset, "windows-1258"}, {222, "windows-874"}, {128, "windows-31j"}, {134, "windows-936"},
    {136, "windows-950"},           {129, "windows-949"},
};
} // namespace

std::span<const TCharsetCodePage> CharsetCodePages() { return kCodePages; }

const char* CharsetCodePage(uint8_t charset) {
    if (charset == kDefaultCharset) charset = kAnsiCharset;
    for (const TCharsetCodePage& page : kCodePages)
        if (page.Charset == charset) return page.Name;
    return nullptr;
}

QString DecodeCharsetText(QByteArrayView bytes, uint8_t charset) {
    const char* name = CharsetCodePage(charset);
    if (!name) return QString::fromLatin1(bytes);
    QStringDecoder decoder(name);
    // A Qt build without that codec gives an invalid decoder, which is handled like a set with no
    // code page.
    if (!decoder.isValid()) return QString::fromLatin1(bytes);
    // a code page of base letters and combining marks (Vietnamese) reads
    // as the letters they make
    return QString(decoder.decode(bytes)).normalized(QString::NormalizationForm_C);
}
