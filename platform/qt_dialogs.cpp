#include "platform/qt_dialogs.h"

#include "platform/printing.h"
#include "platform/program_application.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QCloseEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <algorithm>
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

// A message box that Esc and the title bar's close button answer only when
// it has an answer for them: its Cancel button, or the one button of a
// single-button box. Any other box (Yes/No, Abort/Retry/Ignore) must be
// answered with one of its buttons, as the platform's boxes are.
class TMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    void SetDismissible(bool dismissible) {
        dismissible_ = dismissible;
        if (dismissible) return;
        // Window managers that follow the hints then show no close button.
        setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                       ~Qt::WindowCloseButtonHint);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (!dismissible_ && e->matches(QKeySequence::Cancel)) {
            e->accept();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    // A button's answer closes the box without a close event reaching here.
    void closeEvent(QCloseEvent* e) override {
        if (!dismissible_) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }

private:
    bool dismissible_ = true;
};

// A box's text broken into lines at its spaces only, each as wide as the box
// lets a line be without breaking it again, so that a word (an address, a
// path) is never broken in two; a word wider than that stands on its own
// line. Rich text is left to the box.
QString brokenAtSpaces(const QString& text, const QFont& font) {
    if (Qt::mightBeRichText(text)) return text;
    // the box breaks its lines itself when it grows past half the screen
    // (at most 500 pixels) with its icon and margins
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int soft = std::min(screen ? screen->availableGeometry().width() / 2 : 500, 500);
    const int width = std::max(200, soft - 110);
    const QFontMetrics metrics(font);
    QStringList lines;
    for (const QString& paragraph : QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n')) {
        QString line;
        for (const QString& word : paragraph.split(u' ')) {
            const QString longer = line.isEmpty() ? word : line + u' ' + word;
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        lines << line;
    }
    return lines.join(u'\n');
}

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
    EnsureGuiApplication();
    TMessageBox box(iconOf(r.Icon), r.Caption, QString(), QMessageBox::NoButton, QApplication::activeWindow());
    box.setText(brokenAtSpaces(r.Text, box.font()));
    if (r.StayOnTop) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    const TMsgDlgButtons buttons = r.Buttons ? r.Buttons : TMsgDlgButtons(mbOK);
    std::vector<std::pair<QAbstractButton*, TModalResult>> added;
    for (const auto& b : kButtons) {
        if (!(buttons & b.flag)) continue;
        QPushButton* pb = box.addButton(QString::fromLatin1(b.text), b.role);
        added.emplace_back(pb, b.result);
        if (b.result == r.DefaultButton) box.setDefaultButton(pb);
    }
    // Esc and the close button answer Cancel, or the only answer of a box
    // that has one; other boxes cannot be dismissed.
    std::vector<QAbstractButton*> answers;
    for (const auto& [button, result] : added)
        if (result == mrCancel) answers = {button};
    if (answers.empty())
        for (const auto& [button, result] : added)
            if (result != mrNone) answers.push_back(button);
    if (answers.size() == 1) box.setEscapeButton(answers.front());
    box.SetDismissible(answers.size() == 1);
    box.exec();
    for (const auto& [button, result] : added)
        if (box.clickedButton() == button) return result;
    return mrCancel;
}

