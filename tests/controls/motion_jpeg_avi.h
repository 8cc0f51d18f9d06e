/*
 * Builds an AVI file in memory from a list of images. Each image is saved as JPEG and stored as a
 * video chunk, optionally followed by 800 samples of a 440 Hz tone for the same frame, and the
 * file ends with an index of every chunk. The lambdas share the RIFF chunk form of a four-byte
 * tag, a little-endian length and data padded to an even size. The whole stream is declared at the
 * first frame's size, so frames must not be empty.
 */
#pragma once
// Video files for the media tests, written here so that no sample file is
// needed: a motion-JPEG AVI of given frames at ten a second, with or without
// a sound track of 8 kHz, 8-bit mono PCM.

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtGui/QImage>

#include <cmath>
#include <vector>

inline QByteArray MotionJpegAvi(const std::vector<QImage>& frames, bool withSound = false) {
    const auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    const auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    const auto chunk = [&](const char* tag, const QByteArray& data) {
        QByteArray c = QByteArray(tag, 4) + le32(quint32(data.size())) + data;
        // RIFF chunks start on even offsets, so an odd-sized chunk gets one pad byte that its
        // length field does not count.
        if (data.size() % 2) c.append('\0');
        return c;
    };
    const auto list = [&](const char* tag, const QByteArray& data) { return chunk("LIST", QByteArray(tag, 4) + data); };
    const quint32 w = quint32(frames.front().width()), h = quint32(frames.front().height()), n = quint32(frames.size());
    // 8000 / 10 gives 800 samples of sound for each video frame at ten frames a second.
    constexpr quint32 kRate = 8000, kSamplesPerFrame = kRate / 10;
    QByteArray avih;
    // Main header: 100000 microseconds a frame gives ten frames a second, two streams with sound
    // and one without, and the first frame's width and height.
    for (quint32 v : {100000u, 0u, 0u, 0x10u, n, 0u, withSound ? 2u : 1u, 0u, w, h, 0u, 0u, 0u, 0u}) avih += le32(v);
    QByteArray strh = QByteArray("vidsMJPG") + le32(0) + le16(0) + le16(0);
    // A scale of 1 and a rate of 10 give ten frames a second; the stream's length is the frame
    // count.
    for (quint32 v : {0u, 1u, 10u, 0u, n, 0u, 0xFFFFFFFFu, 0u}) strh += le32(v);
    strh += le16(0) + le16(0) + le16(quint16(w)) + le16(quint16(h));
    QByteArray strf = le32(40) + le32(w) + le32(h) + le16(1) + le16(24) + QByteArray("MJPG") + le32(w * h * 3);
    for (int i = 0; i < 4; ++i) strf += le32(0);
    QByteArray streams = list("strl", chunk("strh", strh) + chunk("strf", strf));
    if (withSound) {
        // one byte a sample: scale 1, rate and sample size in bytes
        QByteArray sh = QByteArray("auds") + le32(0) + le32(0) + le16(0) + le16(0);
        // The audio stream's length is n * 800 samples: 30 frames give 24000.
        for (quint32 v : {0u, 1u, kRate, 0u, n * kSamplesPerFrame, kSamplesPerFrame, 0xFFFFFFFFu, 1u}) sh += le32(v);
        sh += le16(0) + le16(0) + le16(0) + le16(0);
        const QByteArray sf = le16(1) + le16(1) + le32(kRate) + le32(kRate) + le16(1) + le16(8) + le16(0);
        streams += list("strl", chunk("strh", sh) + chunk("strf", sf));
    }
    QByteArray movi, index;
    const auto add = [&](const char* tag, const QByteArray& data) {
        // Each index entry holds the chunk's offset counted from the movi list's type tag, hence 4
        // plus the bytes already added, and the data's length without padding.
        index += QByteArray(tag, 4) + le32(0x10) + le32(quint32(4 + movi.size())) + le32(quint32(data.size()));
        movi += chunk(tag, data);
    };
    for (quint32 f = 0; f < n; ++f) {
        QByteArray jpeg;
        QBuffer out(&jpeg);
        out.open(QIODevice::WriteOnly);
        frames[f].save(&out, "JPG", 90);
        add("00dc", jpeg);
        if (!withSound) continue;
        // a quiet tone of 440 Hz
        QByteArray samples(int(kSamplesPerFrame), Qt::Uninitialized);
        for (quint32 i = 0; i < kSamplesPerFrame; ++i)
            samples[int(i)] = char(128 + int(20 * std::sin(2 * 3.14159265 * 440 * double(f * kSamplesPerFrame + i) / kRate)));
        add("01wb", samples);
    }
    const QByteArray body = QByteArray("AVI ") + list("hdrl", chunk("avih", avih) + streams) + list("movi", movi) +
                            chunk("idx1", index);
    // The RIFF size counts the body from "AVI " on.
    return QByteArray("RIFF") + le32(quint32(body.size())) + body;
}
