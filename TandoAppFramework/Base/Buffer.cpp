/*
 * Keeps a byte vector and its bit count in step, and decodes the bytes to wide text on request.
 * SetData validates, copies and swaps, while the readers derive pointer and length from those two
 * fields, so code that changes mData directly must update mDataBitSize too.
 */
#include "TandoAppFramework/Base/Buffer.h"
#include "TandoAppFramework/Base/Log.h"

#include <cstdio>

namespace Tando {

Buffer::Buffer()
    : mDataBitSize(0)
{
}

Buffer::~Buffer() {}

void Buffer::Clear()
{
    mData.clear();
    mDataBitSize = 0;
}

void Buffer::SetData(const unsigned char* data, int len)
{
    if (len < 0 || len > MAX_DATA_LEN || (data == nullptr && len > 0)) {
        Tando::Log(Tando::LogLevel::Error, "Buffer", "Buffer::SetData: refusing %d bytes", len);
        Clear();
        return;
    }
    // Copy before dropping the old content: data may point into it.
    std::vector<unsigned char> copy(data, data + len);
    mData.swap(copy);
    mDataBitSize = static_cast<int32_t>(mData.size()) * 8;
}

const unsigned char* Buffer::GetDataPtr() const
{
    return mData.empty() ? nullptr : mData.data();
}

int Buffer::GetDataLen() const
{
    // Rounds up to whole bytes: 9 bits would give 2.
    return (mDataBitSize + 7) / 8;
}

TandoString Buffer::UTF8ToWideString() const
{
    TandoString result;
    const char* text = reinterpret_cast<const char*>(GetDataPtr());
    int remaining = GetDataLen();
    // One slot per byte is enough, as each decoded character uses at least one.
    result.reserve(remaining);
    bool first = true;
    while (remaining > 0) {
        wchar_t ch;
        int used = GetUTF8Char(&text, remaining, &ch);
        if (used == 0)
            break;
        remaining -= used;
        bool isLeadingBom = first && ch == 0xFEFF;
        first = false;
        if (!isLeadingBom)
            result.push_back(ch);
    }
    return result;
}

} // namespace Tando
