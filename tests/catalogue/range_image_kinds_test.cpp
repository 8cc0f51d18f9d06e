// Methods of the image, the range controls, the calendar, the colour box,
// the timer and the image list, called through ExecuteMethod on live controls.

#include "catalogue/image_kind.h"
#include "controls/choice_controls.h"
#include "controls/image_controls.h"
#include "controls/range_controls.h"
#include "controls/timer_image_list_controls.h"
#include "controls/widget_object_host.h"
#include "model/kinds/choice.h"
#include "model/kinds/range.h"
#include "model/kinds/timer_image_list.h"
#include "model/object_records.h"
#include "tests/catalogue/method_table.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace {
// The receiver goes in slot 0 of every control method as a vtPointer variable named "o". The
// QPointer turns null if the control is destroyed.
PVariable ReceiverVar(QObject* receiver) {
    auto v = Var(QStringLiteral("o"), vtPointer);
    v->PointerValue = QPointer<QObject>(receiver);
    return v;
}

struct NullTray : ITrayIcon {
    void SetVisible(bool) override {}
    void SetIcon(const QIcon& icon) override { Icon = icon.cacheKey(); }
    void SetToolTip(const QString&) override {}
    void ShowMessage(const QString& title, const QString&, int) override { Balloons << title; }
    qint64 Icon = 0;
    QStringList Balloons;
};

// A 1 x 1 GIF of two frames, red then blue, looping.
QByteArray TwoFrameGif() {
    return QByteArray::fromHex("474946383961" "01000100" "800000" "ff0000" "0000ff"
                               "21ff0b" "4e45545343415045322e30" "03010000" "00"
                               "21f904000a000000" "2c000000000100010000" "0202440100"
                               "21f904000a000000" "2c000000000100010000" "02024c0100" "3b");
}
} // namespace

// Every tray that an image list creates comes from the factory installed in SetUp, so the tests
// can inspect it through trays.
class RangeImageKinds : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // The factory returned by the install call is kept and put back in TearDown. Each tray is
        // recorded before its ownership passes to the caller.
        saved_ = InstallTrayIconFactory([this] {
            auto tray = std::make_unique<NullTray>();
            trays.push_back(tray.get());
            return tray;
        });
    }
    void TearDown() override {
        // Restores the previous factory before the base teardown runs.
        InstallTrayIconFactory(saved_);
        CatalogueTest::TearDown();
    }
    // A new object of the kind with its live control on the page.
    template <typename Control> Control& Make(TObjectType kind) {
        // The object is kept in objects for the whole test, since the control reaches it through
        // ZxObject.
        objects.push_back(NewZxObject());
        TZxObject& o = *objects.back();
        o.ObjectType = kind;
        // The host exists only for this call; afterwards the control is reached through
        // ObjectControl. Control must be the class the host builds for the kind, because the cast
        // result is dereferenced.
        TWidgetObjectHost host(&page, {});
        EXPECT_TRUE(host.CreateObjectControl(o, &page, nullptr));
        return *dynamic_cast<Control*>(o.ObjectControl.data());
    }
    // No check is made here: Block must be the properties class of the control's kind.
    template <typename Block> static Block& BlockOf(TObjectControl& c) { return static_cast<Block&>(*c.ZxObject->Properties); }

    // Page widget handed to the host for every control made in a test.
    QWidget page;
    std::vector<std::unique_ptr<TZxObject>> objects;
    std::vector<NullTray*> trays;

private:
    TTrayIconFactory saved_;
};

