/*
 * Routes message boxes and file, colour, font, folder and printer dialogs through one replaceable
 * service, held in a mutex-guarded static slot. It also supplies the automatic service, which
 * writes each request as a line on stderr, answers boxes with their default and cancels the rest.
 * ShowMessageBox wraps each box in a counting guard, so MessageBoxOpen and ErrorBoxOpen see nested
 * boxes and WhenBoxesClosed can hold callbacks until the outermost box has closed. The
 * Windows-flag helpers turn MB_ flags into a request and a TModalResult back into an ID number.
 * FileFilterToQt rewrites pipe-separated filters into Qt's form.
 */
#include "platform/dialogs.h"

#include "platform/file_list_dialog.h"

#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

namespace {
std::mutex& serviceMutex() {
    static std::mutex m;
    return m;
}
std::unique_ptr<IDialogService>& serviceSlot() {
    static std::unique_ptr<IDialogService> s = std::make_unique<AutoDialogService>();
    return s;
}

// Priority is OK, Yes, No, Cancel, Abort, Retry, Ignore: mbYesNoCancel gives mrYes, and a set with
// none of them, such as mbHelp alone, gives mrOk.
TModalResult firstButtonResult(TMsgDlgButtons buttons) {
    if (buttons & mbOK) return mrOk;
    if (buttons & mbYes) return mrYes;
    if (buttons & mbNo) return mrNo;
    if (buttons & mbCancel) return mrCancel;
    if (buttons & mbAbort) return mrAbort;
    if (buttons & mbRetry) return mrRetry;
    if (buttons & mbIgnore) return mrIgnore;
    return mrOk;
}
} // namespace

TModalResult AutoDialogService::MessageBox(const TMessageBoxRequest& r) {
    const QByteArray line = QStringLiteral("[%1] %2\n").arg(r.Caption, r.Text).toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
    // The default is returned whether or not it is among Buttons; mrNone falls back to the first
    // button.
    return r.DefaultButton != mrNone ? r.DefaultButton : firstButtonResult(r.Buttons);
}

bool AutoDialogService::OpenFileName(const TOpenDialogRequest& r, QString&) {
    const QString title = r.Title.isEmpty() ? QStringLiteral("Open") : r.Title;
    const QByteArray line = QStringLiteral("[%1] file dialog (%2) cancelled\n").arg(title, r.Filter).toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
    return false;
}

namespace {
void printLine(const QString& text) {
    const QByteArray line = (text + u'\n').toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}
} // namespace

bool AutoDialogService::SaveFileName(const TOpenDialogRequest& r, QString&) {
    const QString title = r.Title.isEmpty() ? QStringLiteral("Save") : r.Title;
    printLine(QStringLiteral("[%1] file dialog (%2) cancelled").arg(title, r.Filter));
    return false;
}

bool AutoDialogService::ChooseColor(TColor& color) {
    printLine(QStringLiteral("[Color] colour dialog (%1) cancelled").arg(color));
    return false;
}

bool AutoDialogService::ChooseFont(TFont& font) {
    printLine(QStringLiteral("[Font] font dialog (%1, %2) cancelled").arg(font.Name).arg(font.Size));
    return false;
}

bool AutoDialogService::SelectFolder(const TFolderDialogRequest& r, QString&) {
    printLine(QStringLiteral("[%1] folder dialog (%2) cancelled").arg(r.Caption, r.StartDir));
    return false;
}

bool AutoDialogService::PrinterSetup(const TPrinterSetupRequest& r, QString&) {
    printLine(QStringLiteral("[Printer Setup] printer setup (%1) cancelled").arg(r.PrinterName));
    return false;
}

bool OpenFileNames(IDialogService& service, const TOpenDialogRequest& request, QStringList& fileNames) {
    // A service that also implements IFileListDialog picks several files; any other offers one,
    // and cancelling there leaves fileNames as it was.
    if (auto* several = dynamic_cast<IFileListDialog*>(&service)) return several->OpenFileNames(request, fileNames);
    QString fileName;
    if (!service.OpenFileName(request, fileName)) return false;
    fileNames = {fileName};
    return true;
}

IDialogService& Dialogs() {
    std::lock_guard lock(serviceMutex());
    return *serviceSlot();
}

std::unique_ptr<IDialogService> SetDialogService(std::unique_ptr<IDialogService> service) {
    std::lock_guard lock(serviceMutex());
    // A null service installs a fresh automatic one, so the slot is never empty; the caller owns
    // the returned service and destroys it by dropping it.
    if (!service) service = std::make_unique<AutoDialogService>();
    return std::exchange(serviceSlot(), std::move(service));
}

bool AutoDialogsRequested() {
    const QByteArray v = qgetenv("QUELLARIUM_AUTO_DIALOGS");
    // Values such as "1", "yes" or "00" count as set.
    return !v.isEmpty() && v != "0";
}

