#pragma once
// A private PostgreSQL server for tests: a cluster made with initdb in a
// temporary folder, started on 127.0.0.1 and a free port (its socket in the
// same folder), stopped and removed by the destructor, or when the test
// program ends in any other way (killed, stopped at a timeout). As root the
// server runs as the "postgres" system user, since PostgreSQL refuses to run
// as root.

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <memory>

class TPgServer {
public:
    TPgServer();
    ~TPgServer();
    TPgServer(const TPgServer&) = delete;
    TPgServer& operator=(const TPgServer&) = delete;

    // Empty when the server runs; else what failed.
    const QString& Error() const { return error_; }
    int Port() const { return port_; }
    // The folder of the cluster, its socket and log.
    QString Folder() const { return dir_ ? dir_->path() : QString(); }
    QString Host() const { return QStringLiteral("127.0.0.1"); }
    QString User() const { return QStringLiteral("quell"); }
    QString Password() const { return QStringLiteral("quell-test"); }
    QString Database() const { return QStringLiteral("postgres"); }
    // A connection to the server under connectionName, not yet open.
    QSqlDatabase AddDatabase(const QString& connectionName) const {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        db.setHostName(Host());
        db.setPort(Port());
        db.setUserName(User());
        db.setPassword(Password());
        db.setDatabaseName(Database());
        return db;
    }

private:
    bool run(const QString& program, const QStringList& arguments, int timeoutMs);
    bool start();
    void stop();
    QString binDir_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QProcess> server_;  // the shell watching over the server
    QString dataDir_;
    int port_ = 0;
    bool started_ = false;
    bool asPostgres_ = false;
    QString error_;
};

// The one server of a test program, started at first use.
TPgServer& SharedPgServer();
