/*
 * Keeps one root key's tree in memory and mirrors it to one text file per root. The constructor
 * loads the file into nested TKey nodes, or seeds the standard keys when the file is absent; each
 * changing method edits the tree, calls Save to rewrite the whole file through QSaveFile, and puts
 * the tree back as it was when Save fails. Lookups walk a key path from an unnamed top node one
 * child at a time, matching names without regard to case. A process-wide folder override, set by
 * SetRegistryFolder, moves where every root's file lives.
 */
#include "catalogue/registry_store.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <array>

namespace {

// The index is the TRegistryRoot number, ClassesRoot 0 to DynData 6; RegistryRootName and
// RegistryRootFromName both depend on this order.
constexpr std::array<const char*, 7> kRootNames = {"HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE",
                                                   "HKEY_USERS",            "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG",
                                                   "HKEY_DYN_DATA"};

// Save writes this as the first line and Load rejects any file whose first line differs from it in
// any character.
const QString kHeader = QStringLiteral("QUELLARIUM-REGISTRY\t1");

// Empty until SetRegistryFolder sets it; empty means the default folder.
QString& FolderOverride() {
    static QString folder;
    return folder;
}

// Used for both key and value names, so "software" finds "Software".
bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Makes text fit into one tab-separated field on one line, and doubles "\" so that Unescape can
// tell it from an escape; for example C:\x is written C:\\x.
QString Escape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case 0: out += QStringLiteral("\\0"); break;
        default: out += c;
        }
    }
    return out;
}

// Undoes Escape; a lone "\" at the end or an unknown escape such as "\q" returns false, which Load
// treats as a damaged file.
bool Unescape(const QString& text, QString& out) {
    out.clear();
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (++i >= text.size()) return false;
        switch (text[i].unicode()) {
        case u'\\': out += u'\\'; break;
        case u't': out += u'\t'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        case u'0': out += QChar(0); break;
        default: return false;
        }
    }
    return true;
}

const char* TypeWord(TRegDataType type) {
    switch (type) {
    case TRegDataType::String: return "string";
    case TRegDataType::ExpandString: return "expand";
    case TRegDataType::Binary: return "binary";
    case TRegDataType::Integer: return "dword";
    case TRegDataType::MultiString: return "multi";
    case TRegDataType::Int64: return "qword";
    }
    // Reached only for a value outside the enum.
    return "string";
}

// An unknown word gives nothing, and Load then rejects the line.
std::optional<TRegDataType> TypeFromWord(const QString& word) {
    for (const TRegDataType t : {TRegDataType::String, TRegDataType::ExpandString, TRegDataType::Binary,
                                 TRegDataType::Integer, TRegDataType::MultiString, TRegDataType::Int64})
        if (word == QLatin1StringView(TypeWord(t))) return t;
    return std::nullopt;
}

// The keys every store starts with, so that the usual parents exist as they do
// on any machine.
QStringList StandardKeys(TRegistryRoot root) {
    switch (root) {
    case TRegistryRoot::CurrentUser: return {QStringLiteral("Software"), QStringLiteral("Environment")};
    case TRegistryRoot::LocalMachine:
        return {QStringLiteral("SOFTWARE"), QStringLiteral("SYSTEM"), QStringLiteral("HARDWARE")};
    case TRegistryRoot::Users: return {QStringLiteral(".DEFAULT")};
    case TRegistryRoot::CurrentConfig: return {QStringLiteral("Software"), QStringLiteral("System")};
    // The other roots start with no keys.
    default: return {};
    }
}

} // namespace

// The top node of tree_ has an empty name and stands for the root itself. Each node owns its
// sub-keys through unique_ptr, so erasing one entry frees its whole branch. Keys and Values keep
// insertion order, which is also the order Save writes them.
struct TRegistryFile::TKey {
    QString Name;
    std::vector<std::unique_ptr<TKey>> Keys;
    std::vector<TRegValue> Values;

    TKey* Child(const QString& name) const {
        for (const auto& k : Keys)
            if (SameName(k->Name, name)) return k.get();
        return nullptr;
    }
    // Does not look for an existing child of the same name; callers call Child first.
    TKey* AddChild(const QString& name) {
        Keys.push_back(std::make_unique<TKey>());
        Keys.back()->Name = name;
        return Keys.back().get();
    }
    TRegValue* Value(const QString& name) {
        for (auto& v : Values)
            if (SameName(v.Name, name)) return &v;
        return nullptr;
    }
};

QString RegistryRootName(TRegistryRoot root) {
    const auto i = static_cast<size_t>(root);
    // A number outside the table gives an empty name.
    return i < kRootNames.size() ? QString::fromLatin1(kRootNames[i]) : QString();
}

// The match is exact and case-sensitive; registry_kind.cpp upper-cases ASCII letters before
// calling.
std::optional<TRegistryRoot> RegistryRootFromName(const QString& name) {
    for (size_t i = 0; i < kRootNames.size(); ++i)
        if (name == QLatin1StringView(kRootNames[i])) return static_cast<TRegistryRoot>(i);
    return std::nullopt;
}

