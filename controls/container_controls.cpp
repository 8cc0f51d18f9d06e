/*
 * Containers for a page's controls. The tab notebook holds a QTabWidget that fills it: each tab
 * sheet handed to AdoptChild becomes a page, and after all children are loaded the icons are built
 * and the stored page is shown. The group box places a client widget below its caption and paints
 * its own etched frame. The scroll box keeps an inner widget as large as the view and every
 * unaligned child, refitting it from its children's events. A splitter drag resizes the nearest
 * sibling with the same alignment, bounded by the room on the far side, and then realigns the
 * parent.
 */
#include "controls/container_controls.h"

#include "model/kinds/containers.h"
#include "platform/align_layout.h"
#include "platform/colors.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionGroupBox>
#include <QtWidgets/QTabBar>
#include <algorithm>

// -- tab notebook and sheet -----------------------------------------------

TZxTabNotebook::TZxTabNotebook(QWidget* parent) : TZxWidget(parent), pages_(new QTabWidget(this)) {
    // The tab widget is a plain child, not in a layout, so it is fitted here and on every resize.
    pages_->setGeometry(rect());
    pages_->setUsesScrollButtons(true);
}

TZxTabNotebook::~TZxTabNotebook() = default;

void TZxTabNotebook::ApplyProperties() {
    const auto& b = Properties<TZxTabNotebookBlock>();
    ApplyFont(*pages_->tabBar(), b.TabFont);
    ApplyBackground(*this, b.Color);
    // Each side is clamped to 0..1024 here; RebuildIcons clamps to 1..1024 so every image it
    // builds has at least one pixel a side.
    pages_->setIconSize(QSize(std::clamp(b.ImageWidth, 0, 1024), std::clamp(b.ImageHeight, 0, 1024)));
    pages_->tabBar()->setFocusPolicy(b.TabStop ? Qt::StrongFocus : Qt::NoFocus);
}

void TZxTabNotebook::StoreProperties() {
    // the notebook's stored page index is its design-time choice, kept as read
}

// Only a TZxTabSheet becomes a page, and false is returned for any other child. The tab caption
// comes from the sheet's tab sheet block, or stays empty when the sheet has no object or other
// properties.
bool TZxTabNotebook::AdoptChild(TObjectControl& child) {
    auto* sheet = dynamic_cast<TZxTabSheet*>(&child);
    if (!sheet) return false;
    const auto* block = sheet->ZxObject ? dynamic_cast<const TZxTabSheetBlock*>(sheet->ZxObject->Properties.get())
                                        : nullptr;
    pages_->addTab(sheet, block ? block->Caption : QString());
    return true;
}

QList<TZxTabSheet*> TZxTabNotebook::Sheets() const {
    QList<TZxTabSheet*> sheets;
    for (int i = 0; i < pages_->count(); ++i)
        if (auto* s = dynamic_cast<TZxTabSheet*>(pages_->widget(i))) sheets << s;
    return sheets;
}

void TZxTabNotebook::RebuildIcons() {
    const auto& b = Properties<TZxTabNotebookBlock>();
    const QSize size(std::clamp(b.ImageWidth, 1, 1024), std::clamp(b.ImageHeight, 1, 1024));
    images_.clear();
    for (int i = 0; i < pages_->count(); ++i) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        const auto* sheet = dynamic_cast<TZxTabSheet*>(pages_->widget(i));
        // This reads the sheet's properties as a TZxTabSheetBlock without checking the kind.
        const TPicture* icon = sheet && sheet->ZxObject && sheet->ZxObject->Properties
                                   ? &static_cast<const TZxTabSheetBlock&>(*sheet->ZxObject->Properties).Icon
                                   : nullptr;
        const bool hasIcon = icon && icon->HasGraphic();
        if (hasIcon) {
            QPainter p(&image);
            // The picture is scaled to the whole image, over the white fill.
            p.drawImage(image.rect(), icon->Image());
        }
        // image i always belongs to sheet i, also when the sheet shows none
        images_ << image;
        pages_->setTabIcon(i, hasIcon ? QIcon(QPixmap::fromImage(image)) : QIcon());
    }
}

