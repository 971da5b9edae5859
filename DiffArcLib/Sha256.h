#pragma once

// SHA-256 of FIPS 180-2, used to identify file contents in differential
// archives. begin, then hash any number of times, then end.

#include <cstddef>
#include <cstdint>

namespace DiffArchive {

constexpr size_t SHA256_DIGEST_SIZE = 32;
constexpr size_t SHA256_BLOCK_SIZE = 64;

struct sha256_ctx {
    uint32_t count[2]; // bytes hashed, low word first
    uint32_t hash[8];
    uint32_t wbuf[16]; // the block being filled, big-endian words
};

void sha256_begin(sha256_ctx* ctx);
void sha256_hash(const unsigned char* data, size_t length, sha256_ctx* ctx);
void sha256_end(unsigned char digest[SHA256_DIGEST_SIZE], sha256_ctx* ctx);
// Runs the full block in the buffer through the compression function.
void sha256_compile(sha256_ctx* ctx);

} // namespace DiffArchive
