#pragma once
// Rich text format (RTF) documents to and from QTextDocument: the content of a
// rich text object is kept as the RTF bytes the control saves, and Qt reads no
// RTF. The reader takes what a rich edit control and the common word
// processors write: font and colour tables, character formatting (bold,
// italic, underline, strike-through, super/subscript, font, size, colours),
// paragraph alignment, indents, spacing and a page break before a paragraph
// (\pagebb), bulleted and numbered paragraphs
// (old-style \pn groups as well as \ls list tables), Unicode and code-page
// escapes. Hidden text, pictures, objects, headers, footers, style sheets and
// every other destination it does not use are skipped; unknown control words
// are ignored and their text kept. Table cells read as tabs, rows as paragraphs.
//
// The writer produces a compact RTF 1 document that the reader turns back into
// the same text and formatting. Runs without an explicit font or size are
// written in the document's default font, so one write/read pass settles
// everything: DocumentToRtf(read(DocumentToRtf(read(x)))) == DocumentToRtf(read(x)).

#include <QtCore/QByteArray>
#include <QtCore/QString>

class QTextDocument;

// Deepest group nesting the reader accepts.
constexpr int kRtfMaxDepth = 512;

// Parses an RTF document into doc, replacing its content. False, with doc left
// as it was, when the bytes are not a well-formed RTF document: they do not
// start with "{\rtf", the outermost group is not closed before the end, or
// groups nest deeper than kRtfMaxDepth. Bytes after the closing brace are
// ignored. A \par at the very end closes the last paragraph, like the
// control's own final paragraph mark, rather than starting an empty one.
bool RtfToDocument(const QByteArray& rtf, QTextDocument& doc);

// The same for a document given as characters (read from a text field): text
// outside ASCII is the characters written, whatever code page it declares.
bool RtfTextToDocument(const QString& rtf, QTextDocument& doc);

// Writes doc as an RTF 1 document (code page 1252, non-ASCII as \u escapes).
QByteArray DocumentToRtf(const QTextDocument& doc);

// Loads bytes the way a rich edit control takes a stream: an RTF document when
// they start with "{\rtf", otherwise plain text - UTF-8 when they carry a UTF-8
// byte order mark and decode cleanly, code page 1252 otherwise (line breaks
// CR LF, CR or LF). Plain text always loads; only a malformed RTF document
// fails. wasRtf, when given, tells which way the bytes were taken.
bool LoadRichTextBytes(const QByteArray& bytes, QTextDocument& doc, bool* wasRtf = nullptr);

// Loads a field's text: an RTF document when it starts with "{\rtf", otherwise
// plain text, as the characters it holds (line breaks CR LF, CR or LF).
bool LoadRichText(const QString& text, QTextDocument& doc, bool* wasRtf = nullptr);

// Loads a file's bytes (or a blob's): an RTF document when they start with
// "{\rtf", otherwise plain text as DecodeTextFile (platform/text_codec.h)
// reads it: UTF-16 or UTF-8 after a byte order mark, UTF-8 when the bytes are
// valid UTF-8, code page 1252 otherwise.
bool LoadRichTextFile(const QByteArray& bytes, QTextDocument& doc, bool* wasRtf = nullptr);
