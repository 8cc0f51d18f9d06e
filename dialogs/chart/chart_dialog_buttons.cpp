#include "dialogs/chart/chart_dialog_buttons.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

QDialogButtonBox* AddOkCancel(QDialog& dialog, bool& ok) {
    auto* buttons = new QDialogButtonBox(&dialog);
    auto* okButton = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    okButton->setObjectName(QStringLiteral("OK"));
    okButton->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, &ok] {
        ok = true;
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}
