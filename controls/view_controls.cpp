/*
 * Implements the list-view and tree-view controls on top of Qt item views. The list view keeps a
 * single QStandardItemModel that is shown both by a QListView and by a one-level TReportView,
 * which sit in a stacked widget and share one selection model. Each row stores a pointer to its
 * TViewEntry under kEntryRole and its picture index under kImageIndexRole. The tree view is a
 * QTreeWidget whose items carry the same two roles. For both controls, ApplyProperties clears the
 * view and rebuilds it from the property block, StoreProperties writes it back, Rebuild draws one
 * picture per entry, and ShareImageList follows a TZxImageList's PicturesChanged signal.
 */
#include "controls/view_controls.h"

#include "controls/timer_image_list_controls.h"
#include "model/kinds/views.h"
#include "platform/colors.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QListView>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeView>
#include <algorithm>
#include <limits>

namespace {
// Custom roles keep the entry pointer and the picture index apart from the display data.
constexpr int kEntryRole = Qt::UserRole + 1;
constexpr int kImageIndexRole = Qt::UserRole + 2;

// The QVariant holds a QObject*; the static_cast assumes it was written by entryData, which is the
// only writer of kEntryRole.
TViewEntry* entryFrom(const QVariant& v) { return static_cast<TViewEntry*>(v.value<QObject*>()); }
QVariant entryData(TViewEntry* e) { return QVariant::fromValue(static_cast<QObject*>(e)); }

// A null entry counts as having no icon.
bool hasIcon(const TViewEntry* e) { return e && e->Record.Icon.HasGraphic(); }

QIcon iconOf(const QImage& image) {
    QPixmap pm = QPixmap::fromImage(image);
    // Magenta pixels become transparent. The tree's Rebuild relies on this to make the 1-pixel
    // border of its pictures transparent.
    pm.setMask(pm.createMaskFromColor(QColor(255, 0, 255)));
    // the same image whether the entry is selected or not
    QIcon icon;
    icon.addPixmap(pm, QIcon::Normal);
    icon.addPixmap(pm, QIcon::Selected);
    return icon;
}

// Each side is clamped to 1..1024; for example, 0 x 2000 becomes 1 x 1024.
QSize imageSize(int w, int h) { return QSize(std::clamp(w, 1, 1024), std::clamp(h, 1, 1024)); }

// Stable, case-insensitive and locale-free: the same order everywhere.
bool captionBefore(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }

// "a\r\nb\r\n" gives ["a", "b"]. Only one trailing empty line is dropped, so an empty string gives
// an empty list.
QStringList subItemLines(const QString& stored) {
    QString text = stored;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}
// The list view's report: a tree view of one level that draws grid lines
// around its cells when the list view asks for them.
class TReportView final : public QTreeView {
public:
    // Set from the block's GridLines in ApplyProperties.
    bool GridLines = false;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QTreeView::drawRow(painter, option, index);
        if (!GridLines) return;
        painter->save();
        painter->setPen(QColor(0xC0, 0xC0, 0xC0));
        const QRect r = option.rect;
        // Draws a line under the row, then one at the right edge of each column;
        // columnViewportPosition follows horizontal scrolling.
        painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        for (int c = 0; c < header()->count(); ++c) {
            const int x = columnViewportPosition(c) + columnWidth(c) - 1;
            painter->drawLine(x, r.top(), x, r.bottom());
        }
        painter->restore();
    }
};

} // namespace

// The items of a list view with hot tracking: the item under the mouse is
// drawn in the hot colour, underlined with htUnderlineHot; the others are
// underlined with htUnderlineCold.
class THotTrackDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // HotTrack switches the colouring and underlining on or off; Styles holds the ht flags.
    bool HotTrack = false;
    uint8_t Styles = 0;
    // the report's column alignments: item and sub-item texts as the header
    const QWidget* Report = nullptr;
    QList<Qt::Alignment> ColumnAlignments;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Alignments apply only to the report's cells; columns past the list keep the default
        // alignment.
        if (option->widget == Report && index.column() < ColumnAlignments.size())
            option->displayAlignment = ColumnAlignments[index.column()] | Qt::AlignVCenter;
        if (!HotTrack) return;
        // State_MouseOver is set only while mouse tracking and WA_Hover are on, which
        // ApplyProperties ties to HotTrack.
        const bool hot = option->state & QStyle::State_MouseOver;
        // The hot colour is the palette's Link colour.
        if (hot) option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Link));
        // Exactly one flag is tested, depending on whether the item is hot or cold.
        if (Styles & (hot ? htUnderlineHot : htUnderlineCold)) option->font.setUnderline(true);
    }
};

