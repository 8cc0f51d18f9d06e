// Dropping an item of the folder browser onto an object of the surface: a
// button, image button, label or fade button is linked to the file or folder
// (and may take its name as its caption and its icon as its picture); an
// image or a shape takes the picture of a picture file; a slide show takes a
// folder; a web browser, media player, Flash player or PDF reader takes the
// item's path as its address or file. A CD-menu project stores the paths
// relative to its folder and refuses items outside it. A template dragged
// from the templates list loads into the edited page.

#include "designer/edit_form.h"
#include "designer/file_drop.h"
#include "designer/main_form.h"
#include "designer/right_sidebar.h"
#include "controls/object_control.h"
#include "model/globals.h"
#include "model/kinds/fading.h"
#include "model/kinds/image.h"
#include "model/kinds/media.h"
#include "model/kinds/text_button.h"
#include "model/paths.h"
#include "platform/dialogs.h"
#include "platform/picture_file.h"
#include "player/page_window.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtWidgets/QFileIconProvider>

namespace {
// The built-in kind of the shell's methods in a method call.
constexpr int32_t kShellMethodKind = -13;

bool isCDMenuProject() { return Project.ApplicationType == atNormal && Project.ApplicationTypeDetail == 2; }

bool shellItemOf(const QMimeData* data, TShellItem& item) {
    return data && data->hasFormat(QString::fromLatin1(kShellItemMimeType)) &&
           DecodeShellItem(data->data(QString::fromLatin1(kShellItemMimeType)), item);
}

bool templateItemOf(const QMimeData* data, QString& file) {
    if (!data || !data->hasFormat(QString::fromLatin1(kTemplateItemMimeType))) return false;
    file = QString::fromUtf8(data->data(QString::fromLatin1(kTemplateItemMimeType)));
    return true;
}

void applyProperties(TZxObject& object) {
    if (TObjectControl* control = ObjectControlOf(object)) control->ApplyProperties();
}

void setCaption(TZxObject& object, const QString& caption) {
    TKindBlock* block = object.Properties.get();
    if (auto* b = dynamic_cast<TZxStandardButtonBlock*>(block)) b->Caption = caption;
    if (auto* b = dynamic_cast<TZxSimpleTextBlock*>(block)) b->Caption = caption;
    if (auto* b = dynamic_cast<TZxImageButtonBlock*>(block)) b->Caption = caption;
    if (auto* b = dynamic_cast<TZxLabelBlock*>(block)) b->Caption = caption;
    if (auto* b = dynamic_cast<TZxFadeButtonBlock*>(block)) b->Caption = caption;
    applyProperties(object);
}

// The picture of a picture file; none after a box saying why it cannot be read.
std::optional<TPicture> pictureOfFile(const QString& path) {
    QString error;
    std::optional<TPicture> picture = LoadPictureFile(path, error);
    if (!picture) MessageDlg(QStringLiteral("Error"), error, mtError);
    return picture;
}

// The desktop's icon of the item, large (32 pixels) or small (16), kept as
// PNG so that its transparency stays; none when the desktop has none.
std::optional<TPicture> shellIcon(const QString& path, bool large) {
    static const QFileIconProvider provider;
    const int size = large ? 32 : 16;
    const QImage icon = provider.icon(QFileInfo(path)).pixmap(size, size).toImage();
    if (icon.isNull()) return std::nullopt;
    return TPicture(std::shared_ptr<const TGraphic>(GraphicFromImage(TGraphicClass::PngImage, icon)));
}
} // namespace

bool TEditForm::AcceptsFileDrop(int x, int y, const QString& path, bool isFolder) const {
    const TZxObject* top = GetTopObject(x, y);
    // a locked object keeps what it has: it takes no drop
    if (!top || top == root() || top->Locked) return false;
    return IsAcceptFileDrop(top->ObjectType, path, isFolder, Project.ApplicationType == atWebStandAlone);
}

void TEditForm::dragEnterEvent(QDragEnterEvent* e) {
    TShellItem item;
    QString file;
    if (shellItemOf(e->mimeData(), item) || templateItemOf(e->mimeData(), file)) e->acceptProposedAction();
}

void TEditForm::dragMoveEvent(QDragMoveEvent* e) {
    TShellItem item;
    QString file;
    const QPoint p = e->position().toPoint();
    // a template may be dropped anywhere on the page
    if ((shellItemOf(e->mimeData(), item) && AcceptsFileDrop(p.x(), p.y(), item.Path, item.IsFolder)) ||
        templateItemOf(e->mimeData(), file))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TEditForm::dropEvent(QDropEvent* e) {
    TShellItem item;
    QString file;
    const QPoint p = e->position().toPoint();
    if (templateItemOf(e->mimeData(), file)) {
        if (MainForm && !MainForm->UpdateValueEdit()) return;
        e->acceptProposedAction();
        DoTemplateDrop(file);
        return;
    }
    if (!shellItemOf(e->mimeData(), item) || !AcceptsFileDrop(p.x(), p.y(), item.Path, item.IsFolder)) {
        e->ignore();
        return;
    }
    if (MainForm && !MainForm->UpdateValueEdit()) return;
    e->acceptProposedAction();
    DoFileDrop(*GetTopObject(p.x(), p.y()), item.Path, item.IsFolder);
}

void TEditForm::DoTemplateDrop(const QString& file) {
    if (!MainForm) return;
    // the dropped template is the one the command loads
    if (TTemplatesList* list = TemplatesList(*MainForm))
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == file) {
                list->setCurrentRow(i);
                list->item(i)->setSelected(true);
                break;
            }
    MainForm->EnableTemplateMenuItems();
    // a disabled command does nothing, as from the menu
    MainForm->LoadTemplate1->trigger();
}

