#pragma once

// Streaming zlib inflater: compressed bytes are pushed in with AddData and
// Flush, decompressed bytes collect in a ring and are pulled out as whole
// items with ReadData. Input is gathered in 64 KB and inflated when the
// buffer is full and more is waiting, or at Flush.

#include "DiffArcLib/CircularBuffer.h"

#include <cstddef>
#include <memory>
#include <zlib.h>

namespace DiffArchive {

class ZipIn {
public:
    static constexpr unsigned long INPUT_SIZE = 65536;
    static constexpr unsigned long OUTPUT_STEP = 72089;
    // Decompressed bytes an inflater produces at most unless told otherwise:
    // a small compressed file must not be able to fill the memory.
    static constexpr size_t DEFAULT_OUTPUT_LIMIT = size_t(64) << 20;

    // dataType goes into the stream's data-type field; it does not change
    // decompression.
    explicit ZipIn(int dataType);
    ~ZipIn();

    ZipIn(const ZipIn&) = delete;
    ZipIn& operator=(const ZipIn&) = delete;

    // Accepts count items of size bytes of compressed input; returns how
    // many were accepted (fewer after a decompression error, 0 once failed).
    unsigned long AddData(const void* data, unsigned long size, unsigned long count);
    // Inflates the buffered input; true when the compressed stream ended in
    // this call.
    bool Flush();
    // Copies up to count whole items of size bytes of decompressed data;
    // returns how many were copied. A partial item stays unread.
    unsigned long ReadData(void* out, unsigned long size, unsigned long count);
    // Decompressed bytes not yet read.
    unsigned long GetDataAvailable() const;

    // Producing more decompressed bytes than this in all fails the inflater.
    void SetOutputLimit(size_t bytes) { mOutputLimit = bytes; }
    bool HasFailed() const { return mFailed; }
    // Whether the output limit stopped the inflater.
    bool LimitReached() const { return mLimitReached; }

private:
    // Inflates the input buffer into the ring and empties the buffer; true
    // when the stream ended.
    bool InflatePass();

    z_stream mStream;
    std::unique_ptr<unsigned char[]> mInput;
    unsigned long mInputLength;
    CircularBuffer mOutput;
    bool mFailed;
    bool mInitFailed;
    size_t mOutputLimit;
    size_t mProduced;
    bool mLimitReached;
};

} // namespace DiffArchive
