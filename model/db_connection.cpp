#include "model/db_connection.h"

#include "model/errors.h"
#include "model/general_form.h"
#include "model/globals.h"
#include "model/services.h"
#include "model/stream_primitives.h"
#include "platform/dialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringDecoder>
#include <QtCore/QUrl>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <algorithm>
#include <atomic>

// How a connection reaches Qt SQL:
//
// - dctAccess: the setting is the path of a single-file SQLite database, opened
//   with the QSQLITE driver.
// - dctFile: the setting is the path of a data-link file. Its connection
//   string (UTF-16LE text, the first line after "[oledb]" that is not a
//   comment) is read at every open and then handled as dctString.
// - dctString: a "key=value;" connection string. Keys compare without regard
//   to case; "Provider" picks the driver:
//     absent, or naming SQLite, Jet or ACE  -> QSQLITE, "Data Source" is the
//                                              database file (absent provider
//                                              with "DSN" or "Driver" -> QODBC)
//     naming PostgreSQL or PGSQL            -> QPSQL: Host/Server/Data Source,
//                                              Port, Database/Initial Catalog/
//                                              Location, User ID, Password
//     MSDASQL or naming ODBC                -> QODBC: the remaining pairs form
//                                              the ODBC connection string, with
//                                              "Data Source" as DSN, "Initial
//                                              Catalog" as DATABASE, User ID and
//                                              Password as UID and PWD
//     anything else                         -> the open fails
//   A driver that is not installed fails the open as well.
//
// SQLite would create a missing database file on open. A connection must never
// do that, so the file's existence is checked before every open and the file
// is opened through a "mode=rw" URI, which refuses to create it. A file that is
// not an SQLite database fails the open at once rather than at the first query.
//
// The connection time-out goes to the network drivers (libpq's connect_timeout,
// ODBC's login time-out); a local SQLite file has nothing to wait for. There
// is no login prompt: credentials come from the connection string.
//
// Project connection names repeat across web sessions, so each open Qt
// connection gets a name of its own ("quell-db-<n>"), which is removed again
// on close. Adding and removing Qt connections is thread-safe; each connection
// is then used by one thread at a time.

