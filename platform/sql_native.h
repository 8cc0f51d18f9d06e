#pragma once
// The database libraries behind Qt's drivers, reached at run time: a
// connection's native handle and the functions of the library the driver
// has loaded for it, so that a player whose project opens no such database
// starts without the library.

#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlDriver>
#include <initializer_list>
#include <optional>
#include <dlfcn.h>

// The driver's native handle when its type is one of typeNames (Qt names a
// pointer type by the structure behind a typedef: PostgreSQL's PGconn* is
// "pg_conn*"); null when it is another.
template <typename T> T* SqlNativeHandle(const QVariant& handle, std::initializer_list<const char*> typeNames) {
    if (!handle.isValid()) return nullptr;
    for (const char* name : typeNames)
        if (qstrcmp(handle.typeName(), name) == 0) return *static_cast<T* const*>(handle.constData());
    return nullptr;
}
template <typename T> T* SqlNativeHandle(const QSqlDatabase& db, std::initializer_list<const char*> typeNames) {
    if (!db.isValid() || !db.isOpen() || !db.driver()) return nullptr;
    return SqlNativeHandle<T>(db.driver()->handle(), typeNames);
}

// Takes one function of a library opened at run time; false when it has none.
template <class Fn>
bool TakeSqlSymbol(void* lib, Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(dlsym(lib, name));
    return fn != nullptr;
}

// The functions of a library, taken by their Take(lib) the first time they
// are asked for; null when the library or one of them cannot be found.
template <class TFunctions>
const TFunctions* LoadedSqlLibrary(const char* library) {
    static const std::optional<TFunctions> loaded = [library]() -> std::optional<TFunctions> {
        void* lib = dlopen(library, RTLD_LAZY);
        TFunctions f;
        if (!lib || !f.Take(lib)) return std::nullopt;
        return f;
    }();
    return loaded ? &*loaded : nullptr;
}