QString FileFilterToQt(const QString& filter) {
    // Parts are read in pairs of name and patterns, and an unpaired last part is ignored. "Text
    // (*.txt)|*.txt;*.log|All|*.*" gives "Text (*.txt *.log);;All (*.*)" once the regex has
    // stripped the name's own pattern list.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*[*?][^()]*\\)\\s*$"));
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        name.remove(trailingPatterns);
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns) p = p.trimmed();
        patterns.removeAll(QString());
        // A pair whose patterns are all blank is left out.
        if (patterns.isEmpty()) continue;
        const QString list = patterns.join(u' ');
        filters.append(name.trimmed().isEmpty() ? QStringLiteral("(%1)").arg(list)
                                                : QStringLiteral("%1 (%2)").arg(name.trimmed(), list));
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {
// Boxes are shown on the program's one GUI thread.
int boxesOpen = 0;
int errorBoxesOpen = 0;
// What waits for the boxes open now to close, each while its context lives.
std::vector<std::pair<QPointer<QObject>, std::function<void()>>> afterBoxes;

// After the step that closed the last box (which may show a box of its own).
void runAfterBoxes() {
    // The list is swapped out before posting, so anything a callback queues, or a box it shows,
    // goes to a fresh list. A zero timer runs each callback from the event loop after the closing
    // step returns, and Qt drops it if its context is destroyed first. A context already gone, or
    // null, is skipped here.
    for (auto& [context, run] : std::exchange(afterBoxes, {}))
        if (context) QTimer::singleShot(0, context.data(), std::move(run));
}
} // namespace

TModalResult ShowMessageBox(const TMessageBoxRequest& request) {
    // The guard counts the box for the whole service call, including boxes nested from its event
    // loop. Its destructor also runs when the call leaves by an exception, so queued callbacks
    // wait until the outermost box closes.
    struct TOpen {
        explicit TOpen(bool error) : error(error) {
            ++boxesOpen;
            if (error) ++errorBoxesOpen;
        }
        ~TOpen() {
            if (error) --errorBoxesOpen;
            if (--boxesOpen == 0) runAfterBoxes();
        }
        bool error;
    } open(request.Icon == mtError);
    return Dialogs().MessageBox(request);
}

bool ErrorBoxOpen() { return errorBoxesOpen > 0; }

void WhenBoxesClosed(QObject* context, std::function<void()> run) {
    afterBoxes.emplace_back(context, std::move(run));
    // With no box open the callback is still posted through runAfterBoxes rather than called here.
    if (boxesOpen == 0) runAfterBoxes();
}

TModalResult MessageDlg(const QString& caption, const QString& text, TMsgDlgType icon,
                        TMsgDlgButtons buttons, TModalResult defaultButton) {
    return ShowMessageBox({caption, text, icon, buttons,
                           defaultButton != mrNone ? defaultButton : firstButtonResult(buttons)});
}

bool MessageBoxOpen() { return boxesOpen > 0; }

namespace {
struct TWinButtonSet {
    TMsgDlgButtons buttons;
    TModalResult order[3];  // in the order Windows shows them, for the default button
};
TWinButtonSet winButtonSet(unsigned flags) {
    using namespace WinMessageBox;
    // Only the low nibble chooses the set; MB_OK and any value without a case give OK alone, and
    // order gives the buttons in the sequence the default index counts them.
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {mbOKCancel, {mrOk, mrCancel, mrNone}};
    case MB_ABORTRETRYIGNORE: return {mbAbort | mbRetry | mbIgnore, {mrAbort, mrRetry, mrIgnore}};
    case MB_YESNOCANCEL: return {mbYesNoCancel, {mrYes, mrNo, mrCancel}};
    case MB_YESNO: return {mbYesNo, {mrYes, mrNo, mrNone}};
    case MB_RETRYCANCEL: return {mbRetry | mbCancel, {mrRetry, mrCancel, mrNone}};
    case MB_CANCELTRYCONTINUE: return {mbCancel | mbRetry | mbIgnore, {mrCancel, mrRetry, mrIgnore}};
    default: return {mbOK, {mrOk, mrNone, mrNone}};
    }
}
} // namespace

TMessageBoxRequest WinMessageBoxRequest(const QString& caption, const QString& text, unsigned flags) {
    using namespace WinMessageBox;
    const TWinButtonSet set = winButtonSet(flags);
    TMessageBoxRequest r;
    r.Caption = caption;
    r.Text = text;
    r.Buttons = set.buttons;
    // An icon value without a case, including no icon at all, gives mtCustom.
    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND: r.Icon = mtError; break;
    case MB_ICONQUESTION: r.Icon = mtConfirmation; break;
    case MB_ICONEXCLAMATION: r.Icon = mtWarning; break;
    case MB_ICONASTERISK: r.Icon = mtInformation; break;
    default: r.Icon = mtCustom; break;
    }
    // MB_DEFBUTTON2 gives index 1, so MB_YESNO | MB_DEFBUTTON2 defaults to mrNo. MB_DEFBUTTON4, or
    // a third button on a two-button set, falls back to the first.
    const unsigned index = (flags & MB_DEFMASK) >> 8;
    r.DefaultButton = index < 3 && set.order[index] != mrNone ? set.order[index] : set.order[0];
    return r;
}

int WinMessageBoxResult(unsigned flags, TModalResult result) {
    using namespace WinMessageBox;
    const TWinButtonSet set = winButtonSet(flags);
    // a box closed without a button: Cancel where there is one, else the only
    // button of an OK box; Windows does not let the others close that way
    if (result == mrNone || !(std::find(std::begin(set.order), std::end(set.order), result) != std::end(set.order)))
        result = (set.buttons & mbCancel) ? mrCancel : set.order[0];
    // Other results are returned as their own number, since mrOk through mrNo equal IDOK through
    // IDNO; only Try Again and Continue have numbers of their own.
    if ((flags & MB_TYPEMASK) == MB_CANCELTRYCONTINUE) {
        if (result == mrRetry) return IDTRYAGAIN;
        if (result == mrIgnore) return IDCONTINUE;
    }
    return static_cast<int>(result);
}

int ShowWinMessageBox(const QString& caption, const QString& text, unsigned flags) {
    return WinMessageBoxResult(flags, ShowMessageBox(WinMessageBoxRequest(caption, text, flags)));
}
