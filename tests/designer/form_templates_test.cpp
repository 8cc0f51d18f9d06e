// Form template files: their bytes, reading them back into a page with the
// project-kind checks, their thumbnails and their file names.

#include "designer/form_templates.h"
#include "tests/player/action_builders.h"
#include "tests/player/page_builders.h"
#include "tests/support/test_files.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

namespace {
// An unreadable file gives an empty array.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Reads four bytes at the offset in host byte order; the caller keeps at plus 4 within the array.
int32_t Int32At(const QByteArray& bytes, qsizetype at) {
    int32_t v = 0;
    std::memcpy(&v, bytes.constData() + at, 4);
    return v;
}

QImage Filled(QSize size, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

class FormTemplates : public ModelTest {
protected:
    // A page with a button, written as a template of the given kind.
    QString Write(const QString& name, bool web, int32_t syntax) {
        TPageFormBase page;
        page.InitForm(QStringLiteral("Template page"));
        AddButton(page, QStringLiteral("From the template"));
        const QString file = dir.filePath(name);
        // EXPECT rather than ASSERT lets the helper still return the path when writing fails.
        EXPECT_TRUE(WriteFormTemplate(file, &page, Filled({128, 96}, Qt::green), web, syntax, 2));
        return file;
    }
    QTemporaryDir dir;
};
} // namespace

// The layout checked here: ten fixed header bytes, a 4-byte offset at 10 pointing to the
// thumbnail, the page blob from byte 14, and the thumbnail at that offset, beginning with the BMP
// signature "BM". For a 300-byte blob the offset would be 314.
TEST_F(FormTemplates, TheFileHoldsTheHeaderThePageAndABitmapThumbnail) {
    TPageFormBase page;
    page.InitForm(QStringLiteral("Template page"));
    AddButton(page, QStringLiteral("From the template"));
    const QByteArray blob = PageBlob(page);
    const QString file = dir.filePath(QStringLiteral("001"));
    ASSERT_TRUE(WriteFormTemplate(file, &page, Filled({128, 96}, Qt::green), true, 1, 2));

    const QByteArray bytes = ReadAll(file);
    EXPECT_EQ(bytes.left(10), QByteArray::fromHex("273AFB0D" "01" "01" "02000000"));
    const int32_t at = Int32At(bytes, 10);
    EXPECT_EQ(at, 14 + blob.size());
    EXPECT_EQ(bytes.mid(14, blob.size()), blob);
    EXPECT_EQ(bytes.mid(at, 2), QByteArray("BM"));

    QImage thumbnail;
    ASSERT_TRUE(ReadTemplateThumbnail(file, thumbnail));
    EXPECT_EQ(thumbnail.size(), QSize(128, 96));
    EXPECT_EQ(thumbnail.pixelColor(64, 48), QColor(Qt::green));

    // loading keeps the page's own caption and brings the objects
    TPageFormBase target;
    target.InitForm(QStringLiteral("Kept caption"));
    // The target keeps its own caption and gains the template's single button.
    ASSERT_TRUE(ReadFormTemplate(file, &target, true, false, 0, 1));
    EXPECT_EQ(target.Caption, QStringLiteral("Kept caption"));
    ASSERT_EQ(target.PanelObject->Objects.size(), 1u);
    EXPECT_EQ(target.PanelObject->Objects[0]->ObjectName, QStringLiteral("Button1"));
}

// Each case loads one kind of template into another kind of project: Web into desktop, desktop
// into Web and no-script into a script project are refused with a box and nothing added; a script
// template in a no-script project loads silently; a Web template in a desktop project loads when
// previewing, with a notice.
TEST_F(FormTemplates, LoadingChecksTheProjectKind) {
    const struct {
        bool web;
        int32_t syntax;
        bool projectWeb;
        int32_t projectSyntax;
        bool preview;
        const char* box;  // '' when it loads silently
        bool loads;
    } cases[] = {
        {true, 1, false, 1, false, "Can not load the Web template for desktop application project.", false},
        {false, 1, true, 1, false, "Can not load the desktop template for Web application project.", false},
        {false, 0, false, 1, false, "Can not load the none script template for application project with scripts.", false},
        {false, 1, false, 0, false, "", true},
        {false, 0, false, 0, false, "", true},
        {true, 0, false, 1, true, "The template is for Web application, preview it as a Windows form.", true},
    };
    for (const auto& c : cases) {
        // The dialog record is reset before each case so that one case's boxes do not count in the
        // next.
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        const QString file = Write(QStringLiteral("t"), c.web, c.syntax);
        TPageFormBase target;
        target.InitForm(QStringLiteral("Page"));
        EXPECT_EQ(ReadFormTemplate(file, &target, c.projectWeb, c.preview, 0, c.projectSyntax), c.loads) << c.box;
        EXPECT_EQ(target.PanelObject->Objects.size(), c.loads ? 1u : 0u) << c.box;
        // An empty box text means that no box may be shown at all.
        EXPECT_EQ(BoxTexts(), c.box[0] ? QStringList{QString::fromLatin1(c.box)} : QStringList()) << c.box;
    }
}

// A file without the template header is skipped silently by the thumbnail reader, while
// ReadFormTemplate reports it with a box.
TEST_F(FormTemplates, DamagedFilesAreRefusedWithAClearError) {
    const QString other = dir.filePath(QStringLiteral("notes"));
    WriteFile(other, "just some text in the templates folder");
    QImage thumbnail;
    // not a template: left out of the list without a word
    EXPECT_FALSE(ReadTemplateThumbnail(other, thumbnail));
    EXPECT_TRUE(TestDialogs().Shown().empty());

    TestDialogs().Expect(QStringLiteral("Error"), QStringLiteral("File format error."));
    TPageFormBase target;
    target.InitForm(QStringLiteral("Page"));
    EXPECT_FALSE(ReadFormTemplate(other, &target, false, false, 0, 1));

    // a template cut short in its page and thumbnail
    const QString file = Write(QStringLiteral("001"), false, 1);
    const QByteArray bytes = ReadAll(file);
    // Keeping 20 bytes leaves the header and offset plus six bytes of page, so both the page and
    // the thumbnail are cut.
    WriteFile(file, bytes.left(20));
    TestDialogs().AllowAny();
    EXPECT_FALSE(ReadTemplateThumbnail(file, thumbnail));
    EXPECT_FALSE(ReadFormTemplate(file, &target, false, false, 0, 1));
    // the thumbnail's file error names the file; the page's reader reports its own
    ASSERT_GE(TestDialogs().Shown().size(), 2u);
    EXPECT_TRUE(TestDialogs().Shown()[1].Text.startsWith(QStringLiteral("\"%1\"").arg(file)));
}

// Names are the lowest free number, zero-padded to three digits: with 001 and 003 present the next
// is 002, and once 001 to 999 are all taken the next is 1000, wider than three digits.
TEST_F(FormTemplates, ANewTemplateTakesTheFirstFreeNumber) {
    EXPECT_EQ(NextTemplateFileName(dir.path()), dir.filePath(QStringLiteral("001")));
    for (const char* name : {"001", "003"}) WriteFile(dir.filePath(QString::fromLatin1(name)), "x");
    EXPECT_EQ(NextTemplateFileName(dir.path()), dir.filePath(QStringLiteral("002")));
    for (int n = 1; n <= 999; ++n) WriteFile(dir.filePath(QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'))), "x");
    EXPECT_EQ(NextTemplateFileName(dir.path()), dir.filePath(QStringLiteral("1000")));
}

// Pages are fitted into 123 by 91 keeping their proportions and are never enlarged: 246 by 91
// halves to 123 by 45.5, rounded to 46; 50 by 200 scales by 91/200 to 22.75 by 91, giving 23; a 0
// by 0 page still gets 1 by 1.
TEST(TemplateThumbnail, APageIsFittedKeepingItsProportionsAndCentred) {
    const struct {
        QSize page, drawn;
    } cases[] = {
        {{100, 50}, {100, 50}},  {{123, 91}, {123, 91}}, {{246, 91}, {123, 46}},
        {{50, 200}, {23, 91}},   {{200, 200}, {91, 91}}, {{1000, 100}, {123, 12}},
        {{0, 0}, {1, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(TemplatePictureSize(c.page), c.drawn) << c.page.width() << "x" << c.page.height();

    // The icon is 128 by 96 with a light grey frame, the page drawn centred on white and the 16 by
    // 16 badge at the top left, though the corner pixel itself still shows the frame.
    const QImage icon = CreateTemplateIcon(Filled({100, 50}, Qt::red), Filled({16, 16}, Qt::blue));
    EXPECT_EQ(icon.size(), QSize(128, 96));
    EXPECT_EQ(icon.pixelColor(127, 95), QColor(0xE6, 0xE6, 0xE6));  // the frame
    EXPECT_EQ(icon.pixelColor(20, 80), QColor(Qt::white));
    EXPECT_EQ(icon.pixelColor(14, 23), QColor(Qt::red));  // (128-100)/2, (96-50)/2
    EXPECT_EQ(icon.pixelColor(13, 23), QColor(Qt::white));
    EXPECT_EQ(icon.pixelColor(0, 1), QColor(Qt::blue));  // the badge
    EXPECT_EQ(icon.pixelColor(0, 0), QColor(0xE6, 0xE6, 0xE6));
}

// Every cut from 15, one byte past the header and offset, in steps of 7 up to the thumbnail offset
// (15, 22, 29 and on), must fail with exactly one box and leave the page's bytes unchanged, so no
// partly read page may reach the target.
TEST_F(FormTemplates, ADamagedTemplateLeavesThePageAsItWasAtEveryCut) {
    // the page being edited: its caption, its button and its bytes
    TPageFormBase target;
    target.InitForm(QStringLiteral("Edited page"));
    AddButton(target, QStringLiteral("Mine"));
    const QByteArray before = PageBlob(target);

    TPageFormBase big;
    big.InitForm(QStringLiteral("Template page"));
    AddButton(big, QStringLiteral("One"));
    AddButton(big, QStringLiteral("Two"));
    const QString file = dir.filePath(QStringLiteral("001"));
    ASSERT_TRUE(WriteFormTemplate(file, &big, Filled({128, 96}, Qt::green), false, 1, 2));
    const QByteArray bytes = ReadAll(file);
    const int32_t thumbnailAt = Int32At(bytes, 10);
    const QString damaged = dir.filePath(QStringLiteral("damaged"));
    // cut inside the page blob, every few bytes
    for (int cut = 15; cut < thumbnailAt; cut += 7) {
        SCOPED_TRACE(cut);
        WriteFile(damaged, bytes.left(cut));
        TestDialogs().Reset();
        TestDialogs().AllowAny();
        EXPECT_FALSE(ReadFormTemplate(damaged, &target, false, false, 0, 1));
        EXPECT_EQ(TestDialogs().Shown().size(), 1u);
        EXPECT_EQ(PageBlob(target), before);
    }
}

// With files limited to 100 bytes, far less than a template needs, the write fails; the earlier
// template must still match byte for byte, and only one file, hidden ones counted, may remain in
// the folder.
TEST_F(FormTemplates, AFailedWriteLeavesTheTemplateItReplaces) {
    const QString file = Write(QStringLiteral("001"), false, 1);
    const QByteArray good = ReadAll(file);
    TPageFormBase page;
    page.InitForm(QStringLiteral("Other page"));
    AddButton(page, QStringLiteral("Other"));
    TestDialogs().AllowAny();
    // a disk that fills up after 100 bytes (files limited to that size)
    const bool written =
        WithFileSizeLimit(100, [&] { return WriteFormTemplate(file, &page, Filled({128, 96}, Qt::red), false, 1, 2); });
    EXPECT_FALSE(written);
    ASSERT_EQ(TestDialogs().Shown().size(), 1u);
    EXPECT_TRUE(TestDialogs().Shown()[0].Text.contains(QStringLiteral("109)"))) << TestDialogs().Shown()[0].Text.toStdString();
    EXPECT_EQ(ReadAll(file), good);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // nothing half-written left
}
