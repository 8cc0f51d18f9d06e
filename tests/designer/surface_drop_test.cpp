// Dropping files and folders of the folder browser onto objects: which kinds
// take what, the project-relative paths of a CD-menu project, and the links
// a drop gives buttons and labels.

#include "designer/file_drop.h"
#include "model/kinds/fading.h"
#include "model/kinds/image.h"
#include "model/kinds/media.h"
#include "model/kinds/text_button.h"
#include "tests/designer/surface_fixture.h"
#include "tests/player/action_builders.h"

#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>

namespace {
// An ASSERT in a void helper only returns from the helper, so a file that cannot be created fails
// the test while the setup loop goes on.
void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
} // namespace

class SurfaceDrop : public SurfaceTest {
protected:
    // Builds a tree of empty files in the temporary folder: a cd folder holding a project file and
    // a media subfolder, a look-alike cd2 folder, and loose files with assorted extensions, one of
    // them without any. The drop tests rely on these names.
    void SetUp() override {
        SurfaceTest::SetUp();
        // mkpath also creates the missing parent, so cd is made along with cd/media.
        QDir(dir.path()).mkpath(QStringLiteral("cd/media"));
        QDir(dir.path()).mkpath(QStringLiteral("cd2"));
        for (const char* name : {"cd/media/song.mp3", "cd/menu.zqm", "cd2/song.mp3", "noext", "movie.swf", "doc.pdf",
                                 "pic.PNG", "notes.txt"})
            Touch(Path(QString::fromLatin1(name)));
    }
    void TearDown() override {
        // Some tests switch the project to the CD-menu type (2), so it is reset before the base
        // tear-down.
        Project.ApplicationTypeDetail = 0;
        SurfaceTest::TearDown();
    }
    // Drags the item over the point and drops it: true when the surface took it.
    bool Drop(const QPoint& p, const QString& path, bool isFolder) {
        // The events only point at this mime data, which lives on the stack until the function
        // returns.
        QMimeData data;
        // The payload is a single encoded folder-browser item, the path plus its folder flag.
        data.setData(QString::fromLatin1(kShellItemMimeType), EncodeShellItem({path, isFolder}));
        // enter, move, drop: the way a drag reaches the surface
        QDragEnterEvent enter(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Surface(), &enter);
        // A refused enter ends the drag before any move or drop is sent, so false can come from
        // any of the three steps.
        if (!enter.isAccepted()) return false;
        QDragMoveEvent move(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Surface(), &move);
        if (!move.isAccepted()) return false;
        QDropEvent drop(QPointF(p), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Surface(), &drop);
        return drop.isAccepted();
    }
};

TEST_F(SurfaceDrop, KindsTakeTheItemsTheirTableNames) {
    struct Case {
        TObjectType kind;
        const char* item;
        bool folder, web, accepts;
    } cases[] = {
        {otStandardButton, "notes.txt", false, false, true},
        {otSimpleText, "cd", true, false, true},
        {otImage, "pic.PNG", false, false, true},
        {otImage, "notes.txt", false, false, false},
        {otShape, "cd", true, false, false},
        {otMediaPlayer, "cd/media/song.mp3", false, false, true},
        {otMediaPlayer, "noext", false, false, false},
        {otFlashPlayer, "movie.swf", false, false, true},
        {otFlashPlayer, "doc.pdf", false, false, false},
        {otPDFReader, "doc.pdf", false, false, true},
        {otSlideShow, "cd", true, false, true},
        {otSlideShow, "pic.PNG", false, false, false},
        {otEdit, "notes.txt", false, false, false},
        {otStandardButton, "gone.txt", false, false, false},  // no longer there
        {otImage, "pic.PNG", false, true, true},
        {otStandardButton, "notes.txt", false, true, false},  // web: pictures onto images and shapes only
    };
    // On a failure the kind and the item are printed, so the failing row can be found.
    for (const Case& c : cases)
        EXPECT_EQ(IsAcceptFileDrop(c.kind, Path(QString::fromLatin1(c.item)), c.folder, c.web), c.accepts)
            << c.kind << " " << c.item;

    const QString project = Path(QStringLiteral("cd/menu.zqm"));
    // The result is relative to the project file's folder, written with backslashes and a leading
    // one; the folder itself gives "\".
    EXPECT_EQ(DropRelativePath(Path(QStringLiteral("cd/media/song.mp3")), project), QStringLiteral("\\media\\song.mp3"));
    EXPECT_EQ(DropRelativePath(Path(QStringLiteral("cd")), project), QStringLiteral("\\"));
    // cd2 starts with the same letters as cd but is not below it, so the result is empty.
    EXPECT_EQ(DropRelativePath(Path(QStringLiteral("cd2/song.mp3")), project), QString());  // a look-alike folder
    EXPECT_EQ(DropRelativePath(Path(QStringLiteral("CD/media/song.mp3")), project), QString());  // exact here
    // Without a project file name there is no folder to be relative to, so the result is empty.
    EXPECT_EQ(DropRelativePath(Path(QStringLiteral("cd/media/song.mp3")), QString()), QString());

    TShellItem item;
    // The path survives a newline and keeps its folder flag through the round trip, while bytes
    // that are no encoded item fail to decode.
    EXPECT_TRUE(DecodeShellItem(EncodeShellItem({QStringLiteral("/a/b\nc"), true}), item));
    EXPECT_EQ(item.Path, QStringLiteral("/a/b\nc"));
    EXPECT_TRUE(item.IsFolder);
    EXPECT_FALSE(DecodeShellItem("no item", item));
}

