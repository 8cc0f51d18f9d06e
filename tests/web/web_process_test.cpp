// A built web application as a process: the executable with the project
// appended serves its first page on the project's port and ends when it is
// told to by its process id.

#include "tests/support/test_paths.h"
#include "tests/web/web_fixture.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A port that was free a moment ago (its socket closed again, so nothing
// else of this process holds it).
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    // The address is value-initialized, so its port stays zero and bind lets the system choose any
    // free loopback port. getsockname then reads back which port was chosen.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port stays -1 if socket, bind or getsockname fails, and the test's check for a port
    // above zero catches that.
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

TEST_F(WebServerTest, BuiltWebApplicationServesItsFirstPage) {
    TPageFormBase& page = AddPage(QStringLiteral("Form1"));
    AddWebLabel(page, QStringLiteral("Label1"), QStringLiteral("Served by the process"));
    ASSERT_TRUE(page.StoreFormData(Project.Forms[0].get()));
    const int port = FreePort();
    ASSERT_GT(port, 0);
    // The project's port decides where the process listens, and both the log line and the client
    // below rely on it.
    Project.WebPort = uint32_t(port);
    const QString exe = dir.filePath(QStringLiteral("WebApp.exe"));
    // The copied player executable gets the owner's execute bit so that QProcess can start it.
    ASSERT_TRUE(QFile::copy(QuellExePath(), exe));
    QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
    ASSERT_TRUE(AppendProjectToExe(exe, QString()));

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the Qt process run without a display. The web host matches the
    // address the client connects to.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUELLARIUM_AUTO_DIALOGS"), QStringLiteral("1"));
    env.insert(QStringLiteral("QUELLARIUM_WEB_HOST"), QStringLiteral("127.0.0.1"));
    process.setProcessEnvironment(env);
    process.start(exe, {});
    ASSERT_TRUE(process.waitForStarted(10000));
    QString log;
    QElapsedTimer waited;
    waited.start();
    // Standard error is polled in 200 ms slices until the listening line appears, 20 s pass, or
    // the process exits. The request is sent only after this, so the server is accepting
    // connections.
    while (!log.contains(QStringLiteral("listening on port")) && waited.elapsed() < 20000 &&
           process.state() == QProcess::Running) {
        process.waitForReadyRead(200);
        log += QString::fromUtf8(process.readAllStandardError());
    }
    EXPECT_TRUE(log.contains(QStringLiteral("The application server started, listening on port: %1").arg(port)))
        << log.toStdString();

    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10, 0);
    auto res = client.Get("/");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->body.find("Served by the process"), std::string::npos);

    ::kill(pid_t(process.processId()), SIGTERM);
    // After SIGTERM, the process is expected to shut down by itself, with a normal exit and code
    // 0.
    EXPECT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // If waiting timed out, the process is killed so that it does not outlive the test or hold the
    // port.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
}

}  // namespace
