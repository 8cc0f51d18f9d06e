/*
 * Adapts a QListWidget's or QComboBox's items to the TStrings interface, so lines can be read,
 * added, removed and replaced one by one or as one stored text. Text and SetText convert with
 * JoinStoredLines and SplitStoredLines, on top of each adapter's Lines and SetLines. ItemStrings
 * finds the adapter already among the widget's children or creates one, so repeated calls for one
 * widget return the same object.
 */
#include "catalogue/string_list.h"

#include "model/block_io.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>

QStringList TStrings::Lines() const {
    QStringList lines;
    const int n = Count();
    lines.reserve(n);
    // Lines is built from Count and Get alone, so each adapter has to supply only those two.
    for (int i = 0; i < n; ++i) lines.append(Get(i));
    return lines;
}

QString TStrings::Text() const { return JoinStoredLines(Lines()); }

void TStrings::SetText(const QString& text) { SetLines(SplitStoredLines(text)); }

namespace {
class TListWidgetStrings final : public TStrings {
public:
    explicit TListWidgetStrings(QListWidget* widget) : TStrings(widget), widget_(widget) {}

    int Count() const override { return widget_->count(); }
    QString Get(int index) const override { return widget_->item(index)->text(); }
    void Add(const QString& line) override { widget_->addItem(line); }
    // takeItem removes the item and returns it without an owner, so it is deleted here; a combo
    // box's removeItem needs no delete.
    void Delete(int index) override { delete widget_->takeItem(index); }
    void Clear() override { widget_->clear(); }
    void SetLines(const QStringList& lines) override {
        // Clearing first makes SetLines a full replacement rather than an append; the combo box
        // version does the same.
        widget_->clear();
        widget_->addItems(lines);
    }

private:
    QListWidget* widget_;  // the parent: alive as long as this list
};

class TComboBoxStrings final : public TStrings {
public:
    explicit TComboBoxStrings(QComboBox* widget) : TStrings(widget), widget_(widget) {}

    int Count() const override { return widget_->count(); }
    QString Get(int index) const override { return widget_->itemText(index); }
    void Add(const QString& line) override { widget_->addItem(line); }
    void Delete(int index) override { widget_->removeItem(index); }
    void Clear() override { widget_->clear(); }
    void SetLines(const QStringList& lines) override {
        widget_->clear();
        widget_->addItems(lines);
    }

private:
    QComboBox* widget_;
};

template <typename TList, typename TWidget> TStrings* ChildStrings(TWidget* widget) {
    // A null widget gives nullptr, and no adapter is made.
    if (!widget) return nullptr;
    // Each adapter is found among the widget's children(), so a later call finds the one made
    // earlier instead of making a second.
    for (QObject* child : widget->children())
        if (auto* list = dynamic_cast<TList*>(child)) return list;
    return new TList(widget);
}
} // namespace

TStrings* ItemStrings(QListWidget* widget) { return ChildStrings<TListWidgetStrings>(widget); }
TStrings* ItemStrings(QComboBox* widget) { return ChildStrings<TComboBoxStrings>(widget); }
