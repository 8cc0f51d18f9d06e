#pragma once
// A private print server for tests: cupsd started from a temporary folder
// (its own configuration, spool, state and local socket; no system service
// is touched) with one queue "QuellPDF" on the virtual PDF printer
// (cups-pdf), made the default. The process's CUPS_SERVER points at it, so
// QPrinterInfo and QPrinter see that server only. cups-pdf writes each job as
// a PDF into the "PDF" folder of the home of the user who printed; Take()
// finds a job's file there by its title and moves it out.
//
// cups-pdf runs only as root (it takes on the printing user itself), so the
// server is started only by root; Error() says why it is not running.

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <memory>
#include <sys/types.h>

class TCupsServer {
public:
    TCupsServer();
    ~TCupsServer();
    TCupsServer(const TCupsServer&) = delete;
    TCupsServer& operator=(const TCupsServer&) = delete;

    // Empty when the server runs; else why not.
    const QString& Error() const { return error_; }
    // Whether this kind of machine cannot run it at all (not root), as
    // opposed to a failure or a missing package.
    bool CannotRun() const { return cannotRun_; }
    QString PrinterName() const { return QStringLiteral("QuellPDF"); }
    // Waits up to timeoutMs for the PDF of the job whose title starts with
    // title, moves it to target and returns true; false when none arrived.
    bool Take(const QString& title, const QString& target, int timeoutMs = 60000);
    // The server's error log, for messages of failed tests.
    QString Log() const;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    pid_t pid_ = 0;
    QString error_;
    bool cannotRun_ = false;
};

// The one server of a test program, started at first use; call it before
// anything asks for printers, since the print system reads CUPS_SERVER once.
TCupsServer& SharedCupsServer();