void TZxTabNotebook::ChildrenLoaded() {
    RebuildIcons();
    // With two or more pages the current page moves to 0 and then to 1 before the stored page is
    // chosen below.
    if (pages_->count() > 1) {
        pages_->setCurrentIndex(0);
        pages_->setCurrentIndex(1);
    }
    // an index outside the sheets is kept in the block and shows the first sheet
    const int index = Properties<TZxTabNotebookBlock>().DefaultActivePageIndex;
    // For example, index 5 with three sheets shows sheet 0; StoreProperties writes nothing, so the
    // 5 stays in the block.
    pages_->setCurrentIndex(index >= 0 && index < pages_->count() ? index : 0);
}

void TZxTabNotebook::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    pages_->setGeometry(rect());
}

TZxTabSheet::TZxTabSheet(QWidget* parent) : TZxWidget(parent) {}

TZxTabSheet::~TZxTabSheet() = default;

void TZxTabSheet::ApplyProperties() {
    if (TZxTabNotebook* notebook = Notebook()) {
        const int i = notebook->PageControl().indexOf(this);
        notebook->PageControl().setTabText(i, Properties<TZxTabSheetBlock>().Caption);
    }
}

TZxTabNotebook* TZxTabSheet::Notebook() const {
    // QTabWidget moves its pages into an inner stacked widget, so the notebook is an ancestor of
    // the sheet, not its parent; the search climbs until it finds one.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* notebook = dynamic_cast<TZxTabNotebook*>(w)) return notebook;
    return nullptr;
}

// -- group box -------------------------------------------------------------

TZxGroupBox::TZxGroupBox(QWidget* parent) : TZxWidget(parent), client_(new QWidget(this)) {}

TZxGroupBox::~TZxGroupBox() = default;

void TZxGroupBox::ApplyProperties() {
    const auto& b = Properties<TZxGroupBoxBlock>();
    setTitle(b.Caption);
    ApplyFontAndBackground(*this, b.Font, b.Color);
    placeClient();
    update();
}

void TZxGroupBox::StoreProperties() { Properties<TZxGroupBoxBlock>().Caption = title(); }

void TZxGroupBox::placeClient() {
    // below the caption's text height, two pixels inside the frame
    const int h = QFontMetrics(font()).height();
    // For a text height of 16 and a 100 by 80 box, the client runs from (2, 18) to (97, 77).
    client_->setGeometry(QRect(QPoint(2, h + 2), QPoint(width() - 3, height() - 3)));
}

void TZxGroupBox::resizeEvent(QResizeEvent* e) {
    QGroupBox::resizeEvent(e);
    placeClient();
}

void TZxGroupBox::paintEvent(QPaintEvent*) {
    const auto& b = Properties<TZxGroupBoxBlock>();
    QPainter p(this);
    p.setFont(font());
    const QColor back = ColorToQColor(b.Color);
    p.fillRect(rect(), back);
    const int h = QFontMetrics(font()).height();
    // a frame of the pixels from (l, t) to (r - 1, b - 1)
    const auto frame = [&](int l, int t, int r, int bottom, TColor c) {
        p.setPen(ColorToQColor(c));
        p.setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen covers width plus one pixels, so a width of r - l - 1
        // makes the frame end at r - 1.
        p.drawRect(QRect(l, t, r - l - 1, bottom - t - 1));
    };
    // The frame's top is half the text height down so the caption sits across it; a height of 16
    // puts it at 7.
    const int top = h / 2 - 1;
    // The light frame is offset one pixel right and down, and the dark frame drawn after it
    // overwrites the pixels where they meet, which gives an etched line.
    frame(1, top + 1, width(), height(), clBtnHighlight);
    frame(0, top, width() - 1, height() - 1, clBtnShadow);
    if (!title().isEmpty()) {
        // The caption's background fill from x 8 hides the frame lines under the text.
        const QRect r(8, 0, p.fontMetrics().horizontalAdvance(title()), h);
        p.fillRect(r, back);
        p.setPen(b.Font.QtColor());
        p.drawText(r, Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop, title());
    }
}

