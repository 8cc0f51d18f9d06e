/*
 * Runs the application server until SIGTERM or SIGINT arrives. A failed start is shown in a dialog
 * and returns 1. Otherwise the port is printed, and each signal becomes a byte on a socket pair
 * whose read end quits the Qt loop, after which the server stops.
 */
#include "web/web_program.h"

#include "platform/dialogs.h"
#include "web/server_controller.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The write end of the pipe that turns a signal into an event of the loop.
int g_signalPipe[2] = {-1, -1};

// Only writes one byte, which is async-signal-safe; quitting the loop happens outside the handler.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(g_signalPipe[1], &byte, 1);
}
}  // namespace

int RunWebServer() {
    TIWServerController server(ProjectServerSettings());
    if (!server.Start()) {
        MessageDlg(QStringLiteral("Error"),
                   QStringLiteral("The application server could not listen on port %1.").arg(ProjectServerSettings().Port),
                   mtError, mbOK);
        return 1;
    }
    std::fprintf(stderr, "The application server started, listening on port: %d\n", server.Port());
    std::fflush(stderr);
    // The pair must exist before the handlers are installed, since onSignal writes to its second
    // end.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return 1;
    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    const int code = QCoreApplication::exec();
    // Defaults come back before the pair is closed, so a late signal cannot write to a closed
    // descriptor.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    server.Stop();
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    return code;
}