QString RegistryFolder() {
    if (!FolderOverride().isEmpty()) return FolderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Quellarium/registry");
}

void SetRegistryFolder(const QString& folder) { FolderOverride() = folder; }

QString RegistryFilePath(TRegistryRoot root) {
    return RegistryFolder() + u'/' + RegistryRootName(root) + QStringLiteral(".store");
}

// Loading runs in the constructor, so an unreadable or damaged file throws before the object
// exists.
TRegistryFile::TRegistryFile(TRegistryRoot root) : root_(root), tree_(std::make_unique<TKey>()) { Load(); }

TRegistryFile::~TRegistryFile() = default;

void TRegistryFile::Load() {
    const QString path = RegistryFilePath(root_);
    QFile f(path);
    // A missing file is no error: the standard keys exist only in memory until the first change is
    // saved.
    if (!f.exists()) {
        for (const QString& name : StandardKeys(root_)) tree_->AddChild(name);
        return;
    }
    const auto damaged = [&] {
        return ERegistryException(QStringLiteral("The registry file \"%1\" is damaged.").arg(path));
    };
    if (!f.open(QIODevice::ReadOnly))
        throw ERegistryException(QStringLiteral("The registry file \"%1\" cannot be read.").arg(path));
    // The newline after the last line gives a final empty element, which the loop skips.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    if (lines.isEmpty() || lines.front() != kHeader) throw damaged();
    TKey* current = nullptr;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.isEmpty()) continue;
        const QStringList fields = line.split(u'\t');
        // Walks the path creating missing nodes, so repeated key lines reuse the node and a
        // sub-key's line also makes its parents; the value lines that follow attach to the key
        // found here.
        if (fields[0] == u"key" && fields.size() == 2) {
            QString path;
            if (!Unescape(fields[1], path) || path.isEmpty()) throw damaged();
            current = tree_.get();
            for (const QString& name : path.split(u'\\')) {
                if (name.isEmpty()) throw damaged();
                TKey* child = current->Child(name);
                current = child ? child : current->AddChild(name);
            }
        } else if (fields[0] == u"value" && fields.size() >= 4 && current) {
            TRegValue v;
            const auto type = TypeFromWord(fields[1]);
            if (!type || !Unescape(fields[2], v.Name) || current->Value(v.Name)) throw damaged();
            v.Type = *type;
            const QStringList data = fields.mid(3);
            bool ok = true;
            switch (v.Type) {
            case TRegDataType::String:
            case TRegDataType::ExpandString: ok = data.size() == 1 && Unescape(data[0], v.Text); break;
            case TRegDataType::MultiString: {
                // The first data field is the entry count and must match the fields after it: "2",
                // a, b passes, "3", a, b fails; an empty multi-string is written as "0" alone.
                const qsizetype n = data[0].toLongLong(&ok, 10);
                ok = ok && n == data.size() - 1;
                for (qsizetype i = 1; ok && i < data.size(); ++i) {
                    QString s;
                    ok = Unescape(data[i], s);
                    v.Lines << s;
                }
                break;
            }
            case TRegDataType::Integer:
            case TRegDataType::Int64:
                v.Number = data.size() == 1 ? data[0].toULongLong(&ok, 10) : (ok = false, 0);
                // A dword above 0xFFFFFFFF, such as 4294967296, makes the file damaged.
                if (v.Type == TRegDataType::Integer && v.Number > 0xFFFFFFFFu) ok = false;
                break;
            case TRegDataType::Binary:
                ok = data.size() == 1 && data[0].size() % 2 == 0;
                if (ok) {
                    const auto decoded = QByteArray::fromHex(data[0].toLatin1());
                    // The decoded length must account for every hex character, so a field with any
                    // character that does not decode fails.
                    ok = decoded.size() * 2 == data[0].size();
                    v.Bytes = decoded;
                }
                break;
            }
            if (!ok) throw damaged();
            current->Values.push_back(std::move(v));
        } else {
            throw damaged();
        }
    }
}

