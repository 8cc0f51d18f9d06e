/*
 * Gives the catalogue the registry kind's seven methods: their names, their argument rows and an
 * executor. RegistryExecuteMethod lets only those names through, then Execute parses the first
 * argument into a root and a key path, opens a fresh TRegistryFile for that root (which loads its
 * store file) and runs one operation on it. Reads and writes map the variable's type to a registry
 * type: strings to string; integers, colours and booleans to dword; floats and date-times to eight
 * little-endian bytes of binary. Store failures arrive as ERegistryException and become an action
 * error.
 */
#include "catalogue/registry_kind.h"

#include "catalogue/arguments.h"
#include "catalogue/registry_store.h"
#include "model/action_error.h"

#include <QtCore/QtEndian>
#include <cstring>

namespace {

// Both the listed names and the dispatch in Execute and RegistryExecuteMethod compare against
// these same constants, so renaming one changes both.
const QString kReadValue = QStringLiteral("ReadValue");
const QString kWriteValue = QStringLiteral("WriteValue");
const QString kCreateKey = QStringLiteral("CreateKey");
const QString kDeleteKey = QStringLiteral("DeleteKey");
const QString kDeleteValue = QStringLiteral("DeleteValue");
const QString kKeyExists = QStringLiteral("KeyExists");
const QString kValueExists = QStringLiteral("ValueExists");

// Capitals of the ASCII letters only, so that no other letter can turn into
// the letters of a root name.
QString AsciiUpper(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
    return out;
}

struct TParsedKey {
    TRegistryRoot Root;
    TRegKeyPath Path;
};

// "ROOT\sub\key": the root name before the first "\" in any letter case, then
// the rest trimmed of blanks, which must be more than the "\" alone. One
// trailing "\" is ignored; an empty name between two "\" makes the key
// malformed.
std::optional<TParsedKey> ParseKey(const QString& text) {
    const qsizetype slash = text.indexOf(u'\\');
    if (slash < 0) return std::nullopt;
    const auto root = RegistryRootFromName(AsciiUpper(text.left(slash)));
    if (!root) return std::nullopt;
    const QString rest = text.mid(slash).trimmed();
    // Rest still starts with the "\" itself, so a size of 1 means nothing follows the root, as in
    // "HKEY_USERS\".
    if (rest.size() <= 1) return std::nullopt;
    TRegKeyPath path = rest.split(u'\\');
    path.removeFirst();
    if (!path.isEmpty() && path.back().isEmpty()) path.removeLast();
    // Any empty name left over, as from "A\\B", rejects the whole key rather than skipping the
    // gap.
    if (path.isEmpty() || path.contains(QString())) return std::nullopt;
    return TParsedKey{*root, path};
}

// The byte order is fixed whatever the host, and is the form ReadDouble accepts back.
QByteArray DoubleBytes(double value) {
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

[[noreturn]] void InvalidDataType(const QString& name) {
    throw ERegistryException(QStringLiteral("Invalid data type for \"%1\".").arg(name));
}

// The stored value for a read of another type than a string: it must exist.
const TRegValue& RequiredValue(const TRegistryFile& file, const TRegKeyPath& key, const QString& name) {
    const TRegValue* v = file.FindValue(key, name);
    if (!v) throw ERegistryException(QStringLiteral("Failed to get data for \"%1\".").arg(name));
    return *v;
}

int32_t ReadDword(const TRegistryFile& file, const TRegKeyPath& key, const QString& name) {
    const TRegValue& v = RequiredValue(file, key, name);
    if (v.Type != TRegDataType::Integer) InvalidDataType(name);
    // The dword is held unsigned in Number; going through uint32_t to int32_t brings negatives
    // back, so 4294967295 reads as -1.
    return static_cast<int32_t>(static_cast<uint32_t>(v.Number));
}

double ReadDouble(const TRegistryFile& file, const TRegKeyPath& key, const QString& name) {
    const TRegValue& v = RequiredValue(file, key, name);
    // Only a binary value of exactly 8 bytes counts as a number; any other length is a type error,
    // never a partial read.
    if (v.Type != TRegDataType::Binary || v.Bytes.size() != 8) InvalidDataType(name);
    return qFromLittleEndian<double>(v.Bytes.constData());
}

// A missing string value reads as the empty string.
QString ReadText(const TRegistryFile& file, const TRegKeyPath& key, const QString& name) {
    const TRegValue* v = file.FindValue(key, name);
    if (!v) return {};
    // An expandable string is returned as stored, not expanded.
    if (v->Type != TRegDataType::String && v->Type != TRegDataType::ExpandString) InvalidDataType(name);
    return v->Text;
}

// Reads into the variable by its type; the variable keeps its type.
void ReadInto(const TRegistryFile& file, const TRegKeyPath& key, const QString& name, TVariable& target) {
    switch (target.VarType) {
    case vtString: target.StringValue = ReadText(file, key, name); break;
    case vtInteger:
    case vtColor: target.IntValue = ReadDword(file, key, name); break;
    case vtFloat:
    case vtDateTime: target.FloatValue = ReadDouble(file, key, name); break;
    // Any nonzero dword reads as true, not only 1.
    case vtBoolean: target.SetBool(ReadDword(file, key, name) != 0); break;
    // Other variable types are left untouched and raise nothing.
    default: break;
    }
}

// The registry value for the variable's type; none for types the registry cannot hold.
std::optional<TRegValue> ValueOf(const QString& name, const TVariable& source) {
    TRegValue v;
    v.Name = name;
    switch (source.VarType) {
    case vtString:
        v.Type = TRegDataType::String;
        v.Text = source.StringValue;
        return v;
    case vtInteger:
    case vtColor:
        v.Type = TRegDataType::Integer;
        // Keeps the low 32 bits, so -1 is stored as 4294967295, which ReadDword turns back into
        // -1.
        v.Number = static_cast<uint32_t>(source.IntValue);
        return v;
    case vtBoolean:
        v.Type = TRegDataType::Integer;
        v.Number = source.BoolValue() ? 1 : 0;
        return v;
    case vtFloat:
    case vtDateTime:
        v.Type = TRegDataType::Binary;
        v.Bytes = DoubleBytes(source.FloatValue);
        return v;
    default: return std::nullopt;
    }
}

// Returns quietly when the key argument is not a string or does not parse. Each call opens the
// root's store anew, so nothing is cached between calls, and opening may already throw for a
// damaged file.
void Execute(const QString& method, TMethodArgs& args, int count) {
    QString keyText;
    if (!GetStringArgument(MethodSlot(args, count, 0), keyText)) return;
    const auto key = ParseKey(keyText);
    if (!key) return;
    TRegistryFile file(key->Root);

    if (method == kCreateKey) {
        file.CreateKey(key->Path);
        return;
    }
    // A failed write makes DeleteKey return false without throwing, so a key that could not be
    // deleted goes unreported here, while CreateKey throws.
    if (method == kDeleteKey) {
        file.DeleteKey(key->Path);
        return;
    }
    if (method == kKeyExists) {
        // The result goes to the second argument, only when the caller passed one.
        if (count >= 2) SetBooleanResult(MethodSlot(args, count, 1), file.KeyExists(key->Path));
        return;
    }

    // The value methods.
    if (count < 2) return;
    QString name;
    if (!GetStringArgument(MethodSlot(args, count, 1), name)) return;
    if (!file.KeyExists(key->Path)) return;
    TVariable* slot2 = MethodSlot(args, count, 2);
    if (method == kDeleteValue) {
        file.DeleteValue(key->Path, name);
    } else if (method == kValueExists) {
        if (count >= 3) SetBooleanResult(slot2, file.FindValue(key->Path, name) != nullptr);
    } else if (method == kWriteValue) {
        if (!slot2) return;
        // Variables of a type ValueOf cannot map are skipped and nothing is written.
        if (const auto value = ValueOf(name, *slot2)) file.WriteValue(key->Path, *value);
    } else if (method == kReadValue) {
        if (slot2) ReadInto(file, key->Path, name, *slot2);
    }
}

} // namespace

// Web projects get no names, matching the executor that ignores them.
void RegistryGetMethodNames(QStringList& list, bool isWeb) {
    if (isWeb) return;
    list << kReadValue << kWriteValue << kCreateKey << kDeleteKey << kDeleteValue << kKeyExists << kValueExists;
}

void RegistryGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb) {
    if (isWeb) return;
    // The key row comes first for every method; CreateKey and DeleteKey take nothing else.
    rows << QStringLiteral("sor:~~Key");
    const QString valueName = QStringLiteral("sor:~~ValueName");
    if (methodName == kReadValue || methodName == kWriteValue)
        rows << valueName << QStringLiteral("vsifcdbor:~~Value");
    else if (methodName == kDeleteValue)
        rows << valueName;
    else if (methodName == kKeyExists)
        rows << QStringLiteral("vbor:~~Result(Bool)");
    else if (methodName == kValueExists)
        rows << valueName << QStringLiteral("vbor:~~Result(Bool)");
}

// Unknown names return before any store file is opened.
void RegistryExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) return;
    if (methodName != kReadValue && methodName != kWriteValue && methodName != kCreateKey &&
        methodName != kDeleteKey && methodName != kDeleteValue && methodName != kKeyExists &&
        methodName != kValueExists)
        return;
    QString message;
    try {
        Execute(methodName, args, count);
        return;
    } catch (const ERegistryException& e) {
        message = e.Message;
    }
    // The message is copied inside the handler and raised only after the catch block has ended.
    RaiseActionError(message);
}
