/*
 * Tests the binary stream primitives: how strings, fonts and pictures are written and read back,
 * checked against golden hex bytes, and how failures are reported through error boxes that carry a
 * system error code and a site code. Each test writes with the Written helper or by hand into a
 * TMemoryStream, rewinds it, and reads back through the matching Read function. Tests that expect
 * a failed read first call TestDialogs().AllowAny(), because the scripted dialog service otherwise
 * fails the test on any box it did not expect.
 */
#include "model/stream_primitives.h"
#include "tests/model/fixtures.h"

#include <QtGui/QMovie>
#include <gtest/gtest.h>

class Primitives : public ModelTest {};

TEST_F(Primitives, StringGoldenBytesCountCodeUnits) {
    const struct {
        QString text;
        const char* hex;
    } cases[] = {
        {QString(), "00000000"},
        {QStringLiteral("Ab"), "0200000041006200"},
        {QString::fromUcs4(U"\U0001F600"), "020000003dd800de"},  // one character, two code units
    };
    for (const auto& c : cases) {
        const QByteArray bytes = Written([&](TStream& s) { return WriteStreamString(s, c.text); });
        EXPECT_EQ(bytes.toHex(), QByteArray(c.hex));
        TMemoryStream in(bytes);
        // Starting from a non-empty value shows that the read replaces the text, including when
        // the case is the empty string.
        QString back = QStringLiteral("old");
        ASSERT_TRUE(ReadStreamString(in, back));
        EXPECT_EQ(back, c.text);
    }
}