TEST_F(SurfaceDrop, AFolderOnAButtonWithActionsAppendsABrowseCallWhenTheyAreKept) {
    TZxObject* button = Add(otStandardButton, QRect(40, 40, 97, 25));
    TZxObject* edit = Add(otEdit, QRect(40, 120, 97, 21));
    button->OnClickActions = List({Message(QStringLiteral("old"))});
    main->SetEditChanged(false);
    const QString folder = Path(QStringLiteral("cd/media"));

    // An edit refuses the item, the empty page refuses it, and so does a folder that does not
    // exist, all before the button is tried.
    EXPECT_FALSE(Drop(Centre(*edit), folder, true));     // an edit takes nothing
    EXPECT_FALSE(Drop(At(600, 400), folder, true));      // nor the page
    EXPECT_FALSE(Drop(Centre(*button), Path(QStringLiteral("gone")), true));

    // Answering No to the question about existing actions keeps the old action and adds the link
    // after it.
    TestDialogs().Expect(QStringLiteral("Actions"),
                         QStringLiteral("One or more actions exits for the OnClick event of the object, delete them?"),
                         mrNo);
    ASSERT_TRUE(Drop(Centre(*button), folder, true));
    ASSERT_EQ(button->OnClickActions->Actions.size(), 2u);
    const TZxAction& link = button->OnClickActions->Actions[1];
    EXPECT_EQ(link.Command, ctCallMethod);
    EXPECT_EQ(link.OptionInt, -13);
    EXPECT_EQ(link.Param2, QStringLiteral("Browse"));
    // A folder gives a Browse call whose third parameter is the path in double quotes; the first
    // parameter stays empty.
    EXPECT_EQ(link.Param3, u'"' + folder + u'"');
    EXPECT_TRUE(link.Param1.isEmpty());
    EXPECT_TRUE(Page().DataChanged);

    // Cancel keeps everything; Yes replaces the list
    TestDialogs().Expect(QStringLiteral("Actions"), {}, mrCancel);
    EXPECT_TRUE(Drop(Centre(*button), Path(QStringLiteral("notes.txt")), false));
    EXPECT_EQ(button->OnClickActions->Actions.size(), 2u);
    TestDialogs().Expect(QStringLiteral("Actions"), {}, mrYes);
    // Yes replaces the list with a single link; a file gives Open instead of Browse, and with
    // WithFileName the caption becomes the file's base name without its extension.
    Surface().DropOptions.WithFileName = true;
    EXPECT_TRUE(Drop(Centre(*button), Path(QStringLiteral("notes.txt")), false));
    ASSERT_EQ(button->OnClickActions->Actions.size(), 1u);
    EXPECT_EQ(button->OnClickActions->Actions[0].Param2, QStringLiteral("Open"));
    EXPECT_EQ(static_cast<TZxStandardButtonBlock&>(*button->Properties).Caption, QStringLiteral("notes"));
}

TEST_F(SurfaceDrop, ACDMenuProjectStoresPathsBelowItsFolderAndRefusesOthers) {
    // Type 2 is the CD-menu project, and its folder is the folder of ProjectFileName, here cd.
    Project.ApplicationTypeDetail = 2;
    ProjectFileName = Path(QStringLiteral("cd/menu.zqm"));
    TZxObject* label = Add(otSimpleText, QRect(40, 40, 97, 17));
    main->SetEditChanged(false);
    TestDialogs().Expect(QStringLiteral("File or Folder"), QStringLiteral("The file or folder is not in the project folder."));
    // A file outside cd shows the box and the drop is still accepted, but no action is added and
    // the page stays unchanged.
    EXPECT_TRUE(Drop(Centre(*label), Path(QStringLiteral("cd2/song.mp3")), false));
    EXPECT_TRUE(label->OnClickActions->Actions.empty());
    EXPECT_FALSE(Page().DataChanged);

    EXPECT_TRUE(Drop(Centre(*label), Path(QStringLiteral("cd/media/song.mp3")), false));
    ASSERT_EQ(label->OnClickActions->Actions.size(), 1u);
    // Inside the project folder the link stores the quoted relative path in place of the full one.
    EXPECT_EQ(label->OnClickActions->Actions[0].Param3, QStringLiteral("\"\\media\\song.mp3\""));
    EXPECT_TRUE(Page().DataChanged);
}