namespace {
constexpr int kSiteWrite = 4015;
constexpr int kSiteRead = 4016;

std::atomic<quint64> g_qtConnectionCounter{0};

const QString kDatabaseConnection = QStringLiteral("Database Connection");
const QString kInformation = QStringLiteral("Information");

void showBox(const QString& caption, const QString& text, TMsgDlgType icon) {
    if (ErrorBoxesAllowed()) MessageDlg(caption, text, icon, mbOK);
}

QString toDiskPath(QString path) { return path.replace(u'\\', u'/'); }


bool providerIs(const QString& provider, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (provider.contains(QLatin1String(n), Qt::CaseInsensitive)) return true;
    return false;
}

// True when one of the provider name's words (runs of letters and digits, as
// "ACE" in "Microsoft.ACE.OLEDB.12.0") is word.
bool providerHasWord(const QString& provider, const char* word) {
    qsizetype start = 0;
    for (qsizetype i = 0; i <= provider.size(); ++i) {
        if (i < provider.size() && provider[i].isLetterOrNumber()) continue;
        if (QStringView(provider).mid(start, i - start).compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
        start = i + 1;
    }
    return false;
}

QString firstValue(const TConnectionStringItems& items, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        const QString v = ConnectionStringValue(items, QLatin1String(k));
        if (!v.isEmpty()) return v;
    }
    return {};
}

bool keyIsOneOf(const QString& key, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// One ODBC attribute; values with separators, braces or blanks go in braces.
QString odbcPair(const QString& key, const QString& value) {
    const bool plain = std::all_of(value.begin(), value.end(), [](QChar c) {
        return c.isLetterOrNumber() || QStringView(u"_.:/\\-").contains(c);
    });
    if (plain) return key + u'=' + value;
    return key + QStringLiteral("={") + QString(value).replace(u'}', QStringLiteral("}}")) + u'}';
}

TDBDriverSettings odbcSettings(const TConnectionStringItems& items) {
    QStringList pairs;
    QString dsn;
    bool hasDriver = false;
    for (const auto& item : items) {
        if (keyIsOneOf(item.Key, {"Provider", "User ID", "UID", "Password", "PWD"})) continue;
        if (keyIsOneOf(item.Key, {"Data Source", "DSN"})) {
            dsn = item.Value;
            continue;
        }
        if (keyIsOneOf(item.Key, {"Driver", "Server"})) hasDriver = true;
        pairs << odbcPair(keyIsOneOf(item.Key, {"Initial Catalog"}) ? QStringLiteral("DATABASE") : item.Key,
                          item.Value);
    }
    const QString user = firstValue(items, {"User ID", "UID"});
    const QString password = firstValue(items, {"Password", "PWD"});
    if (!user.isEmpty()) pairs << odbcPair(QStringLiteral("UID"), user);
    if (!password.isEmpty()) pairs << odbcPair(QStringLiteral("PWD"), password);

    TDBDriverSettings s;
    s.Driver = QStringLiteral("QODBC");
    // Qt's ODBC driver takes a text without DRIVER= or SERVER= as a data
    // source name and puts "DSN=" in front of it itself.
    if (!dsn.isEmpty()) {
        if (hasDriver) pairs.prepend(odbcPair(QStringLiteral("DSN"), dsn));
        else pairs.prepend(dsn);
    }
    s.DatabaseName = pairs.join(u';');
    return s;
}

// Replaces every secret in text (the setting, the password) by asterisks.
QString scrubbed(QString text, const QStringList& secrets) {
    for (const QString& secret : secrets)
        if (!secret.isEmpty()) text.replace(secret, QStringLiteral("***"));
    return text;
}
} // namespace

TConnectionStringItems ParseConnectionString(const QString& text) {
    TConnectionStringItems items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype keyStart = i;
        while (i < n && text[i] != u'=' && text[i] != u';') ++i;
        const QString key = text.mid(keyStart, i - keyStart).trimmed();
        if (i >= n || text[i] == u';') {  // a piece without "=": dropped
            ++i;
            continue;
        }
        ++i;  // past "="
        while (i < n && text[i].isSpace()) ++i;
        QString value;
        if (i < n && (text[i] == u'"' || text[i] == u'\'' || text[i] == u'{')) {
            const QChar close = text[i] == u'{' ? QChar(u'}') : text[i];
            ++i;
            while (i < n) {
                if (text[i] == close) {
                    if (i + 1 < n && text[i + 1] == close) {  // a doubled quote stands for itself
                        value += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            while (i < n && text[i] != u';') ++i;  // anything after the closing quote is dropped
        } else {
            const qsizetype valueStart = i;
            while (i < n && text[i] != u';') ++i;
            value = text.mid(valueStart, i - valueStart).trimmed();
        }
        ++i;  // past ";"
        if (!key.isEmpty()) items.push_back({key, value});
    }
    return items;
}

QString RedactConnectionString(const QString& text) {
    // Walks the pieces as ParseConnectionString does, copying the text and
    // putting "***" in place of each password value (with its quotes).
    QString out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype keyStart = i;
        while (i < n && text[i] != u'=' && text[i] != u';') ++i;
        const QString key = text.mid(keyStart, i - keyStart).trimmed();
        out += text.mid(keyStart, i - keyStart);
        if (i >= n) break;
        if (text[i] == u';') {
            out += u';';
            ++i;
            continue;
        }
        out += u'=';
        ++i;  // past "="
        const qsizetype valueStart = i;
        while (i < n && text[i].isSpace()) ++i;
        if (i < n && (text[i] == u'"' || text[i] == u'\'' || text[i] == u'{')) {
            const QChar close = text[i] == u'{' ? QChar(u'}') : text[i];
            ++i;
            while (i < n) {
                if (text[i] == close) {
                    if (i + 1 < n && text[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
        }
        while (i < n && text[i] != u';') ++i;
        const bool secret = key.compare(QStringLiteral("Password"), Qt::CaseInsensitive) == 0 ||
                            key.compare(QStringLiteral("PWD"), Qt::CaseInsensitive) == 0;
        out += secret ? QStringLiteral("***") : text.mid(valueStart, i - valueStart);
        if (i < n) {
            out += u';';
            ++i;
        }
    }
    return out;
}

QString ConnectionStringValue(const TConnectionStringItems& items, const QString& key) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->Key.compare(key, Qt::CaseInsensitive) == 0) return it->Value;
    return {};
}

std::optional<TDBDriverSettings> DriverSettingsFor(const QString& connectionString) {
    const TConnectionStringItems items = ParseConnectionString(connectionString);
    const QString provider = ConnectionStringValue(items, QStringLiteral("Provider"));

    const bool odbcWithoutProvider =
        provider.isEmpty() && !firstValue(items, {"DSN", "Driver"}).isEmpty();
    if (odbcWithoutProvider || providerIs(provider, {"MSDASQL", "ODBC"})) return odbcSettings(items);

    if (provider.isEmpty() || providerIs(provider, {"SQLite"}) || providerHasWord(provider, "Jet") ||
        providerHasWord(provider, "ACE")) {
        TDBDriverSettings s;
        s.Driver = QStringLiteral("QSQLITE");
        s.DatabaseName = toDiskPath(ConnectionStringValue(items, QStringLiteral("Data Source")));
        return s;
    }

    if (providerIs(provider, {"PostgreSQL", "PGSQL"})) {
        TDBDriverSettings s;
        s.Driver = QStringLiteral("QPSQL");
        s.HostName = firstValue(items, {"Host", "Server", "Data Source"});
        bool ok = false;
        const int port = ConnectionStringValue(items, QStringLiteral("Port")).toInt(&ok);
        if (ok && port > 0 && port < 65536) s.Port = port;
        s.DatabaseName = firstValue(items, {"Database", "Initial Catalog", "Location"});
        s.UserName = firstValue(items, {"User ID", "UID", "User", "User Name"});
        s.Password = firstValue(items, {"Password", "PWD"});
        return s;
    }
    return std::nullopt;
}

std::optional<QString> ReadDataLinkFile(const QString& fileName, QString* problem) {
    constexpr qint64 kMaxDataLinkBytes = 1 << 20;  // a data-link file is a few hundred bytes
    const auto fail = [problem](const QString& why) {
        if (problem) *problem = why;
        return std::nullopt;
    };
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("The data-link file can not be read."));
    QByteArray bytes = file.read(kMaxDataLinkBytes + 1);
    if (bytes.size() > kMaxDataLinkBytes) return fail(QStringLiteral("The data-link file is too large."));
    const bool marked = bytes.startsWith("\xFF\xFE");
    if (marked) bytes.remove(0, 2);
    QStringDecoder decode(QStringConverter::Utf16LE);
    const QString text = decode(bytes);

    bool inSection = false, sectionSeen = false;
    for (const QString& rawLine : text.split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (!inSection) {
            inSection = line.compare(QLatin1String("[oledb]"), Qt::CaseInsensitive) == 0;
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[')) break;  // the next section: no connection string
        return line;
    }
    // an 8-bit file (ANSI or UTF-8) reads as nonsense in UTF-16: say so
    // rather than that it holds nothing
    if (!marked && !sectionSeen && bytes.toLower().contains("[oledb]"))
        return fail(QStringLiteral("The data-link file is not UTF-16 text."));
    return fail(QStringLiteral("The data-link file holds no connection string."));
}

TZxDBConnection::TZxDBConnection() { LoginPrompt = false; }

TZxDBConnection::~TZxDBConnection() { releaseDatabase(); }

bool TZxDBConnection::SetConnection(int errorMessage) {
    filePath_.clear();
    if (DBConnectionType == dctString) return true;

    const QString& setting = DBConnectionString;
    QString path = setting;  // as the box shows it
    QString disk = toDiskPath(setting);
    if (setting.startsWith(u'\\') || setting.startsWith(u'.')) {
        QString diskBase;
        if (IsDesigner) {
            if (ProjectFileName.isEmpty()) {
                if (errorMessage != 0)
                    showBox(kDatabaseConnection,
                            QStringLiteral("The project has never be saved. Relative directory \"%1\" can not work.")
                                .arg(setting),
                            mtInformation);
                return false;
            }
            diskBase = QFileInfo(toDiskPath(ProjectFileName)).absolutePath();
        } else {
            diskBase = QDir(toDiskPath(ExeDir)).absolutePath();
        }
        // On disk the setting is taken inside the base folder: ".\data.db" is
        // the file data.db in it, "..\data.db" the one beside it; a box names
        // that file
        disk = QDir::cleanPath(diskBase + u'/' + toDiskPath(setting));
        path = QDir::toNativeSeparators(disk);
    }

    if (QFileInfo(disk).isFile()) {
        filePath_ = disk;
        return true;
    }
    if (errorMessage != 0)
        showBox(kDatabaseConnection,
                QStringLiteral("Database connection file \"%1\" can not be found.").arg(path), mtInformation);
    return false;
}

void TZxDBConnection::openDatabase() {
    QString connectionString;
    switch (DBConnectionType) {
    case dctAccess: break;
    case dctFile: {
        QString problem;
        const auto read = ReadDataLinkFile(filePath_, &problem);
        if (!read) throw EDatabaseError(QStringLiteral("Failed to connect database \"%1\". %2").arg(DBConnectionName, problem));
        connectionString = *read;
        break;
    }
    case dctString: connectionString = DBConnectionString; break;
    }

    std::optional<TDBDriverSettings> settings;
    if (DBConnectionType == dctAccess) {
        settings.emplace();
        settings->Driver = QStringLiteral("QSQLITE");
        settings->DatabaseName = filePath_;
    } else {
        settings = DriverSettingsFor(connectionString);
    }
    const auto fail = [&](const QString& reason) {
        throw EDatabaseError(QStringLiteral("Failed to connect database \"%1\". %2").arg(DBConnectionName, reason));
    };

    if (!settings) fail(QStringLiteral("The database provider is not supported."));
    if (!QSqlDatabase::isDriverAvailable(settings->Driver))
        fail(QStringLiteral("The database driver %1 is not available.").arg(settings->Driver));
    const bool sqlite = settings->Driver == QLatin1String("QSQLITE");
    if (sqlite && (settings->DatabaseName.isEmpty() || !QFileInfo(settings->DatabaseName).isFile()))
        fail(QStringLiteral("The database file does not exist."));
    if (sqlite && IsJetDatabaseFile(settings->DatabaseName))
        fail(QStringLiteral("The file \"%1\" is a Jet or ACE database, not a SQLite database.")
                 .arg(QDir::toNativeSeparators(settings->DatabaseName)));

    const QString name = QStringLiteral("quell-db-%1").arg(++g_qtConnectionCounter);
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(settings->Driver, name);
        if (sqlite) {
            // "mode=rw" opens an existing file only, so a file removed since the
            // check above is not created anew.
            QUrl uri = QUrl::fromLocalFile(QFileInfo(settings->DatabaseName).absoluteFilePath());
            uri.setQuery(QStringLiteral("mode=rw"));
            db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        } else {
            db.setDatabaseName(settings->DatabaseName);
            db.setHostName(settings->HostName);
            if (settings->Port > 0) db.setPort(settings->Port);
            db.setUserName(settings->UserName);
            db.setPassword(settings->Password);
            if (ConnectionTimeout > 0)
                db.setConnectOptions(settings->Driver == QLatin1String("QPSQL")
                                         ? QStringLiteral("connect_timeout=%1").arg(ConnectionTimeout)
                                         : QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(ConnectionTimeout));
        }
        if (db.open()) {
            if (sqlite) {
                // Reading the schema fails at once on a file that is no SQLite database.
                QSqlQuery probe(db);
                if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) error = probe.lastError().text();
            }
            if (error.isEmpty()) {
                db_ = db;
                qtName_ = name;
                return;
            }
            db.close();
        } else {
            error = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);  // every handle of it is gone by now
    // The driver's own text may quote what it was given.
    fail(scrubbed(error.trimmed(), {DBConnectionString, connectionString, settings->Password}));
}

bool IsJetDatabaseFile(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // the page header: a 4-byte page number, then the format's name
    const QByteArray head = f.read(4 + 15);
    const QByteArray name = head.mid(4);
    return name == "Standard Jet DB" || name == "Standard ACE DB";
}

void TZxDBConnection::releaseDatabase() {
    if (qtName_.isEmpty()) return;
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(std::exchange(qtName_, QString()));
}

bool TZxDBConnection::DoOpen(int errorMessage) {
    if (Connected()) return false;
    if (DBConnectionString.isEmpty() && errorMessage > 0) {
        showBox(kInformation, QStringLiteral("Database connection property is missing \"%1\".").arg(DBConnectionName),
                mtInformation);
        return false;
    }
    if (!SetConnection(errorMessage)) return false;
    if (errorMessage >= 2) {
        openDatabase();
        return true;
    }
    try {
        openDatabase();
        return true;
    } catch (...) {
        if (errorMessage == 1)
            showBox(kInformation, QStringLiteral("Failed to connect database \"%1\".").arg(DBConnectionName), mtError);
        return false;
    }
}

void TZxDBConnection::DoReopen(int errorMessage) {
    DoClose();
    DoOpen(errorMessage);
}

void TZxDBConnection::DoClose() { releaseDatabase(); }

bool TZxDBConnection::Connected() const { return db_.isOpen(); }

QSqlDatabase TZxDBConnection::Database() const { return db_; }

bool TZxDBConnection::SaveToStream(TStream& stream) const {
    return Guarded(kSiteWrite, [&] {
        stream.WriteInt32(0);
        if (!WriteStreamString(stream, DBConnectionName) || !WriteStreamString(stream, DBConnectionString))
            return false;
        stream.WriteByte(DBConnectionType);
        stream.WriteInt32(ConnectionTimeout);
        stream.WriteBool(LoginPrompt);
        stream.WriteBool(Connected());
        return true;
    });
}

bool TZxDBConnection::LoadFromStream(TStream& stream) {
    return Guarded(kSiteRead, [&] {
        if (stream.ReadInt32() != 0) {
            ShowDataError();
            return false;
        }
        if (!ReadStreamString(stream, DBConnectionName) || !ReadStreamString(stream, DBConnectionString))
            return false;
        const auto type = ToEnum<TDBConnectionType>(stream.ReadByte(), kDBConnectionTypeCount);
        if (!type) throw EInvalidData(QStringLiteral("Invalid connection type"));
        DBConnectionType = *type;
        ConnectionTimeout = stream.ReadInt32();
        LoginPrompt = stream.ReadBool();
        DBConnected = stream.ReadBool();
        return true;
    });
}

TZxDBConnection* FindDBConnection(const QString& name) {
    const TDBConnectionList* list = nullptr;
    if (!IsDesigner && Project.ApplicationType == atWebStandAlone) list = WebRuntime().SessionDBConnections();
    else if (GeneralForm) list = &GeneralForm->DBConnections;
    if (!list) return nullptr;
    for (const auto& c : *list)
        if (c && c->DBConnectionName == name) return c.get();
    return nullptr;
}

void GetDBConnectionNames(QStringList& list) {
    list.clear();
    const auto hasConnections = [] { return GeneralForm && !GeneralForm->DBConnections.empty(); };
    if (!hasConnections() &&
        MessageDlg(kInformation, QStringLiteral("There is no database connections. Add one?"), mtConfirmation,
                   mbYesNo) == mrYes &&
        PropertyDialogs().EditDBConnections()) {
        DesignerServices().SetProjectChanged(true);
        DesignerServices().DoRefresh();
    }
    if (!GeneralForm) return;
    for (const auto& c : GeneralForm->DBConnections) list << c->DBConnectionName;
}
