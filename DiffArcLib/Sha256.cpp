/*
 * Computes a SHA-256 digest over data that arrives in pieces. The caller's context holds all the
 * state: the byte count, the running hash and one 64-byte block, so separate contexts do not
 * affect each other. Input bytes fill the block, and a full block is folded into the hash at once.
 * The fill position is not stored but derived from the byte count. Finishing pads and compiles the
 * same buffer, so a context must be begun again before it is reused.
 */
#include "DiffArcLib/Sha256.h"

#include <cstring>

namespace DiffArchive {

namespace {

const uint32_t K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

const uint32_t INITIAL_HASH[8] = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

// n must be 1 to 31: with 0 the left shift would be by 32, which is undefined for a 32-bit value.
inline uint32_t Rotr(uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

// Bytes 61 62 63 80 (hex) give 0x61626380 on any host byte order. Widening before the shift keeps
// a high first byte out of a signed int's sign bit.
inline uint32_t LoadBig(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The bytes of the block buffer are kept in input order; each word is read
// big-endian when the block is compiled.
unsigned char* BlockBytes(sha256_ctx* ctx)
{
    return reinterpret_cast<unsigned char*>(ctx->wbuf);
}

} // namespace

void sha256_compile(sha256_ctx* ctx)
{
    uint32_t w[64];
    const unsigned char* block = BlockBytes(ctx);
    for (int i = 0; i < 16; ++i)
        w[i] = LoadBig(block + 4 * i);
    // Extends the 16 message words to 64, each from earlier ones: w[16] takes w[0], w[1], w[9] and
    // w[14]. Sums wrap modulo 2^32, as the algorithm requires.
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }

    uint32_t a = ctx->hash[0], b = ctx->hash[1], c = ctx->hash[2], d = ctx->hash[3];
    uint32_t e = ctx->hash[4], f = ctx->hash[5], g = ctx->hash[6], h = ctx->hash[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i];
        const uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The order matters: going from h up to a, each variable takes its neighbour's value
        // before that neighbour is overwritten.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    ctx->hash[0] += a;
    ctx->hash[1] += b;
    ctx->hash[2] += c;
    ctx->hash[3] += d;
    ctx->hash[4] += e;
    ctx->hash[5] += f;
    ctx->hash[6] += g;
    ctx->hash[7] += h;
}

void sha256_begin(sha256_ctx* ctx)
{
    ctx->count[0] = 0;
    ctx->count[1] = 0;
    std::memcpy(ctx->hash, INITIAL_HASH, sizeof INITIAL_HASH);
    std::memset(ctx->wbuf, 0, sizeof ctx->wbuf);
}

void sha256_hash(const unsigned char* data, size_t length, sha256_ctx* ctx)
{
    // Must be read before the count is updated. After 70 bytes it is 70 & 63 = 6.
    size_t used = ctx->count[0] & (SHA256_BLOCK_SIZE - 1);
    const uint64_t total = ((uint64_t(ctx->count[1]) << 32) | ctx->count[0]) + length;
    ctx->count[0] = static_cast<uint32_t>(total);
    ctx->count[1] = static_cast<uint32_t>(total >> 32);

    unsigned char* block = BlockBytes(ctx);
    // With 6 bytes waiting and 100 new ones, the first turn takes 58 and compiles, the second
    // leaves 42 in the buffer.
    while (length > 0) {
        const size_t take = length < SHA256_BLOCK_SIZE - used ? length : SHA256_BLOCK_SIZE - used;
        std::memcpy(block + used, data, take);
        data += take;
        length -= take;
        used += take;
        if (used == SHA256_BLOCK_SIZE) {
            sha256_compile(ctx);
            used = 0;
        }
    }
}

void sha256_end(unsigned char digest[SHA256_DIGEST_SIZE], sha256_ctx* ctx)
{
    // The message length in bits, taken from the count, which the padding below does not change.
    const uint64_t bits = ((uint64_t(ctx->count[1]) << 32) | ctx->count[0]) << 3;
    size_t used = ctx->count[0] & (SHA256_BLOCK_SIZE - 1);
    unsigned char* block = BlockBytes(ctx);

    block[used++] = 0x80;
    // The last 8 bytes are reserved for the length. A 55-byte tail plus the 0x80 marker just fits
    // (56); a 56-byte tail makes 57 and needs a second block.
    if (used > SHA256_BLOCK_SIZE - 8) {
        std::memset(block + used, 0, SHA256_BLOCK_SIZE - used);
        sha256_compile(ctx);
        used = 0;
    }
    std::memset(block + used, 0, SHA256_BLOCK_SIZE - 8 - used);
    for (int i = 0; i < 8; ++i)
        block[SHA256_BLOCK_SIZE - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    sha256_compile(ctx);

    for (int i = 0; i < 8; ++i) {
        digest[4 * i] = static_cast<unsigned char>(ctx->hash[i] >> 24);
        digest[4 * i + 1] = static_cast<unsigned char>(ctx->hash[i] >> 16);
        digest[4 * i + 2] = static_cast<unsigned char>(ctx->hash[i] >> 8);
        digest[4 * i + 3] = static_cast<unsigned char>(ctx->hash[i]);
    }
}

} // namespace DiffArchive