TEST_F(SurfaceDrop, AnImageTakesThePictureOfAPictureFileAndAnImageButtonALink) {
    TZxObject* image = Add(otImage, QRect(40, 40, 105, 105));
    TZxObject* imageButton = Add(otImageButton, QRect(200, 40, 97, 25));
    main->SetEditChanged(false);
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString picture = Path(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(picture));

    // The image loads the file's contents as its picture, so the 4×3 red pixels come through
    // unchanged.
    ASSERT_TRUE(Drop(Centre(*image), picture, false));
    const TGraphic* graphic = static_cast<TZxImageBlock&>(*image->Properties).Picture.Graphic();
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->Image().size(), QSize(4, 3));
    EXPECT_EQ(graphic->Image().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(Page().DataChanged);

    // a file named as a picture that holds none: one box, the picture stays
    TestDialogs().Expect(QStringLiteral("Error"));
    // pic.PNG is empty: the drop is accepted, one Error box is shown, and the existing graphic
    // object stays in place.
    EXPECT_TRUE(Drop(Centre(*image), Path(QStringLiteral("pic.PNG")), false));
    EXPECT_EQ(static_cast<TZxImageBlock&>(*image->Properties).Picture.Graphic(), graphic);

    Surface().DropOptions.WithFileName = true;
    // An image button is linked and captioned the same way as a standard button.
    ASSERT_TRUE(Drop(Centre(*imageButton), Path(QStringLiteral("notes.txt")), false));
    ASSERT_EQ(imageButton->OnClickActions->Actions.size(), 1u);
    EXPECT_EQ(imageButton->OnClickActions->Actions[0].Param2, QStringLiteral("Open"));
    EXPECT_EQ(static_cast<TZxImageButtonBlock&>(*imageButton->Properties).Caption, QStringLiteral("notes"));
}

TEST_F(SurfaceDrop, FadingKindsAreLinkedAndNamedAndAFadeButtonTakesTheItemsIcon) {
    TZxObject* label = Add(otLabel, QRect(40, 40, 97, 25));
    TZxObject* fade = Add(otFadeButton, QRect(40, 100, 97, 41));
    // These options turn on the caption and the link but not the icon.
    Surface().DropOptions = {true, true, false};
    ASSERT_TRUE(Drop(Centre(*label), Path(QStringLiteral("notes.txt")), false));
    ASSERT_EQ(label->OnClickActions->Actions.size(), 1u);
    EXPECT_EQ(static_cast<TZxLabelBlock&>(*label->Properties).Caption, QStringLiteral("notes"));

    auto& look = static_cast<TZxFadeButtonBlock&>(*fade->Properties);
    ASSERT_FALSE(look.Picture.HasGraphic());
    // The folder gives a Browse link, the caption "cd", and the large 32×32 icon as the fade
    // button's picture.
    ASSERT_TRUE(Drop(Centre(*fade), Path(QStringLiteral("cd")), true));
    ASSERT_EQ(fade->OnClickActions->Actions.size(), 1u);
    EXPECT_EQ(fade->OnClickActions->Actions[0].Param2, QStringLiteral("Browse"));
    EXPECT_EQ(look.Caption, QStringLiteral("cd"));
    ASSERT_TRUE(look.Picture.HasGraphic());
    EXPECT_EQ(look.Picture.Image().size(), QSize(32, 32));  // the large icon
}

