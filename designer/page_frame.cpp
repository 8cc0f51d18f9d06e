/*
 * Draws a page as the window it will be in the player and lets its right and bottom edges be
 * dragged to resize it. The frame watches its surface through an event filter and shows, hides and
 * resizes itself with it. FitToSurface places the surface inside margins taken from the page's
 * border style. A drag runs BeginResize, DragResize and EndResize from the mouse handlers: grip_
 * marks a drag under way and dragged_ holds the size it gives. Only the release writes that size
 * back to the page, through applySize.
 */
#include "designer/page_frame.h"

#include "designer/edit_form.h"
#include "designer/main_form.h"
#include "designer/surface_geometry.h"
#include "model/globals.h"
#include "player/page_window.h"

#include <QtGui/QIcon>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

namespace {
// In pixels: a 4-pixel border, a title bar of 24 pixels (18 for tool windows), and a floor of 32
// for a dragged page side.
constexpr int kFrameBorder = 4;
constexpr int kFrameTitle = 24;
constexpr int kFrameToolTitle = 18;
constexpr int kFrameMinimum = 32;

bool IsToolWindow(TBorderStyle style) { return style == bsToolWindow || style == bsSizeToolWin; }

// One border icon drawn into its button box.
void DrawBorderIcon(QPainter& p, const QRect& box, QChar letter) {
    // Saving and restoring keeps this pen and brush from leaking into the caller's painting.
    p.save();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0xE8, 0xE8, 0xE8));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    // Inset 4 on the top-left and 5 on the bottom-right, so the glyph sits inside the 1-pixel
    // outline drawn one pixel short.
    const QRect in = box.adjusted(4, 4, -5, -5);
    p.setPen(QPen(Qt::black, 2));
    switch (letter.unicode()) {
    case u'x':
        p.drawLine(in.topLeft(), in.bottomRight());
        p.drawLine(in.topRight(), in.bottomLeft());
        break;
    case u'M':
        p.setBrush(Qt::NoBrush);
        p.drawRect(in);
        break;
    case u'm': p.drawLine(in.left(), in.bottom(), in.right(), in.bottom()); break;
    // Any other letter, the help '?' included, is drawn as a centred question mark.
    default: p.drawText(box, Qt::AlignCenter, QStringLiteral("?")); break;
    }
    p.restore();
}
} // namespace

TPageFrame::TPageFrame(TZentrixForm& pageForm, QWidget* parent) : QWidget(parent), pageForm_(pageForm) {
    setObjectName(QStringLiteral("PageFrame"));
    setMouseTracking(true);
}

void TPageFrame::SetSurface(TEditForm* surface) {
    surface_ = surface;
    surface_->installEventFilter(this);
    // Takes the surface's hidden state now; later changes arrive through eventFilter.
    setVisible(!surface_->isHidden());
    FitToSurface();
}

QMargins TPageFrame::FrameMargins() const {
    // Without a border only the 4-pixel resize margin remains on each side. With one, the title is
    // added on top, giving a top margin of 28, or 22 for a tool window.
    if (pageForm_.BorderStyle == bsNone) return {kFrameBorder, kFrameBorder, kFrameBorder, kFrameBorder};
    const int title = IsToolWindow(pageForm_.BorderStyle) ? kFrameToolTitle : kFrameTitle;
    return {kFrameBorder, kFrameBorder + title, kFrameBorder, kFrameBorder};
}

QRect TPageFrame::TitleRect() const {
    if (pageForm_.BorderStyle == bsNone) return {};
    const QMargins m = FrameMargins();
    // Lies below the top border and between the side borders; its height is the title height, 24
    // for a normal window.
    return QRect(m.left(), kFrameBorder, width() - m.left() - m.right(), m.top() - kFrameBorder);
}

