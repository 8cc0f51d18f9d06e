// The slide show on a temporary folder: listing, stepping, fading and its
// methods through ExecuteMethod.

#include "catalogue/slide_show_kind.h"
#include "controls/slide_show_control.h"
#include "model/globals.h"
#include "model/kinds/fading.h"
#include "tests/catalogue/control_methods_fixture.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

// Fixture: fills a temporary folder with three small pictures whose names differ in case and
// suffix, plus one text file, then runs as the player. IsDesigner is global, so SetUp saves it and
// TearDown restores it for other tests.
class SlideShow : public ControlMethodsTest {
protected:
    void SetUp() override {
        ControlMethodsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        const struct {
            const char* name;
            QColor colour;
        } files[] = {{"c.png", Qt::blue}, {"a.JPG", Qt::red}, {"B.gif", Qt::green}};
        for (const auto& f : files) {
            QImage img(4, 4, QImage::Format_RGB32);
            img.fill(f.colour);
            const QString path = dir.filePath(QString::fromLatin1(f.name));
            // With a null format Qt chooses the writer from the suffix. The .gif name is written
            // with PNG content instead, so the listing is tested by name while the file still
            // holds a readable picture.
            ASSERT_TRUE(img.save(path, QByteArray(f.name).endsWith("gif") ? "PNG" : nullptr));
        }
        // b.txt holds no picture, so it must be left out of FileList even though by name it would
        // sort between B.gif and c.png.
        QFile text(dir.filePath("b.txt"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        savedDesigner_ = IsDesigner;
        IsDesigner = false;  // the player
    }
    void TearDown() override {
        IsDesigner = savedDesigner_;
        ControlMethodsTest::TearDown();
    }
    // Builds a show over the fixture folder in a 40 x 40 rectangle. The folder is given with a
    // trailing slash, which FolderPath drops, as the first test checks. Passing design as true
    // loads the show as in the designer.
    std::unique_ptr<TZxObject> Show(bool loop, bool fade = false, bool design = false) {
        TZxSlideShowBlock b;
        b.Folder = dir.path() + "/";
        b.Loop = loop;
        b.FadeParam.Fade = fade;
        return Load(otSlideShow, b, {0, 0, 40, 40}, design);
    }
    QTemporaryDir dir;
    bool savedDesigner_ = false;
};

TEST_F(SlideShow, ListsPicturesByNameAndPlaysOnlyInThePlayer) {
    auto object = Show(true);
    auto& show = ControlOf<TZxSlideShow>(*object);
    // The names are sorted without regard to case, giving a.JPG, B.gif, c.png, and b.txt is
    // skipped.
    EXPECT_EQ(show.FileList, QStringList({"a.JPG", "B.gif", "c.png"}));
    EXPECT_EQ(show.FolderPath, dir.path());
    // No slide is chosen on load, so Index is -1 and the picture stays empty until the first step.
    EXPECT_EQ(show.Index, -1);
    EXPECT_FALSE(show.Picture().HasGraphic());
    EXPECT_TRUE(show.SlideTimer.isActive());
    EXPECT_EQ(show.SlideTimer.interval(), 2000);

    // In the designer the timer stays off even with Loop set.
    auto designed = Show(true, false, true);
    EXPECT_FALSE(ControlOf<TZxSlideShow>(*designed).SlideTimer.isActive());
}

// Each row gives the loop flag, the starting index (-1 for none), the step and the expected index,
// over three files. Looping Next from 2 wraps to 0, while non-looping Next stays at 2. Prior from
// no slide goes to the last one, 2, in both modes. Non-looping Prior from 0 stays at 0.
TEST_F(SlideShow, SteppingByLoopAndIndex) {
    const struct {
        bool loop;
        int from;
        const char* step;
        int to;
    } rows[] = {
        {true, -1, "Next", 0},  {false, -1, "Next", 0},  {true, 2, "Next", 0},   {false, 2, "Next", 2},
        {true, 0, "Next", 1},   {true, -1, "Prior", 2},  {false, -1, "Prior", 2}, {true, 0, "Prior", 2},
        {false, 0, "Prior", 0}, {true, 2, "Prior", 1},   {false, 1, "First", 0}, {false, -1, "Last", 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.loop << " " << r.from << " " << r.step);
        auto object = Show(r.loop);
        auto& show = ControlOf<TZxSlideShow>(*object);
        int changes = 0;
        show.OnChange = [&](QWidget*) { ++changes; };
        // SetIndex itself raises OnChange, so the counter is cleared after it.
        if (r.from >= 0) show.SetIndex(r.from);
        changes = 0;
        EXPECT_FALSE(Call(*object, r.step));
        EXPECT_EQ(show.Index, r.to);
        // OnChange fires once when the index moves, and not at all when a step is refused at an
        // end.
        EXPECT_EQ(changes, r.to != r.from ? 1 : 0);
    }
}

// With fading, SetIndex moves Index at once, but the new picture waits for the fade's turning
// point. Ten engine ticks show nothing, and the eleventh raises OnFadeOver.
TEST_F(SlideShow, WithFadingThePictureWaitsForTheTurningPoint) {
    auto object = Show(true, true);
    auto& show = ControlOf<TZxSlideShow>(*object);
    int changes = 0, turns = 0;
    show.OnChange = [&](QWidget*) { ++changes; };
    show.OnFadeOver = [&](QWidget*) { ++turns; };
    EXPECT_FALSE(Call(*object, "SetIndex", {"1"}));
    EXPECT_EQ(show.Index, 1);
    EXPECT_FALSE(show.Picture().HasGraphic());
    for (int i = 0; i < 10; ++i) show.Engine.Tick();
    EXPECT_FALSE(show.Picture().HasGraphic());
    EXPECT_EQ(turns, 0);
    // the turning point is raised once, the file held for the page form
    show.Engine.Tick();
    EXPECT_EQ(turns, 1);
    // At the turning point no OnChange is raised. The file is left in Pending for the page form
    // rather than loaded into Picture.
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(show.Pending.LoadFile);
    // FolderPath has no trailing separator, so index 1 is joined with a backslash as dir.path() +
    // "\B.gif".
    EXPECT_EQ(show.Pending.LoadFileName, dir.path() + "\\B.gif");
    // Pending is cleared so the checks that follow cannot see the old request.
    show.Pending = {};
    // the same index again does nothing, not even a fade
    for (int i = 0; i < 10; ++i) show.Engine.Tick();
    // Once the engine is at rest, the next check shows that SetIndex to the current index starts
    // no fade.
    EXPECT_TRUE(show.Engine.AtRest());
    EXPECT_FALSE(Call(*object, "SetIndex", {"1"}));
    EXPECT_TRUE(show.Engine.AtRest());
}

// Expected order compares names without case first, then breaks ties by exact text. Upper case
// sorts first: 'A' (65) comes before 'a' (97), and "a.PNG" comes before "a.png" because 'P' (80)
// comes before 'p' (112).
TEST_F(SlideShow, NamesDifferingOnlyInCaseKeepAFixedOrder) {
    QTemporaryDir cased;
    ASSERT_TRUE(cased.isValid());
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    // written in an order that is neither the expected one nor its reverse
    for (const char* name : {"b.png", "A.png", "B.png", "a.PNG", "a.png"})
        ASSERT_TRUE(img.save(cased.filePath(QString::fromLatin1(name)), "PNG"));
    TZxSlideShowBlock b;
    // The folder is given without a trailing slash, unlike in Show, and it is still listed.
    b.Folder = cased.path();
    auto object = Load(otSlideShow, b, {0, 0, 40, 40}, false);
    // by name without regard to case; names equal that way by their exact text
    EXPECT_EQ(ControlOf<TZxSlideShow>(*object).FileList, QStringList({"A.png", "a.PNG", "a.png", "B.png", "b.png"}));
}

TEST_F(SlideShow, Methods) {
    auto object = Show(false);
    auto& show = ControlOf<TZxSlideShow>(*object);
    // Results come back through "@" variable arguments and are read with Value. An empty Call
    // result means no error.
    EXPECT_FALSE(Call(*object, "GetCount", {"@n"}));
    EXPECT_EQ(Value("n"), "3");
    EXPECT_FALSE(Call(*object, "GetFileNames", {"@s"}));
    // Each name ends with CR LF, the last one included.
    EXPECT_EQ(Value("s"), "a.JPG\r\nB.gif\r\nc.png\r\n");
    EXPECT_FALSE(Call(*object, "SetInterval", {"500"}));
    EXPECT_FALSE(Call(*object, "GetInterval", {"@n"}));
    EXPECT_EQ(Value("n"), "500");
    // SetInterval changes what GetInterval reports, while the Interval field keeps the block's
    // 2000.
    EXPECT_EQ(show.Interval, 2000);
    EXPECT_FALSE(Call(*object, "Stop"));
    EXPECT_FALSE(show.SlideTimer.isActive());
    EXPECT_FALSE(Call(*object, "Play"));
    EXPECT_TRUE(show.SlideTimer.isActive());
    // Index 7 lies beyond the three files. It is ignored without an error, and Index stays -1.
    EXPECT_FALSE(Call(*object, "SetIndex", {"7"}));  // out of range
    EXPECT_FALSE(Call(*object, "GetIndex", {"@n"}));
    EXPECT_EQ(Value("n"), "-1");
    // a picture of its own: the position stays, no "OnChange"
    int changes = 0;
    show.OnChange = [&](QWidget*) { ++changes; };
    // LoadImageFile shows a picture file directly, without moving Index or raising OnChange.
    EXPECT_FALSE(Call(*object, "LoadImageFile", {dir.filePath("c.png")}));
    EXPECT_TRUE(show.Picture().HasGraphic());
    EXPECT_EQ(show.Index, -1);
    EXPECT_EQ(changes, 0);
    // A file with no picture in it returns this message with the full path.
    EXPECT_EQ(Call(*object, "LoadImageFile", {dir.filePath("b.txt")}).value_or(""),
              QStringLiteral("The file \"%1\" holds no picture that can be shown.").arg(dir.filePath("b.txt")));
    // a folder that does not resolve lists nothing and gives the folder as entered
    EXPECT_FALSE(Call(*object, "SetFolder", {dir.filePath("missing")}));
    EXPECT_FALSE(Call(*object, "GetCount", {"@n"}));
    EXPECT_EQ(Value("n"), "0");
    EXPECT_FALSE(Call(*object, "Next"));
    EXPECT_EQ(show.Index, -1);
    IsDesigner = true;  // an unsaved designer project: a relative folder gives ''
    EXPECT_FALSE(Call(*object, "SetFolder", {"\\pictures"}));
    EXPECT_FALSE(Call(*object, "GetFolder", {"@s"}));
    // GetFolder returns the text as entered even though it resolves to nothing.
    EXPECT_EQ(Value("s"), "\\pictures");
    // web projects: nothing listed, nothing run
    QStringList list;
    // With the web flag no method names are offered. A call on the web does nothing and reports no
    // error, so the timer stays active after Stop.
    SlideShowGetMethodNames(list, true);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(Call(*object, "Stop", {}, true));
    EXPECT_TRUE(show.SlideTimer.isActive());
}

TEST_F(SlideShow, ShowsAMetafilePicture) {
    // a 20 x 10 EMF (device bounds 0..19 x 0..9, frame 5.29 x 2.65 mm) filled red
    QByteArray emf;
    // Appends v least significant byte first, so each value takes four little-endian bytes.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) emf.append(char((v >> (8 * i)) & 0xFF));
    };
    for (uint32_t v : {1u, 88u, 0u, 0u, 19u, 9u, 0u, 0u, 529u, 265u, 0x464D4520u, 0x10000u, 0u, 0u, 2u,
                       0u, 0u, 0u, 1024u, 768u, 320u, 240u})
        put32(v);
    for (uint32_t v : {39u, 24u, 1u, 0u, 0x0000FFu, 0u, 37u, 12u, 1u, 43u, 24u, 0u, 0u, 20u, 10u, 14u, 20u, 0u, 16u, 20u})
        put32(v);
    QFile file(dir.filePath("d.emf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(emf);
    file.close();
    auto object = Show(false);
    auto& show = ControlOf<TZxSlideShow>(*object);
    // d.emf sorts after c.png, so Last selects it.
    ASSERT_EQ(show.FileList.last(), "d.emf");
    EXPECT_FALSE(Call(*object, "Last"));
    ASSERT_TRUE(show.Picture().HasGraphic());
    // The stored graphic keeps the file's bytes unchanged.
    EXPECT_EQ(show.Picture().Graphic()->Bytes(), emf);
    // stretched over the 40 x 40 show, fully opaque
    EXPECT_EQ(QColor(show.PNGObject().pixel(20, 20)), QColor(Qt::red));
    EXPECT_EQ(qAlpha(show.PNGObject().pixel(20, 20)), 255);
}