TEST_F(SurfaceDrop, AnImageButtonTakesTheSmallIconOnlyBesideItsCaption) {
    TZxObject* beside = Add(otImageButton, QRect(40, 40, 97, 25));
    TZxObject* centred = Add(otImageButton, QRect(40, 100, 97, 25));
    auto& besideLook = static_cast<TZxImageButtonBlock&>(*beside->Properties);
    auto& centredLook = static_cast<TZxImageButtonBlock&>(*centred->Properties);
    besideLook.Layout = ilTop;
    centredLook.Layout = ilCenter;
    // Both buttons get a hover picture first, so the test can see whether the drop clears it.
    const TPicture over = TPicture(std::shared_ptr<const TGraphic>(
        GraphicFromImage(TGraphicClass::PngImage, QImage(4, 4, QImage::Format_ARGB32))));
    besideLook.ImageOver = centredLook.ImageOver = over;
    const TPicture before = centredLook.Image;
    Surface().DropOptions = {false, false, true};

    // With the icon beside the caption, the 16×16 small icon becomes the image and the hover
    // picture is cleared.
    ASSERT_TRUE(Drop(Centre(*beside), Path(QStringLiteral("notes.txt")), false));
    ASSERT_TRUE(besideLook.Image.HasGraphic());
    EXPECT_EQ(besideLook.Image.Image().size(), QSize(16, 16));
    EXPECT_FALSE(besideLook.ImageOver.HasGraphic());

    // With the icon centred, the image and the hover picture are left alone, while the link is
    // still added.
    ASSERT_TRUE(Drop(Centre(*centred), Path(QStringLiteral("notes.txt")), false));
    EXPECT_EQ(centredLook.Image.Graphic(), before.Graphic());
    EXPECT_TRUE(centredLook.ImageOver.HasGraphic());
    EXPECT_EQ(centred->OnClickActions->Actions.size(), 1u);  // linked all the same
}

TEST_F(SurfaceDrop, AShapeTakesAPictureAndASlideShowAFolderBelowACDMenuProject) {
    TZxObject* shape = Add(otShape, QRect(40, 40, 105, 105));
    TZxObject* slides = Add(otSlideShow, QRect(200, 40, 105, 105));
    QImage blue(6, 5, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(Path(QStringLiteral("cd/media/blue.bmp"))));

    // The shape takes the bitmap as its picture at its own 6×5 size.
    ASSERT_TRUE(Drop(Centre(*shape), Path(QStringLiteral("cd/media/blue.bmp")), false));
    const TPicture& picture = static_cast<TZxShapeBlock&>(*shape->Properties).Look.Picture;
    ASSERT_TRUE(picture.HasGraphic());
    EXPECT_EQ(picture.Image().size(), QSize(6, 5));
    EXPECT_FALSE(Drop(Centre(*shape), Path(QStringLiteral("cd")), true));  // a folder is no picture

    auto& show = static_cast<TZxSlideShowBlock&>(*slides->Properties);
    // Outside a CD-menu project the slide show stores the folder's full path.
    ASSERT_TRUE(Drop(Centre(*slides), Path(QStringLiteral("cd/media")), true));
    EXPECT_EQ(show.Folder, Path(QStringLiteral("cd/media")));

    Project.ApplicationTypeDetail = 2;
    ProjectFileName = Path(QStringLiteral("cd/menu.zqm"));
    // Inside a CD-menu project it stores the relative path, and a folder yields no trailing
    // backslash.
    ASSERT_TRUE(Drop(Centre(*slides), Path(QStringLiteral("cd/media")), true));
    EXPECT_EQ(show.Folder, QStringLiteral("\\media"));
    main->SetEditChanged(false);
    TestDialogs().Expect(QStringLiteral("File"), QStringLiteral("The file is not in the project folder."));
    // For a folder outside the project the slide show's box is captioned File, not File or Folder,
    // and the folder stays as it was.
    EXPECT_TRUE(Drop(Centre(*slides), Path(QStringLiteral("cd2")), true));
    EXPECT_EQ(show.Folder, QStringLiteral("\\media"));
    EXPECT_FALSE(Page().DataChanged);
    EXPECT_TRUE(TestDialogs().AllExpectedShown());
}

