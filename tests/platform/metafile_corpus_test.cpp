// Metafiles written by other programs (tests/platform/metafile_corpus, see
// its README), drawn by our player and by outside readers
// (tests/support/metafile_compare.h) and compared by where they have ink. The
// files cut short or with bytes changed still draw within the player's
// limits.

#include "platform/metafile.h"
#include "tests/support/metafile_compare.h"
#include "tests/support/test_paths.h"

#include <QtCore/QDir>
#include <QtCore/QRandomGenerator>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

namespace {
// Ours on the left, theirs on the right.
QImage sideBySide(const QImage& ours, const QImage& theirs) {
    QImage both(ours.width() * 2 + 8, ours.height(), QImage::Format_RGB32);
    both.fill(Qt::gray);
    QPainter p(&both);
    p.drawImage(0, 0, ours);
    p.drawImage(ours.width() + 8, 0, theirs);
    return both;
}
} // namespace

TEST(MetafileCorpus, EveryFileDrawsLikeTheOutsideReaderDrawsIt) {
    const auto files = MetafileCorpus();
    ASSERT_GE(files.size(), 20u);
    const QString shots = QuellScreenshotDir() + QStringLiteral("/metafile_corpus");
    QDir().mkpath(shots);
    for (const auto& file : files) {
        SCOPED_TRACE(file.name.toStdString());
        const auto natural = MetafileSize(file.bytes);
        ASSERT_TRUE(natural);
        const QSize size = natural->scaled(QSize(480, 480), Qt::KeepAspectRatio);
        const QImage ours = OverWhite(RenderMetafile(file.bytes, size));
        const auto known = KnownReaderDifference(file.name);
        QString why;
        const QImage theirs = OutsideReaderImage(file, size, why);
        if (theirs.isNull()) {
            ours.save(shots + "/" + file.name + ".png");
            EXPECT_TRUE(known && *known < 0) << why.toStdString();
            continue;
        }
        QImage marks, fitted;
        const double share = DifferingBlocks(file, ours, theirs, &marks, &fitted);
        sideBySide(marks, fitted).save(shots + "/" + file.name + ".png");
        EXPECT_LE(share, known.value_or(kMetafileShareDiffering)) << "blocks that differ: " << share;
    }
}

TEST(MetafileCorpus, CutAndChangedFilesStayWithinTheLimits) {
    QRandomGenerator random(48);
    for (const auto& file : MetafileCorpus()) {
        SCOPED_TRACE(file.name.toStdString());
        for (int i = 0; i < 6; ++i) {
            QByteArray bytes = file.bytes;
            if (i < 2) {
                bytes.truncate(qsizetype(random.bounded(quint32(bytes.size()))));
            } else {
                // change a few bytes past the header
                for (int k = 0; k < 4 * i; ++k)
                    bytes[qsizetype(random.bounded(quint32(std::min<qsizetype>(bytes.size(), 200)), quint32(bytes.size())))] =
                        char(random.bounded(256));
            }
            const QImage img = RenderMetafile(bytes);
            EXPECT_LE(img.width(), kMaxMetafileSide);
            EXPECT_LE(img.height(), kMaxMetafileSide);
        }
    }
}