TEST_F(Primitives, ATextReadOverTheSameTextKeepsItsString) {
    const QString held = QStringLiteral("Tahoma");  // static text, as a field's default is
    const QByteArray bytes = Written([&](TStream& s) {
        return WriteStreamString(s, held) && WriteStreamString(s, QStringLiteral("Arial!"));
    });
    TMemoryStream in(bytes);
    QString text = held;
    ASSERT_TRUE(ReadStreamString(in, text));
    // Reading text equal to what the string already holds keeps its existing data pointer instead
    // of assigning a fresh copy.
    EXPECT_EQ(text.constData(), held.constData());  // nothing was copied
    ASSERT_TRUE(ReadStreamString(in, text));        // as long, but another text
    EXPECT_EQ(text, QStringLiteral("Arial!"));
    EXPECT_EQ(in.Position(), bytes.size());

    // a record cut short still leaves the string empty
    TestDialogs().AllowAny();
    // The empty string is written as four zero bytes, so eight bytes hold the count and only part
    // of "Tahoma"; the read must fail and clear the target rather than leave "Tahoma" in it.
    TMemoryStream cut(bytes.left(8));
    text = held;
    EXPECT_FALSE(ReadStreamString(cut, text));
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(Primitives, FontGoldenBytesAndRoundTrip) {
    const TFont font{QStringLiteral("Arial"), clRed, 10, 1, fsBold | fsItalic};
    const QByteArray bytes = Written([&](TStream& s) { return WriteStreamFont(s, font); });
    EXPECT_EQ(bytes.toHex(), QByteArray("0500000041007200690061006c00ff0000000a0000000103"));
    TMemoryStream in(bytes);
    TFont back;
    ASSERT_TRUE(ReadStreamFont(in, back));
    EXPECT_EQ(back, font);

    TMemoryStream again(bytes);
    TIWFont web;
    ASSERT_TRUE(ReadStreamIWFont(again, web));
    // The same bytes read as a web font give name, colour, size and style, since TIWFont has no
    // member for the fourth TFont value.
    EXPECT_EQ(web, (TIWFont{QStringLiteral("Arial"), clRed, 10, fsBold | fsItalic}));
}

TEST_F(Primitives, EmptyPictureAndEmptyBitmapAreWrittenAsTheEmptyName) {
    TPicture none;
    EXPECT_EQ(Written([&](TStream& s) { return WriteStreamPicture(s, none); }).toHex(), QByteArray("00000000"));
    // A bitmap graphic with no image counts as empty and produces the same bytes as a picture with
    // no graphic.
    TPicture emptyBitmap(CreateGraphic(TGraphicClass::Bitmap));
    const QByteArray bytes = Written([&](TStream& s) { return WriteStreamPicture(s, emptyBitmap); });
    EXPECT_EQ(bytes.toHex(), QByteArray("00000000"));
    TMemoryStream in(bytes);
    // The target starts with a PNG graphic, so the null check below shows that reading the empty
    // name removes an existing graphic.
    TPicture back(CreateGraphic(TGraphicClass::PngImage));
    ASSERT_TRUE(ReadStreamPicture(in, back));
    EXPECT_EQ(back.Graphic(), nullptr);
}

TEST_F(Primitives, PictureRoundTripKeepsBytesAndAcceptsAnyCaseOfTheClassName) {
    const QByteArray png = PngBytes(3, 5);
    TMemoryStream s;
    // The record is built by hand as class name, byte count, then image bytes, with the name in
    // lower case to show that reading ignores case.
    WriteStreamString(s, QStringLiteral("tpngimage"));
    s.WriteInt32(png.size());
    s.WriteBytes(png);
    s.SetPosition(0);
    TPicture pic;
    ASSERT_TRUE(ReadStreamPicture(s, pic));
    ASSERT_TRUE(pic.HasGraphic());
    EXPECT_EQ(pic.Graphic()->GraphicClass(), TGraphicClass::PngImage);
    EXPECT_EQ(pic.Image().size(), QSize(3, 5));

    // Writing back uses the canonical spelling of the class name and the unchanged image bytes.
    const QByteArray written = Written([&](TStream& o) { return WriteStreamPicture(o, pic); });
    TMemoryStream expected;
    WriteStreamString(expected, QStringLiteral("TPngImage"));
    expected.WriteInt32(png.size());
    expected.WriteBytes(png);
    EXPECT_EQ(written, expected.Bytes());
}

TEST_F(Primitives, GifPictureAnimatesAfterReading) {
    const QByteArray gif = QByteArray::fromHex(
        "47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");
    TMemoryStream s;
    WriteStreamString(s, QStringLiteral("TGIFImage"));
    s.WriteInt32(gif.size());
    s.WriteBytes(gif);
    s.SetPosition(0);
    TPicture pic;
    ASSERT_TRUE(ReadStreamPicture(s, pic));
    // Reading a GIF-class picture sets the graphic's Animate flag.
    EXPECT_TRUE(pic.Graphic()->Animate);
}

TEST_F(Primitives, UnknownGraphicClassFailsWithThePictureSiteCode) {
    TMemoryStream s;
    WriteStreamString(s, QStringLiteral("TFancyImage"));
    s.WriteInt32(2);
    s.WriteBytes("xx");
    s.SetPosition(0);
    TestDialogs().AllowAny();
    TPicture pic;
    EXPECT_FALSE(ReadStreamPicture(s, pic));
    ASSERT_EQ(TestDialogs().Shown().size(), 1u);
    EXPECT_EQ(TestDialogs().Shown()[0].Caption, QStringLiteral("Error"));
    // 5206 is the site code the picture reader reports for a class name it does not know.
    EXPECT_EQ(SiteOf(TestDialogs().Shown()[0]), 5206);
}

TEST_F(Primitives, ErrorBoxTexts) {
    // The box text is the system message for the error number, then the error number and the site
    // code joined by a slash.
    EXPECT_EQ(CodedErrorText(2, 5210), QStringLiteral("No such file or directory (Error Code: 2/5210)."));
    TestDialogs().Expect(QStringLiteral("Error"), QStringLiteral("\"a.zqm\", No such file or directory (Error Code: 2/105)."));
    // ShowFileError takes its system code from errno, so it is set just before the call; the file
    // name is quoted in front of the message.
    errno = 2;
    ShowFileError(105, QStringLiteral("a.zqm"));
    TestDialogs().Expect(QStringLiteral("Data Error"), QStringLiteral("Invalid data, maybe software version problem."));
    ShowDataError();
}

TEST_F(Primitives, ACaughtFailureShowsTheSystemErrorOfItsOwnCallOnly) {
    // a record cut short involved no failed system call: code 0, whatever
    // an earlier call left behind
    TestDialogs().AllowAny();
    errno = ENOENT;
    // Two bytes are too few for the four-byte count, so the read fails without any system call,
    // and the box must report 0 even though errno still holds ENOENT.
    TMemoryStream cut(QByteArray("\x05\x00", 2));
    QString text;
    EXPECT_FALSE(ReadStreamString(cut, text));
    ASSERT_EQ(TestDialogs().Shown().size(), 1u);
    EXPECT_TRUE(TestDialogs().Shown()[0].Text.endsWith(QStringLiteral("(Error Code: 0/5210).")))
        << TestDialogs().Shown()[0].Text.toStdString();

    // a file that cannot be opened reports the code of that open, even when
    // other calls change the system's last error before the box
    struct TOtherCall {
        // Runs as the lambda unwinds after the failed open, overwriting errno before the box is
        // shown; the box must still report ENOENT.
        ~TOtherCall() { errno = EACCES; }
    };
    // Guarded is expected to catch the failed open, show one box with site 105 and return false
    // instead of the lambda's true.
    const bool ok = Guarded(105, [] {
        TOtherCall later;
        TFileStream f(QStringLiteral("/nonexistent-folder/a.zqm"), fmOpenRead);
        return true;
    });
    EXPECT_FALSE(ok);
    ASSERT_EQ(TestDialogs().Shown().size(), 2u);
    EXPECT_EQ(TestDialogs().Shown()[1].Text, CodedErrorText(ENOENT, 105));
}

TEST_F(Primitives, WebPlayerShowsNoBoxesButDesignerDoes) {
    // With the web stand-alone application type, failures show no boxes, so this read and
    // ShowDataError run with no expectations set.
    Project.ApplicationType = atWebStandAlone;
    TMemoryStream cut(QByteArray("\x05\x00", 2));
    QString text;
    EXPECT_FALSE(ReadStreamString(cut, text));  // the scripted service fails the test on any box
    ShowDataError();

    // The designer flag brings the box back; it is reset afterwards so later tests see the
    // default.
    IsDesigner = true;
    TestDialogs().Expect(QStringLiteral("Data Error"));
    ShowDataError();
    IsDesigner = false;
}
