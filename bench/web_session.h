#pragma once
// What the web benchmarks read from the server's answers, and the heap they
// measure sessions by.

#include <httplib.h>
#include <malloc.h>

#include <string>

// The session cookie the answer sets, empty when it sets none.
inline std::string CookieOf(const httplib::Result& res) {
    const std::string set = res->get_header_value("Set-Cookie");
    return set.rfind("QSID=", 0) == 0 ? set.substr(5, set.find(';') - 5) : std::string();
}

// The request counter a rendered page carries in its form, empty when none.
inline std::string CounterOf(const std::string& page) {
    const std::string key = "name=\"_rc\" value=\"";
    const size_t p = page.find(key);
    if (p == std::string::npos) return {};
    return page.substr(p + key.size(), page.find('"', p + key.size()) - p - key.size());
}

// Heap bytes in use (the allocator's own count: resident pages are returned
// and reused too unevenly to tell sessions apart).
inline long HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return long(info.uordblks + info.hblkhd);
}
