#pragma once
// Unguessable texts from the system's random source (getrandom, read
// ahead 512 bytes at a time per thread, none handed out twice): session
// ids and the token each rendered page posts back.

#include <cstddef>
#include <string>

// bytes random bytes as 2 x bytes lower-case hex digits.
std::string RandomHex(size_t bytes);
// Whether two tokens are equal, in a time that does not depend on where
// they differ.
bool SameToken(const std::string& a, const std::string& b);
