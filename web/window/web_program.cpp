#include "web/window/web_program.h"

#include "platform/dialogs.h"
#include "web/window/web_main_form.h"

#include <QtCore/QSocketNotifier>
#include <QtWidgets/QApplication>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The write end of the pipe that turns a signal into an event of the loop.
int g_signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(g_signalPipe[1], &byte, 1);
}
}  // namespace

int RunWebServer() {
    // the signals are taken before the server says it listens, so a stop
    // that follows that line at once still ends the loop in order
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return 1;
    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [] { QApplication::quit(); });
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    const auto restore = [&notifier] {
        notifier.setEnabled(false);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        ::close(g_signalPipe[0]);
        ::close(g_signalPipe[1]);
    };
    const TWebServerSettings settings = ProjectServerSettings();
    int code = 1;
    {
        TWebMainForm window(settings);
        if (!window.Start()) {
            MessageDlg(QStringLiteral("Error"), window.Server().StartError(), mtError, mbOK);
        } else {
            window.show();
            // the window is the main window: closing it ends the program, hidden or not
            QGuiApplication::setQuitOnLastWindowClosed(false);
            QObject::connect(window.ShutDown2, &QAction::triggered, [] { QApplication::quit(); });
            code = QApplication::exec();
            window.close();
        }
    }
    restore();
    return code;
}
