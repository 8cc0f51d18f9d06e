#pragma once
// A named database connection of the project. Tables and queries refer to it
// by name. It stands on Qt SQL: an "Access file" connection opens a single-file
// SQLite database, a connection string names its driver, and a data-link file
// holds a connection string. Connection strings may hold passwords: they are
// never put into a box, a log or an error text.

#include "model/types.h"
#include "platform/data_set.h"  // EDatabaseError: a failed open reaches the caller with ErrorMessage 2 or more
#include "platform/exceptions.h"
#include "platform/streams.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <memory>
#include <optional>
#include <vector>

class TZxDBConnection {
public:
    TZxDBConnection();
    ~TZxDBConnection();
    TZxDBConnection(const TZxDBConnection&) = delete;
    TZxDBConnection& operator=(const TZxDBConnection&) = delete;

    QString DBConnectionName;
    bool DBConnected = false;  // the connected state read from the stored record
    TDBConnectionType DBConnectionType = dctAccess;
    QString DBConnectionString;  // a file path (Access, data-link file) or a connection string
    int32_t ConnectionTimeout = 15;  // seconds
    bool LoginPrompt = false;

    // Forms the driver settings from type and setting; ErrorMessage 0 is silent.
    bool SetConnection(int errorMessage);
    // Opens the connection. 0: silent; 1: boxes, failure caught; 2 or more:
    // boxes for setting problems, a failed open raises to the caller.
    bool DoOpen(int errorMessage);
    void DoReopen(int errorMessage);
    void DoClose();
    bool Connected() const;

    bool SaveToStream(TStream& stream) const;
    bool LoadFromStream(TStream& stream);

    // The Qt database handle while connected.
    QSqlDatabase Database() const;

private:
    // Opens the Qt connection from the settings SetConnection formed; a failure
    // raises EDatabaseError with a text that holds no part of the setting.
    void openDatabase();
    void releaseDatabase();

    QString filePath_;  // dctAccess, dctFile: the resolved path on disk
    QString qtName_;    // the Qt connection name while connected
    QSqlDatabase db_;
};

using TDBConnectionList = std::vector<std::unique_ptr<TZxDBConnection>>;


// One "key=value" pair of a connection string: key trimmed as written, value
// trimmed and unquoted.
struct TConnectionStringItem {
    QString Key;
    QString Value;
    bool operator==(const TConnectionStringItem&) const = default;
};
using TConnectionStringItems = std::vector<TConnectionStringItem>;

// Splits "key=value;key=value" into its pairs, in order. Values may be quoted
// with "...", '...' or {...} (the quote doubled inside stands for itself), so
// they can hold ";". Pieces without "=" or with an empty key are dropped.
TConnectionStringItems ParseConnectionString(const QString& text);
// The text with the value of every Password or PWD key (any case) replaced by
// "***", quoted values included; everything else stays as written. For list
// cells, tooltips and log lines, which must not show a password.
QString RedactConnectionString(const QString& text);
// The value of key (compared without regard to case; the last one counts);
// empty when absent.
QString ConnectionStringValue(const TConnectionStringItems& items, const QString& key);

// What a connection string asks of Qt SQL.
struct TDBDriverSettings {
    QString Driver;        // "QSQLITE", "QPSQL" or "QODBC"
    QString DatabaseName;  // SQLite: the file on disk; ODBC: the ODBC connection string
    QString HostName;
    int Port = -1;
    QString UserName;
    QString Password;
    bool operator==(const TDBDriverSettings&) const = default;
};
// The driver settings for a connection string; none for an unknown provider.
std::optional<TDBDriverSettings> DriverSettingsFor(const QString& connectionString);
// The connection string of a data-link file: UTF-16LE text, the first line
// after "[oledb]" that is neither empty nor a comment (";"). None when the
// file cannot be read or holds no such line; then problem, when given, says
// which (a file of 8-bit text is named as such).
std::optional<QString> ReadDataLinkFile(const QString& fileName, QString* problem = nullptr);

// Whether the file begins as a Jet or ACE database file does (such files
// cannot be opened here; they are named in the error instead).
bool IsJetDatabaseFile(const QString& fileName);

// The connection named exactly Name in the connection list in use (the shared
// form's, or the current web session's in a web player); null when none.
TZxDBConnection* FindDBConnection(const QString& name);
// Designer: the names of the project's connections (offers to add one when there is none).
void GetDBConnectionNames(QStringList& list);