// The range controls list their two position methods and then the generic four, on the desktop and
// on the web alike.
TEST_F(RangeImageKinds, ListsAndRows) {
    const QStringList generic = {"SetEnabled", "GetEnabled", "SetVisible", "GetVisible"};
    for (int32_t kind : {otTrackBar, otProgressBar, otScrollBar}) {
        EXPECT_EQ(MethodNamesOf(kind), QStringList({"SetPosition", "GetPosition"}) + generic);
        EXPECT_EQ(MethodNamesOf(kind, true), QStringList({"SetPosition", "GetPosition"}) + generic);
    }
    // Each row list starts with the receiver row of its kind, followed by the argument rows.
    EXPECT_EQ(MethodRowsOf(otTrackBar, "SetPosition"), (QStringList{"vor:~i73~~TrackBar", "ior:~~Position"}));
    EXPECT_EQ(MethodRowsOf(otScrollBar, "GetPosition"), (QStringList{"vor:~i81~~ScrollBar", "vior:~~Position"}));
    EXPECT_EQ(MethodRowsOf(otMonthCalendar, "SetDate"), (QStringList{"vor:~i82~~MonthCalendar", "dor:~~Date"}));
    EXPECT_EQ(MethodRowsOf(otColorBox, "GetSelectedColor"), (QStringList{"vor:~i72~~ColorBox", "vcor:~~SelectedColor"}));
    // the timer has its own enabled pair and no generic four
    EXPECT_EQ(MethodNamesOf(otTimer), (QStringList{"SetEnabled", "GetEnabled", "SetInterval", "GetInterval"}));
    // SetVisible is not in the timer's list, yet asking for its rows still returns the receiver
    // row.
    EXPECT_EQ(MethodRowsOf(otTimer, "SetVisible"), (QStringList{"vor:~i80~~Timer"}));
    // The image list has seven names on the desktop. On the web it has no names and no rows.
    EXPECT_EQ(MethodNamesOf(otImageList).size(), 7);
    EXPECT_EQ(MethodRowsOf(otImageList, "TrayIconShowBalloonHint"), (QStringList{"vor:~i79~~ImageList"}));
    EXPECT_EQ(MethodRowsOf(otImageList, "TrayIconSetAnimateInterval"),
              (QStringList{"vor:~i79~~ImageList", "ior:~~Interval(Int)"}));
    EXPECT_TRUE(MethodNamesOf(otImageList, true).isEmpty());
    EXPECT_TRUE(MethodRowsOf(otImageList, "TrayIconSetVisible", true).isEmpty());

    // CopyToClipboard is left out on the web, and there SetBounds has only its Left and Top rows.
    EXPECT_EQ(MethodNamesOf(otImage), QStringList({"SaveToFile", "LoadFromFile", "SetBounds", "CopyToClipboard"}) + generic);
    EXPECT_EQ(MethodNamesOf(otImage, true), QStringList({"SaveToFile", "LoadFromFile", "SetBounds"}) + generic);
    EXPECT_EQ(MethodRowsOf(otImage, "SetBounds"),
              (QStringList{"vor:~i17~~Image", "io:~~Left", "io:~~Top", "io:~~Width", "io:~~Height"}));
    EXPECT_EQ(MethodRowsOf(otImage, "SetBounds", true), (QStringList{"vor:~i17~~Image", "io:~~Left", "io:~~Top"}));
    EXPECT_EQ(MethodRowsOf(otImage, "LoadFromFile"), (QStringList{"vor:~i17~~Image", "sor:~~FileName"}));
}

