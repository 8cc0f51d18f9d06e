/*
 * Tree list whose rows the user reorders by dragging within the same list. All three drag handlers
 * refuse drags from other sources. A drop onto a row is accepted without the view moving anything,
 * and the target row is handed to OnDrop.
 */
#include "editors/row_move_list.h"

#include <QtGui/QDragMoveEvent>
#include <QtGui/QDropEvent>

// Drags default to a move, and single selection means one row is dragged at a time.
TRowMoveList::TRowMoveList(QWidget* parent) : QTreeWidget(parent) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TRowMoveList::SetColumns(const QStringList& captions, const QList<int>& widths) {
    setHeaderLabels(captions);
    for (int i = 0; i < widths.size(); ++i) setColumnWidth(i, widths[i]);
}

void TRowMoveList::dragEnterEvent(QDragEnterEvent* event) {
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

// A drag may only hover over an existing row, so drops between rows or below the last row are
// refused.
void TRowMoveList::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() == this && indexAt(event->position().toPoint()).isValid())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TRowMoveList::dropEvent(QDropEvent* event) {
    const QModelIndex target = indexAt(event->position().toPoint());
    if (event->source() != this || !target.isValid()) {
        event->ignore();
        return;
    }
    // the editor moves its record and rebuilds the list itself
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // OnDrop is optional; without it the drop is accepted and nothing changes.
    if (OnDrop) OnDrop(target.row());
}