QString TPageFrame::BorderIconLetters() const {
    const TBorderStyle style = pageForm_.BorderStyle;
    const TBorderIcons icons = pageForm_.BorderIcons;
    // No border or no system menu means no icons at all, not even close.
    if (style == bsNone || !(icons & biSystemMenu)) return {};
    QString letters = QStringLiteral("x");
    // Tool windows get only the close box.
    if (IsToolWindow(style)) return letters;
    // Dialogs never get minimise or maximise, and help appears only when neither does. The letters
    // "xMm" are drawn from the right, so close ends up rightmost.
    const bool minMax = style != bsDialog && (icons & (biMinimize | biMaximize));
    if (minMax) letters += QStringLiteral("Mm");
    else if (icons & biHelp) letters += u'?';
    return letters;
}

int TPageFrame::GripAt(const QPoint& point) const {
    if (!rect().contains(point)) return 0;
    const QMargins m = FrameMargins();
    // The hot band is the right margin plus 2 pixels inward: in a 408-wide frame with 4-pixel
    // margins, x from 402 up counts as the right edge.
    const bool right = point.x() >= width() - m.right() - 2;
    const bool bottom = point.y() >= height() - m.bottom() - 2;
    return right && bottom ? 3 : right ? 1 : bottom ? 2 : 0;
}

void TPageFrame::BeginResize(const QPoint& point) {
    grip_ = GripAt(point);
    pressed_ = point;
    // Starts at the page's own size, so a release without movement changes nothing.
    dragged_ = pageForm_.size();
}

void TPageFrame::DragResize(const QPoint& point) {
    if (!grip_) return;
    // The right edge ignores vertical movement, and the bottom edge ignores horizontal movement.
    int dx = grip_ == 2 ? 0 : point.x() - pressed_.x();
    int dy = grip_ == 1 ? 0 : point.y() - pressed_.y();
    if (SnapToGrid) {
        // whole grid steps, towards zero
        const int gx = GridStep(GridSizeX), gy = GridStep(GridSizeY);
        // Integer division truncates towards zero: with a step of 8, a drag of 13 gives 8 and a
        // drag of -13 gives -8.
        dx = dx / gx * gx;
        dy = dy / gy * gy;
    }
    const QSize size = pageForm_.size();
    // Measured from the page's size, not from the previous move, so each move recomputes the whole
    // change; each side stays at 32 or more.
    dragged_ = QSize(std::max(kFrameMinimum, size.width() + dx), std::max(kFrameMinimum, size.height() + dy));
    // room for the outline of a page that grows
    setFixedSize(dragged_.expandedTo(size).grownBy(FrameMargins()));
    update();
}

void TPageFrame::EndResize(const QPoint& point) {
    if (!grip_) return;
    // The release point is applied once more, so the final size matches where the button went up.
    DragResize(point);
    grip_ = 0;
    // Only a changed size touches the page, so a plain click on the edge does not mark it changed.
    if (dragged_ != pageForm_.size()) applySize(dragged_);
    // Brings the frame back to the surface's size, which also undoes the drag's sizing when
    // applySize refuses.
    FitToSurface();
}

QSize TPageFrame::DraggedSize() const { return grip_ ? dragged_ : pageForm_.size(); }

// The page takes the size as its Width and Height rows would give it; the
// surface follows.
void TPageFrame::applySize(const QSize& size) {
    TMainForm* main = surface_ ? surface_->MainForm : nullptr;
    // When UpdateValueEdit returns false, the resize is dropped and the page keeps its size.
    if (main && !main->UpdateValueEdit()) return;
    // Width and Height change by the difference from the page's current geometry: Width 400 shown
    // 400 wide, dragged to 440, becomes 440.
    pageForm_.Width += size.width() - pageForm_.width();
    pageForm_.Height += size.height() - pageForm_.height();
    pageForm_.PageLoaded(false);
    if (surface_) surface_->UpdateForm();
    if (!main) return;
    main->SetEditChanged(true);
    main->RangeForm();
    main->ShowProperties();
}

void TPageFrame::FitToSurface() {
    if (!surface_) return;
    const QMargins m = FrameMargins();
    // The surface's top-left goes inside the margins, at (4, 28) for a normal titled window.
    surface_->move(m.left(), m.top());
    const QSize size = surface_->size().grownBy(m);
    // A 400 by 300 surface in a normal titled window gives a 408 by 332 frame.
    setFixedSize(size);
    update();
}