TEST_F(RangeImageKinds, RangeCalendarAndColourMethods) {
    auto& track = Make<TZxTrackBar>(otTrackBar);
    auto& progress = Make<TZxProgressBar>(otProgressBar);
    auto& scroll = Make<TZxScrollBar>(otScrollBar);
    auto& calendar = Make<TZxMonthCalendar>(otMonthCalendar);
    auto& colors = Make<TZxColorBox>(otColorBox);
    scroll.resize(50, 50);  // the host's own value would differ from the inner bar's
    // 25 comes back as 10, and the properties block holds 10 as well. A call without an argument,
    // or with a progress bar as receiver, changes nothing and raises nothing.
    RunMethodTable(otTrackBar, {
        {"kept within the range", "SetPosition", [&] { return TMethodArgs{ReceiverVar(&track), Raw("25")}; }, {}},
        {"read back", "GetPosition", [&] { return TMethodArgs{ReceiverVar(&track), NilVar()}; },
         {{1, vtInteger, "10"}}},
        {"not a number", "SetPosition", [&] { return TMethodArgs{ReceiverVar(&track), Raw("x")}; }, {},
         "Invalid integer value: \"x\"."},
        {"no argument: nothing", "SetPosition", [&] { return TMethodArgs{ReceiverVar(&track)}; }, {}},
        {"another kind's control: nothing", "SetPosition", [&] { return TMethodArgs{ReceiverVar(&progress), Raw("3")}; }, {}},
    });
    // The progress bar still holds 10 after the track-bar call that named it as receiver, so that
    // call did not set 3.
    EXPECT_EQ(progress.value(), 10);
    EXPECT_EQ(BlockOf<TZxTrackBarBlock>(track).Position, 10);
    // -5 is read back as 0.
    RunMethodTable(otProgressBar, {
        {"set", "SetPosition", [&] { return TMethodArgs{ReceiverVar(&progress), Raw("-5")}; }, {}},
        {"get", "GetPosition", [&] { return TMethodArgs{ReceiverVar(&progress), NilVar()}; }, {{1, vtInteger, "0"}}},
    });
    // An integer variable is accepted as well as a constant. GetPosition reads the inner bar, not
    // the resized host.
    RunMethodTable(otScrollBar, {
        {"set", "SetPosition", [&] { return TMethodArgs{ReceiverVar(&scroll), IntVarOf(33)}; }, {}},
        {"get reads the inner bar", "GetPosition", [&] { return TMethodArgs{ReceiverVar(&scroll), NilVar()}; },
         {{1, vtInteger, "33"}}},
    });
    EXPECT_EQ(scroll.ScrollBar()->value(), 33);
    // The date travels as a number and comes back unchanged as vtDateTime. Text that is no number
    // raises the datetime error.
    RunMethodTable(otMonthCalendar, {
        {"set", "SetDate", [&] { return TMethodArgs{ReceiverVar(&calendar), Raw("45000")}; }, {}},
        {"get", "GetDate", [&] { return TMethodArgs{ReceiverVar(&calendar), NilVar()}; }, {{1, vtDateTime, "45000"}}},
        {"bad constant", "SetDate", [&] { return TMethodArgs{ReceiverVar(&calendar), Raw("soon")}; }, {},
         "Invalid datetime value: \"soon\"."},
    });
    // Only numbers are accepted as colours, and the result comes back typed vtColor.
    RunMethodTable(otColorBox, {
        {"a colour value", "SetSelectedColor", [&] { return TMethodArgs{ReceiverVar(&colors), Raw("255")}; }, {}},
        {"read back", "GetSelectedColor", [&] { return TMethodArgs{ReceiverVar(&colors), NilVar()}; },
         {{1, vtColor, "255"}}},
        {"a name is no colour", "SetSelectedColor", [&] { return TMethodArgs{ReceiverVar(&colors), Raw("red")}; }, {},
         "Invalid color value: \"red\"."},
    });
    // in a web page nothing happens at all
    RunMethodTable(otTrackBar, {{"web", "SetPosition", [&] { return TMethodArgs{ReceiverVar(&track), Raw("3")}; }, {}}},
                   true);
    // The web call left the clamped 10 in place.
    EXPECT_EQ(track.value(), 10);
}

