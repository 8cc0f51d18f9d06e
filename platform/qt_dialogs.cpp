#include "platform/qt_dialogs.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <array>

namespace {
struct ButtonInfo {
    TMsgDlgBtn flag;
    TModalResult result;
    const char* text;
    QMessageBox::ButtonRole role;
};
// In the order the buttons appear in the box.
constexpr std::array<ButtonInfo, 11> kButtons = {{
    {mbYes, mrYes, "&Yes", QMessageBox::YesRole},
    {mbNo, mrNo, "&No", QMessageBox::NoRole},
    {mbOK, mrOk, "OK", QMessageBox::AcceptRole},
    {mbCancel, mrCancel, "Cancel", QMessageBox::RejectRole},
    {mbAbort, mrAbort, "&Abort", QMessageBox::RejectRole},
    {mbRetry, mrRetry, "&Retry", QMessageBox::AcceptRole},
    {mbIgnore, mrIgnore, "&Ignore", QMessageBox::AcceptRole},
    {mbAll, mrAll, "&All", QMessageBox::AcceptRole},
    {mbNoToAll, mrNoToAll, "N&o to All", QMessageBox::NoRole},
    {mbYesToAll, mrYesToAll, "Yes to &All", QMessageBox::YesRole},
    {mbHelp, mrNone, "&Help", QMessageBox::HelpRole},
}};

QMessageBox::Icon iconOf(TMsgDlgType t) {
    switch (t) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}
} // namespace

TModalResult QtDialogService::MessageBox(const TMessageBoxRequest& r) {
    QMessageBox box(iconOf(r.Icon), r.Caption, r.Text, QMessageBox::NoButton, QApplication::activeWindow());
    const TMsgDlgButtons buttons = r.Buttons ? r.Buttons : TMsgDlgButtons(mbOK);
    std::vector<std::pair<QAbstractButton*, TModalResult>> added;
    for (const auto& b : kButtons) {
        if (!(buttons & b.flag)) continue;
        QPushButton* pb = box.addButton(QString::fromLatin1(b.text), b.role);
        added.emplace_back(pb, b.result);
        if (b.result == r.DefaultButton) box.setDefaultButton(pb);
        if (b.result == mrCancel || b.result == mrNo) box.setEscapeButton(pb);
    }
    box.exec();
    for (const auto& [button, result] : added)
        if (box.clickedButton() == button) return result;
    return mrCancel;
}

bool QtDialogService::OpenFileName(const TOpenDialogRequest& r, QString& fileName) {
    QFileDialog dialog(QApplication::activeWindow(), r.Title, r.InitialDir, FileFilterToQt(r.Filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!r.DefaultExt.isEmpty()) dialog.setDefaultSuffix(r.DefaultExt);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty()) return false;
    fileName = chosen.front();
    return true;
}
