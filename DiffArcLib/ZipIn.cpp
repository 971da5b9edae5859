#include "DiffArcLib/ZipIn.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace DiffArchive {

ZipIn::ZipIn(int dataType)
    : mStream(),
      mInput(new unsigned char[INPUT_SIZE]),
      mInputLength(0),
      mOutput(0),
      mFailed(false),
      mInitFailed(false),
      mOutputLimit(DEFAULT_OUTPUT_LIMIT),
      mProduced(0),
      mLimitReached(false)
{
    mStream.zalloc = Z_NULL;
    mStream.zfree = Z_NULL;
    mStream.opaque = Z_NULL;
    mStream.data_type = dataType;
    if (inflateInit(&mStream) != Z_OK) {
        mFailed = true;
        mInitFailed = true;
    }
}

ZipIn::~ZipIn()
{
    if (!mInitFailed)
        inflateEnd(&mStream);
}

bool ZipIn::InflatePass()
{
    bool ended = false;
    mStream.next_in = mInput.get();
    mStream.avail_in = static_cast<uInt>(mInputLength);
    for (;;) {
        // Straight into the ring: no staging area to copy out of.
        size_t room = 0;
        unsigned char* area = mOutput.PrepareWrite(OUTPUT_STEP, &room);
        if (!area) {
            mFailed = true;
            break;
        }
        // The whole free run: zlib copies each call's last 32 KB into its
        // window, so fewer, larger calls copy less.
        room = std::min<size_t>(room, UINT32_MAX);
        mStream.next_out = area;
        mStream.avail_out = static_cast<uInt>(room);
        const int result = inflate(&mStream, Z_NO_FLUSH);
        // No progress because the input is used up: the stream simply wants
        // more, which is no error (it happens after an exactly full area).
        if (result == Z_BUF_ERROR && mStream.avail_in == 0)
            break;
        if (result != Z_OK && result != Z_STREAM_END) {
            mFailed = true;
            break;
        }
        const size_t produced = room - mStream.avail_out;
        if (produced > mOutputLimit - mProduced) {
            mLimitReached = true;
            mFailed = true;
            break;
        }
        mOutput.CommitWrite(produced);
        mProduced += produced;
        if (result == Z_STREAM_END) {
            ended = true;
            break;
        }
        if (mStream.avail_out != 0)
            break;
    }
    // Whatever the stream did not take, such as bytes after its end, is dropped.
    mInputLength = 0;
    return ended;
}

unsigned long ZipIn::AddData(const void* data, unsigned long size, unsigned long count)
{
    if (mFailed || size == 0 || count == 0 || size > INPUT_SIZE)
        return 0;

    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    unsigned long accepted = 0;
    unsigned long remaining = count;
    while (remaining > 0) {
        unsigned long k = (INPUT_SIZE - mInputLength) / size;
        if (k > remaining)
            k = remaining;
        std::memcpy(mInput.get() + mInputLength, bytes, k * size);
        mInputLength += k * size;
        remaining -= k;
        if (remaining > 0 && mInputLength >= INPUT_SIZE - size)
            InflatePass();
        accepted += k;
        bytes += k * size;
        if (mFailed)
            return accepted;
    }
    return accepted;
}

bool ZipIn::Flush()
{
    if (mFailed || mInputLength == 0)
        return false;
    return InflatePass();
}

unsigned long ZipIn::ReadData(void* out, unsigned long size, unsigned long count)
{
    if (size == 0 || count == 0)
        return 0;
    unsigned long items = static_cast<unsigned long>(mOutput.GetStored() / size);
    if (items > count)
        items = count;
    const size_t bytes = static_cast<size_t>(items) * size;
    mOutput.PeekData(static_cast<unsigned char*>(out), bytes);
    mOutput.Advance(bytes);
    return items;
}

unsigned long ZipIn::GetDataAvailable() const
{
    return static_cast<unsigned long>(mOutput.GetStored());
}

} // namespace DiffArchive
