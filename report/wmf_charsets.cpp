#include "report/wmf_charsets.h"

#include "platform/font_charsets.h"

#include <QtCore/QTextBoundaryFinder>
#include <algorithm>
#include <bit>

namespace {
// The code pages in the order a character not in the font's own is looked
// for; the Western one first.
const std::span<const TCharsetCodePage> kCodePages = CharsetCodePages();
constexpr size_t kWestern = 0;

// The Western code page's byte of a character; none when it has none.
std::optional<uint8_t> cp1252Byte(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<uint8_t>(u);
    static constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return static_cast<uint8_t>(0x80 + i);
    return std::nullopt;
}
} // namespace

QByteArray Cp1252Bytes(const QString& text) {
    QByteArray out;
    for (QChar c : text) out.append(static_cast<char>(cp1252Byte(c.unicode()).value_or('?')));
    return out;
}

TCharsetEncoder::TCharsetEncoder(uint8_t fontCharset) : fontCharset_(fontCharset), own_(kWestern) {
    for (size_t i = 0; i < kCodePages.size(); ++i)
        if (kCodePages[i].Charset == fontCharset) own_ = i;
    // the default set names no code page of its own: its text is written as
    // the Western text it is
    if (fontCharset_ == kDefaultCharset) fontCharset_ = kAnsiCharset;
}

std::optional<QByteArray> TCharsetEncoder::encodeWhole(size_t page, QStringView ch) {
    if (page == kWestern) {
        const auto byte = ch.size() == 1 ? cp1252Byte(ch.front().unicode()) : std::nullopt;
        return byte ? std::optional<QByteArray>(QByteArray(1, static_cast<char>(*byte))) : std::nullopt;
    }
    auto& encoder = encoders_[page];
    auto& decoder = decoders_[page];
    if (!encoder) {
        encoder.emplace(kCodePages[page].Name);
        decoder.emplace(kCodePages[page].Name);
    }
    if (!encoder->isValid() || !decoder->isValid()) return std::nullopt;
    const QByteArray bytes = encoder->encode(ch);
    const bool failed = encoder->hasError();
    const QString back = bytes.isEmpty() ? QString() : QString(decoder->decode(bytes));
    // a converter keeps its error once it has one: a failure makes it anew,
    // so that the next character is judged on its own
    if (failed || decoder->hasError()) {
        encoder.emplace(kCodePages[page].Name);
        decoder.emplace(kCodePages[page].Name);
    }
    // a character the code page lacks comes out as a substitute: it does
    // not read back
    if (failed || bytes.isEmpty() || back != ch) return std::nullopt;
    return bytes;
}

std::optional<QByteArray> TCharsetEncoder::encode(size_t page, QStringView ch) {
    if (std::optional<QByteArray> whole = encodeWhole(page, ch)) return whole;
    if (kCodePages[page].Charset != kVietnameseCharset) return std::nullopt;
    // Vietnamese: the letter with as many of its marks as the code page has
    // it composed with, then each other mark on its own (a tone mark on a
    // letter with a circumflex is that letter and the mark)
    const QString parts = ch.toString().normalized(QString::NormalizationForm_D);
    const qsizetype marks = parts.size() - 1;
    if (marks < 1 || marks > 4) return std::nullopt;
    for (int kept = int(marks); kept >= 0; --kept) {
        for (unsigned chosen = 0; chosen < (1u << marks); ++chosen) {
            if (std::popcount(chosen) != kept) continue;
            QString letter = parts.left(1), rest;
            for (qsizetype m = 0; m < marks; ++m) (chosen >> m & 1u ? letter : rest) += parts[1 + m];
            std::optional<QByteArray> bytes = encodeWhole(page, letter.normalized(QString::NormalizationForm_C));
            for (qsizetype m = 0; bytes && m < rest.size(); ++m) {
                const std::optional<QByteArray> mark = encodeWhole(page, QStringView(rest).mid(m, 1));
                if (mark) *bytes += *mark;
                else bytes.reset();
            }
            if (bytes) return bytes;
        }
    }
    return std::nullopt;
}

std::vector<TCharsetRun> TCharsetEncoder::Runs(const QString& line) {
    std::vector<TCharsetRun> runs;
    std::optional<size_t> current;
    const auto start = [&](size_t page, qsizetype from) {
        current = page;
        runs.push_back(TCharsetRun{from, page == own_ ? fontCharset_ : kCodePages[page].Charset, QByteArray()});
    };
    // the text in the current run's code page; else in the font's own, then
    // the others in order, in a new run from `from`
    const auto place = [&](QStringView text, qsizetype from) {
        std::optional<QByteArray> bytes = current ? encode(*current, text) : std::nullopt;
        for (size_t n = 0; n <= kCodePages.size() && !bytes; ++n) {
            const size_t page = n == 0 ? own_ : n - 1;
            if ((n > 0 && page == own_) || page == current) continue;
            if ((bytes = encode(page, text))) start(page, from);
        }
        if (bytes) runs.back().Bytes += *bytes;
        return bytes.has_value();
    };
    // a letter with its combining marks is written whole, composed as far as
    // it composes ("e" and U+0301 as "é"), so that no mark is cut from its
    // letter into a run of another character set; a cluster that no code
    // page holds whole goes character by character
    const bool marks = std::any_of(line.begin(), line.end(), [](QChar c) { return c.isMark(); });
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, line);
    for (qsizetype from = 0; from < line.size();) {
        // without marks each character (or surrogate pair) stands alone
        qsizetype to = marks ? clusters.toNextBoundary()
                             : from + (line[from].isHighSurrogate() && from + 1 < line.size() ? 2 : 1);
        if (to <= from) to = line.size();
        const QString cluster = line.mid(from, to - from);
        const QString composed = cluster.normalized(QString::NormalizationForm_C);
        if (!place(composed, from)) {
            for (qsizetype i = 0; i < cluster.size();) {
                const bool pair = cluster[i].isHighSurrogate() && i + 1 < cluster.size() && cluster[i + 1].isLowSurrogate();
                const qsizetype length = pair ? 2 : 1;
                if (!place(QStringView(cluster).mid(i, length), from + i)) {
                    if (!current) start(own_, from + i);
                    runs.back().Bytes += '?';
                }
                i += length;
            }
        }
        from = to;
    }
    return runs;
}
