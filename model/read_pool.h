#pragma once
// While a project's body or a page is read, its texts and records are taken
// from a few shared blocks of memory instead of one allocation each (see
// model/string_pool.h and model/record_pool.h). A TReadPoolScope opens that
// on the current thread for its lifetime.

// Opens the pools on this thread; scopes nest, and the outermost one closes
// the blocks being filled. What was taken from them lives on until it is
// freed, on any thread.
class TReadPoolScope {
public:
    TReadPoolScope();
    ~TReadPoolScope();
    TReadPoolScope(const TReadPoolScope&) = delete;
    TReadPoolScope& operator=(const TReadPoolScope&) = delete;
};

// True while a scope is open on this thread.
bool ReadPoolOpen();
