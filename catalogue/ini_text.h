#pragma once
// The lines of an ini file as they are stored. Each line keeps its bytes and
// its own line end; its text is decoded in the file's encoding only to be
// compared and read. Lines put in are encoded in the file's encoding, so a
// file written back differs from the one read only in those lines.
//
// Encodings: UTF-16 little or big endian after that byte-order mark, UTF-8
// after the UTF-8 mark or when every byte forms valid UTF-8, Latin-1 for any
// other bytes. A file that does not exist yet is UTF-8 without a mark.

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>
#include <QtCore/QList>
#include <QtCore/QString>

class TIniText {
public:
    enum TEncoding { Utf8, Latin1, Utf16LE, Utf16BE };

    // Reads fileName. A missing file (or an empty name) gives an empty text;
    // false, and an empty text, when the name is something other than a
    // regular file, the file cannot be read or is larger than an ini file
    // can reasonably be (16 MiB).
    bool Load(const QString& fileName);

    qsizetype LineCount() const { return lines_.size(); }
    // The text of line i without its line end.
    const QString& Line(qsizetype i) const { return lines_[i].text; }

    // Line i becomes text; it keeps its line end.
    void Replace(qsizetype i, const QString& text);
    // Puts text in before line i (at the end when i is LineCount()), ended
    // like most lines of the file (CR LF when any line ends so, else LF). A
    // last line without an end that gets a line after it is ended first.
    void Insert(qsizetype i, const QString& text);

    // Writes the file's bytes: the byte-order mark, then every line and its
    // end, each as it is (a long value is not copied into one buffer with
    // the rest first). False when a write failed.
    bool WriteTo(QIODevice& device) const;

private:
    struct TLine {
        QByteArray bytes;  // without the line end
        QByteArray end;    // as stored: CR LF, LF, or nothing for a last line
        QString text;
    };
    QByteArray Encode(const QString& text) const;
    QString Decode(const QByteArray& bytes) const;
    QByteArray UsualLineEnd() const;
    // A Latin-1 file that is to hold text Latin-1 cannot encode becomes UTF-8.
    void MakeRoomFor(const QString& text);

    TEncoding encoding_ = Utf8;
    QByteArray mark_;
    QList<TLine> lines_;
};