// -- list view -------------------------------------------------------------

TZxListView::TZxListView(QWidget* parent)
    : TZxWidget(parent), stack_(new QStackedWidget(this)), list_(new QListView), report_(new TReportView),
      hotTrack_(new THotTrackDelegate(this)) {
    list_->setModel(&model_);
    report_->setModel(&model_);
    // Both views share the list's selection model, so the selection survives a change of view
    // style; Selected and SetSelected read and write it through list_.
    report_->setSelectionModel(list_->selectionModel());
    report_->setRootIsDecorated(false);
    report_->setItemsExpandable(false);
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(list_), static_cast<QAbstractItemView*>(report_)}) {
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setItemDelegate(hotTrack_);
        // with htHandPoint the pointer is a hand over the items
        connect(v, &QAbstractItemView::entered, this, [this, v] {
            if (hotTrack_->HotTrack && (hotTrack_->Styles & htHandPoint)) v->viewport()->setCursor(Qt::PointingHandCursor);
        });
        // Over empty viewport space the pointer goes back to normal.
        connect(v, &QAbstractItemView::viewportEntered, this, [v] { v->viewport()->unsetCursor(); });
    }
    stack_->addWidget(list_);
    stack_->addWidget(report_);
    // Key presses on either view and resizes of the report's viewport are handled in eventFilter.
    list_->installEventFilter(this);
    report_->installEventFilter(this);
    report_->viewport()->installEventFilter(this);
    hotTrack_->Report = report_;
    // the last column keeps its width too: the rest of the row stays empty
    report_->header()->setStretchLastSection(false);
    // a column dragged wider or narrower stays within its bounds; the width
    // set here comes back through the same signal and is let through
    connect(report_->header(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // boundingColumn_ stops the width set below from being bounded again; resizes before a
        // property block exists are ignored.
        if (boundingColumn_ || !ZxObject || !ZxObject->Properties) return;
        const auto& columns = Properties<TZxListViewBlock>().Columns;
        if (column >= static_cast<int>(columns.size())) return;
        // For example, with MinWidth 50 and MaxWidth 200, dragging to 300 snaps back to 200.
        const int bounded = columnWidthWithin(columns[static_cast<size_t>(column)], size);
        if (bounded == size) return;
        boundingColumn_ = true;
        report_->setColumnWidth(column, bounded);
        boundingColumn_ = false;
    });
    auto* layoutless = stack_;
    // The stack has no layout; resizeEvent keeps it covering the whole control.
    layoutless->setGeometry(rect());
    // Each selection change is reported through notifyChange.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { notifyChange(); });
}

TZxListView::~TZxListView() {
    // the items' entries go with the view, reporting no change of the selection
    OnChange = nullptr;
    OnKeyDown = nullptr;
    model_.clear();
}

QAbstractItemView& TZxListView::View() const {
    // Returns whichever view the current style shows.
    return viewStyle_ == vsReport ? static_cast<QAbstractItemView&>(*report_) : *list_;
}

QList<QAbstractItemView*> TZxListView::ItemViews() const { return {list_, report_}; }

bool TZxListView::eventFilter(QObject* watched, QEvent* e) {
    // OnKeyDown gets the Qt key code; the event still goes on to the view, because the filter
    // returns the base result.
    if (e->type() == QEvent::KeyPress && OnKeyDown && (watched == list_ || watched == report_))
        OnKeyDown(static_cast<QKeyEvent*>(e)->key());
    // The auto-sized columns share the viewport's width, so they are fitted again when it changes.
    if (e->type() == QEvent::Resize && watched == report_->viewport()) fitColumns();
    return QWidget::eventFilter(watched, e);
}

void TZxListView::applyColumns() {
    const auto& b = Properties<TZxListViewBlock>();
    // Always at least one column, so items still show when the block lists no columns.
    model_.setColumnCount(std::max<int>(1, static_cast<int>(b.Columns.size())));
    hotTrack_->ColumnAlignments.clear();
    for (int c = 0; c < static_cast<int>(b.Columns.size()); ++c) {
        const TListColumn& col = b.Columns[static_cast<size_t>(c)];
        auto* header = new QStandardItem(col.Caption);
        const Qt::Alignment alignment = col.Alignment == caRight    ? Qt::AlignRight
                                        : col.Alignment == caCenter ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft;
        header->setTextAlignment(alignment);
        // ColumnAlignments runs parallel to the block's Columns and is read by the delegate.
        hotTrack_->ColumnAlignments << alignment;
        model_.setHorizontalHeaderItem(c, header);
    }
    // the one column of a view without columns has no title (neither its
    // number nor the title of a column since removed)
    if (b.Columns.empty()) model_.setHorizontalHeaderItem(0, new QStandardItem);
    // The header items must exist before their icons are set.
    applyColumnImages();
    fitColumns();
}

