#pragma once
// QUELL_ASAN is 1 in a build with AddressSanitizer, whichever compiler made
// it: GCC defines __SANITIZE_ADDRESS__, clang answers __has_feature.

#if defined(__SANITIZE_ADDRESS__)
#define QUELL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUELL_ASAN 1
#endif
#endif
#ifndef QUELL_ASAN
#define QUELL_ASAN 0
#endif

#if QUELL_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif
