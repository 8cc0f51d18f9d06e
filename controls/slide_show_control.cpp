/*
 * Lists a folder's picture files sorted by name and steps through them by command or by timer,
 * loading each into the shape look and rebuilding the shown image. ApplyProperties copies the
 * block into members and then rebuilds the list, which resets Index to -1. SetIndex is the one
 * path that changes Index. It calls ChangePicture, which loads at once or, while fading, stores
 * the name in Pending and starts the fade.
 */
#include "controls/slide_show_control.h"

#include "model/action_error.h"
#include "model/errors.h"
#include "model/globals.h"
#include "model/paths.h"
#include "model/shape_renderers.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <algorithm>

bool IsSlideShowPicture(const QString& fileName) {
    static const QStringList kExtensions = {"gif", "png", "jpg", "jpeg", "bmp", "tif", "tiff", "ico", "emf", "wmf"};
    // The suffix is compared in lower case, so "PHOTO.JPG" matches and a name with no dot does
    // not.
    return kExtensions.contains(QFileInfo(fileName).suffix().toLower());
}

TZxSlideShow::TZxSlideShow(QWidget* parent) : TFadeImageControl(parent) {
    // the frame keeps these values: the picture's own outline, no fill or border
    look_.Gradient = 1001;
    look_.Shape = -1;
    look_.BorderWidth = 0;
    SlideTimer.setInterval(Interval);
    // An action error from a timed step becomes a message instead of leaving the timer's slot.
    QObject::connect(&SlideTimer, &QTimer::timeout, [this] {
        try {
            DoNext();
        } catch (const EActionError& e) {
            ShowErrorMessage(e.Message);
        }
    });
    ShowPendingText = [this](const QString& t) {
        look_.Caption = t;
        BuildImage();
    };
    created_ = true;
    resize(193, 193);
    BuildImage();
}

void TZxSlideShow::ApplyProperties() {
    const auto& b = Properties<TZxSlideShowBlock>();
    Folder = b.Folder;
    Interval = b.Interval;
    Play = b.Play;
    Loop = b.Loop;
    FadeParam = b.FadeParam;
    ShowRest();
    // The list is rebuilt after Folder is copied; its Index of -1 makes the next DoNext show the
    // first file.
    DoFileList();
    // the show plays in the player and in previews, never on the design surface
    SlideTimer.stop();
    if (!DesignLook && (!IsDesigner || IsTestRun)) {
        SlideTimer.setInterval(std::max(0, Interval));
        if (Play) SlideTimer.start();
    }
}

void TZxSlideShow::StoreProperties() {
    auto& b = Properties<TZxSlideShowBlock>();
    b.Folder = Folder;
    b.Interval = Interval;
    b.Play = Play;
    b.Loop = Loop;
    b.FadeParam = FadeParam;
}

QImage TZxSlideShow::Render(int w, int h) const { return BuildShapeImage(look_, w, h); }

void TZxSlideShow::DoFileList() {
    FileList.clear();
    Index = -1;
    FolderPath.clear();
    if (Folder.isEmpty()) return;
    FolderPath = ResolveRelativePath(Folder, QStringLiteral("SlideShow"), false);
    // One trailing separator is dropped because filePath adds its own: "Pics\" becomes "Pics",
    // then "Pics\a.png".
    if (FolderPath.endsWith(u'\\') || FolderPath.endsWith(u'/')) FolderPath.chop(1);
    if (FolderPath.isEmpty()) return;
    const QDir dir(LocalPath(FolderPath));
    if (!dir.exists()) return;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (IsSlideShowPicture(name)) FileList << name;
    // the file system's order differs between systems: by name, without regard to case
    std::sort(FileList.begin(), FileList.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Names equal apart from case are ordered case-sensitively, so "A.png" comes before
        // "a.png" on every system.
        return c != 0 ? c < 0 : a < b;
    });
}

QString TZxSlideShow::filePath(int index) const { return FolderPath + u'\\' + FileList[index]; }

void TZxSlideShow::LoadPicture(const QString& fileName, bool notify) {
    QFile file(LocalPath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return RaiseActionError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    // The graphic class is found from the bytes, not the extension. A metafile is kept even with a
    // null Image; any other class must produce an image.
    const auto cls = GraphicClassOfContent(bytes);
    std::unique_ptr<TGraphic> graphic = cls ? CreateGraphic(*cls) : nullptr;
    if (!graphic || !graphic->LoadFromBytes(bytes) || (graphic->Image().isNull() && *cls != TGraphicClass::Metafile))
        return RaiseActionError(QStringLiteral("The file \"%1\" holds no picture that can be shown.").arg(fileName));
    // look_ is replaced only after the file has been read and decoded.
    look_.Picture = TPicture(std::shared_ptr<const TGraphic>(std::move(graphic)));
    BuildImage();
    if (notify) notifyChange();
}

void TZxSlideShow::ChangePicture(const QString& fileName, bool notify) {
    // While a fade is under way, the load waits in Pending and the fade cycle starts instead.
    if (Fade() && AlphaBlend() != 0) {
        Pending.LoadFile = true;
        Pending.LoadFileName = fileName;
        DoFadeCirculate(false);
    } else {
        LoadPicture(fileName, notify);
    }
}

void TZxSlideShow::SetPicture(const TPicture& picture) {
    look_.Picture = picture;
    BuildImage();
}

void TZxSlideShow::SetIndex(int index) {
    // The same index or one out of range is ignored, so nothing is reloaded.
    if (index == Index || index < 0 || index >= FileList.size()) return;
    Index = index;
    ChangePicture(filePath(index), true);
}

void TZxSlideShow::DoFirst() {
    if (FileList.isEmpty() || FolderPath.isEmpty() || Index == 0) return;
    SetIndex(0);
}

void TZxSlideShow::DoLast() {
    if (FileList.isEmpty() || FolderPath.isEmpty() || Index == FileList.size() - 1) return;
    SetIndex(int(FileList.size()) - 1);
}

void TZxSlideShow::DoNext() {
    if (FileList.isEmpty() || FolderPath.isEmpty()) return;
    const int last = int(FileList.size()) - 1;
    // At the last file the show wraps to the first only with Loop; without it the timer's steps do
    // nothing. With three files, Index 2 and Loop, the next index is 0.
    if (Index == last) {
        if (Loop) SetIndex(0);
    } else if (Index < 0) {
        SetIndex(0);
    } else {
        SetIndex(Index + 1);
    }
}

void TZxSlideShow::DoPrior() {
    if (FileList.isEmpty() || FolderPath.isEmpty()) return;
    if (Index > 0) SetIndex(Index - 1);
    else if (Index == 0) {
        // From the first file the show wraps to the last only with Loop; from -1 it goes to the
        // last file whatever Loop says.
        if (Loop) SetIndex(int(FileList.size()) - 1);
    } else {
        SetIndex(int(FileList.size()) - 1);
    }
}
