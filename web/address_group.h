#pragma once
// The client a per-address limit counts: an IPv4 address as it is (also
// when it comes mapped into IPv6), an IPv6 address by its /64, since one
// machine is commonly given a whole /64 and may take any address in it.
// Shared by the server module and the session layer, so both count alike.

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <string>

inline std::string AddressGroup(const std::string& address) {
    in6_addr v6{};
    if (address.find(':') == std::string::npos || inet_pton(AF_INET6, address.c_str(), &v6) != 1) return address;
    const unsigned char* b = v6.s6_addr;
    static constexpr unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::equal(b, b + 12, kMapped)) {
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, b + 12, text, sizeof text);
        return text;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%02x%02x:%02x%02x:%02x%02x:%02x%02x::/64", b[0], b[1], b[2], b[3], b[4], b[5],
                  b[6], b[7]);
    return text;
}
