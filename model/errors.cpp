#include "model/errors.h"

#include "model/globals.h"
#include "platform/dialogs.h"

#include <cerrno>
#include <cstring>

bool ErrorBoxesAllowed() {
    return IsDesigner || Project.ApplicationType == atNormal;
}

void ShowErrorMessage(const QString& text) {
    if (!ErrorBoxesAllowed()) return;
    MessageDlg(QStringLiteral("Error"), text, mtError, mbOK);
}

QString SystemErrorMessage(int systemError) {
    char buf[512];
    // The GNU strerror_r returns the text, which may or may not be buf.
    const char* msg = strerror_r(systemError, buf, sizeof buf);
    QString text = QString::fromLocal8Bit(msg).left(256);
    while (!text.isEmpty() && (text.back().isSpace() || text.back() == u'.')) text.chop(1);
    return text;
}

QString CodedErrorText(int systemError, int site) {
    return QStringLiteral("%1 (Error Code: %2/%3).").arg(SystemErrorMessage(systemError)).arg(systemError).arg(site);
}

void ShowCodedError(int site) {
    const int code = errno;  // taken once, before anything else can change it
    ShowErrorMessage(CodedErrorText(code, site));
}

void ShowFileError(int site, const QString& fileName) {
    const int code = errno;
    ShowErrorMessage(QStringLiteral("\"%1\", %2").arg(fileName, CodedErrorText(code, site)));
}

void ShowDataError() {
    if (!ErrorBoxesAllowed()) return;
    MessageDlg(QStringLiteral("Data Error"), QStringLiteral("Invalid data, maybe software version problem."),
               mtInformation, mbOK);
}
