#pragma once
// The bound on every picture read: a picture is read whole and decoded into
// memory, so a file or a stored value larger than any real picture, or a
// header that declares more pixels than any real one has, is refused before
// that, with a reason a box can show.

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>

// The most bytes a picture may take (a file, a stored picture, a database value).
constexpr qint64 kMaxPictureBytes = qint64(256) << 20;
// The most pixels its header may declare (about 7000 x 7000).
constexpr qint64 kMaxPicturePixels = 50'000'000;

// Why a picture of that many bytes cannot be read; empty when it can.
QString PictureBytesError(qint64 bytes);
// Why the picture in bytes cannot be read, by its size and the size its
// header declares (read without decoding the picture); empty when it can or
// when the bytes are no picture Qt knows (the decoder then says so).
QString PictureBoundsError(const QByteArray& bytes, const char* format = nullptr);
// The picture decoded, or a null image when it is over the bounds or damaged.
QImage ReadBoundedImage(const QByteArray& bytes, const char* format = nullptr);