bool TEditForm::SetLinkFile(TZxObject& object, const QString& path, bool isFolder) {
    TZxActions& onClick = object.OnClickActions.Edit();
    if (!onClick.Actions.empty()) {
        const TModalResult answer =
            MessageDlg(QStringLiteral("Actions"),
                       QStringLiteral("One or more actions exits for the OnClick event of the object, delete them?"),
                       mtConfirmation, mbYesNoCancel);
        if (answer == mrCancel || answer == mrNone) return false;
        if (answer == mrYes) ClearActions(onClick);
    }
    TZxAction open;
    open.Command = ctCallMethod;
    open.OptionInt = kShellMethodKind;
    open.Param2 = isFolder ? QStringLiteral("Browse") : QStringLiteral("Open");
    open.Param3 = Project.AppScriptType == apstScript ? u'"' + path + u'"' : path;
    onClick.Actions.push_back(std::move(open));
    if (DropOptions.LargeIcon || DropOptions.SmallIcon) {
        // the picture shows the item's own icon
        auto* fade = dynamic_cast<TZxFadeButtonBlock*>(object.Properties.get());
        auto* imageButton = dynamic_cast<TZxImageButtonBlock*>(object.Properties.get());
        if (imageButton && imageButton->Layout > ilBottom) imageButton = nullptr;  // centred layouts keep theirs
        if (fade || imageButton) {
            if (const auto icon = shellIcon(ResolveLocalPath(path, QString(), false), DropOptions.LargeIcon)) {
                if (fade) fade->Picture = *icon;
                if (imageButton) {
                    imageButton->Image = *icon;
                    imageButton->ImageOver.Clear();
                }
                applyProperties(object);
            }
        }
    }
    return true;
}

bool TEditForm::DoFileDrop(TZxObject& object, const QString& path, bool isFolder) {
    const QFileInfo info(path);
    if (!info.exists()) return false;
    // the path stored into the object: a CD-menu project's own are relative to
    // its folder, and items outside it are refused with the kind's box
    const auto stored = [&](const QString& caption, const QString& text) -> std::optional<QString> {
        if (!isCDMenuProject()) return path;
        QString relative = DropRelativePath(path, ProjectFileName);
        if (!relative.isEmpty()) return relative;
        MessageDlg(caption, text, mtInformation);
        return std::nullopt;
    };
    switch (object.ObjectType) {
    case otStandardButton:
    case otImageButton:
    case otSimpleText:
    case otLabel:
    case otFadeButton: {
        const auto link =
            stored(QStringLiteral("File or Folder"), QStringLiteral("The file or folder is not in the project folder."));
        if (!link || !SetLinkFile(object, *link, isFolder)) return false;
        if (DropOptions.WithFileName) setCaption(object, info.completeBaseName());
        break;
    }
    case otImage: {
        // the picture is stored in the page, so the full path is read
        const std::optional<TPicture> picture = pictureOfFile(path);
        if (!picture) return false;
        static_cast<TZxImageBlock&>(*object.Properties).Picture = *picture;
        applyProperties(object);
        break;
    }
    case otShape: {
        const std::optional<TPicture> picture = pictureOfFile(path);
        if (!picture) return false;
        static_cast<TZxShapeBlock&>(*object.Properties).Look.Picture = *picture;
        applyProperties(object);  // the shape's image is drawn again
        break;
    }
    case otSlideShow: {
        const auto folder = stored(QStringLiteral("File"), QStringLiteral("The file is not in the project folder."));
        if (!folder) return false;
        static_cast<TZxSlideShowBlock&>(*object.Properties).Folder = *folder;
        applyProperties(object);
        break;
    }
    case otWebBrowser: {
        const auto url =
            stored(QStringLiteral("File or Folder"), QStringLiteral("The file or folder is not in the project folder."));
        if (!url) return false;
        static_cast<TZxWebBrowserBlock&>(*object.Properties).URL = *url;
        break;
    }
    case otMediaPlayer: {
        const auto file = stored(QStringLiteral("File"), QStringLiteral("The file is not in the project folder."));
        if (!file) return false;
        static_cast<TZxMediaPlayerBlock&>(*object.Properties).MediaFile = *file;
        break;
    }
    case otFlashPlayer: {
        const auto file = stored(QStringLiteral("File"), QStringLiteral("The file is not in the project folder."));
        if (!file) return false;
        static_cast<TZxFlashPlayerBlock&>(*object.Properties).MovieFile = *file;
        break;
    }
    case otPDFReader: {
        const auto file = stored(QStringLiteral("File"), QStringLiteral("The file is not in the project folder."));
        if (!file) return false;
        static_cast<TZxPDFReaderBlock&>(*object.Properties).FileName = *file;
        break;
    }
    default: return false;
    }
    markChanged();
    if (MainForm) MainForm->ShowProperties();
    DoRefresh();
    return true;
}