void TZxListView::applyColumnImages() {
    const auto& b = Properties<TZxListViewBlock>();
    for (int c = 0; c < static_cast<int>(b.Columns.size()); ++c) {
        QStandardItem* header = model_.horizontalHeaderItem(c);
        if (!header) continue;
        const int index = b.Columns[static_cast<size_t>(c)].ImageIndex;
        // An index outside the current pictures clears the header's icon.
        header->setIcon(index >= 0 && index < images_.size() ? iconOf(images_[index]) : QIcon());
    }
}

int TZxListView::columnWidthWithin(const TListColumn& col, int width) const {
    // the header makes no section narrower than its smallest, so a maximum
    // below that is taken as the smallest; a minimum above the maximum
    // gives way to the maximum
    const int smallest = report_->header()->minimumSectionSize();
    const int upper = col.MaxWidth > 0 ? std::max(col.MaxWidth, smallest) : std::numeric_limits<int>::max();
    const int lower = std::min(std::max(col.MinWidth, 0), upper);
    // For example, if the smallest section is 20, MaxWidth 10 becomes an upper bound of 20, and
    // MinWidth 50 then gives way to 20. A MaxWidth of 0 or below means no upper bound, and a
    // negative MinWidth counts as 0.
    return std::clamp(width, lower, upper);
}

void TZxListView::fitColumns() {
    if (!ZxObject || !ZxObject->Properties) return;
    const auto& columns = Properties<TZxListViewBlock>().Columns;
    // the one column of a view without columns is as wide as a new view's
    if (columns.empty()) report_->setColumnWidth(0, report_->header()->defaultSectionSize());
    // First the bounded widths of the fixed columns are taken from the viewport width. The
    // auto-sized columns then share what is left, in order.
    int autoSized = 0;
    int room = report_->viewport()->width();
    for (const TListColumn& col : columns) {
        if (col.AutoSize) ++autoSized;
        else room -= columnWidthWithin(col, col.Width);
    }
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const TListColumn& col = columns[static_cast<size_t>(c)];
        int w = columnWidthWithin(col, col.Width);
        if (col.AutoSize) {
            // Each auto-sized column gets the remaining room divided by the number still to place.
            // For example, with 300 left for two columns, the first gets 150; if its bounds cut
            // that to 100, the second gets 200. Negative room counts as 0 before bounding.
            w = columnWidthWithin(col, std::max(0, room) / autoSized);
            room -= w;
            --autoSized;
        }
        report_->setColumnWidth(c, w);
    }
}

void TZxListView::ApplyProperties() {
    const auto& b = Properties<TZxListViewBlock>();
    // Deletes the old entries and pictures before the block is applied again.
    ClearItems();
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(list_), static_cast<QAbstractItemView*>(report_)}) {
        ApplyFontAndBackground(*v, b.Font, b.Color);
        ApplyBackground(*v->viewport(), b.Color);
        v->setFocusPolicy(b.TabStop ? Qt::StrongFocus : Qt::ClickFocus);
        v->setFrameShape(b.BorderStyle == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
        // The block's picture size; takePictures replaces it when an image list is used.
        v->setIconSize(imageSize(b.ImageWidth, b.ImageHeight));
    }
    hotTrack_->HotTrack = b.HotTrack;
    hotTrack_->Styles = uint8_t(b.HotTrackStyles);
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(list_), static_cast<QAbstractItemView*>(report_)}) {
        ApplyHideSelection(*v, b.HideSelection);
        // the views learn where the mouse is only while it is tracked
        v->setMouseTracking(b.HotTrack);
        v->viewport()->setAttribute(Qt::WA_Hover, b.HotTrack);
        if (!b.HotTrack) v->viewport()->unsetCursor();
    }
    // report_ is always made as a TReportView in the constructor.
    static_cast<TReportView*>(report_)->GridLines = b.GridLines;
    report_->viewport()->update();
    report_->header()->setVisible(b.ShowColumnHeaders);
    report_->header()->setSectionsClickable(b.ColumnClick);
    report_->setSelectionBehavior(b.RowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    applyColumns();
    // Items are appended with only their records; pictures, captions and sub-items come from
    // Rebuild or UseImageList.
    for (const TListViewItem& record : b.Items) AddItem(record);
    // The style is set last, so the list view copies the report's final icon size.
    SetViewStyle(b.ViewStyle);
}

