// Writing a project folder as an ISO image, read back with xorriso.

#include "designer/iso_image.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// What xorriso says about the image: its volume id and every path in it.
QString Listing(const QString& iso) {
    QProcess p;
    p.start(QStringLiteral("xorriso"), {QStringLiteral("-indev"), iso, QStringLiteral("-pvd_info"),
                                        QStringLiteral("-find"), QStringLiteral("/")});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}
} // namespace

TEST(IsoImage, TheImageHoldsTheFolderButTheProjectFile) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Menu"));
    QDir().mkpath(folder + QStringLiteral("/Media/Deep"));
    WriteFile(folder + QStringLiteral("/Menu.zqm"), "project");
    WriteFile(folder + QStringLiteral("/Menu.exe"), QByteArray(100000, 'x'));
    WriteFile(folder + QStringLiteral("/autorun.inf"), "[autorun]\r\n");
    WriteFile(folder + QStringLiteral("/autorun.ico"), "icon");
    WriteFile(folder + QStringLiteral("/Media/Deep/Clip Name.txt"), "clip");
    const QString iso = dir.filePath(QStringLiteral("menu.iso"));
    QList<int> steps;
    TIsoJob job{folder, folder + QStringLiteral("/MENU.ZQM"), QStringLiteral("HOLIDAY_2026"), iso,
                [&](int percent) {
                    steps << percent;
                    return true;
                }};
    QString error;
    ASSERT_TRUE(WriteIsoImage(job, &error)) << error.toStdString();
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.last(), 100);

    const QString listing = Listing(iso);
    EXPECT_TRUE(listing.contains(QStringLiteral("Volume Id    : HOLIDAY_2026"))) << listing.toStdString();
    for (const char* path : {"'/Menu.exe'", "'/autorun.inf'", "'/autorun.ico'", "'/Media'", "'/Media/Deep'",
                             "'/Media/Deep/Clip Name.txt'"})
        EXPECT_TRUE(listing.contains(QString::fromLatin1(path))) << path << "\n" << listing.toStdString();
    EXPECT_FALSE(listing.contains(QStringLiteral("zqm"), Qt::CaseInsensitive)) << listing.toStdString();
}

TEST(IsoImage, AnAbortedOrImpossibleJobLeavesNoImage) {
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("a.bin")), QByteArray(200000, 'a'));
    QTemporaryDir out;
    const QString iso = out.filePath(QStringLiteral("x.iso"));
    QString error;
    TIsoJob aborted{dir.path() + QStringLiteral("/"), {}, QStringLiteral("CD"), iso, [](int) { return false; }};
    EXPECT_FALSE(WriteIsoImage(aborted, &error));
    EXPECT_EQ(error, QStringLiteral("Write cancelled!"));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    TIsoJob missing{dir.filePath(QStringLiteral("nothing")), {}, QStringLiteral("CD"), iso, {}};
    EXPECT_FALSE(WriteIsoImage(missing, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("can not be found")));
}