// -- scroll box ------------------------------------------------------------

TZxScrollBox::TZxScrollBox(QWidget* parent) : TZxWidget(parent), inner_(new QWidget) {
    // The filter sees the inner widget's child events so that children added later can be watched
    // as well.
    inner_->installEventFilter(this);
    setWidget(inner_);
    // Not resizable: the inner widget keeps the size fitInner gives it, which can exceed the view
    // and bring in scroll bars.
    setWidgetResizable(false);
}

TZxScrollBox::~TZxScrollBox() = default;

void TZxScrollBox::ApplyProperties() {
    const auto& b = Properties<TZxScrollBoxBlock>();
    ApplyFontAndBackground(*this, b.Font, b.Color);
    ApplyBackground(*viewport(), b.Color);
    ApplyBackground(*inner_, b.Color);
    setFrameShape(b.BorderStyle == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
    // on the design surface the children stay where they are drawn
    const Qt::ScrollBarPolicy policy = DesignLook ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
    fitInner();
}

void TZxScrollBox::StoreProperties() {}

void TZxScrollBox::fitInner() {

    // the inner area covers the view and every child that is not aligned
    QSize size = viewport()->size();
    for (QObject* o : inner_->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isHidden() || ControlAlign(w) != alNone) continue;
        // For a 200 by 100 view and a child at (150, 20) of 80 by 30, the inner area becomes 230
        // by 100.
        size = size.expandedTo(QSize(w->geometry().right() + 1, w->geometry().bottom() + 1));
    }
    // Resizing only on a change keeps fitInner from doing work again when it is called repeatedly.
    if (inner_->size() != size) inner_->resize(size);
}

bool TZxScrollBox::eventFilter(QObject* watched, QEvent* e) {
    // Events from the watched children: any move, resize, show or hide can change the area they
    // need. Returning false lets each child still get the event.
    if (watched != inner_) {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show ||
            e->type() == QEvent::Hide)
            fitInner();
        return false;
    }
    if (e->type() == QEvent::ChildAdded) {
        // A newly added child is watched as well, so its later moves refit the area.
        if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(e)->child())) w->installEventFilter(this);
    } else if (e->type() == QEvent::ChildRemoved || e->type() == QEvent::LayoutRequest) {
        fitInner();
    }
    // the scroll area follows its widget's size here
    return QScrollArea::eventFilter(watched, e);
}

void TZxScrollBox::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    fitInner();
}

// -- splitter --------------------------------------------------------------

TZxSplitter::TZxSplitter(QWidget* parent) : TZxWidget(parent) {}

// line_ is made as a child of the splitter's parent, so the splitter deletes it itself.
TZxSplitter::~TZxSplitter() { delete line_; }

void TZxSplitter::ApplyProperties() {
    ApplyBackground(*this, Properties<TZxSplitterBlock>().Color);
    update();
}

void TZxSplitter::TakeNewObjectDefaults() {
    ZxObject->Align = alLeft;
    ZxObject->Cursor = CursorForAlign(alLeft);
}

int16_t TZxSplitter::CursorForAlign(TAlign align) {
    constexpr int16_t kHSplit = -14, kVSplit = -15;
    return align == alLeft || align == alRight ? kHSplit : kVSplit;
}

bool TZxSplitter::horizontal() const {
    const TAlign a = ControlAlign(this);
    return a == alLeft || a == alRight;
}

// Returns the nearest visible sibling with the same alignment that lies wholly on the near side.
// For a left-aligned splitter at x 100, a sibling ending at x 99 has gap 0.
QWidget* TZxSplitter::findNeighbour() const {
    QWidget* parent = parentWidget();
    const TAlign a = ControlAlign(this);
    // Only edge alignments have a neighbour to resize.
    if (!parent || a == alNone || a == alClient || a == alCustom) return nullptr;
    const QRect me = geometry();
    QWidget* best = nullptr;
    int bestGap = 0;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w == this || w->isHidden() || ControlAlign(w) != a) continue;
        const QRect r = w->geometry();
        int gap = -1;
        switch (a) {
        case alLeft: gap = me.left() - (r.right() + 1); break;
        case alRight: gap = r.left() - (me.right() + 1); break;
        case alTop: gap = me.top() - (r.bottom() + 1); break;
        case alBottom: gap = r.top() - (me.bottom() + 1); break;
        default: break;
        }
        // A negative gap means the sibling lies past or across the splitter. Of equal gaps, the
        // first child in order is kept.
        if (gap >= 0 && (!best || gap < bestGap)) {
            best = w;
            bestGap = gap;
        }
    }
    return best;
}