void TZxListView::StoreProperties() {
    auto& b = Properties<TZxListViewBlock>();
    b.Items.clear();
    for (int i = 0; i < ItemCount(); ++i) {
        TListViewItem record = Item(i)->Record;
        // The record's image index is refreshed from the row, which may have changed since the
        // record was loaded.
        record.ImageIndex = ImageIndex(Item(i));
        b.Items.push_back(std::move(record));
    }
    b.ViewStyle = viewStyle_;
}

TViewEntry* TZxListView::Item(int index) const {
    // An index out of range gives null.
    if (index < 0 || index >= model_.rowCount()) return nullptr;
    return entryFrom(model_.item(index)->data(kEntryRole));
}

QStandardItem* TZxListView::rowItem(const TViewEntry* item) const {
    if (!item) return nullptr;
    // A linear search over the rows, comparing entry pointers.
    for (int i = 0; i < model_.rowCount(); ++i)
        if (entryFrom(model_.item(i)->data(kEntryRole)) == item) return model_.item(i);
    return nullptr;
}

int TZxListView::IndexOf(const TViewEntry* item) const {
    const QStandardItem* row = rowItem(item);
    return row ? row->row() : -1;
}

TViewEntry* TZxListView::AddItem() { return AddItem(TListViewItem{}); }

TViewEntry* TZxListView::AddItem(const TListViewItem& record) {
    // Entries are QObject children of the view; DeleteItem and ClearItems delete them explicitly.
    auto* entry = new TViewEntry(this);
    entry->Record = record;
    auto* row = new QStandardItem;
    row->setEditable(false);
    row->setData(entryData(entry), kEntryRole);
    // -1 means the row has no picture.
    row->setData(-1, kImageIndexRole);
    // Whether a row gets a checkbox depends on the block when the row is added.
    if (Properties<TZxListViewBlock>().Checkboxes) {
        row->setCheckable(true);
        row->setCheckState(Qt::Unchecked);
    }
    model_.appendRow(row);
    return entry;
}

void TZxListView::DeleteItem(TViewEntry* item) {
    QStandardItem* row = rowItem(item);
    if (!row) return;
    // LastItem is cleared so it does not point to the deleted entry.
    if (LastItem == item) LastItem = nullptr;
    model_.removeRow(row->row());
    delete item;
}

void TZxListView::ClearItems() {
    while (model_.rowCount() > 0) DeleteItem(Item(model_.rowCount() - 1));
    images_.clear();
}

void TZxListView::Rebuild() {
    const auto& b = Properties<TZxListViewBlock>();
    // Draws one picture per item in row order, so item i gets picture i.
    const QSize size = imageSize(b.ImageWidth, b.ImageHeight);
    images_.clear();
    for (int i = 0; i < ItemCount(); ++i) {
        TViewEntry* e = Item(i);
        QImage image(size, QImage::Format_RGB32);
        // The picture uses the block's colour as background, then draws the item's icon, else its
        // tree node's icon, else a grey frame.
        image.fill(ColorToQColor(b.Color));
        {
            QPainter p(&image);
            // TreeNode is set by TZxTreeView::BuildListView.
            const TViewEntry* node = e->TreeNode.data();
            if (hasIcon(e))
                p.drawImage(image.rect(), e->Record.Icon.Image());
            else if (hasIcon(node))
                p.drawImage(image.rect(), node->Record.Icon.Image());
            else {
                p.setPen(QColor(0xC0, 0xC0, 0xC0));
                p.drawRect(image.rect().adjusted(0, 0, -1, -1));
            }
        }
        images_ << image;
        SetCaption(e, e->Record.Caption);
        SetImageIndex(e, i);
        // Sub-items come from the stored text, one per line.
        SetSubItems(e, subItemLines(e->Record.SubItems));
    }
    applyColumnImages();
    // Sorting comes last; each picture travels with its row.
    Sort(b.SortType);
}

void TZxListView::takePictures(const TImageList& list) {
    images_ = QList<QImage>(list.Images.begin(), list.Images.end());
    // The list's picture size replaces the block's in both views.
    for (QAbstractItemView* v : ItemViews()) v->setIconSize(imageSize(list.Width, list.Height));
    applyColumnImages();
}

void TZxListView::UseImageList(const TImageList& list) {
    takePictures(list);
    // Each item takes the index stored in its record.
    for (int i = 0; i < ItemCount(); ++i) SetImageIndex(Item(i), Item(i)->Record.ImageIndex);
}

