/*
 * Splits an ini file's bytes into lines, each holding its raw body, its raw line end and its
 * decoded text, and writes them back byte for byte. Load picks the encoding from a byte-order mark
 * or, when there is none, from whether the bytes are valid UTF-8. Decode and Encode then use that
 * one encoding for every line. Replace and Insert encode only the new text, switching a Latin-1
 * file to UTF-8 first when the text needs it. WriteTo emits the mark and then each line with its
 * end.
 */
#include "catalogue/ini_text.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>

#include <algorithm>

namespace {
// An ini file is small; a device or a huge file named here is not read.
constexpr qint64 kMaxIniBytes = 16 << 20;

int UnitWidth(TIniText::TEncoding e) { return e == TIniText::Utf16LE || e == TIniText::Utf16BE ? 2 : 1; }

// Whether the code unit at i is the ASCII character c.
bool IsUnit(const QByteArray& bytes, qsizetype i, char c, TIniText::TEncoding e) {
    switch (e) {
    // In UTF-16 an ASCII unit is that byte paired with a zero byte, in the order of the encoding.
    // Callers keep i + 1 in range by stepping whole units.
    case TIniText::Utf16LE: return bytes[i] == c && bytes[i + 1] == '\0';
    case TIniText::Utf16BE: return bytes[i] == '\0' && bytes[i + 1] == c;
    default: return bytes[i] == c;
    }
}

bool IsValidUtf8(const QByteArray& bytes) {
    // hasError is set by any invalid sequence anywhere in bytes. The decoded text is discarded.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    [[maybe_unused]] const QString text = decoder(bytes);
    return !decoder.hasError();
}
} // namespace

bool TIniText::Load(const QString& fileName) {
    // State is reset before any return, so a failed or empty load leaves an empty UTF-8 text with
    // no mark.
    encoding_ = Utf8;
    mark_.clear();
    lines_.clear();
    if (fileName.isEmpty()) return true;
    const QFileInfo info(fileName);
    // A dangling symbolic link is not treated as a missing file. It falls through and fails the
    // isFile test below.
    if (!info.exists() && !info.isSymLink()) return true;
    QFile file(fileName);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) return false;
    // the size first: the buffer is the file's, not the bound's
    const qint64 size = file.size();
    if (size > kMaxIniBytes) return false;
    // Asking for one byte more than the size makes a file that grew past the limit after size()
    // fail the check below.
    const QByteArray bytes = file.read(size + 1);
    if (bytes.size() > kMaxIniBytes || file.error() != QFileDevice::NoError) return false;

    if (bytes.startsWith("\xFF\xFE")) {
        encoding_ = Utf16LE;
        mark_ = bytes.left(2);
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding_ = Utf16BE;
        mark_ = bytes.left(2);
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        // A UTF-8 mark keeps the Utf8 encoding set above. The mark's bytes are kept so WriteTo can
        // put them back.
        mark_ = bytes.left(3);
    } else if (!IsValidUtf8(bytes)) {
        encoding_ = Latin1;
    }

    const int w = UnitWidth(encoding_);
    qsizetype start = mark_.size();
    // The scan starts after the mark and moves whole code units. In UTF-16 this keeps a 0x0A byte
    // that belongs to another character from being taken as a line end.
    for (qsizetype i = start; i + w <= bytes.size(); i += w) {
        if (w == 1) {
            // one byte a unit: the next line end found at once
            i = bytes.indexOf('\n', i);
            if (i < 0) break;
        } else if (!IsUnit(bytes, i, '\n', encoding_)) {
            continue;
        }
        qsizetype endAt = i;
        // A CR just before the LF belongs to the line end, not the body: a=1 followed by CR LF
        // gives body a=1 and end CR LF. A CR anywhere else stays in the body.
        if (endAt - w >= start && IsUnit(bytes, endAt - w, '\r', encoding_)) endAt -= w;
        const QByteArray body = bytes.mid(start, endAt - start);
        lines_.append({body, bytes.mid(endAt, i + w - endAt), Decode(body)});
        start = i + w;
    }
    // Bytes after the last LF form a final line with an empty end. A file that ends in LF gets no
    // empty extra line.
    if (start < bytes.size()) {
        const QByteArray body = bytes.mid(start);
        lines_.append({body, {}, Decode(body)});
    }
    return true;
}

QString TIniText::Decode(const QByteArray& bytes) const {
    switch (encoding_) {
    case Latin1: return QString::fromLatin1(bytes);
    case Utf16LE:
    case Utf16BE: {
        QStringDecoder decoder(encoding_ == Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        return decoder(bytes);
    }
    default: return QString::fromUtf8(bytes);
    }
}

QByteArray TIniText::Encode(const QString& text) const {
    switch (encoding_) {
    case Latin1: return text.toLatin1();
    case Utf16LE:
    case Utf16BE: {
        QStringEncoder encoder(encoding_ == Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        return encoder(text);
    }
    default: return text.toUtf8();
    }
}

QByteArray TIniText::UsualLineEnd() const {
    const QByteArray crlf = Encode(QStringLiteral("\r\n"));
    // A single CR LF line anywhere makes every inserted line end in CR LF, compared in the file's
    // own encoding.
    const bool anyCrlf = std::any_of(lines_.begin(), lines_.end(), [&](const TLine& l) { return l.end == crlf; });
    return anyCrlf ? crlf : Encode(QStringLiteral("\n"));
}

void TIniText::MakeRoomFor(const QString& text) {
    if (encoding_ != Latin1) return;
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; })) return;
    // Line ends are ASCII, the same bytes in both encodings.
    encoding_ = Utf8;
    // Each line is re-encoded from its decoded text, because Latin-1 bytes above 0x7F have other
    // bytes in UTF-8. No mark is added, since a file read as Latin-1 never had one.
    for (TLine& line : lines_) line.bytes = line.text.toUtf8();
}

void TIniText::Replace(qsizetype i, const QString& text) {
    MakeRoomFor(text);
    // MakeRoomFor runs before Encode, so the new text is encoded in the encoding as it may just
    // have changed.
    lines_[i].bytes = Encode(text);
    lines_[i].text = text;
}

void TIniText::Insert(qsizetype i, const QString& text) {
    MakeRoomFor(text);
    const QByteArray end = UsualLineEnd();
    // A previous last line without an end gets the usual end first, so the new line does not run
    // on after it.
    if (i > 0 && lines_[i - 1].end.isEmpty()) lines_[i - 1].end = end;
    lines_.insert(i, {Encode(text), end, text});
}

bool TIniText::WriteTo(QIODevice& device) const {
    // Empty pieces write nothing, such as an absent mark or a last line's empty end. A short write
    // counts as a failure.
    const auto put = [&](const QByteArray& bytes) { return bytes.isEmpty() || device.write(bytes) == bytes.size(); };
    if (!put(mark_)) return false;
    for (const TLine& line : lines_)
        if (!put(line.bytes) || !put(line.end)) return false;
    return true;
}
