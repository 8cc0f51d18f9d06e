#include "platform/dialogs.h"

#include <QtCore/QByteArray>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <cstdio>
#include <mutex>

namespace {
std::mutex& serviceMutex() {
    static std::mutex m;
    return m;
}
std::unique_ptr<IDialogService>& serviceSlot() {
    static std::unique_ptr<IDialogService> s = std::make_unique<AutoDialogService>();
    return s;
}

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
    return r.DefaultButton != mrNone ? r.DefaultButton : firstButtonResult(r.Buttons);
}

bool AutoDialogService::OpenFileName(const TOpenDialogRequest& r, QString&) {
    const QString title = r.Title.isEmpty() ? QStringLiteral("Open") : r.Title;
    const QByteArray line = QStringLiteral("[%1] file dialog (%2) cancelled\n").arg(title, r.Filter).toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
    return false;
}

IDialogService& Dialogs() {
    std::lock_guard lock(serviceMutex());
    return *serviceSlot();
}

std::unique_ptr<IDialogService> SetDialogService(std::unique_ptr<IDialogService> service) {
    std::lock_guard lock(serviceMutex());
    if (!service) service = std::make_unique<AutoDialogService>();
    return std::exchange(serviceSlot(), std::move(service));
}

bool AutoDialogsRequested() {
    const QByteArray v = qgetenv("QUELLARIUM_AUTO_DIALOGS");
    return !v.isEmpty() && v != "0";
}

QString FileFilterToQt(const QString& filter) {
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*[*?][^()]*\\)\\s*$"));
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        name.remove(trailingPatterns);
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns) p = p.trimmed();
        patterns.removeAll(QString());
        if (patterns.isEmpty()) continue;
        const QString list = patterns.join(u' ');
        filters.append(name.trimmed().isEmpty() ? QStringLiteral("(%1)").arg(list)
                                                : QStringLiteral("%1 (%2)").arg(name.trimmed(), list));
    }
    return filters.join(QStringLiteral(";;"));
}

TModalResult MessageDlg(const QString& caption, const QString& text, TMsgDlgType icon,
                        TMsgDlgButtons buttons, TModalResult defaultButton) {
    TMessageBoxRequest r{caption, text, icon, buttons,
                         defaultButton != mrNone ? defaultButton : firstButtonResult(buttons)};
    return Dialogs().MessageBox(r);
}