void TZxListView::ShareImageList(TZxImageList* list) {
    // Any previous sharing is dropped first; a null list keeps the pictures already taken.
    disconnect(shared_);
    shared_ = {};
    if (!list) return;
    UseImageList(list->ImageList());
    // changed pictures show at the indexes the items have now
    shared_ = connect(list, &TZxImageList::PicturesChanged, this, [this, list] {
        takePictures(list->ImageList());
        // After a change each row keeps its current index, not its record's.
        for (int i = 0; i < ItemCount(); ++i) SetImageIndex(Item(i), ImageIndex(Item(i)));
    });
}

TViewEntry* TZxListView::Selected() const {
    const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
    // Only the first selected index counts.
    return selected.isEmpty() ? nullptr : Item(selected.first().row());
}

void TZxListView::SetSelected(TViewEntry* item, bool selected) {
    QStandardItem* row = rowItem(item);
    if (!row) return;
    auto* sm = list_->selectionModel();
    const QModelIndex index = row->index();
    if (selected)
        sm->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        sm->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

QString TZxListView::Caption(const TViewEntry* item) const {
    const QStandardItem* row = rowItem(item);
    return row ? row->text() : QString();
}

void TZxListView::SetCaption(TViewEntry* item, const QString& caption) {
    if (QStandardItem* row = rowItem(item)) row->setText(caption);
}

int TZxListView::ImageIndex(const TViewEntry* item) const {
    const QStandardItem* row = rowItem(item);
    return row ? row->data(kImageIndexRole).toInt() : -1;
}

void TZxListView::SetImageIndex(TViewEntry* item, int index) {
    QStandardItem* row = rowItem(item);
    if (!row) return;
    row->setData(index, kImageIndexRole);
    row->setIcon(index >= 0 && index < images_.size() ? iconOf(images_[index]) : QIcon());
}

QStringList TZxListView::SubItems(const TViewEntry* item) const {
    QStringList lines;
    if (const QStandardItem* row = rowItem(item))
        for (int c = 1; c < model_.columnCount(); ++c)
            if (const QStandardItem* cell = model_.item(row->row(), c)) lines << cell->text();
    return lines;
}

void TZxListView::SetSubItems(TViewEntry* item, const QStringList& lines) {
    QStandardItem* row = rowItem(item);
    if (!row) return;
    const int r = row->row();
    // The column count only grows: for example, 3 lines need at least 4 columns. Cells in this row
    // beyond the lines are removed.
    if (model_.columnCount() < lines.size() + 1) model_.setColumnCount(static_cast<int>(lines.size()) + 1);
    for (int c = 1; c < model_.columnCount(); ++c) {
        if (c - 1 < lines.size()) {
            auto* cell = new QStandardItem(lines[c - 1]);
            cell->setEditable(false);
            model_.setItem(r, c, cell);
        } else {
            // takeItem hands the cell's ownership back, and it is deleted here.
            delete model_.takeItem(r, c);
        }
    }
}

void TZxListView::MakeVisible(TViewEntry* item) {
    // Scrolls the view that is shown now.
    if (QStandardItem* row = rowItem(item)) View().scrollTo(row->index(), QAbstractItemView::EnsureVisible);
}

void TZxListView::SetViewStyle(TViewStyle style) {
    viewStyle_ = style;
    if (style == vsReport) {
        stack_->setCurrentWidget(report_);
        return;
    }
    stack_->setCurrentWidget(list_);
    // vsIcon uses icon mode, vsList flows top to bottom, and any other style flows left to right
    // in list mode.
    list_->setViewMode(style == vsIcon ? QListView::IconMode : QListView::ListMode);
    list_->setFlow(style == vsList ? QListView::TopToBottom : QListView::LeftToRight);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    // one picture size serves the large and the small icons: the view's own
    // images' or its named image list's, which the report view keeps
    list_->setIconSize(report_->iconSize());
}

void TZxListView::Sort(TSortType sort) {
    // No sort order, or fewer than 2 items, leaves the rows as they are.
    if (sort == stNone || ItemCount() < 2) return;
    // the records hold nothing but their captions to order by
    QList<QList<QStandardItem*>> rows;
    while (model_.rowCount() > 0) rows << model_.takeRow(0);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return captionBefore(a[0]->text(), b[0]->text()); });
    for (auto& row : rows) model_.appendRow(row);
}

void TZxListView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Keeps the stack covering the control.
    stack_->setGeometry(rect());
}

// -- tree view -------------------------------------------------------------

