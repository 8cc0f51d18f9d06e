#include "model/errors.h"

#include "model/globals.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>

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

QString FailureText(int systemError) {
    if (systemError != 0) return SystemErrorMessage(systemError);
    // no system call failed (a record cut short, a forged value): the
    // system's text for code 0 would call the failure a success
    QString text;
    if (const std::exception_ptr caught = std::current_exception()) {
        try {
            std::rethrow_exception(caught);
        } catch (const Exception& e) {
            text = e.Message;
        } catch (...) {
        }
    }
    while (!text.isEmpty() && (text.back().isSpace() || text.back() == u'.')) text.chop(1);
    return text.isEmpty() ? QStringLiteral("The operation failed") : text;
}

QString CodedErrorText(int systemError, int site) {
    return QStringLiteral("%1 (Error Code: %2/%3).").arg(FailureText(systemError)).arg(systemError).arg(site);
}

int FailureSystemError() {
    const int last = errno;  // taken first, before anything else can change it
    if (const std::exception_ptr caught = std::current_exception()) {
        // the code the failed call put into the exception: the system's last
        // error may since belong to any other call
        try {
            std::rethrow_exception(caught);
        } catch (const Exception& e) {
            return e.SystemError;
        } catch (const std::bad_alloc&) {
            return ENOMEM;
        } catch (...) {
            return 0;
        }
    }
    return last;
}

void ShowCodedError(int site) {
    const int code = FailureSystemError();
    ShowErrorMessage(CodedErrorText(code, site));
}

void ShowFileError(int site, const QString& fileName) {
    const int code = FailureSystemError();
    ShowErrorMessage(QStringLiteral("\"%1\", %2").arg(fileName, CodedErrorText(code, site)));
}

void ShowDataError() {
    if (!ErrorBoxesAllowed()) return;
    MessageDlg(QStringLiteral("Data Error"), QStringLiteral("Invalid data, maybe software version problem."),
               mtInformation, mbOK);
}
