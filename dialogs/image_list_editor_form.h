#pragma once
// The "ImageList Editor": the pictures of an image-list object, shown as
// icons numbered from 0, added from files, deleted, reordered by dragging and
// exported as bitmaps. Every picture is flattened onto the list's
// transparent colour at the list's size, and that colour masks it.

#include "platform/colors.h"
#include "platform/image_list.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QListWidget>

class QPushButton;

// A view whose drops move an item to the target's position.
class TImageListView final : public QListWidget {
    Q_OBJECT
public:
    explicit TImageListView(QWidget* parent);
    std::function<void(int from, int to)> OnMove;

protected:
    void dropEvent(QDropEvent* event) override;
};

class TImageListEditorForm : public QDialog {
    Q_OBJECT
public:
    explicit TImageListEditorForm(QWidget* parent = nullptr);
    // True when OK was pressed after a change; the list's images are then replaced.
    bool EditImageList(TImageList& imageList, TColor tranColor);
    // Adds a picture file as "&Add..." does; false (with the error box) when it cannot be loaded.
    bool AddFile(const QString& fileName);
    // Moves the image at from to the position to, as a drop does.
    void MoveImage(int from, int to);
    const std::vector<QImage>& Images() const { return images_; }

    TImageListView* ListView1;
    QPushButton* AddButton;
    QPushButton* DeleteButton;
    QPushButton* ClearButton;
    QPushButton* ExportButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    bool Ok = false;
    bool Changed = false;

private:
    void renumber();
    void exportImage();
    std::vector<QImage> images_;
    QSize size_;
    TColor tran_ = 0xFFFFFF;
};

bool EditImageList(TImageList& imageList, TColor tranColor);

// The picture drawn stretched onto a bitmap of size filled with the
// transparent colour, with that colour masked out.
QImage FlattenOnColor(const QImage& picture, QSize size, TColor tranColor);
