// The private PostgreSQL server of a test program goes with the program
// however it ends: killed (as at a test timeout), interrupted or terminated.
// The test program starts itself again to start a server, and ends that run.

#include "tests/support/pg_server.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace {
// Only whether this variable is set matters; it marks the copy of the test program that the parent
// starts again, which then takes the server-starting branch.
constexpr char kChildVariable[] = "QUELL_PG_SERVER_CHILD";

struct TEndCase {
    const char* name;
    int signal;  // how the program is ended
};

// Whether a process runs (a zombie has ended).
bool Alive(qint64 pid) {
    // The state letter follows the ") " that closes the command name. The name may itself hold
    // parentheses, so the last ')' is searched: "123 (postgres) S ..." gives "S". A pid of 0 or
    // less, or a missing stat file, counts as not running.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

class PgServerOfAProgram : public testing::TestWithParam<TEndCase> {};

TEST_P(PgServerOfAProgram, EndsWithTheProgram) {
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        // the program that is ended: starts its server, says where, waits
        TPgServer server;
        ASSERT_TRUE(server.Error().isEmpty()) << server.Error().toStdString();
        std::printf("SERVER %s\n", qPrintable(server.Folder()));
        std::fflush(stdout);
        // The child sleeps far longer than the parent waits for it to finish, so it ends only by
        // the signal the parent sends.
        QThread::sleep(120);
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // The filter runs just this parameterized case in the child, e.g.
    // Ends/PgServerOfAProgram.EndsWithTheProgram/killed, so the child meets the same signal case.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromLatin1(info->test_suite_name()),
                                                            QString::fromLatin1(info->name()))});
    ASSERT_TRUE(child.waitForStarted(10000));
    QString folder, output;
    QElapsedTimer clock;
    clock.start();
    while (folder.isEmpty() && clock.elapsed() < 120000 && child.state() == QProcess::Running) {
        child.waitForReadyRead(100);
        output += QString::fromLocal8Bit(child.readAllStandardOutput());
        // A "SERVER " line counts only once its newline has arrived, so a line cut between reads
        // is never taken; mid(7) drops the prefix.
        for (const QString& line : output.split(u'\n'))
            if (line.startsWith(QStringLiteral("SERVER ")) && output.contains(line + u'\n')) folder = line.mid(7);
    }
    ASSERT_FALSE(folder.isEmpty()) << "no server started: " << output.toStdString()
                                   << child.readAllStandardError().toStdString();
    QFile pidFile(folder + QStringLiteral("/data/postmaster.pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    // The first line of postmaster.pid holds the postmaster's pid.
    const qint64 server = pidFile.readLine().trimmed().toLongLong();
    pidFile.close();
    ASSERT_TRUE(Alive(server));

    ::kill(pid_t(child.processId()), GetParam().signal);
    // The signal went to the child alone, never to the server, so the server's end must come from
    // the program's ending.
    EXPECT_TRUE(child.waitForFinished(10000));
    // The loop polls every 50 ms, for at most 20 s, until both the server and its folder are gone.
    clock.restart();
    while ((Alive(server) || QFileInfo::exists(folder)) && clock.elapsed() < 20000) QThread::msleep(50);
    EXPECT_FALSE(Alive(server)) << "the server outlives its program";
    EXPECT_FALSE(QFileInfo::exists(folder)) << "the server's folder stays";
    // what a failure left behind
    if (Alive(server)) {
        ::kill(pid_t(server), SIGQUIT);
        // A server left running gets SIGQUIT and up to 100 × 50 ms = 5 s to stop before its folder
        // is removed.
        for (int i = 0; i < 100 && Alive(server); ++i) QThread::msleep(50);
    }
    QDir(folder).removeRecursively();
}

// The name generator makes each case's name its test suffix, and the child's filter selects by
// that suffix.
INSTANTIATE_TEST_SUITE_P(Ends, PgServerOfAProgram,
                         testing::Values(TEndCase{"killed", SIGKILL}, TEndCase{"interrupted", SIGINT},
                                         TEndCase{"terminated", SIGTERM}),
                         [](const testing::TestParamInfo<TEndCase>& i) { return std::string(i.param.name); });
} // namespace