namespace {
// The extension of a Qt name filter that is one plain extension: "Text (*.txt)"
// gives "txt"; '' for several patterns or wildcards in the extension.
QString plainExtension(const QString& nameFilter) {
    static const QRegularExpression patterns(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch m = patterns.match(nameFilter);
    const QStringList list = (m.hasMatch() ? m.captured(1) : nameFilter).split(u' ', Qt::SkipEmptyParts);
    if (list.size() != 1 || !list.front().startsWith(QStringLiteral("*."))) return {};
    const QString ext = list.front().mid(2);
    return ext.isEmpty() || ext.contains(u'*') || ext.contains(u'?') || ext.contains(u'.') ? QString() : ext;
}

bool runFileDialog(const TOpenDialogRequest& r, QStringList& fileNames, bool save, bool several = false) {
    QString startDir = r.InitialDir;
    if (!r.FileName.isEmpty()) {
        const QFileInfo info(r.FileName);
        if (startDir.isEmpty() && info.path() != QStringLiteral(".")) startDir = info.path();
    }
    QFileDialog dialog(QApplication::activeWindow(), r.Title, startDir, FileFilterToQt(r.Filter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!r.FileName.isEmpty()) dialog.selectFile(QFileInfo(r.FileName).fileName());
    const auto suffixFor = [&r](const QString& nameFilter) {
        const QString ext = r.ExtensionFromFilter ? plainExtension(nameFilter) : QString();
        return ext.isEmpty() ? r.DefaultExt : ext;
    };
    dialog.setDefaultSuffix(suffixFor(dialog.selectedNameFilter()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&](const QString& filter) { dialog.setDefaultSuffix(suffixFor(filter)); });
    if (dialog.exec() != QDialog::Accepted) return false;
    QStringList chosen = dialog.selectedFiles();
    chosen.removeAll(QString());
    if (chosen.isEmpty()) return false;
    fileNames = chosen;
    return true;
}

bool runOneFileDialog(const TOpenDialogRequest& r, QString& fileName, bool save) {
    QStringList chosen;
    if (!runFileDialog(r, chosen, save)) return false;
    fileName = chosen.front();
    return true;
}
} // namespace

bool QtDialogService::OpenFileName(const TOpenDialogRequest& r, QString& fileName) {
    EnsureGuiApplication();
    return runOneFileDialog(r, fileName, false);
}

bool QtDialogService::OpenFileNames(const TOpenDialogRequest& r, QStringList& fileNames) {
    EnsureGuiApplication();
    return runFileDialog(r, fileNames, false, true);
}

bool QtDialogService::SaveFileName(const TOpenDialogRequest& r, QString& fileName) {
    EnsureGuiApplication();
    return runOneFileDialog(r, fileName, true);
}

bool QtDialogService::ChooseColor(TColor& color) {
    EnsureGuiApplication();
    // Qt's colour dialog always shows its full form (basic and custom colours)
    const QColor chosen = QColorDialog::getColor(ColorToQColor(ColorToRGB(color)), QApplication::activeWindow());
    if (!chosen.isValid()) return false;
    color = QColorToColor(chosen);
    return true;
}

bool QtDialogService::ChooseFont(TFont& font) {
    EnsureGuiApplication();
    // Qt's font dialog has no colour choice: the colour is kept
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font.ToQFont(), QApplication::activeWindow());
    if (!ok) return false;
    font.Name = chosen.family();
    if (chosen.pointSize() > 0) font.Size = chosen.pointSize();
    TFontStyles style = 0;
    if (chosen.bold()) style |= fsBold;
    if (chosen.italic()) style |= fsItalic;
    if (chosen.underline()) style |= fsUnderline;
    if (chosen.strikeOut()) style |= fsStrikeOut;
    font.Style = style;
    return true;
}

bool QtDialogService::SelectFolder(const TFolderDialogRequest& r, QString& folder) {
    EnsureGuiApplication();
    const QString chosen = QFileDialog::getExistingDirectory(QApplication::activeWindow(), r.Caption, r.StartDir);
    if (chosen.isEmpty()) return false;
    folder = QDir::toNativeSeparators(chosen);
    return true;
}

bool QtDialogService::PrinterSetup(const TPrinterSetupRequest& r, QString& printerName) {
    const std::unique_ptr<IPrinting> printing = LoadPrinting();
    if (!printing) return false;
    EnsureGuiApplication();
    QString chosen = r.PrinterName;
    if (!printing->ChoosePrinter(QStringLiteral("Printer Setup"), QApplication::activeWindow(), chosen)) return false;
    printerName = chosen;
    return true;
}
