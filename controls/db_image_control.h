#pragma once
// The data-aware picture: shows the picture held in a blob field of the
// current record (any of the graphic classes, judged by the bytes) and puts
// pictures into it from a file or the clipboard, stored as a bitmap. Without
// AutoDisplay a new record shows the field's name in parentheses until a
// double click or Enter loads its picture.

#include "controls/data_aware_controls.h"
#include "platform/graphics.h"

class TZxDBImage : public TZxDataWidget<QWidget, TZxDBImageBlock> {
public:
    explicit TZxDBImage(QWidget* parent = nullptr);
    void ApplyProperties() override;

    const TPicture& Picture() const { return picture_; }
    QMenu* PopMenu() const { return popMenu_; }
    // The popup menu's items enabled as the menu pops up.
    void UpdateMenuItems();

    // "Load from File...": asks for a picture file and writes it into the
    // field directly (the clipboard is left alone).
    void LoadFromFile();
    void CutToClipboard();
    void CopyToClipboard();
    // Writes the clipboard's picture into the field; nothing without one.
    void PasteFromClipboard();
    // Shows the current record's picture (what AutoDisplay does by itself).
    void LoadPicture();
    bool PictureLoaded() const { return loaded_; }

protected:
    void DataChange() override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    // Writes a picture into the field as a bitmap; false when the field
    // cannot be changed.
    bool storeImage(const QImage& image);
    TPicture picture_;
    bool loaded_ = false;
    QMenu* popMenu_ = nullptr;
};

// The picture a blob holds; an empty picture for no bytes, nothing when the
// bytes are of no graphic class that can be shown, or when they are over the
// picture bounds (platform/picture_bounds.h; tooLarge then says why).
std::optional<TPicture> PictureOfBlob(const QByteArray& bytes, QString* tooLarge = nullptr);
