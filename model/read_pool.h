#pragma once
// While a project's body or a page is read, its texts and records are taken
// from a few shared blocks of memory instead of one allocation each (see
// model/string_pool.h and model/record_pool.h). A TReadPoolScope opens that
// on the current thread for its lifetime.

// Opens the pools on this thread; scopes nest. What was taken from the pools
// lives on until it is freed, on any thread. The blocks a thread is filling
// stay open for its next scope, so that a page read after another goes on
// where that one ended instead of leaving the rest of two blocks unused; they
// close when they are full and when the thread ends.
class TReadPoolScope {
public:
    TReadPoolScope();
    ~TReadPoolScope();
    TReadPoolScope(const TReadPoolScope&) = delete;
    TReadPoolScope& operator=(const TReadPoolScope&) = delete;
};

namespace read_pool_detail {
extern thread_local constinit int Depth;
}

// True while a scope is open on this thread.
inline bool ReadPoolOpen() { return read_pool_detail::Depth > 0; }
