/*
 * The image-list editor keeps its own vector of QImages, each already flattened to the list's size
 * and masked by its transparent colour. The list widget is only a view, which renumber rebuilds
 * after every change to that vector. EditImageList fills the vector, runs the dialog, and on OK
 * with a change flattens every image back into the list. Drops in the view reach MoveImage through
 * OnMove.
 */
#include "dialogs/image_list_editor_form.h"

#include "designer/modal_runner.h"
#include "designer/pickers/dialog_buttons.h"
#include "dialogs/text_file_io.h"
#include "model/file_pickers.h"
#include "platform/dialogs.h"
#include "platform/file_list_dialog.h"
#include "platform/picture_file.h"

#include <QtCore/QBuffer>
#include <QtCore/QFileInfo>
#include <QtGui/QDropEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

// Draws the picture scaled to size over the colour, then clears every pixel whose RGB equals that
// colour, so pixels of the picture in that colour become transparent too.
QImage FlattenOnColor(const QImage& picture, QSize size, TColor tranColor) {
    const QColor tran = ColorToQColor(tranColor);
    QImage bitmap(size, QImage::Format_RGB32);
    bitmap.fill(tran);
    {
        QPainter p(&bitmap);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(QPoint(0, 0), size), picture);
    }
    QImage masked = bitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = tran.rgb();
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) line[x] = 0;
    }
    return masked;
}

TImageListView::TImageListView(QWidget* parent) : QListWidget(parent) {
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Snap);
    setDragDropMode(QAbstractItemView::InternalMove);
}

void TImageListView::dropEvent(QDropEvent* event) {
    QListWidgetItem* target = itemAt(event->position().toPoint());
    QListWidgetItem* source = currentItem();
    // The base drop handling is never called and the action is ignored, so the view moves no item
    // itself; OnMove reorders the image vector and renumber rebuilds the items.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // drops from elsewhere are refused; a drop onto itself does nothing
    if (event->source() != this || !target || !source || target == source) return;
    if (OnMove) OnMove(row(source), row(target));
}

TImageListEditorForm::TImageListEditorForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("ImageList Editor"));
    setObjectName(QStringLiteral("ImageListEditorForm"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    ListView1 = new TImageListView(this);
    top->addWidget(ListView1, 1);
    auto* buttons = new QVBoxLayout;
    AddButton = new QPushButton(QStringLiteral("&Add..."), this);
    DeleteButton = new QPushButton(QStringLiteral("&Delete"), this);
    ClearButton = new QPushButton(QStringLiteral("Clear"), this);
    ExportButton = new QPushButton(QStringLiteral("Export..."), this);
    for (QPushButton* b : {AddButton, DeleteButton, ClearButton, ExportButton}) buttons->addWidget(b);
    buttons->addStretch(1);
    top->addLayout(buttons);
    layout->addLayout(top, 1);
    const TOkCancel ok = AddOkCancel(*this, *layout, Ok);
    OkButton = ok.Ok;
    CancelButton = ok.Cancel;
    resize(480, 340);
    // A drag moves the image and marks the list changed; MoveImage alone does not set Changed.
    ListView1->OnMove = [this](int from, int to) {
        MoveImage(from, to);
        Changed = true;
    };
    connect(AddButton, &QPushButton::clicked, this, [this] {
        TOpenDialogRequest request;
        request.Filter = PictureFileFilter;
        QStringList fileNames;
        if (!OpenFileNames(Dialogs(), request, fileNames)) return;
        // in the order chosen; a file that cannot be loaded ends the adding,
        // the pictures added before it stay
        for (const QString& fileName : fileNames)
            if (QFileInfo(fileName).isFile() && !AddFile(fileName)) break;
    });
    connect(DeleteButton, &QPushButton::clicked, this, [this] {
        const int row = ListView1->currentRow();
        // With nothing selected the row is -1, so Delete does nothing.
        if (row < 0 || row >= static_cast<int>(images_.size())) return;
        images_.erase(images_.begin() + row);
        renumber();
        Changed = true;
    });
    connect(ClearButton, &QPushButton::clicked, this, [this] {
        images_.clear();
        renumber();
        Changed = true;
    });
    connect(ExportButton, &QPushButton::clicked, this, [this] { exportImage(); });
}

// Rebuilds every item from images_, labelled with its index, and restores the selected row only if
// it still exists, so after deleting the last image nothing is selected.
void TImageListEditorForm::renumber() {
    const int current = ListView1->currentRow();
    ListView1->clear();
    ListView1->setIconSize(size_);
    for (size_t i = 0; i < images_.size(); ++i)
        ListView1->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(images_[i])), QString::number(i)));
    if (current >= 0 && current < ListView1->count()) ListView1->setCurrentRow(current);
}

