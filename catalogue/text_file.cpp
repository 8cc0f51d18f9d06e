#include "catalogue/text_file.h"

#include "model/action_error.h"
#include "model/paths.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QStringDecoder>
#include <array>

namespace {

// 0x80-0x9F of code page 1252; the five unassigned bytes stay the C1
// controls of the same value.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString DecodeCp1252(QByteArrayView bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return out;
}

QString Decode(QStringConverter::Encoding encoding, QByteArrayView bytes) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

std::optional<QString> StrictUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

QString FileError(const char* prefix, const QString& fileName, const QString& reason) {
    return QLatin1String(prefix) + u'"' + fileName + QStringLiteral("\". ") + reason;
}

} // namespace

std::optional<QByteArray> ReadTextFileBytes(const QString& fileName) {
    const QString path = LocalPath(fileName);
    const QFileInfo info(path);
    if (fileName.isEmpty() || !info.exists()) {
        RaiseActionError(FileError("Cannot open file ", fileName, QStringLiteral("The file does not exist.")));
        return std::nullopt;
    }
    if (!info.isFile()) {
        RaiseActionError(FileError("Cannot open file ", fileName, QStringLiteral("It is not a file.")));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        RaiseActionError(FileError("Cannot open file ", fileName, file.errorString()));
        return std::nullopt;
    }
    // one byte more than allowed tells a file too large, whatever its size says
    QByteArray bytes = file.read(kMaxLoadedTextFileBytes + 1);
    if (file.error() != QFile::NoError) {
        RaiseActionError(FileError("Cannot read file ", fileName, file.errorString()));
        return std::nullopt;
    }
    if (bytes.size() > kMaxLoadedTextFileBytes) {
        RaiseActionError(FileError("Cannot read file ", fileName,
                                   QStringLiteral("It is larger than %1 MiB.").arg(kMaxLoadedTextFileBytes >> 20)));
        return std::nullopt;
    }
    return bytes;
}

bool WriteTextFileBytes(const QString& fileName, const QByteArray& bytes) {
    // written beside the old file and put in its place only when complete
    QSaveFile file(LocalPath(fileName));
    if (fileName.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const QString reason = fileName.isEmpty() ? QStringLiteral("No file name.") : file.errorString();
        file.cancelWriting();
        RaiseActionError(FileError("Cannot create file ", fileName, reason));
        return false;
    }
    return true;
}

QString DecodeTextFile(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE")) return Decode(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xFE\xFF")) return Decode(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xEF\xBB\xBF")) return Decode(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
    if (auto text = StrictUtf8(bytes)) return *text;
    return DecodeCp1252(bytes);
}