// For a right-aligned splitter, a start of 120 and a delta of +30, the size is 90. Below MinSize
// it snaps to 0 with AutoSnap and otherwise to MinSize; it is capped at maxSize_ and never
// negative.
int TZxSplitter::sizeFor(int delta) const {
    const TAlign a = ControlAlign(this);
    const int grow = (a == alLeft || a == alTop) ? delta : -delta;
    const int minSize = Properties<TZxSplitterBlock>().MinSize;
    int size = std::min(startSize_ + grow, maxSize_);
    if (size < minSize) size = Properties<TZxSplitterBlock>().AutoSnap ? 0 : minSize;
    return std::max(size, 0);
}

void TZxSplitter::applySize(int size) {
    if (!neighbour_) return;
    if (horizontal())
        neighbour_->resize(size, neighbour_->height());
    else
        neighbour_->resize(neighbour_->width(), size);
    // Realigning moves the splitter and the other aligned siblings to fit the neighbour's new
    // size.
    if (TAlignEngine* engine = TAlignEngine::Of(parentWidget())) engine->Realign();
}

void TZxSplitter::mousePressEvent(QMouseEvent* e) {
    QWidget::mousePressEvent(e);
    // On the design surface the splitter does not drag.
    if (e->button() != Qt::LeftButton || DesignLook) return;
    neighbour_ = findNeighbour();
    if (!neighbour_) return;
    pressPos_ = e->globalPosition().toPoint();
    const bool h = horizontal();
    startSize_ = h ? neighbour_->width() : neighbour_->height();
    // the room on the far side: what the siblings aligned to fill it leave
    const QRect me = geometry();
    const QWidget* parent = parentWidget();
    const TAlign a = ControlAlign(this);
    // For left and top the far edge starts at the parent's far side, and for right and bottom at
    // 0. Below, it moves to the nearest sibling aligned to the opposite side.
    int farEdge = (a == alLeft) ? parent->width() : (a == alTop) ? parent->height() : 0;
    int used = 0;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w == this || w->isHidden()) continue;
        const TAlign wa = ControlAlign(w);
        const QRect r = w->geometry();
        switch (a) {
        case alLeft:
            if (wa == alRight) farEdge = std::min(farEdge, r.left());
            // Same-aligned siblings farther out than the splitter also take room on the far side.
            if (wa == alLeft && r.left() > me.left()) used += r.width();
            break;
        case alRight:
            if (wa == alLeft) farEdge = std::max(farEdge, r.right() + 1);
            if (wa == alRight && r.right() < me.right()) used += r.width();
            break;
        case alTop:
            if (wa == alBottom) farEdge = std::min(farEdge, r.top());
            if (wa == alTop && r.top() > me.top()) used += r.height();
            break;
        case alBottom:
            if (wa == alTop) farEdge = std::max(farEdge, r.bottom() + 1);
            if (wa == alBottom && r.bottom() < me.bottom()) used += r.height();
            break;
        default: break;
        }
    }
    int room = 0;
    switch (a) {
    // For a parent 500 wide, a splitter covering 150..154 and a right-aligned panel at 400, room
    // is 400 - 155 = 245.
    case alLeft: room = farEdge - (me.right() + 1) - used; break;
    case alRight: room = me.left() - farEdge - used; break;
    case alTop: room = farEdge - (me.bottom() + 1) - used; break;
    case alBottom: room = me.top() - farEdge - used; break;
    default: break;
    }
    // the far side keeps MinSize; a neighbour without that room keeps its size
    maxSize_ = std::max(startSize_, startSize_ + room - Properties<TZxSplitterBlock>().MinSize);
    pendingSize_ = -1;
}

