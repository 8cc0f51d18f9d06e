/*
 * Counts open scopes per thread; ReadPoolOpen tests the count above zero.
 */
#include "model/read_pool.h"

namespace read_pool_detail {
thread_local constinit int Depth = 0;
}

TReadPoolScope::TReadPoolScope() { ++read_pool_detail::Depth; }

TReadPoolScope::~TReadPoolScope() { --read_pool_detail::Depth; }
