#pragma once
// The list of an editor whose rows the user reorders by dragging: a row
// dragged onto another row of the same list is handed to OnDrop with the
// target row, and the editor moves its own record and rebuilds the list (the
// view never moves its item itself). Drags from anywhere else are refused.

#include <QtWidgets/QTreeWidget>
#include <functional>

class TRowMoveList : public QTreeWidget {
    Q_OBJECT
public:
    // A list of single rows without a root, one row chosen at a time.
    explicit TRowMoveList(QWidget* parent = nullptr);
    void SetColumns(const QStringList& captions, const QList<int>& widths);
    std::function<void(int targetRow)> OnDrop;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
