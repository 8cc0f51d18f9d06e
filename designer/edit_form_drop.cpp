// Dropping an item of the folder browser onto an object of the surface: a
// button, image button or label is linked to the file or folder (and may take
// its name as its caption); an image takes the picture of a picture file. A
// CD-menu project stores the links' paths relative to its folder and refuses
// items outside it.

#include "designer/edit_form.h"
#include "designer/file_drop.h"
#include "designer/main_form.h"
#include "model/controls/object_control.h"
#include "model/globals.h"
#include "model/kinds/image.h"
#include "model/kinds/text_button.h"
#include "platform/dialogs.h"
#include "platform/picture_file.h"
#include "player/page_window.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>

namespace {
// The built-in kind of the shell's methods in a method call.
constexpr int32_t kShellMethodKind = -13;

bool isCDMenuProject() { return Project.ApplicationType == atNormal && Project.ApplicationTypeDetail == 2; }

bool shellItemOf(const QMimeData* data, TShellItem& item) {
    return data && data->hasFormat(QString::fromLatin1(kShellItemMimeType)) &&
           DecodeShellItem(data->data(QString::fromLatin1(kShellItemMimeType)), item);
}

void setCaption(TZxObject& object, const QString& caption) {
    if (auto* b = dynamic_cast<TZxStandardButtonBlock*>(object.Properties.get())) b->Caption = caption;
    if (auto* b = dynamic_cast<TZxSimpleTextBlock*>(object.Properties.get())) b->Caption = caption;
    if (auto* b = dynamic_cast<TZxImageButtonBlock*>(object.Properties.get())) b->Caption = caption;
    if (TObjectControl* control = ObjectControlOf(object)) control->ApplyProperties();
}
} // namespace

bool TEditForm::AcceptsFileDrop(int x, int y, const QString& path, bool isFolder) const {
    const TZxObject* top = GetTopObject(x, y);
    if (!top || top == root()) return false;
    return IsAcceptFileDrop(top->ObjectType, path, isFolder, Project.ApplicationType == atWebStandAlone);
}

void TEditForm::dragEnterEvent(QDragEnterEvent* e) {
    TShellItem item;
    if (shellItemOf(e->mimeData(), item)) e->acceptProposedAction();
}

void TEditForm::dragMoveEvent(QDragMoveEvent* e) {
    TShellItem item;
    const QPoint p = e->position().toPoint();
    if (shellItemOf(e->mimeData(), item) && AcceptsFileDrop(p.x(), p.y(), item.Path, item.IsFolder))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TEditForm::dropEvent(QDropEvent* e) {
    TShellItem item;
    const QPoint p = e->position().toPoint();
    if (!shellItemOf(e->mimeData(), item) || !AcceptsFileDrop(p.x(), p.y(), item.Path, item.IsFolder)) {
        e->ignore();
        return;
    }
    if (MainForm && !MainForm->UpdateValueEdit()) return;
    e->acceptProposedAction();
    DoFileDrop(*GetTopObject(p.x(), p.y()), item.Path, item.IsFolder);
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
    return true;
}

bool TEditForm::DoFileDrop(TZxObject& object, const QString& path, bool isFolder) {
    const QFileInfo info(path);
    if (!info.exists()) return false;
    switch (object.ObjectType) {
    case otStandardButton:
    case otImageButton:
    case otSimpleText: {
        QString stored = path;
        if (isCDMenuProject()) {
            stored = DropRelativePath(path, ProjectFileName);
            if (stored.isEmpty()) {
                MessageDlg(QStringLiteral("File or Folder"),
                           QStringLiteral("The file or folder is not in the project folder."), mtInformation);
                return false;
            }
        }
        if (!SetLinkFile(object, stored, isFolder)) return false;
        if (DropOptions.WithFileName) setCaption(object, info.completeBaseName());
        break;
    }
    case otImage: {
        // the picture is stored in the page, so the full path is read
        QString error;
        const std::optional<TPicture> picture = LoadPictureFile(path, error);
        if (!picture) {
            MessageDlg(QStringLiteral("Error"), error, mtError);
            return false;
        }
        static_cast<TZxImageBlock&>(*object.Properties).Picture = *picture;
        if (TObjectControl* control = ObjectControlOf(object)) control->ApplyProperties();
        break;
    }
    default:
        // the other kinds that take drops are not built yet
        return false;
    }
    markChanged();
    if (MainForm) MainForm->ShowProperties();
    DoRefresh();
    return true;
}
