/*
 * Checks the SHA-256 functions against known digests. Digest drives one context through begin,
 * hash and end in that order, feeding the text in pieces, and Hex turns the raw digest into
 * lowercase text that can be compared with the expected strings.
 */
#include "DiffArcLib/Sha256.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace DiffArchive;

namespace {

std::string Hex(const unsigned char* digest)
{
    std::string out;
    // Room for two hex digits and the terminator snprintf writes. The %02x format keeps a leading
    // zero, so 0x0a becomes "0a" and no digit is lost.
    char two[3];
    for (size_t i = 0; i < SHA256_DIGEST_SIZE; ++i) {
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        out += two;
    }
    return out;
}

// Hashes the text in pieces of the given size.
std::string Digest(const std::string& text, size_t piece)
{
    sha256_ctx ctx;
    sha256_begin(&ctx);
    for (size_t at = 0; at < text.size(); at += piece) {
        // The last piece may be short: 55 bytes in pieces of 7 end with one of 6. Empty text skips
        // the loop, and a piece of 0 would never end it.
        const size_t n = text.size() - at < piece ? text.size() - at : piece;
        sha256_hash(reinterpret_cast<const unsigned char*>(text.data() + at), n, &ctx);
    }
    unsigned char digest[SHA256_DIGEST_SIZE];
    sha256_end(digest, &ctx);
    return Hex(digest);
}

TEST(Sha256Test, PublishedExamples)
{
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    };
    for (const auto& c : cases) {
        // Any split of the input gives the same digest.
        for (size_t piece : {size_t(1), size_t(3), size_t(63), size_t(64), size_t(65), size_t(4096)})
            EXPECT_EQ(Digest(c.message, piece), c.digest) << c.message.size() << " bytes in pieces of " << piece;
    }
}

TEST(Sha256Test, PaddingBoundaries)
{
    // Lengths around the one-block padding limit (55, 56) and a full block.
    EXPECT_EQ(Digest(std::string(55, 'a'), 7), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
    // Padding adds one marker byte and an 8-byte length: 55 + 9 fills 64 bytes exactly, while 56 +
    // 9 = 65 spills into a second block.
    EXPECT_EQ(Digest(std::string(56, 'a'), 7), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
    EXPECT_EQ(Digest(std::string(64, 'a'), 7), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
}

} // namespace
