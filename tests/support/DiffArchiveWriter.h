/*
 * Old entries, new entries and instructions collect in three separate byte buffers, each with its
 * own count, and are joined into one body only on request. That body is then deflated behind a
 * short uncompressed header to give a file's bytes. Calls for the three groups may be interleaved
 * freely, but within a group the call order is the byte order. Indices, offsets and digests are
 * written as given and not checked against each other.
 */
#pragma once

// Builds differential archives for tests, valid or deliberately broken: the
// body is assembled from raw little-endian fields, so a test can put any
// value in any field.

#include "DiffArcLib/Sha256.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>
#include <zlib.h>

namespace TandoTest {

using Bytes = std::vector<unsigned char>;

// Shifting the value, not copying its memory, fixes the order on any host: 0x01020304 becomes 04
// 03 02 01.
inline void PutU32(Bytes* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out->push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Writes no length and no terminator; a caller that needs a length puts it first.
inline void PutBytes(Bytes* out, const std::string& bytes)
{
    out->insert(out->end(), bytes.begin(), bytes.end());
}

inline Bytes Digest(const std::string& content)
{
    DiffArchive::sha256_ctx ctx;
    DiffArchive::sha256_begin(&ctx);
    DiffArchive::sha256_hash(reinterpret_cast<const unsigned char*>(content.data()), content.size(), &ctx);
    Bytes digest(DiffArchive::SHA256_DIGEST_SIZE);
    DiffArchive::sha256_end(digest.data(), &ctx);
    return digest;
}

inline Bytes Deflate(const Bytes& body, int level = 6)
{
    // compress2 reads size as the room available and overwrites it with the bytes used, so the
    // buffer starts at the worst case and is cut down afterwards.
    uLongf size = compressBound(static_cast<uLong>(body.size()));
    Bytes out(size);
    compress2(out.data(), &size, body.data(), static_cast<uLong>(body.size()), level);
    out.resize(size);
    return out;
}

class DiffArchiveWriter {
public:
    struct Block {
        uint32_t oldOffset;
        uint32_t oldLength;
        std::string data;
    };

    // An entry with the digest of content; the name's UTF-16 units are given
    // one per character.
    void OldEntry(uint32_t index, const std::u16string& name, const std::string& content)
    {
        Entry(&mOld, index, name, Digest(content));
        ++mOldCount;
    }
    void NewEntry(uint32_t index, const std::u16string& name, const std::string& content)
    {
        Entry(&mNew, index, name, Digest(content));
        ++mNewCount;
    }
    // Takes the digest as it is, so it can disagree with any content.
    void OldEntryDigest(uint32_t index, const std::u16string& name, const Bytes& digest)
    {
        Entry(&mOld, index, name, digest);
        ++mOldCount;
    }

    void Remove(uint32_t oldIndex)
    {
        PutBytes(&mInstructions, "DELE");
        PutU32(&mInstructions, oldIndex);
        ++mInstructionCount;
    }
    void Add(uint32_t newIndex, const std::string& data)
    {
        // The trailing space keeps this tag at four bytes, like DELE and CHNG.
        PutBytes(&mInstructions, "ADD ");
        PutU32(&mInstructions, newIndex);
        PutU32(&mInstructions, static_cast<uint32_t>(data.size()));
        PutBytes(&mInstructions, data);
        ++mInstructionCount;
    }
    // Each block is four 32-bit fields and then its data. One block holding "xyz" takes 16 + 3
    // bytes after the 16 bytes of tag, indices and block count, 35 in all.
    void Change(uint32_t oldIndex, uint32_t newIndex, const std::vector<Block>& blocks)
    {
        PutBytes(&mInstructions, "CHNG");
        PutU32(&mInstructions, oldIndex);
        PutU32(&mInstructions, newIndex);
        PutU32(&mInstructions, static_cast<uint32_t>(blocks.size()));
        for (const Block& block : blocks) {
            PutU32(&mInstructions, block.oldOffset);
            PutU32(&mInstructions, block.oldLength);
            PutU32(&mInstructions, 0);
            PutU32(&mInstructions, static_cast<uint32_t>(block.data.size()));
            PutBytes(&mInstructions, block.data);
        }
        ++mInstructionCount;
    }
    // Raw bytes appended to the instructions, counted as one instruction.
    void RawInstruction(const Bytes& bytes)
    {
        mInstructions.insert(mInstructions.end(), bytes.begin(), bytes.end());
        ++mInstructionCount;
    }

    // Leaves the buffers untouched, so it can be called again after more entries or instructions
    // are added.
    Bytes Body() const
    {
        Bytes body;
        PutU32(&body, mOldCount);
        body.insert(body.end(), mOld.begin(), mOld.end());
        PutU32(&body, mNewCount);
        body.insert(body.end(), mNew.begin(), mNew.end());
        PutU32(&body, mInstructionCount);
        body.insert(body.end(), mInstructions.begin(), mInstructions.end());
        return body;
    }

    // Static, so a test can alter the result of Body() before it is packed. The bytes of
    // afterStream follow the deflated data uncompressed.
    static Bytes FileFromBody(const Bytes& body, const Bytes& afterStream = Bytes())
    {
        Bytes file;
        PutBytes(&file, "DIFFARCH");
        PutU32(&file, 0);
        const Bytes packed = Deflate(body);
        file.insert(file.end(), packed.begin(), packed.end());
        file.insert(file.end(), afterStream.begin(), afterStream.end());
        return file;
    }

    Bytes File() const { return FileFromBody(Body()); }

    static void Save(const std::string& path, const Bytes& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    static void Entry(Bytes* out, uint32_t index, const std::u16string& name, const Bytes& digest)
    {
        PutU32(out, index);
        PutU32(out, 0x80);
        // No length goes before the digest, so one that is not SHA256_DIGEST_SIZE bytes long
        // shifts every field after it.
        out->insert(out->end(), digest.begin(), digest.end());
        // The length counts UTF-16 units, not bytes: u"ab" gives 2, then 61 00 62 00.
        PutU32(out, static_cast<uint32_t>(name.size()));
        for (char16_t unit : name) {
            out->push_back(static_cast<unsigned char>(unit & 0xFF));
            out->push_back(static_cast<unsigned char>(unit >> 8));
        }
    }

    Bytes mOld;
    Bytes mNew;
    Bytes mInstructions;
    // Counts are kept apart from the buffers because entries and instructions vary in size, so the
    // number cannot be had from the byte length.
    uint32_t mOldCount = 0;
    uint32_t mNewCount = 0;
    uint32_t mInstructionCount = 0;
};

} // namespace TandoTest
