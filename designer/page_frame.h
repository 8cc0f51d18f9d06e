#pragma once
// The window around the design surface: the page drawn as the window it will
// be in the player (its frame, and a title bar with its icon, caption and
// border icons as its border style and border icons give them). Dragging the
// frame's right or bottom edge or its bottom-right corner resizes the page,
// by whole grid steps while snapping is on.

#include <QtCore/QRect>
#include <QtWidgets/QWidget>

class TEditForm;
class TZentrixForm;

class TPageFrame : public QWidget {
    Q_OBJECT
public:
    TPageFrame(TZentrixForm& pageForm, QWidget* parent = nullptr);

    // The surface the frame holds; the frame shows, hides and sizes itself
    // with it.
    void SetSurface(TEditForm* surface);

    // Room the frame takes around the page: the border, and above it the
    // title bar (none without a border).
    QMargins FrameMargins() const;
    // The title bar's rectangle (empty for a page without a border).
    QRect TitleRect() const;
    // The border icons drawn, right to left: 'x' close, 'M' maximise,
    // 'm' minimise, '?' help.
    QString BorderIconLetters() const;

    // Where a press falls for resizing: 0 none, 1 the right edge, 2 the
    // bottom edge, 3 the bottom-right corner.
    int GripAt(const QPoint& point) const;
    // A resize by dragging (frame coordinates). The page takes the new size
    // at the release, and is marked changed.
    void BeginResize(const QPoint& point);
    void DragResize(const QPoint& point);
    void EndResize(const QPoint& point);
    // The page size the drag under way gives (the page's own size when none).
    QSize DraggedSize() const;
    // Takes the page's window look and the surface's size again (after the
    // page's border style, caption or size changed).
    void FitToSurface();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applySize(const QSize& size);

    TZentrixForm& pageForm_;
    TEditForm* surface_ = nullptr;
    int grip_ = 0;  // the grip of the drag under way; 0 none
    QPoint pressed_;
    QSize dragged_;
};
