#pragma once
// The "&OK" and "&Cancel" buttons at the foot of the designer's small
// dialogs: OK sets the dialog's Ok flag and accepts, Cancel rejects.

#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

struct TOkCancel {
    QPushButton* Ok;
    QPushButton* Cancel;
};

// Adds the two buttons, right-aligned, to layout; OK is the default button.
inline TOkCancel AddOkCancel(QDialog& dialog, QBoxLayout& layout, bool& okFlag) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("&OK"), &dialog);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), &dialog);
    ok->setDefault(true);
    ok->setMinimumWidth(75);
    cancel->setMinimumWidth(75);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout.addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog, &okFlag] {
        okFlag = true;
        dialog.accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return {ok, cancel};
}