TEST_F(RangeImageKinds, TimerMethods) {
    auto& timer = Make<TZxTimer>(otTimer);
    // A new timer is ticking from the start.
    EXPECT_TRUE(timer.Ticking());
    // The timer's SetEnabled takes Boolean constants, and "1" is refused with the integer message.
    // The generic SetVisible is accepted but leaves the timer hidden.
    RunMethodTable(otTimer, {
        {"stop", "SetEnabled", [&] { return TMethodArgs{ReceiverVar(&timer), Raw("false")}; }, {}},
        {"stopped", "GetEnabled", [&] { return TMethodArgs{ReceiverVar(&timer), NilVar()}; }, {{1, vtBoolean, "false"}}},
        {"a number is no Boolean", "SetEnabled", [&] { return TMethodArgs{ReceiverVar(&timer), Raw("1")}; }, {},
         "Invalid integer value: \"1\"."},
        {"the generic SetVisible does nothing", "SetVisible",
         [&] { return TMethodArgs{ReceiverVar(&timer), Raw("true")}; }, {}},
    });
    EXPECT_FALSE(timer.Ticking());
    EXPECT_TRUE(timer.isHidden());
    // With interval 0 the timer stops ticking, although GetEnabled still reports true.
    RunMethodTable(otTimer, {
        {"start", "SetEnabled", [&] { return TMethodArgs{ReceiverVar(&timer), Raw("true")}; }, {}},
        {"interval 0", "SetInterval", [&] { return TMethodArgs{ReceiverVar(&timer), Raw("0")}; }, {}},
        {"enabled stays", "GetEnabled", [&] { return TMethodArgs{ReceiverVar(&timer), NilVar()}; }, {{1, vtBoolean, "true"}}},
        {"interval", "GetInterval", [&] { return TMethodArgs{ReceiverVar(&timer), NilVar()}; }, {{1, vtInteger, "0"}}},
    });
    EXPECT_FALSE(timer.Ticking());
    // A positive interval while the timer is enabled starts it ticking again.
    TMethodArgs restart{ReceiverVar(&timer), Raw("50")};
    ExecuteMethod(otTimer, QStringLiteral("SetInterval"), restart, 2, false);
    EXPECT_TRUE(timer.Ticking());
}

TEST_F(RangeImageKinds, ImageListTrayMethods) {
    auto& list = Make<TZxImageList>(otImageList);
    // The slot count equals the number of slots built, so a call without arg counts only the
    // receiver.
    const auto call = [&](const char* m, PVariable arg = nullptr) {
        TMethodArgs args{ReceiverVar(&list)};
        if (arg) args.push_back(arg);
        ExecuteMethod(otImageList, QString::fromLatin1(m), args, int(args.size()), false);
    };
    // Showing a balloon before the tray is made visible creates no tray.
    call("TrayIconShowBalloonHint");  // no tray yet: nothing
    EXPECT_TRUE(trays.empty());
    // An interval below 1 is stored as 1.
    call("TrayIconSetAnimateInterval", Raw("-5"));
    EXPECT_EQ(BlockOf<TZxImageListBlock>(list).Tray_AnimateInterval, 1);
    // The title is stored and used by the later balloon.
    call("TrayIconSetBalloonTitle", Raw("Hello"));
    // The window icon is set before the tray is made, so the new tray takes the application's
    // icon; the two are compared by cache key.
    QApplication::setWindowIcon(QIcon(QPixmap(8, 8)));
    call("TrayIconSetVisible", Raw("true"));
    ASSERT_EQ(trays.size(), 1u);
    EXPECT_EQ(trays[0]->Icon, QApplication::windowIcon().cacheKey());
    call("TrayIconShowBalloonHint");
    EXPECT_EQ(trays[0]->Balloons, QStringList{"Hello"});
    // The index is stored in the block as given.
    call("TrayIconSetIconIndex", Raw("4"));
    EXPECT_EQ(BlockOf<TZxImageListBlock>(list).Tray_IconIndex, 4);
    // Hiding the tray drops it, so TrayIcon() is null again.
    call("TrayIconSetVisible", Raw("false"));
    EXPECT_EQ(list.TrayIcon(), nullptr);
    // web: nothing
    TMethodArgs web{ReceiverVar(&list), Raw("true")};
    // On the web, SetVisible true creates no tray.
    ExecuteMethod(otImageList, QStringLiteral("TrayIconSetVisible"), web, 2, true);
    EXPECT_EQ(list.TrayIcon(), nullptr);
}

