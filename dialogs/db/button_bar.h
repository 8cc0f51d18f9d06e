#pragma once
// The button rows of the database dialogs: buttons that act on a list (no
// default buttons, so Enter in a box never runs them) and the "&OK" and
// "&Cancel" pair at the right of a row.

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>

#include <functional>

class TButtonBar {
public:
    // A new row, added to layout; parent owns the buttons.
    TButtonBar(QWidget& parent, QBoxLayout& layout) : parent_(parent), row_(new QHBoxLayout) { layout.addLayout(row_); }

    // A button that does click, in the row's order.
    QPushButton* Add(const QString& text, const std::function<void()>& click) {
        auto* b = new QPushButton(text, &parent_);
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, &parent_, click);
        row_->addWidget(b);
        return b;
    }
    // A stretch, then "&OK" and "&Cancel": OK does ok (none: accepts the
    // dialog), Cancel rejects it.
    void OkCancel(QDialog& dialog, QPushButton*& ok, QPushButton*& cancel, const std::function<void()>& okClick = {}) {
        row_->addStretch(1);
        ok = new QPushButton(QStringLiteral("&OK"), &parent_);
        cancel = new QPushButton(QStringLiteral("&Cancel"), &parent_);
        row_->addWidget(ok);
        row_->addWidget(cancel);
        if (okClick) QObject::connect(ok, &QPushButton::clicked, &dialog, okClick);
        else QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    }
    QHBoxLayout& Row() { return *row_; }

private:
    QWidget& parent_;
    QHBoxLayout* row_;
};
