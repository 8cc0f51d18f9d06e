#include "web/random_token.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    size_t got = 0;
    while (got < bytes) {
        const ssize_t n = getrandom(raw.data() + got, bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            // no random source: nothing unguessable can be made, and a
            // guessable id or token would let others into sessions
            throw std::runtime_error("the system's random source cannot be read");
        }
        got += size_t(n);
    }
    static const char digits[] = "0123456789abcdef";
    std::string hex(bytes * 2, '0');
    for (size_t i = 0; i < bytes; ++i) {
        hex[2 * i] = digits[raw[i] >> 4];
        hex[2 * i + 1] = digits[raw[i] & 15];
    }
    return hex;
}

bool SameToken(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
