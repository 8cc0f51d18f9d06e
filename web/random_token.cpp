#include "web/random_token.h"

#include <sys/random.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

// Fills raw with bytes from the system's random source.
void ReadRandom(unsigned char* raw, size_t bytes) {
    size_t got = 0;
    while (got < bytes) {
        const ssize_t n = getrandom(raw + got, bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            // no random source: nothing unguessable can be made, and a
            // guessable id or token would let others into sessions
            throw std::runtime_error("the system's random source cannot be read");
        }
        got += size_t(n);
    }
}

// A child process starts with a copy of its parent's unused bytes: it must
// not hand out the same ones, so a fork makes every buffer stale.
std::atomic<unsigned> forks{0};

void CountFork() { forks.fetch_add(1, std::memory_order_relaxed); }

// Random bytes read ahead, a page at a time, per thread: one system call
// serves many tokens. A byte is wiped as it is handed out.
struct TRandomBuffer {
    static constexpr size_t kSize = 512;
    unsigned char Bytes[kSize];
    size_t Used = kSize;
    unsigned Generation = 0;

    TRandomBuffer() {
        static const int registered = pthread_atfork(nullptr, nullptr, CountFork);
        (void)registered;
    }
    ~TRandomBuffer() { explicit_bzero(Bytes, sizeof Bytes); }

    void Take(unsigned char* out, size_t bytes) {
        const unsigned generation = forks.load(std::memory_order_relaxed);
        if (generation != Generation) {
            Generation = generation;
            Used = kSize;
        }
        while (bytes > 0) {
            if (Used == kSize) {
                ReadRandom(Bytes, kSize);
                Used = 0;
            }
            const size_t n = std::min(bytes, kSize - Used);
            std::memcpy(out, Bytes + Used, n);
            explicit_bzero(Bytes + Used, n);
            Used += n;
            out += n;
            bytes -= n;
        }
    }
};

}  // namespace

std::string RandomHex(size_t bytes) {
    static thread_local TRandomBuffer buffer;
    unsigned char raw[64];
    static const char digits[] = "0123456789abcdef";
    std::string hex(bytes * 2, '0');
    for (size_t done = 0; done < bytes;) {
        const size_t n = std::min(bytes - done, sizeof raw);
        buffer.Take(raw, n);
        for (size_t i = 0; i < n; ++i) {
            hex[2 * (done + i)] = digits[raw[i] >> 4];
            hex[2 * (done + i) + 1] = digits[raw[i] & 15];
        }
        done += n;
    }
    explicit_bzero(raw, sizeof raw);
    return hex;
}

bool SameToken(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
