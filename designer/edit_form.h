#pragma once
// The design surface: a picture of the page being edited. The page itself
// lives in the page form, out of sight; the surface takes the page's size and
// paints what the page form shows. Selection, dragging and adding objects on
// the surface are built on top of this picture.

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

class TZentrixForm;

class TEditForm : public QWidget {
    Q_OBJECT
public:
    explicit TEditForm(TZentrixForm& pageForm, QWidget* parent = nullptr);

    // Takes the page form's size (its window look comes with the surface's
    // frame) and repaints.
    void UpdateForm();
    // Brings the page form up to date and paints it into the surface's
    // image; while the surface is hidden, once it is shown again.
    void DoRefresh();
    // The picture shown, as last painted by DoRefresh.
    const QImage& Image() const { return image_; }

    // While set, a resize of the surface is not copied to the page form.
    bool CancelEditFormResizeEvent = false;
    bool CancelEditFormMoveEvent = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TZentrixForm& pageForm_;
    QImage image_;
    bool stale_ = false;  // a refresh was asked for while hidden
};