TZxTreeView::TZxTreeView(QWidget* parent) : TZxWidget(parent), hotTrack_(new THotTrackDelegate(this)) {
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(18, 18));
    // a hot-tracked node is drawn in the hot colour and underlined
    hotTrack_->Styles = htUnderlineHot;
    setItemDelegate(hotTrack_);
    // a change of the selected node: reported once the node is selected, as
    // a press makes it current before it selects it (keys select it at once)
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { notifyChange(); });
}

TZxTreeView::~TZxTreeView() {
    // a view going away reports no change of its selection
    OnChange = nullptr;
    // Blocking signals keeps ClearItems from emitting itemSelectionChanged.
    blockSignals(true);
    ClearItems();
}

TViewEntry* TZxTreeView::EntryOf(const QTreeWidgetItem* item) {
    return item ? entryFrom(item->data(0, kEntryRole)) : nullptr;
}

void TZxTreeView::addNodes(QTreeWidgetItem* parent, const std::vector<TTreeViewNode>& nodes) {
    for (const TTreeViewNode& node : nodes) {
        // Builds depth first: each node is added under its parent's entry, then its children
        // follow.
        TViewEntry* entry = AddNode(parent ? EntryOf(parent) : nullptr);
        entry->Record = node.Item;
        addNodes(entry->Node, node.Nodes);
    }
}

void TZxTreeView::ApplyProperties() {
    const auto& b = Properties<TZxTreeViewBlock>();
    ClearItems();
    ApplyFontAndBackground(*this, b.Font, b.Color);
    ApplyBackground(*viewport(), b.Color);
    setFocusPolicy(b.TabStop ? Qt::StrongFocus : Qt::ClickFocus);
    setFrameShape(b.BorderStyle == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
    setIconSize(imageSize(b.ImageWidth, b.ImageHeight));
    // the root level gets its branch column (lines and buttons) with ShowRoot
    setRootIsDecorated(b.ShowRoot);
    // Read by drawBranches, which replaces the style's branch drawing.
    showButtons_ = b.ShowButtons;
    showLines_ = b.ShowLines;
    hotTrack_->HotTrack = b.HotTrack;
    setMouseTracking(b.HotTrack);
    viewport()->setAttribute(Qt::WA_Hover, b.HotTrack);
    setItemsExpandable(true);
    addNodes(nullptr, b.Nodes);
}

void TZxTreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    // rect covers all indentation columns of the row; the node's own column is the rightmost, and
    // each ancestor's lies one indent further left.
    const int indent = indentation();
    if (indent <= 0 || rect.width() <= 0) return;
    const bool root = rootIsDecorated();
    // Top-level nodes get a branch column only when the root is decorated.
    const auto hasBranchColumn = [&](const QModelIndex& i) { return root || i.parent().isValid(); };
    const auto hasNextSibling = [](const QModelIndex& i) { return i.sibling(i.row() + 1, 0).isValid(); };
    painter->save();
    QPen dots(QColor(0x80, 0x80, 0x80));
    dots.setStyle(Qt::DotLine);
    const int midY = rect.top() + rect.height() / 2;
    // the node's own column: the rightmost one
    int left = rect.right() + 1 - indent;
    if (hasBranchColumn(index)) {
        const int midX = left + indent / 2;
        if (showLines_) {
            painter->setPen(dots);
            painter->drawLine(midX, midY, left + indent - 2, midY);
            const bool first = !index.parent().isValid() && index.row() == 0;
            // The first top-level node's line starts at the middle of the row, and the last
            // sibling's line ends there.
            painter->drawLine(midX, first ? midY : rect.top(), midX, hasNextSibling(index) ? rect.bottom() : midY);
        }
        if (showButtons_ && model()->hasChildren(index.sibling(index.row(), 0))) {
            const QRect box(midX - 4, midY - 4, 8, 8);
            painter->setPen(QColor(0x80, 0x80, 0x80));
            // The box is filled with the block's colour and always has the minus stroke; the
            // vertical stroke that makes a plus is added only while the node is collapsed.
            painter->setBrush(ColorToQColor(Properties<TZxTreeViewBlock>().Color));
            painter->drawRect(box);
            painter->setPen(palette().color(QPalette::Text));
            painter->drawLine(box.left() + 2, midY, box.right() - 2, midY);
            if (!isExpanded(index.sibling(index.row(), 0))) painter->drawLine(midX, box.top() + 2, midX, box.bottom() - 2);
        }
    }
    // the columns of the ancestors: a line where an ancestor has a sibling below
    if (showLines_) {
        painter->setPen(dots);
        // Walks up the ancestors one indent to the left each time, stopping at rect's left edge.
        for (QModelIndex a = index.parent(); a.isValid() && hasBranchColumn(a); a = a.parent()) {
            left -= indent;
            if (left < rect.left()) break;
            if (hasNextSibling(a)) painter->drawLine(left + indent / 2, rect.top(), left + indent / 2, rect.bottom());
        }
    }
    painter->restore();
}

