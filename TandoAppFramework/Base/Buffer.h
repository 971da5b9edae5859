#pragma once

#include <cstdint>
#include <vector>

#include "TandoAppFramework/Base/TandoString.h"
#include "Win32Fakery/Utf8.h"

namespace Tando {

// A whole file's bytes. It has no read cursor: readers take the data pointer
// and the length and walk the bytes themselves.
class Buffer {
public:
    std::vector<unsigned char> mData;
    // Length of the content in bits; always 8 times the byte count.
    int32_t mDataBitSize;

    // The bit size must fit an int32_t, which caps the content at this many bytes.
    static constexpr int MAX_DATA_LEN = INT32_MAX / 8;

    Buffer();
    virtual ~Buffer();

    void Clear();
    // Replaces the content with a copy of len bytes at data (data may point
    // into this buffer). A negative length, a null pointer with bytes, or a
    // length above MAX_DATA_LEN leaves the buffer empty.
    void SetData(const unsigned char* data, int len);

    // Null when the buffer is empty.
    const unsigned char* GetDataPtr() const;
    int GetDataLen() const;

    // Decodes the content as UTF-8. A byte-order mark as the very first
    // character is dropped; decoding stops silently at the first sequence that
    // cannot be decoded, keeping what came before it.
    TandoString UTF8ToWideString() const;
};

} // namespace Tando
