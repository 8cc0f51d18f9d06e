#pragma once
// The registry that designed applications read and write. Linux has none, so
// the values live in a per-user store: one file per root key in the store's
// folder (by default the user's configuration folder + "/Quellarium/registry"),
// rewritten atomically on every change. Nothing outside that folder is ever
// touched and no privileges are needed, also for HKEY_LOCAL_MACHINE.
//
// Keys and values keep the registry's rules: key and value names compare
// without regard to case and keep the case they were created with; a key's
// default value has the empty name; every value keeps its type exactly.
//
// File format (UTF-8 text, one record per line, fields separated by a tab):
//   QUELLARIUM-REGISTRY<tab>1
//   key<tab>PATH                               (every key, parents first)
//   value<tab>TYPE<tab>NAME<tab>DATA           (belongs to the key above)
// PATH is the key's names below the root joined by "\" and then escaped as
// a whole, so "Software\Firm" is written Software\\Firm. TYPE is string,
// expand, multi, dword, qword or binary. PATH, NAME and string data escape
// "\" as "\\", tab as "\t", line feed as "\n", carriage return as "\r" and
// the null character as "\0"; a multi-string's data is the number of its
// entries, then each entry escaped in a field of its own; dword and qword
// data are unsigned decimal; binary data is lower-case hexadecimal.

#include "platform/exceptions.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// A failure of the store: an unreadable or damaged store file, a store file
// that cannot be written, a value of another type than the reader asks for.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// The root keys, numbered as their handles' low bits.
enum class TRegistryRoot : uint8_t {
    ClassesRoot = 0,
    CurrentUser = 1,
    LocalMachine = 2,
    Users = 3,
    PerformanceData = 4,
    CurrentConfig = 5,
    DynData = 6,
};
// "HKEY_CLASSES_ROOT" .. "HKEY_DYN_DATA".
QString RegistryRootName(TRegistryRoot root);
// The root of a name written in capitals exactly as RegistryRootName gives it.
std::optional<TRegistryRoot> RegistryRootFromName(const QString& name);

// Value types, numbered as the registry numbers them.
enum class TRegDataType : uint8_t {
    String = 1,        // REG_SZ
    ExpandString = 2,  // REG_EXPAND_SZ (kept unexpanded)
    Binary = 3,        // REG_BINARY
    Integer = 4,       // REG_DWORD
    MultiString = 7,   // REG_MULTI_SZ
    Int64 = 11,        // REG_QWORD
};

struct TRegValue {
    QString Name;
    TRegDataType Type = TRegDataType::String;
    QString Text;        // String, ExpandString
    QStringList Lines;   // MultiString
    uint64_t Number = 0; // Integer (low 32 bits), Int64
    QByteArray Bytes;    // Binary
};

// The folder of the store files. SetRegistryFolder with an empty text goes
// back to the default folder.
QString RegistryFolder();
void SetRegistryFolder(const QString& folder);
// The store file of one root key.
QString RegistryFilePath(TRegistryRoot root);

// A key path: the names of the keys below the root, outermost first.
using TRegKeyPath = QStringList;

// One root key's tree, loaded from its file when opened. Every change is
// written back at once (atomically); a root whose file does not exist yet
// holds its standard keys (HKEY_CURRENT_USER\Software, ...).
class TRegistryFile {
public:
    // Raises ERegistryException when the file exists but cannot be read or is damaged.
    explicit TRegistryFile(TRegistryRoot root);
    ~TRegistryFile();
    TRegistryFile(const TRegistryFile&) = delete;
    TRegistryFile& operator=(const TRegistryFile&) = delete;

    bool KeyExists(const TRegKeyPath& key) const;
    // Creates the key and every missing key above it; true when it exists afterwards.
    // Raises ERegistryException when the file cannot be written.
    bool CreateKey(const TRegKeyPath& key);
    // Deletes the key with all its sub-keys and values; false when there is
    // no such key or the file cannot be written (then nothing changes).
    bool DeleteKey(const TRegKeyPath& key);

    // The value of an existing key, or null.
    const TRegValue* FindValue(const TRegKeyPath& key, const QString& name) const;
    // Stores the value in an existing key, replacing one of the same name
    // whatever its type; false when the key does not exist. Raises
    // ERegistryException when the file cannot be written.
    bool WriteValue(const TRegKeyPath& key, const TRegValue& value);
    // False when the key or the value does not exist or the file cannot be written.
    bool DeleteValue(const TRegKeyPath& key, const QString& name);

private:
    struct TKey;
    TKey* Find(const TRegKeyPath& key) const;
    void Load();
    bool Save() const;

    TRegistryRoot root_;
    std::unique_ptr<TKey> tree_;
};
