#pragma once
// Painting and editing of the method arguments grid. Every value cell opens a
// drop-down list built when it opens; a read-only row's list takes no typing.
// Keys are drawn with their icon and name (bold and underlined on the current
// row); values as "Disabled", as a colour swatch with its name, as a
// date-time, or as their text.

#include "designer/designer_images.h"

#include <QtWidgets/QStyledItemDelegate>

class TMethodArgumentsForm;

class TArgumentGridDelegate : public QStyledItemDelegate {
public:
    TArgumentGridDelegate(TMethodArgumentsForm& form, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    void paintKey(QPainter& painter, const QStyleOptionViewItem& option, int row) const;
    void paintValue(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    TMethodArgumentsForm& form_;
    mutable TDesignerImageList images_;  // the rows' icons, each drawn once
};