void TZxSplitter::mouseMoveEvent(QMouseEvent* e) {
    QWidget::mouseMoveEvent(e);
    if (!neighbour_ || !(e->buttons() & Qt::LeftButton)) return;
    const QPoint d = e->globalPosition().toPoint() - pressPos_;
    const int delta = horizontal() ? d.x() : d.y();
    const TResizeStyle style = Properties<TZxSplitterBlock>().ResizeStyle;
    pendingSize_ = sizeFor(delta);
    // rsUpdate resizes at once, rsLine and rsPattern move a preview line, and any other style only
    // records the size for the release.
    if (style == rsUpdate)
        applySize(pendingSize_);
    else if (style == rsLine || style == rsPattern)
        showLine(pendingSize_ - startSize_);
}

void TZxSplitter::showLine(int grow) {
    QWidget* parent = parentWidget();
    if (!parent) return;
    if (!line_) {
        line_ = new QWidget(parent);
        line_->setAttribute(Qt::WA_TransparentForMouseEvents);
        line_->setAutoFillBackground(true);
        QPalette p = line_->palette();
        p.setColor(QPalette::Window, Qt::darkGray);
        line_->setPalette(p);
    }
    const TAlign a = ControlAlign(this);
    const int shift = (a == alLeft || a == alTop) ? grow : -grow;
    // The line sits where the splitter would stand, shifted by the growth and mirrored for right
    // and bottom alignment.
    line_->setGeometry(geometry().translated(horizontal() ? QPoint(shift, 0) : QPoint(0, shift)));
    // Raising the line keeps it above the siblings it passes over.
    line_->raise();
    line_->show();
}

void TZxSplitter::mouseReleaseEvent(QMouseEvent* e) {
    QWidget::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !neighbour_) return;
    if (line_) line_->hide();
    // pendingSize_ stays -1 when the mouse never moved, so a plain click changes nothing.
    if (pendingSize_ >= 0 && Properties<TZxSplitterBlock>().ResizeStyle != rsUpdate) applySize(pendingSize_);
    neighbour_ = nullptr;
    pendingSize_ = -1;
}

void TZxSplitter::paintEvent(QPaintEvent*) {
    const auto& b = Properties<TZxSplitterBlock>();
    {
        QPainter p(this);
        p.fillRect(rect(), ColorToQColor(b.Color));
        if (b.Beveled) {
            // raised edges along the bar
            p.setPen(ColorToQColor(clBtnHighlight));
            // The light edge is on the leading side of the bar and the dark edge on the trailing
            // side.
            horizontal() ? p.drawLine(0, 0, 0, height() - 1) : p.drawLine(0, 0, width() - 1, 0);
            p.setPen(ColorToQColor(clBtnShadow));
            horizontal() ? p.drawLine(width() - 1, 0, width() - 1, height() - 1)
                         : p.drawLine(0, height() - 1, width() - 1, height() - 1);
        }
    }
    // The inner block ends the painter before DrawDesignFrame is called.
    if (DesignLook) DrawDesignFrame(*this);
}

// -- variable list ---------------------------------------------------------

TZxVariableList::TZxVariableList(QWidget* parent) : TZxWidget(parent) {
    setFixedSize(24, 24);
}

TZxVariableList::~TZxVariableList() = default;

void TZxVariableList::paintEvent(QPaintEvent*) {
    // a small list: a framed sheet with three rows of value marks
    QPainter p(this);
    p.fillRect(QRect(3, 2, 18, 20), Qt::white);
    p.setPen(Qt::darkGray);
    // The fill of 18 by 20 and the frame of 17 by 19 with a one-pixel pen cover the same pixels, x
    // 3..20 and y 2..21.
    p.drawRect(QRect(3, 2, 17, 19));
    for (int row = 0; row < 3; ++row) {
        // Each row has a square mark and a one-pixel line beside it; the rows are 5 pixels apart.
        p.fillRect(QRect(6, 6 + row * 5, 3, 3), QColor(0, 0, 160));
        p.fillRect(QRect(11, 7 + row * 5, 7, 1), Qt::black);
    }
}