TEST_F(RangeImageKinds, ImageMethods) {
    auto& image = Make<TZxImage>(otImage);
    // The bounds are left 5, top 6, width 70, height 80 before the SetBounds calls.
    image.setGeometry(5, 6, 70, 80);
    QTemporaryDir dir;
    const QString png = dir.filePath("p.png"), gif = dir.filePath("a.gif"), missing = dir.filePath("none.png");
    {
        // The picture has a known size of 12 x 9, so the clipboard copy can be checked against it.
        QImage picture(12, 9, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(png));
        // The end of the block closes the file, so its bytes are on disk before they are loaded.
        QFile f(gif);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(TwoFrameGif());
    }
    const QString saved = dir.filePath("copy.png");
    // Missing and omitted bounds keep their values. The first call gives (1, 2, 70, 80); the
    // second sets left 3 and height 40 and keeps top 2 and width 70, hence (3, 2, 70, 40). Copying
    // while no picture is loaded raises nothing.
    RunMethodTable(otImage, {
        {"left and top only", "SetBounds", [&] { return TMethodArgs{ReceiverVar(&image), Raw("1"), Raw("2")}; }, {}},
        {"top omitted", "SetBounds", [&] { return TMethodArgs{ReceiverVar(&image), Raw("3"), Omitted(), Omitted(), Raw("40")}; }, {}},
        {"empty picture: no copy", "CopyToClipboard", [&] { return TMethodArgs{ReceiverVar(&image)}; }, {}},
    });
    EXPECT_EQ(image.geometry(), QRect(3, 2, 70, 40));

    // The clipboard is cleared so that the image checked after CopyToClipboard can only come from
    // that call.
    QGuiApplication::clipboard()->clear();
    const auto error = ErrorOf([&] {
        TMethodArgs args{ReceiverVar(&image), StrVar(missing)};
        ExecuteMethod(otImage, QStringLiteral("LoadFromFile"), args, 2, false);
    });
    ASSERT_TRUE(error);
    // Only the start of the message is compared, so any text after the quoted file name is
    // allowed.
    EXPECT_TRUE(error->startsWith(QStringLiteral("Cannot open file \"%1\".").arg(missing))) << error->toStdString();

    TMethodArgs load{ReceiverVar(&image), StrVar(png)};
    ExecuteMethod(otImage, QStringLiteral("LoadFromFile"), load, 2, false);
    const auto& block = BlockOf<TZxImageBlock>(image);
    ASSERT_TRUE(block.Picture.Graphic());
    EXPECT_EQ(block.Picture.Graphic()->GraphicClass(), TGraphicClass::PngImage);

    // a failed load keeps the picture
    EXPECT_TRUE(ErrorOf([&] {
        // A folder cannot be loaded, and the failed load leaves the PNG in place.
        TMethodArgs args{ReceiverVar(&image), StrVar(dir.path())};
        ExecuteMethod(otImage, QStringLiteral("LoadFromFile"), args, 2, false);
    }));
    EXPECT_EQ(block.Picture.Graphic()->GraphicClass(), TGraphicClass::PngImage);

    TMethodArgs copy{ReceiverVar(&image)};
    ExecuteMethod(otImage, QStringLiteral("CopyToClipboard"), copy, 1, false);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(12, 9));

    TMethodArgs save{ReceiverVar(&image), StrVar(saved)};
    // The saved file must equal the loaded PNG byte for byte.
    ExecuteMethod(otImage, QStringLiteral("SaveToFile"), save, 2, false);
    QFile written(saved), original(png);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), original.readAll());
    // These folders do not exist, so saving raises an error that names the path.
    const QString unwritable = dir.filePath("no/such/folder/x.png");
    const auto saveError = ErrorOf([&] {
        TMethodArgs args{ReceiverVar(&image), StrVar(unwritable)};
        ExecuteMethod(otImage, QStringLiteral("SaveToFile"), args, 2, false);
    });
    ASSERT_TRUE(saveError);
    EXPECT_TRUE(saveError->contains(unwritable));

    // The two-frame GIF is loaded as a GIF graphic, and the control starts animating.
    TMethodArgs animated{ReceiverVar(&image), StrVar(gif)};
    ExecuteMethod(otImage, QStringLiteral("LoadFromFile"), animated, 2, false);
    EXPECT_EQ(block.Picture.Graphic()->GraphicClass(), TGraphicClass::GIFImage);
    EXPECT_TRUE(image.Animating());
}
