/*
 * Provides two helpers for the chart's small modal dialogs. AddOkCancel builds a button box whose
 * OK sets the caller's flag and accepts, while Cancel rejects. SetFixedDialogWindow sets a
 * fixed-size window style and centres the dialog on the primary screen.
 */
#include "dialogs/chart/chart_dialog_buttons.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>

QDialogButtonBox* AddOkCancel(QDialog& dialog, bool& ok) {
    auto* buttons = new QDialogButtonBox(&dialog);
    auto* okButton = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    okButton->setObjectName(QStringLiteral("OK"));
    okButton->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Cancel"));
    // The handler captures dialog and ok by reference, so the flag must live as long as the dialog
    // can emit accepted; the callers pass a member of the dialog.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, &ok] {
        ok = true;
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

void SetFixedDialogWindow(QDialog& dialog) {
    // CustomizeWindowHint makes only the listed hints appear, which leaves out minimise, maximise
    // and help.
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // With SetFixedSize the layout pins the dialog to its size hint, so this must follow the last
    // row added.
    if (QLayout* layout = dialog.layout()) layout->setSizeConstraint(QLayout::SetFixedSize);
    dialog.adjustSize();
    // The dialog is centred with its rectangle after adjustSize; with no primary screen it stays
    // where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
}