bool TPageFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == surface_) {
        switch (event->type()) {
        // The frame appears and disappears with the surface.
        case QEvent::ShowToParent: setVisible(true); break;
        case QEvent::HideToParent: setVisible(false); break;
        case QEvent::Resize: FitToSurface(); break;
        default: break;
        }
    }
    // The base filter's result is returned, so the surface still receives the event.
    return QWidget::eventFilter(watched, event);
}

void TPageFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QMargins m = FrameMargins();
    const QRect outer = rect();
    if (pageForm_.BorderStyle == bsNone) {
        // no window frame: only a thin dotted line shows where the page can be resized
        p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        // Inset by the margins less one pixel, so the dotted line lies just outside the surface.
        p.drawRect(outer.adjusted(m.left() - 1, m.top() - 1, -m.right(), -m.bottom()));
    } else {
        p.fillRect(outer, QColor(0xD4, 0xD0, 0xC8));
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.drawRect(outer.adjusted(0, 0, -1, -1));
        p.setPen(Qt::white);
        p.drawLine(1, 1, outer.width() - 3, 1);
        p.drawLine(1, 1, 1, outer.height() - 3);
        // Sizeable styles get an extra grey inner line.
        if (pageForm_.BorderStyle == bsSizeable || pageForm_.BorderStyle == bsSizeToolWin) {
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.drawRect(outer.adjusted(2, 2, -3, -3));
        }
        const QRect title = TitleRect();
        QLinearGradient gradient(title.topLeft(), title.topRight());
        gradient.setColorAt(0, QColor(0x0A, 0x24, 0x6A));
        gradient.setColorAt(1, QColor(0xA6, 0xCA, 0xF0));
        p.fillRect(title, gradient);
        int x = title.left() + 3;
        const int buttonSize = title.height() - 4;
        // Tool windows show no icon. Others show the page's icon, or the application's when the
        // page has none, in a 16-pixel box followed by a 4-pixel gap.
        if (!IsToolWindow(pageForm_.BorderStyle) && (pageForm_.BorderIcons & biSystemMenu)) {
            QIcon icon = pageForm_.windowIcon();
            if (icon.isNull()) icon = QApplication::windowIcon();
            icon.paint(&p, QRect(x, title.top() + (title.height() - 16) / 2, 16, 16));
            x += 20;
        }
        const QString letters = BorderIconLetters();
        int right = title.right() - 2;
        for (const QChar letter : letters) {
            const QRect box(right - buttonSize + 1, title.top() + 2, buttonSize, buttonSize);
            DrawBorderIcon(p, box, letter);
            // Buttons are laid out from right to left; close is set 4 pixels apart from the rest,
            // the others 1 pixel.
            right = box.left() - (letter == u'x' ? 4 : 1);
        }
        QFont font = p.font();
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        // The caption fills the space between the icon and the buttons, with its width kept at 0
        // or more, and is elided when too long.
        const QRect text(x, title.top(), std::max(0, right - x - 2), title.height());
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(pageForm_.Caption, Qt::ElideRight, text.width()));
    }
    if (grip_) {
        // the page's outline at the size the drag gives
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // The dashed outline starts at the surface's top-left and has the dragged size.
        p.drawRect(QRect(QPoint(m.left(), m.top()), dragged_).adjusted(0, 0, -1, -1));
    }
}

void TPageFrame::mousePressEvent(QMouseEvent* event) {
    // Any left press starts a drag. GripAt gives 0 away from the edges, and that makes the later
    // drag calls do nothing.
    if (event->button() == Qt::LeftButton) BeginResize(event->position().toPoint());
}

void TPageFrame::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (grip_) {
        DragResize(point);
        return;
    }
    const int grip = GripAt(point);
    // With no drag under way, a move only sets the cursor; mouse tracking delivers these moves
    // without a button held.
    setCursor(grip == 3 ? Qt::SizeFDiagCursor : grip == 1 ? Qt::SizeHorCursor : grip == 2 ? Qt::SizeVerCursor
                                                                                          : Qt::ArrowCursor);
}

void TPageFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) EndResize(event->position().toPoint());
}
