/*
 * Binds a picture widget to a blob field. DataChange either decodes the field's bytes into
 * picture_ at once or, without AutoDisplay, clears it and marks it unloaded until LoadPicture, a
 * double click or Enter decodes it. Decoding goes through PictureOfBlob, which checks the picture
 * bounds before picking a graphic class from the content. Writes go the other way: a file, the
 * clipboard or a cut puts the link into edit, sets the field's value, then reloads the picture
 * from the field, so what is shown comes back from the stored bytes. The popup menu and the keys
 * call the same four actions.
 */
#include "controls/db_image_control.h"

#include "model/errors.h"
#include "model/file_pickers.h"
#include "platform/picture_bounds.h"
#include "platform/picture_file.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>

std::optional<TPicture> PictureOfBlob(const QByteArray& bytes, QString* tooLarge) {
    // Empty bytes count as a valid, empty picture: the caller shows nothing and reports no error.
    if (bytes.isEmpty()) return TPicture();
    // The bounds are checked before the content is sniffed, so oversized data never reaches a
    // graphic object; the reason goes out only when the caller passed a place for it.
    if (QString error = PictureBoundsError(bytes); !error.isEmpty()) {
        if (tooLarge) *tooLarge = error;
        return std::nullopt;
    }
    const auto cls = GraphicClassOfContent(bytes);
    // Unknown content leaves tooLarge untouched, which is how LoadPicture tells this failure from
    // the bounds one.
    if (!cls) return std::nullopt;
    std::shared_ptr<TGraphic> graphic = CreateGraphic(*cls);
    // A graphic that loads but yields a null image is refused as well.
    if (!graphic->LoadFromBytes(bytes) || graphic->Image().isNull()) return std::nullopt;
    return TPicture(std::move(graphic));
}

namespace {
// The tags ride in each action's data so UpdateMenuItems finds items by tag, not position; the
// separator's data reads as 0 and matches no case.
enum TImageMenuTag { tagLoad = 1, tagCut = 2, tagCopy = 3, tagPaste = 4 };

bool clipboardHasPicture() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && !clipboard->image().isNull();
}
} // namespace

TZxDBImage::TZxDBImage(QWidget* parent) : TZxDataWidget(parent) {
    popMenu_ = new QMenu(this);
    const auto add = [&](const char* caption, const char* shortcut, int tag) {
        QAction* item = popMenu_->addAction(QString::fromLatin1(caption));
        item->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        item->setData(tag);
        connect(item, &QAction::triggered, this, [this, tag] {
            switch (tag) {
            case tagLoad: LoadFromFile(); break;
            case tagCut: CutToClipboard(); break;
            case tagCopy: CopyToClipboard(); break;
            case tagPaste: PasteFromClipboard(); break;
            }
        });
    };
    add("Load from File...", "Ctrl+L", tagLoad);
    popMenu_->addSeparator();
    add("Cut", "Ctrl+X", tagCut);
    add("Copy", "Ctrl+C", tagCopy);
    add("Paste", "Ctrl+V", tagPaste);
    // Enabled states are worked out each time the menu is about to show, so they match the
    // clipboard and picture of that moment.
    connect(popMenu_, &QMenu::aboutToShow, this, &TZxDBImage::UpdateMenuItems);
    // With a custom policy Qt reports the click in widget coordinates, mapped to global ones for
    // exec.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popMenu_->exec(mapToGlobal(at)); });
}

void TZxDBImage::ApplyProperties() {
    const auto& b = block();
    ApplyFontAndBackground(*this, b.Font, b.Color);
    setAutoFillBackground(true);
    // Without TabStop the widget is skipped by Tab but still takes focus on a click, so its keys
    // keep working.
    setFocusPolicy(b.TabStop ? Qt::StrongFocus : Qt::ClickFocus);
    bindField(b.DataField, b.ReadOnly);
    update();
}

void TZxDBImage::UpdateMenuItems() {
    // With no object the control counts as writable; block() is only read when there is one.
    const bool readOnly = ZxObject && block().ReadOnly;
    for (QAction* item : popMenu_->actions()) {
        switch (item->data().toInt()) {
        case tagLoad: item->setEnabled(!readOnly); break;
        case tagCut:
        // Cut and copy work on the shown picture, so an unloaded record disables them even when
        // its field holds bytes.
        case tagCopy: item->setEnabled(picture_.HasGraphic()); break;
        case tagPaste: item->setEnabled(clipboardHasPicture()); break;
        }
    }
}

void TZxDBImage::DataChange() {
    // With no object there is no block to ask, so the picture loads at once as with AutoDisplay.
    if (!ZxObject || block().AutoDisplay) {
        LoadPicture();
        return;
    }
    picture_.Clear();
    // Unloaded makes paintEvent draw the field's label instead of a picture.
    loaded_ = false;
    update();
}

