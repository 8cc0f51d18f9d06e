#pragma once
// One description of a class block serves both its writer and its reader.
// A kind lists its fields once, in block order, in a template member
// `Fields(Io&)`; TBlockWriter writes them and TBlockReader reads them,
// applying each value as soon as it is read (so a failed block leaves the
// earlier fields applied). A field added by a later block version names that
// version: the reader skips it in older blocks, leaving its creation default.

#include "model/actions.h"
#include "model/errors.h"
#include "model/types.h"
#include "platform/colors.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image_list.h"
#include "platform/streams.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <optional>
#include <vector>

// Raised inside a block when a nested reader or writer has already reported
// its own failure: the block ends with false and no second box.
struct ENestedFailure {};

class TBlockWriter {
public:
    explicit TBlockWriter(TStream& s) : s_(s) {}
    static constexpr bool Reading = false;

    void Int32(int32_t& v, int = 0) { s_.WriteInt32(v); }
    void UInt16(uint16_t& v, int = 0) { s_.WriteUInt16(v); }
    void Int16(int16_t& v, int = 0) { s_.WriteInt16(v); }
    void Byte(uint8_t& v, int = 0) { s_.WriteByte(v); }
    void Bool(bool& v, int = 0) { s_.WriteBool(v); }
    void Color(TColor& v, int = 0) { s_.WriteInt32(v); }
    void Double(double& v, int = 0) { s_.WriteDouble(v); }
    template <typename E> void Enum(E& v, int count, int = 0) { s_.WriteByte(static_cast<uint8_t>(v)); }
    void String(QString& v, int = 0);
    void Font(TFont& v, int = 0);
    void Picture(TPicture& v, int = 0);
    void Group(TZxActionsGroup& v, int = 0);
    // A whole list of lines as one STRING, each line followed by CR LF.
    void Lines(QStringList& v, int = 0);
    // An int32 byte count and the bytes.
    void Bytes(QByteArray& v, int = 0);
    // An image list's size, count and pictures, each as a bitmap file filled
    // with the transparent colour under the picture.
    void Pictures(TImageList& v, TColor transparent, int = 0);
    // An int32 count and that many records of a type that writes itself
    // (static R::Write(stream, record)), each reporting its own failure.
    template <typename R> void Records(std::vector<R>& v, int = 0) {
        s_.WriteInt32(static_cast<int32_t>(v.size()));
        for (const R& r : v)
            if (!R::Write(s_, r)) throw ENestedFailure{};
    }

private:
    TStream& s_;
};

class TBlockReader {
public:
    TBlockReader(TStream& s, int32_t storedVersion) : s_(s), version_(storedVersion) {}
    static constexpr bool Reading = true;
    int32_t StoredVersion() const { return version_; }

    void Int32(int32_t& v, int since = 0) { if (has(since)) v = s_.ReadInt32(); }
    void UInt16(uint16_t& v, int since = 0) { if (has(since)) v = s_.ReadUInt16(); }
    void Int16(int16_t& v, int since = 0) { if (has(since)) v = s_.ReadInt16(); }
    void Byte(uint8_t& v, int since = 0) { if (has(since)) v = s_.ReadByte(); }
    void Bool(bool& v, int since = 0) { if (has(since)) v = s_.ReadBool(); }
    void Color(TColor& v, int since = 0) { if (has(since)) v = s_.ReadInt32(); }
    void Double(double& v, int since = 0) { if (has(since)) v = s_.ReadDouble(); }
    template <typename E> void Enum(E& v, int count, int since = 0) {
        if (!has(since)) return;
        const auto e = ToEnum<E>(s_.ReadByte(), count);
        if (!e) throw EInvalidData(QStringLiteral("Invalid enumeration value"));
        v = *e;
    }
    void String(QString& v, int since = 0);
    void Font(TFont& v, int since = 0);
    void Picture(TPicture& v, int since = 0);
    void Group(TZxActionsGroup& v, int since = 0);
    void Lines(QStringList& v, int since = 0);
    void Bytes(QByteArray& v, int since = 0);
    // Pixels of exactly the transparent colour become transparent.
    void Pictures(TImageList& v, TColor transparent, int since = 0);
    // The count, bounded by the bytes left (R::kMinBytes each), then the
    // records; a failed record keeps those read before it.
    template <typename R> void Records(std::vector<R>& v, int since = 0) {
        if (!has(since)) return;
        const int32_t n = s_.ReadCount(R::kMinBytes);
        v.clear();
        for (int32_t i = 0; i < n; ++i) {
            v.emplace_back();
            if (!R::Read(s_, v.back())) throw ENestedFailure{};
        }
    }

private:
    bool has(int since) const { return version_ >= since; }
    TStream& s_;
    int32_t version_;
};

// Splits the stored text of a list into its lines: each line ends with CR LF
// (or a lone LF or CR); a last line without a break counts too.
QStringList SplitStoredLines(const QString& text);
QString JoinStoredLines(const QStringList& lines);

// Runs a block's writer or reader with the block rules: exceptions are
// reported once with the site code, nested failures end the block quietly.
// A template, so that a block's body is called directly rather than through
// a function object made for each block read.
template <typename Body> bool RunBlock(int site, Body&& body) {
    try {
        body();
        return true;
    } catch (const ENestedFailure&) {
        return false;
    } catch (...) {
        ShowCodedError(site);
        return false;
    }
}
// Reads and checks a block's version: a version outside 0..current shows the
// data-error box and gives nothing.
std::optional<int32_t> ReadBlockVersion(TStream& stream, int32_t current);