bool TImageListEditorForm::AddFile(const QString& fileName) {
    QString error;
    const std::optional<TPicture> picture = LoadPictureFile(fileName, error);
    // A file that loads but yields an empty image gets its own message naming the file.
    if (!picture || picture->Image().isNull()) {
        ShowFileError(picture ? QStringLiteral("The file \"%1\" holds no picture that can be shown.").arg(fileName) : error);
        return false;
    }
    QImage image = picture->Image();
    // an icon is first flattened onto the transparent colour at its own size
    if (picture->Graphic()->GraphicClass() == TGraphicClass::Icon) image = FlattenOnColor(image, image.size(), tran_);
    // Flattening at size_ stretches every picture to the list's width and height, whatever its own
    // proportions.
    images_.push_back(FlattenOnColor(image, size_, tran_));
    renumber();
    Changed = true;
    return true;
}

void TImageListEditorForm::MoveImage(int from, int to) {
    const int count = static_cast<int>(images_.size());
    // Example: moving row 0 to 2 in A, B, C erases A, then inserts it at 2, giving B, C, A.
    if (from < 0 || to < 0 || from >= count || to >= count || from == to) return;
    QImage moved = images_[size_t(from)];
    images_.erase(images_.begin() + from);
    images_.insert(images_.begin() + to, moved);
    renumber();
    // Re-selects the moved image, since renumber restores the old row number.
    ListView1->setCurrentRow(to);
}

void TImageListEditorForm::exportImage() {
    const int row = ListView1->currentRow();
    if (row < 0 || row >= static_cast<int>(images_.size())) return;
    TOpenDialogRequest request;
    request.Filter = QStringLiteral("Bitmaps (*.bmp)|*.bmp");
    request.DefaultExt = QStringLiteral("bmp");
    QString fileName;
    if (!Dialogs().SaveFileName(request, fileName)) return;
    // the image drawn onto a bitmap of the list's size filled with the
    // transparent colour: masked pixels come out in that colour
    QImage flat(size_, QImage::Format_RGB32);
    flat.fill(ColorToQColor(tran_));
    // The temporary painter ends at the semicolon, so drawing is complete before the bitmap is
    // saved.
    QPainter(&flat).drawImage(0, 0, images_[size_t(row)]);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    flat.save(&buffer, "BMP");
    QString error;
    if (!WriteDialogFile(fileName, bytes, error)) ShowFileError(error);
}

bool TImageListEditorForm::EditImageList(TImageList& imageList, TColor tranColor) {
    // size_ and tran_ must be set first, because every flatten and renumber reads them.
    size_ = QSize(imageList.Width, imageList.Height);
    tran_ = tranColor;
    images_.clear();
    for (const QImage& image : imageList.Images) images_.push_back(FlattenOnColor(image, size_, tran_));
    renumber();
    Ok = false;
    Changed = false;
    RunModal(*this);
    // Cancelling, or OK without a change, leaves the list's images untouched.
    if (!(Ok && Changed)) return false;
    imageList.Images.clear();
    for (const QImage& image : images_) imageList.Images.push_back(FlattenOnColor(image, size_, tran_));
    return true;
}

bool EditImageList(TImageList& imageList, TColor tranColor) {
    TImageListEditorForm form;
    return form.EditImageList(imageList, tranColor);
}