void TZxDBImage::LoadPicture() {
    // Cleared first so a failed decode shows nothing rather than the last record's picture;
    // loaded_ is set even on failure so Enter and double click do not retry.
    picture_.Clear();
    loaded_ = true;
    const TField* field = Link.Field();
    // A null field value (or no field) shows nothing and raises no message.
    if (field && !Link.Value().isNull()) {
        const QByteArray bytes = Link.Value().toByteArray();
        QString tooLarge;
        if (auto picture = PictureOfBlob(bytes, &tooLarge)) {
            picture_ = *picture;
        } else if (!tooLarge.isEmpty()) {
            // the record keeps its value; only the picture is not shown
            ShowErrorMessage(QStringLiteral("The field \"%1\": %2").arg(field->FieldName(), tooLarge));
        } else {
            ShowErrorMessage(
                QStringLiteral("The field \"%1\" holds no picture that can be shown.").arg(field->FieldName()));
        }
    }
    update();
}

bool TZxDBImage::storeImage(const QImage& image) {
    // A null image or a link that will not go into edit writes nothing and skips the reload.
    if (image.isNull() || !Link.Edit()) return false;
    // Whatever format came in, the field receives bitmap bytes.
    const auto bitmap = GraphicFromImage(TGraphicClass::Bitmap, image);
    if (!Link.SetValue(bitmap->Bytes())) return false;
    LoadPicture();  // a picture put in shows whatever AutoDisplay says
    return true;
}

void TZxDBImage::LoadFromFile() {
    // Checked here as well because keyPressEvent calls this directly, not through the menu.
    if (ZxObject && block().ReadOnly) return;
    QString fileName;
    if (!SelectPictureFile(fileName)) return;
    QString error;
    const auto picture = LoadPictureFile(fileName, error);
    if (!picture) {
        ShowErrorMessage(error);
        return;
    }
    // Only the loaded picture's image is passed on, to be stored as a bitmap; a file that loads to
    // an empty picture stores nothing.
    if (picture->HasGraphic()) storeImage(picture->Image());
}

void TZxDBImage::CopyToClipboard() {
    // Copies the shown image, not the field's stored bytes.
    if (picture_.HasGraphic()) QGuiApplication::clipboard()->setImage(picture_.Image());
}

void TZxDBImage::CutToClipboard() {
    if (!picture_.HasGraphic()) return;
    CopyToClipboard();
    // The copy happens first, so the clipboard holds the picture even if the field refuses the
    // null value; on success the reload shows nothing.
    if (Link.Edit() && Link.SetValue(QVariant())) LoadPicture();
}

void TZxDBImage::PasteFromClipboard() {
    if (clipboardHasPicture()) storeImage(QGuiApplication::clipboard()->image());
}

void TZxDBImage::keyPressEvent(QKeyEvent* e) {
    // Standard key sequences follow the platform's bindings for copy, cut and paste.
    if (e->matches(QKeySequence::Copy)) CopyToClipboard();
    else if (e->matches(QKeySequence::Cut)) CutToClipboard();
    else if (e->matches(QKeySequence::Paste)) PasteFromClipboard();
    else if (e->key() == Qt::Key_L && e->modifiers() == Qt::ControlModifier) LoadFromFile();
    else if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !loaded_) LoadPicture();
    else QWidget::keyPressEvent(e);
}

void TZxDBImage::mouseDoubleClickEvent(QMouseEvent* e) {
    // Loads once; later double clicks only reach the base handler.
    if (!loaded_) LoadPicture();
    QWidget::mouseDoubleClickEvent(e);
}

void TZxDBImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const auto& b = block();
    QRect client = rect();
    if (b.BorderStyle == bsSingle) {
        p.setPen(palette().color(QPalette::Dark));
        // The outline is drawn one pixel in from the right and bottom and the client shrinks by
        // one on each side: a 100 x 50 widget gets a border on 0..99 by 0..49 and a client of 98 x
        // 48 at (1, 1).
        p.drawRect(client.adjusted(0, 0, -1, -1));
        client.adjust(1, 1, -1, -1);
    }
    if (!loaded_) {
        // the picture waits for a double click: the field's label stands in
        if (const TField* field = Link.Field()) {
            p.setFont(font());
            p.setPen(palette().color(QPalette::WindowText));
            p.setClipRect(client);
            // The label falls back to the field name when no display label is set.
            const QString label = field->DisplayLabel.isEmpty() ? field->FieldName() : field->DisplayLabel;
            p.drawText(client, Qt::AlignCenter, QStringLiteral("(%1)").arg(label));
        }
        return;
    }
    // Loaded but empty (null field or failed decode): only the border is drawn.
    if (!picture_.HasGraphic()) return;
    const QImage image = picture_.Image();
    QRect dest(QPoint(0, 0), image.size());
    // Stretch fills the client regardless of the image's proportions; centered or top-left keeps
    // the natural size, and the clip cuts what overhangs the client.
    if (b.Stretch) dest = client;
    else if (b.Center) dest.moveCenter(client.center());
    else dest.moveTopLeft(client.topLeft());
    p.setClipRect(client);
    p.drawImage(dest, image);
}