TEST_F(SurfaceDrop, MediaAndDocumentKindsTakeThePathsOfTheirItems) {
    TZxObject* web = Add(otWebBrowser, QRect(16, 16, 150, 100));
    TZxObject* media = Add(otMediaPlayer, QRect(200, 16, 150, 100));
    TZxObject* flash = Add(otFlashPlayer, QRect(16, 150, 150, 100));
    TZxObject* pdf = Add(otPDFReader, QRect(200, 150, 150, 100));
    const auto& url = static_cast<TZxWebBrowserBlock&>(*web->Properties).URL;
    const auto& mediaFile = static_cast<TZxMediaPlayerBlock&>(*media->Properties).MediaFile;
    const auto& movie = static_cast<TZxFlashPlayerBlock&>(*flash->Properties).MovieFile;
    const auto& document = static_cast<TZxPDFReaderBlock&>(*pdf->Properties).FileName;
    main->SetEditChanged(false);

    // Without a CD-menu project each kind stores the full path of what it takes: the web browser a
    // folder, the others a file of their own type.
    ASSERT_TRUE(Drop(Centre(*web), Path(QStringLiteral("cd/media")), true));
    EXPECT_EQ(url, Path(QStringLiteral("cd/media")));
    EXPECT_TRUE(Page().DataChanged);
    ASSERT_TRUE(Drop(Centre(*media), Path(QStringLiteral("cd/media/song.mp3")), false));
    EXPECT_EQ(mediaFile, Path(QStringLiteral("cd/media/song.mp3")));
    // Wrong items are refused at the drop itself and show no box.
    EXPECT_FALSE(Drop(Centre(*media), Path(QStringLiteral("noext")), false));
    ASSERT_TRUE(Drop(Centre(*flash), Path(QStringLiteral("movie.swf")), false));
    EXPECT_EQ(movie, Path(QStringLiteral("movie.swf")));
    EXPECT_FALSE(Drop(Centre(*flash), Path(QStringLiteral("doc.pdf")), false));
    ASSERT_TRUE(Drop(Centre(*pdf), Path(QStringLiteral("doc.pdf")), false));
    EXPECT_EQ(document, Path(QStringLiteral("doc.pdf")));
    EXPECT_FALSE(Drop(Centre(*pdf), Path(QStringLiteral("cd")), true));

    // a CD-menu project: paths below its folder, boxes for the others
    Project.ApplicationTypeDetail = 2;
    ProjectFileName = Path(QStringLiteral("cd/menu.zqm"));
    ASSERT_TRUE(Drop(Centre(*media), Path(QStringLiteral("cd/media/song.mp3")), false));
    EXPECT_EQ(mediaFile, QStringLiteral("\\media\\song.mp3"));
    ASSERT_TRUE(Drop(Centre(*web), Path(QStringLiteral("cd/media/song.mp3")), false));
    EXPECT_EQ(url, QStringLiteral("\\media\\song.mp3"));
    main->SetEditChanged(false);
    // The boxes come in drop order: the media file from cd2, the cd2 folder on the web browser,
    // then movie.swf and doc.pdf, which sit outside cd.
    TestDialogs().Expect(QStringLiteral("File"), QStringLiteral("The file is not in the project folder."));
    TestDialogs().Expect(QStringLiteral("File or Folder"), QStringLiteral("The file or folder is not in the project folder."));
    TestDialogs().Expect(QStringLiteral("File"), QStringLiteral("The file is not in the project folder."));
    TestDialogs().Expect(QStringLiteral("File"), QStringLiteral("The file is not in the project folder."));
    EXPECT_TRUE(Drop(Centre(*media), Path(QStringLiteral("cd2/song.mp3")), false));
    EXPECT_TRUE(Drop(Centre(*web), Path(QStringLiteral("cd2")), true));
    EXPECT_TRUE(Drop(Centre(*flash), Path(QStringLiteral("movie.swf")), false));
    EXPECT_TRUE(Drop(Centre(*pdf), Path(QStringLiteral("doc.pdf")), false));
    EXPECT_TRUE(TestDialogs().AllExpectedShown());
    // Every refused drop left the earlier value in place.
    EXPECT_EQ(mediaFile, QStringLiteral("\\media\\song.mp3"));
    EXPECT_EQ(url, QStringLiteral("\\media\\song.mp3"));
    EXPECT_EQ(movie, Path(QStringLiteral("movie.swf")));
    EXPECT_EQ(document, Path(QStringLiteral("doc.pdf")));
    EXPECT_FALSE(Page().DataChanged);
}

TEST_F(SurfaceDrop, ALockedObjectTakesNoDrop) {
    TZxObject* image = Add(otImage, QRect(40, 40, 100, 80));
    TZxObject* button = Add(otStandardButton, QRect(200, 40, 97, 25));
    image->Locked = true;
    button->Locked = true;
    main->SetEditChanged(false);
    // A locked object refuses the drop outright, so no picture or link is set and the page stays
    // unchanged.
    EXPECT_FALSE(Drop(Centre(*image), Path(QStringLiteral("pic.PNG")), false));
    EXPECT_FALSE(Drop(Centre(*button), Path(QStringLiteral("notes.txt")), false));
    EXPECT_FALSE(static_cast<TZxImageBlock&>(*image->Properties).Picture.HasGraphic());
    EXPECT_TRUE(button->OnClickActions->Actions.empty());
    EXPECT_FALSE(Page().DataChanged);
    // unlocked, the same drop is taken
    button->Locked = false;
    // The lock alone decided it: the same drop is taken once the button is unlocked.
    EXPECT_TRUE(Drop(Centre(*button), Path(QStringLiteral("notes.txt")), false));
}
