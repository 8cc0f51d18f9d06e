#pragma once
// Reading a picture file whatever its extension says: the graphic class is
// taken from the file's content, and the file's bytes are kept as they are
// (a picture saved again writes them back unchanged).

#include "platform/graphics.h"

#include <QtCore/QString>
#include <optional>

// The picture of a file, or nothing with the reason in error: the file cannot
// be opened, it is over the picture bounds (checked before it is read whole,
// platform/picture_bounds.h), or it holds no picture that can be shown (a
// metafile is kept, though it may not be drawable). An animated GIF is set to
// animate.
std::optional<TPicture> LoadPictureFile(const QString& fileName, QString& error);
