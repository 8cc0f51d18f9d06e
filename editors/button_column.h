#pragma once
// The column of buttons at the right of the editors' dialogs: the closing
// buttons, a gap, the buttons that act on the list, and room below.

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>

#include <initializer_list>

// A button of the column: named for tests and scripts, at least 75 wide.
inline QPushButton* EditorButton(const QString& caption, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumWidth(75);
    return button;
}

// Adds the column to layout: closing (the first is the default button), a
// gap of 12, then acting, then a stretch.
inline void AddButtonColumn(QBoxLayout& layout, std::initializer_list<QPushButton*> closing,
                            std::initializer_list<QPushButton*> acting) {
    auto* column = new QVBoxLayout;
    if (closing.size() > 0) (*closing.begin())->setDefault(true);
    for (QPushButton* b : closing) column->addWidget(b);
    column->addSpacing(12);
    for (QPushButton* b : acting) column->addWidget(b);
    column->addStretch(1);
    layout.addLayout(column);
}
