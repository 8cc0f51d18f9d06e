#pragma once
// Ini files as the FileAndDir methods read and write them: "[Section]" lines
// and "Ident=Value" lines below them; sections and identifiers are found
// without regard to case, a value is read trimmed of blanks and of one pair
// of enclosing quotes, lines beginning with ";" are comments.
//
// A file is UTF-16 (little or big endian) when it starts with that byte-order
// mark, UTF-8 when it starts with the UTF-8 mark or its bytes are valid UTF-8,
// and Latin-1 otherwise. A write works on the file's bytes: every line it does
// not change keeps its bytes and its own line end, the mark stays, and the
// changed or added line is written in the file's encoding (a value Latin-1
// cannot hold makes the whole file UTF-8, so nothing is lost). A missing
// section is added at the end, a missing identifier at the end of its
// section; the file is replaced through a temporary file renamed over it, so
// a failed write never damages it.
//
// Numbers and date-times are written and read with the fixed formats of
// platform/format.h; Booleans as "1" and "0"; colours as integers.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>

class TIniFile {
public:
    explicit TIniFile(const QString& fileName) : fileName_(fileName) {}

    // The value, or def when the section or identifier is missing.
    QString ReadString(const QString& section, const QString& ident, const QString& def) const;
    // def when missing, empty or not a number.
    int32_t ReadInteger(const QString& section, const QString& ident, int32_t def) const;
    // An integer; any value other than 0 is true.
    bool ReadBool(const QString& section, const QString& ident, bool def) const;
    // def when missing or empty; a value that is not a number (a date-time)
    // raises the action error "Invalid float value: " ("Invalid datetime
    // value: ") with the text in double quotes and a full stop.
    double ReadFloat(const QString& section, const QString& ident, double def) const;
    double ReadDateTime(const QString& section, const QString& ident, double def) const;

    // False when the file could not be written.
    bool WriteString(const QString& section, const QString& ident, const QString& value);
    bool WriteInteger(const QString& section, const QString& ident, int32_t value);
    bool WriteBool(const QString& section, const QString& ident, bool value);
    bool WriteFloat(const QString& section, const QString& ident, double value);
    bool WriteDateTime(const QString& section, const QString& ident, double value);

private:
    QString fileName_;
};
