#include "model/stream_primitives.h"

#include "model/errors.h"

#include <QtCore/QtEndian>

bool WriteStreamString(TStream& stream, const QString& text) {
    return Guarded(site::StringWrite, [&] {
        stream.WriteInt32(static_cast<int32_t>(text.size()));
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        stream.WriteBuffer(text.utf16(), text.size() * 2);
#else
        for (QChar c : text) stream.WriteUInt16(c.unicode());
#endif
        return true;
    });
}

bool ReadStreamString(TStream& stream, QString& text) {
    text.clear();
    return Guarded(site::StringRead, [&] {
        const int32_t n = stream.ReadInt32();
        if (n < 0 || n > stream.Remaining() / 2) throw EInvalidData(QStringLiteral("Invalid string length"));
        QString s(n, Qt::Uninitialized);
        stream.ReadBuffer(s.data(), int64_t(n) * 2);
#if Q_BYTE_ORDER != Q_LITTLE_ENDIAN
        for (QChar& c : s) c = QChar(qFromLittleEndian(c.unicode()));
#endif
        text = std::move(s);
        return true;
    });
}

bool WriteStreamFont(TStream& stream, const TFont& font) {
    return Guarded(site::FontWrite, [&] {
        if (!WriteStreamString(stream, font.Name)) return false;
        stream.WriteInt32(font.Color);
        stream.WriteInt32(font.Size);
        stream.WriteByte(font.Charset);
        stream.WriteByte(font.Style);
        return true;
    });
}

bool ReadStreamFont(TStream& stream, TFont& font) {
    return Guarded(site::FontRead, [&] {
        QString name;
        if (!ReadStreamString(stream, name)) return false;
        font.Name = name;
        font.Color = stream.ReadInt32();
        font.Size = stream.ReadInt32();
        font.Charset = stream.ReadByte();
        font.Style = stream.ReadByte();
        return true;
    });
}

void AssignFontToIWFont(const TFont& font, TIWFont& webFont) {
    webFont.Name = font.Name;
    webFont.Color = font.Color;
    webFont.Size = font.Size;
    webFont.Style = font.Style;
}

bool ReadStreamIWFont(TStream& stream, TIWFont& webFont) {
    TFont font;
    if (!ReadStreamFont(stream, font)) return false;
    AssignFontToIWFont(font, webFont);
    return true;
}

bool WriteStreamPicture(TStream& stream, const TPicture& picture) {
    return Guarded(site::PictureWrite, [&] {
        if (!picture.HasGraphic()) return WriteStreamString(stream, QString());
        const TGraphic& g = *picture.Graphic();
        if (!WriteStreamString(stream, g.ClassName())) return false;
        stream.WriteInt32(static_cast<int32_t>(g.Bytes().size()));
        stream.WriteBytes(g.Bytes());
        return true;
    });
}

bool ReadStreamPicture(TStream& stream, TPicture& picture) {
    picture.Clear();
    return Guarded(site::PictureRead, [&] {
        QString name;
        if (!ReadStreamString(stream, name)) return false;
        if (name.isEmpty()) return true;
        const int32_t count = stream.ReadInt32();
        const QByteArray bytes = stream.ReadBytes(count);  // refuses a count beyond the stream
        const auto cls = FindGraphicClass(name);
        if (!cls) throw EInvalidData(QStringLiteral("Unknown graphic class"));
        // PNG graphics carry no settings of their own here, so a new one serves
        // where a template copy would otherwise be made.
        auto graphic = CreateGraphic(*cls);
        if (!graphic->LoadFromBytes(bytes)) throw EInvalidData(QStringLiteral("Invalid graphic data"));
        if (*cls == TGraphicClass::GIFImage) graphic->Animate = true;
        picture.SetGraphic(std::move(graphic));
        return true;
    });
}
