#include "model/read_pool.h"

#include "model/record_pool.h"
#include "model/string_pool.h"

namespace {
thread_local int depth = 0;
} // namespace

TReadPoolScope::TReadPoolScope() { ++depth; }

TReadPoolScope::~TReadPoolScope() {
    if (--depth > 0) return;
    CloseStringBlock();
    CloseRecordBlock();
}

bool ReadPoolOpen() { return depth > 0; }