TTreeViewNode TZxTreeView::storeNode(QTreeWidgetItem* item) const {
    TTreeViewNode node;
    TViewEntry* e = EntryOf(item);
    if (e) node.Item = e->Record;
    // A missing role gives -1.
    node.Item.ImageIndex = item->data(0, kImageIndexRole).isValid() ? item->data(0, kImageIndexRole).toInt() : -1;
    for (int i = 0; i < item->childCount(); ++i) node.Nodes.push_back(storeNode(item->child(i)));
    return node;
}

void TZxTreeView::StoreProperties() {
    auto& b = Properties<TZxTreeViewBlock>();
    b.Nodes.clear();
    for (int i = 0; i < topLevelItemCount(); ++i) b.Nodes.push_back(storeNode(topLevelItem(i)));
}

QList<TViewEntry*> TZxTreeView::Nodes() const {
    QList<TViewEntry*> all;
    // The iterator visits nodes in pre-order, so list positions follow the tree from top to
    // bottom.
    for (QTreeWidgetItemIterator it(const_cast<TZxTreeView*>(this)); *it; ++it) all << EntryOf(*it);
    return all;
}

TViewEntry* TZxTreeView::NodeAt(int absoluteIndex) const {
    if (absoluteIndex < 0) return nullptr;
    int i = 0;
    // The absolute index is the node's position in that same pre-order walk; a negative or too
    // large index gives null.
    for (QTreeWidgetItemIterator it(const_cast<TZxTreeView*>(this)); *it; ++it, ++i)
        if (i == absoluteIndex) return EntryOf(*it);
    return nullptr;
}

int TZxTreeView::AbsoluteIndex(const TViewEntry* node) const {
    int i = 0;
    for (QTreeWidgetItemIterator it(const_cast<TZxTreeView*>(this)); *it; ++it, ++i)
        if (EntryOf(*it) == node) return i;
    // -1 when the node is not in this tree.
    return -1;
}

TViewEntry* TZxTreeView::AddNode(TViewEntry* parent) {
    auto* entry = new TViewEntry(this);
    auto* item = new QTreeWidgetItem;
    item->setData(0, kEntryRole, entryData(entry));
    item->setData(0, kImageIndexRole, -1);
    entry->Node = item;
    // A parent without a tree item adds the node at the top level.
    if (parent && parent->Node)
        parent->Node->addChild(item);
    else
        addTopLevelItem(item);
    return entry;
}

void TZxTreeView::DeleteItem(TViewEntry* node) {
    // Nodes owned by another view, or without an item, are ignored.
    if (!node || !node->Node || node->parent() != this) return;
    QTreeWidgetItem* item = node->Node;
    // the subtree's entries first, deepest last child first
    QList<QTreeWidgetItem*> pending{item};
    QList<TViewEntry*> entries;
    while (!pending.isEmpty()) {
        QTreeWidgetItem* it = pending.takeLast();
        entries << EntryOf(it);
        for (int i = 0; i < it->childCount(); ++i) pending << it->child(i);
    }
    delete item;
    qDeleteAll(entries);
}

void TZxTreeView::ClearItems() {
    // Entries are collected before clear deletes the items that point to them.
    QList<TViewEntry*> entries = Nodes();
    clear();
    qDeleteAll(entries);
    images_.clear();
}

void TZxTreeView::Rebuild(bool expandLevels) {
    const auto& b = Properties<TZxTreeViewBlock>();
    const QSize size = imageSize(b.ImageWidth, b.ImageHeight);
    images_.clear();
    int index = 0;
    for (QTreeWidgetItemIterator it(this); *it; ++it, ++index) {
        TViewEntry* e = EntryOf(*it);
        QImage image(size, QImage::Format_RGB32);
        // Magenta fill plus a 1-pixel inset: iconOf makes the border transparent.
        image.fill(QColor(255, 0, 255));
        {
            QPainter p(&image);
            const QRect inner = image.rect().adjusted(1, 1, -1, -1);
            if (hasIcon(e))
                p.drawImage(inner, e->Record.Icon.Image());
            else {
                p.setPen(QColor(0xC0, 0xC0, 0xC0));
                p.drawRect(inner.adjusted(0, 0, -1, -1));
            }
        }
        images_ << image;
        (*it)->setText(0, e ? e->Record.Caption : QString());
        // In pre-order, node i gets picture i.
        SetNodeImageIndex(e, index);
    }
    if (expandLevels) {
        // one node at a time in tree order, no recursion
        for (QTreeWidgetItemIterator it(this); *it; ++it) {
            int level = 0;
            // The level counts ancestors, so top-level nodes are level 0. With ExpandLevels 1,
            // only top-level nodes are expanded.
            for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++level;
            (*it)->setExpanded(level < b.ExpandLevels);
        }
    }
    Sort(b.SortType);
}

