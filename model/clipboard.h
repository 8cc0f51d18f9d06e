#pragma once
// Clipboard transport of stored records (copied objects, copied actions).
// The data under a private format is a block: an int32 byte count n, then the
// n bytes. The format is the MIME type name held in ObjectClipboardFormat or
// ActionsClipboardFormat.

#include <QtCore/QString>

class TStream;

// Puts the whole stream, from its start, on the clipboard as one block under
// format. False without a stream, without a format name, or when the stream
// cannot be read.
bool StreamToClipboard(TStream* stream, const QString& format);

// When the clipboard holds format: writes the block's n bytes into the stream
// from position 0 (the stream keeps any bytes beyond them) and returns true.
// False without a stream, when the format is absent, and for a block whose
// count is negative or larger than the bytes that follow it.
bool ClipboardToStream(TStream* stream, const QString& format);
