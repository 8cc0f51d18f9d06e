#pragma once
// Runs a function as each statement of an SQLite connection starts, through
// SQLite's own trace (taken from the library the driver loaded): a test puts
// another program's writes between any two statements a data set runs.

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlDriver>
#include <dlfcn.h>
#include <functional>
#include <sqlite3.h>

class TSqliteStatementHook {
public:
    // started: the statement's text, before it reads anything.
    TSqliteStatementHook(const QSqlDatabase& db, std::function<void(const char* sql)> started) : started_(std::move(started)) {
        const QVariant handle = db.driver()->handle();
        db_ = *static_cast<sqlite3* const*>(handle.constData());
        void* lib = dlopen("libsqlite3.so.0", RTLD_LAZY | RTLD_NOLOAD);
        if (lib) trace_ = reinterpret_cast<decltype(&sqlite3_trace_v2)>(dlsym(lib, "sqlite3_trace_v2"));
        if (trace_) trace_(db_, SQLITE_TRACE_STMT, &TSqliteStatementHook::statement, this);
    }
    ~TSqliteStatementHook() {
        if (trace_) trace_(db_, 0, nullptr, nullptr);
    }
    TSqliteStatementHook(const TSqliteStatementHook&) = delete;
    TSqliteStatementHook& operator=(const TSqliteStatementHook&) = delete;
    bool Works() const { return trace_ != nullptr; }

private:
    static int statement(unsigned, void* self, void*, void* sql) {
        auto* hook = static_cast<TSqliteStatementHook*>(self);
        // the function's own statements (on another connection) start none here
        if (!hook->inside_) {
            hook->inside_ = true;
            hook->started_(static_cast<const char*>(sql));
            hook->inside_ = false;
        }
        return 0;
    }
    std::function<void(const char*)> started_;
    sqlite3* db_ = nullptr;
    decltype(&sqlite3_trace_v2) trace_ = nullptr;
    bool inside_ = false;
};