int TZxTreeView::NodeImageIndex(const TViewEntry* node) const {
    return node && node->Node ? node->Node->data(0, kImageIndexRole).toInt() : -1;
}

void TZxTreeView::SetNodeImageIndex(TViewEntry* node, int index) {
    if (!node || !node->Node) return;
    node->Node->setData(0, kImageIndexRole, index);
    // An index outside the current pictures clears the node's icon.
    node->Node->setIcon(0, index >= 0 && index < images_.size() ? iconOf(images_[index]) : QIcon());
}

void TZxTreeView::takePictures(const TImageList& list) {
    images_ = QList<QImage>(list.Images.begin(), list.Images.end());
    // Unlike the list view, the tree has no header images to refresh.
    setIconSize(imageSize(list.Width, list.Height));
}

void TZxTreeView::UseImageList(const TImageList& list) {
    takePictures(list);
    for (TViewEntry* node : Nodes()) SetNodeImageIndex(node, node->Record.ImageIndex);
}

void TZxTreeView::ShareImageList(TZxImageList* list) {
    disconnect(shared_);
    shared_ = {};
    if (!list) return;
    UseImageList(list->ImageList());
    // changed pictures show at the indexes the nodes have now
    shared_ = connect(list, &TZxImageList::PicturesChanged, this, [this, list] {
        takePictures(list->ImageList());
        // After a change each node keeps its current index.
        for (TViewEntry* node : Nodes()) SetNodeImageIndex(node, NodeImageIndex(node));
    });
}

QTreeWidgetItem* TZxTreeView::selectedItem() const {
    // the current node may have been unselected (Ctrl+click): it is then
    // only where the keys go
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

TViewEntry* TZxTreeView::SelectedNode() const { return EntryOf(selectedItem()); }

void TZxTreeView::BuildListView(TZxListView& listView) const {
    // Fills the list view from the selected node's stored list items. The i-th item is paired with
    // the i-th child, taking the child's caption and linking to it through TreeNode. With no
    // selection the list is left empty.
    listView.ClearItems();
    QTreeWidgetItem* selected = selectedItem();
    TViewEntry* node = EntryOf(selected);
    if (!node) {
        listView.Rebuild();
        return;
    }
    int i = 0;
    for (const TListViewItem& source : node->Record.ListViewItems) {
        // a copy as stored: fields only, a nil variable
        TListViewItem copy = source;
        QTreeWidgetItem* child = i < selected->childCount() ? selected->child(i) : nullptr;
        if (child) copy.Caption = child->text(0);
        TViewEntry* item = listView.AddItem(copy);
        // The link lets the list's Rebuild fall back to the child's icon.
        if (child) item->TreeNode = EntryOf(child);
        ++i;
    }
    listView.Rebuild();
}

void TZxTreeView::Sort(TSortType sort) {
    if (sort == stNone) return;
    const auto byCaption = [](QTreeWidgetItem* a, QTreeWidgetItem* b) { return captionBefore(a->text(0), b->text(0)); };
    // taking items out collapses them: keep each one's state
    QHash<QTreeWidgetItem*, bool> expanded;
    // The expanded state of each item is recorded before anything is taken out.
    for (QTreeWidgetItemIterator it(this); *it; ++it) expanded.insert(*it, (*it)->isExpanded());
    QList<QTreeWidgetItem*> top;
    while (topLevelItemCount() > 0) top << takeTopLevelItem(0);
    // Top-level items are sorted first, then the children of each node with at least 2 children.
    std::stable_sort(top.begin(), top.end(), byCaption);
    addTopLevelItems(top);
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->childCount() < 2) continue;
        QList<QTreeWidgetItem*> children = (*it)->takeChildren();
        std::stable_sort(children.begin(), children.end(), byCaption);
        (*it)->addChildren(children);
    }
    // Restores the expanded state each item had before the sort.
    for (auto i = expanded.cbegin(); i != expanded.cend(); ++i) i.key()->setExpanded(i.value());
}