// Serialises the tree depth first: each key's line, then its values, then its sub-keys, so a
// parent always comes before its children and the top node gets no line. Software\Firm is written
// as the escaped path Software\\Firm. Returns false rather than throwing, leaving the choice to
// the caller.
bool TRegistryFile::Save() const {
    QString text = kHeader + u'\n';
    // The lambda receives itself as self, since a lambda cannot name itself to recurse.
    const auto writeKey = [&](const auto& self, const TKey& key, const QString& path) -> void {
        text += QStringLiteral("key\t") + Escape(path) + u'\n';
        for (const TRegValue& v : key.Values) {
            text += QStringLiteral("value\t") + QLatin1StringView(TypeWord(v.Type)) + u'\t' + Escape(v.Name) + u'\t';
            switch (v.Type) {
            case TRegDataType::String:
            case TRegDataType::ExpandString: text += Escape(v.Text); break;
            case TRegDataType::MultiString: {
                text += QString::number(v.Lines.size());
                for (const QString& s : v.Lines) text += u'\t' + Escape(s);
                break;
            }
            // Only the low 32 bits of a dword are written.
            case TRegDataType::Integer: text += QString::number(v.Number & 0xFFFFFFFFu); break;
            case TRegDataType::Int64: text += QString::number(v.Number); break;
            case TRegDataType::Binary: text += QString::fromLatin1(v.Bytes.toHex()); break;
            }
            text += u'\n';
        }
        for (const auto& child : key.Keys) self(self, *child, path + u'\\' + child->Name);
    };
    for (const auto& child : tree_->Keys) writeKey(writeKey, *child, child->Name);

    if (!QDir().mkpath(RegistryFolder())) return false;
    // QSaveFile writes to a temporary file and replaces the store only on commit, so a failed
    // write leaves the old file as it was.
    QSaveFile out(RegistryFilePath(root_));
    if (!out.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = text.toUtf8();
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

// An empty path gives the top node; KeyExists rules that case out, so the root itself never counts
// as an existing key.
TRegistryFile::TKey* TRegistryFile::Find(const TRegKeyPath& key) const {
    TKey* k = tree_.get();
    for (const QString& name : key) {
        k = k->Child(name);
        if (!k) return nullptr;
    }
    return k;
}

bool TRegistryFile::KeyExists(const TRegKeyPath& key) const { return !key.isEmpty() && Find(key); }

bool TRegistryFile::CreateKey(const TRegKeyPath& key) {
    if (key.isEmpty()) return false;
    // A key that already exists returns true without writing the file.
    if (Find(key)) return true;
    for (const QString& name : key)
        if (name.isEmpty()) return false;
    // The deepest existing key gets the missing ones as one new branch, which
    // is taken off again when the file cannot be written.
    TKey* parent = tree_.get();
    qsizetype depth = 0;
    // Find(key) failed, so some name is missing and depth stays below key.size(). With Software
    // present and key Software\Firm\App, depth ends at 1, Firm is added under Software and App
    // under Firm.
    while (TKey* child = parent->Child(key[depth])) {
        parent = child;
        ++depth;
    }
    TKey* k = parent->AddChild(key[depth]);
    for (qsizetype i = depth + 1; i < key.size(); ++i) k = k->AddChild(key[i]);
    if (!Save()) {
        // The new branch is parent's last child, so popping it removes every key just added.
        parent->Keys.pop_back();
        throw ERegistryException(QStringLiteral("Failed to create key \"%1\".").arg(key.join(u'\\')));
    }
    return true;
}

bool TRegistryFile::DeleteKey(const TRegKeyPath& key) {
    if (key.isEmpty()) return false;
    // For a one-name path the parent path is empty and Find gives the top node.
    TKey* parent = Find(key.mid(0, key.size() - 1));
    if (!parent) return false;
    for (auto it = parent->Keys.begin(); it != parent->Keys.end(); ++it) {
        if (!SameName((*it)->Name, key.back())) continue;
        std::unique_ptr<TKey> removed = std::move(*it);
        parent->Keys.erase(it);
        if (Save()) return true;
        parent->Keys.push_back(std::move(removed));
        return false;
    }
    return false;
}

const TRegValue* TRegistryFile::FindValue(const TRegKeyPath& key, const QString& name) const {
    // Checking KeyExists first means an empty path finds no values rather than the top node's.
    TKey* k = KeyExists(key) ? Find(key) : nullptr;
    return k ? k->Value(name) : nullptr;
}

bool TRegistryFile::WriteValue(const TRegKeyPath& key, const TRegValue& value) {
    TKey* k = KeyExists(key) ? Find(key) : nullptr;
    if (!k) return false;
    std::optional<TRegValue> old;
    // A replacement keeps the value's place and its first name's case but may change its type.
    if (TRegValue* existing = k->Value(value.Name)) {
        old = *existing;
        *existing = value;
        existing->Name = old->Name;  // the name keeps the case it was created with
    } else {
        k->Values.push_back(value);
    }
    if (!Save()) {
        // The rollback either puts the old value back or removes the one just appended.
        if (old)
            *k->Value(value.Name) = *old;
        else
            k->Values.pop_back();
        throw ERegistryException(QStringLiteral("Failed to set data for \"%1\".").arg(value.Name));
    }
    return true;
}

// Unlike WriteValue this returns false on a failed write instead of throwing, and puts the value
// back at its former index.
bool TRegistryFile::DeleteValue(const TRegKeyPath& key, const QString& name) {
    TKey* k = KeyExists(key) ? Find(key) : nullptr;
    if (!k) return false;
    for (auto it = k->Values.begin(); it != k->Values.end(); ++it) {
        if (!SameName(it->Name, name)) continue;
        TRegValue removed = std::move(*it);
        const auto pos = it - k->Values.begin();
        k->Values.erase(it);
        if (Save()) return true;
        k->Values.insert(k->Values.begin() + pos, std::move(removed));
        return false;
    }
    return false;
}
