/*
 * Decodes one song with libsndfile and hands it to the queue as stereo at the output rate; a
 * packet here is one frame of the source file. Open checks the file and records its format, Start
 * primes the first buffers and queues them, and FeedAudioQueue carries on behind them, at most one
 * buffer per call. ReadPackets reads and resamples, carrying mPhase and the last source frame from
 * block to block. Close drops the file and buffers but keeps path and format, so a later Start can
 * open the song again.
 */
#include "TandoAppFramework/Audio/CoreAudioMusicStream.h"

#include "TandoAppFramework/Audio/AudioOutput.h"
#include "TandoAppFramework/Audio/AudioQueue.h"
#include "TandoAppFramework/Base/Log.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace Tando {

CoreAudioMusicStream::CoreAudioMusicStream(int id)
    : mBufferSize(0),
      mPacketsPerBuffer(0),
      mNumPrimedPackets(0),
      mCurrentPacket(0),
      mPacketCount(0),
      mStopped(true),
      mLooping(false),
      mId(id),
      mAudioFile(nullptr),
      mFilePosition(0),
      mNextBuffer(0),
      mPhase(0.0),
      mPrevious{0.0f, 0.0f},
      mPrimedPhase(0.0),
      mPrimedPrevious{0.0f, 0.0f}
{
}

CoreAudioMusicStream::~CoreAudioMusicStream()
{
    Close(nullptr);
}

bool CoreAudioMusicStream::Open(const std::string& path)
{
    if (!OpenFile(path, false))
        return false;
    mPath = path;
    // Half a second per buffer: stereo float at 44100 Hz is 8 bytes per frame, so 176400 bytes
    // before the limits apply.
    DeriveBufferSize(static_cast<uint32_t>(mFormat.mChannels * sizeof(float)), 0.5);
    ResetConverter();
    return true;
}

bool CoreAudioMusicStream::Reopen()
{
    return mAudioFile != nullptr || OpenFile(mPath, true);
}

bool CoreAudioMusicStream::OpenFile(const std::string& path, bool again)
{
    SF_INFO info{};
    SNDFILE* file = path.empty() ? nullptr : sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        if (again)
            Log(LogLevel::Warning, "Audio", "cannot open music %s again", path.c_str());
        else
            Log(LogLevel::Debug, "Audio", "cannot open music %s: %s", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    if (again) {
        // A file replaced since it was loaded plays only in the format it had.
        if (info.samplerate != static_cast<int>(mFormat.mSampleRate) || info.channels != mFormat.mChannels ||
            info.frames < 0) {
            Log(LogLevel::Warning, "Audio", "music %s changed its format", path.c_str());
            sf_close(file);
            return false;
        }
    } else if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames < 0) {
        Log(LogLevel::Debug, "Audio", "music %s is not mono or stereo audio", path.c_str());
        sf_close(file);
        return false;
    } else {
        mFormat.mSampleRate = info.samplerate;
        mFormat.mChannels = info.channels;
        mFormat.mFormatId = info.format;
    }
    mAudioFile = file;
    mFilePosition = 0;
    mPacketCount = static_cast<uint64_t>(info.frames);
    return true;
}

void CoreAudioMusicStream::DeriveBufferSize(uint32_t maxPacketSize, double seconds)
{
    auto size = static_cast<uint32_t>(maxPacketSize * (mFormat.mSampleRate * seconds));
    if (size > MAX_BUFFER_BYTES && size > maxPacketSize)
        size = MAX_BUFFER_BYTES;
    else if (size < MIN_BUFFER_BYTES)
        size = MIN_BUFFER_BYTES;
    mBufferSize = size;
    mPacketsPerBuffer = maxPacketSize > 0 ? size / maxPacketSize : 0;
}

void CoreAudioMusicStream::AllocateBuffers(AudioQueue*)
{
    double ratio = mFormat.mSampleRate > 0.0 ? AUDIO_SAMPLE_RATE / mFormat.mSampleRate : 1.0;
    // Sized in output frames: 1000 packets at 22050 Hz become 2000 frames, and 4 spare ones take
    // up what rounding and a carried phase add.
    auto capacity = static_cast<unsigned int>(std::ceil(mPacketsPerBuffer * ratio)) + 4;
    mBuffers.assign(NUM_BUFFERS, QueueBuffer());
    for (QueueBuffer& buffer : mBuffers) {
        buffer.mAudio.assign(static_cast<size_t>(capacity) * 2, 0.0f);
        buffer.mCapacityFrames = capacity;
    }
    mDecoded.assign(static_cast<size_t>(mPacketsPerBuffer) * static_cast<size_t>(std::max(1, mFormat.mChannels)), 0.0f);
    mNextBuffer = 0;
}

void CoreAudioMusicStream::ResetConverter()
{
    mPhase = 0.0;
    mPrevious[0] = mPrevious[1] = 0.0f;
}

uint32_t CoreAudioMusicStream::ReadPackets(uint64_t start, uint32_t count, QueueBuffer& out)
{
    out.mFrames = 0;
    out.mPackets = 0;
    // mDecoded has room for mPacketsPerBuffer frames, so a larger request would overrun it.
    count = std::min(count, mPacketsPerBuffer);
    if (mAudioFile == nullptr || count == 0)
        return 0;
    // Reading straight on needs no seek; wrapping back to frame 0 does.
    if (start != mFilePosition) {
        if (sf_seek(mAudioFile, static_cast<sf_count_t>(start), SEEK_SET) < 0) {
            Log(LogLevel::Warning, "Audio", "music %d: cannot seek to frame %llu", mId,
                static_cast<unsigned long long>(start));
            return 0;
        }
        mFilePosition = start;
    }
    sf_count_t got = sf_readf_float(mAudioFile, mDecoded.data(), count);
    if (got <= 0)
        return 0;
    mFilePosition += static_cast<uint64_t>(got);
    const auto n = static_cast<unsigned int>(got);
    const bool mono = mFormat.mChannels == 1;
    const float* in = mDecoded.data();
    // Frame -1 stands for the last frame of the previous block, which lets interpolation run
    // across the border. Mono input has one sample per frame and is read as channel 0 for both
    // sides.
    auto sample = [&](long frame, int channel) {
        if (frame < 0)
            return mPrevious[channel];
        return mono ? in[frame] : in[2 * frame + channel];
    };
    unsigned int produced = 0;
    if (mFormat.mSampleRate == AUDIO_SAMPLE_RATE) {
        produced = std::min(n, out.mCapacityFrames);
        for (unsigned int f = 0; f < produced; ++f) {
            out.mAudio[2 * f] = sample(f, 0);
            out.mAudio[2 * f + 1] = sample(f, mono ? 0 : 1);
        }
    } else {
        const double ratio = mFormat.mSampleRate / AUDIO_SAMPLE_RATE;
        while (produced < out.mCapacityFrames) {
            // Floor, not truncation, because the phase can be negative at the start of a block:
            // -0.5 must give frame -1 with a fraction of 0.5.
            auto i = static_cast<long>(std::floor(mPhase));
            // Interpolation needs the frame after i, so the block stops one frame short and the
            // next block picks up there.
            if (i + 1 >= static_cast<long>(n))
                break;
            auto frac = static_cast<float>(mPhase - static_cast<double>(i));
            for (int c = 0; c < 2; ++c) {
                int from = mono ? 0 : c;
                float a = sample(i, from);
                float b = sample(i + 1, from);
                out.mAudio[2 * produced + c] = a + (b - a) * frac;
            }
            ++produced;
            mPhase += ratio;
        }
        // Makes the phase relative to the next block. With 4 frames at 22050 Hz the ratio is 0.5:
        // phases 0 to 2.5 give 6 output frames, the loop ends at 3, and the next block starts at
        // -1, which is the frame saved below.
        mPhase -= n;
        mPrevious[0] = sample(n - 1, 0);
        mPrevious[1] = sample(n - 1, mono ? 0 : 1);
    }
    out.mFrames = produced;
    out.mPackets = n;
    // The result counts source frames, by which callers advance their position; the output frames
    // are in mFrames.
    return n;
}

bool CoreAudioMusicStream::Prime(AudioQueue* queue)
{
    // Primed buffers stay valid until DisposeBuffers empties them, so a second call has nothing to
    // read.
    if (!mPrimed.empty())
        return true;
    if (!Reopen())
        return false;
    if (mBuffers.empty())
        AllocateBuffers(queue);
    // Copied to get buffers of the right size; the loop below fills them from the beginning of the
    // song.
    mPrimed = mBuffers;
    mNumPrimedPackets = 0;
    ResetConverter();
    uint32_t request = mPacketsPerBuffer;
    for (QueueBuffer& buffer : mPrimed) {
        uint32_t got = ReadPackets(mNumPrimedPackets, request, buffer);
        mNumPrimedPackets += got;
        // A short read shrinks the following requests, and after a read of 0 the remaining buffers
        // ask for nothing and stay empty.
        request = got;
    }
    mPrimedPhase = mPhase;
    mPrimedPrevious[0] = mPrevious[0];
    mPrimedPrevious[1] = mPrevious[1];
    return true;
}

bool CoreAudioMusicStream::Start(AudioQueue* queue, bool loop)
{
    if (!Prime(queue)) {
        mStopped = true;
        return false;
    }
    mStopped = false;
    mLooping = loop;
    for (const QueueBuffer& buffer : mPrimed) {
        if (buffer.mFrames > 0)
            queue->Enqueue(buffer.mAudio.data(), buffer.mFrames);
    }
    // Feeding goes on right behind the primed frames, with the converter state they ended in, so
    // the joint is as smooth as any other block border.
    mCurrentPacket = mNumPrimedPackets;
    mPhase = mPrimedPhase;
    mPrevious[0] = mPrimedPrevious[0];
    mPrevious[1] = mPrimedPrevious[1];
    mNextBuffer = 0;
    return true;
}

bool CoreAudioMusicStream::FeedAudioQueue(AudioQueue* queue)
{
    if (mStopped || mBuffers.empty())
        return false;
    // Each buffer has the same capacity. With three of 1000 frames, feeding waits while more than
    // 2000 are queued, so that a whole buffer fits under the limit.
    const unsigned int capacity = mBuffers[0].mCapacityFrames;
    // The queue cycles three buffers: wait until one has played.
    if (queue->QueuedFrames() + capacity > NUM_BUFFERS * capacity)
        return false;
    if (mCurrentPacket >= mPacketCount) {
        // The primed start already reached the end (a song of under three
        // buffers): wrap or end here, or the song would stall.
        if (mLooping && mPacketCount > 0) {
            mCurrentPacket = 0;
            ResetConverter();
        } else {
            mStopped = true;
            queue->StopAfterQueued();
            // True brings one more call, which sees mStopped and returns false.
            return true;
        }
    }
    QueueBuffer& buffer = mBuffers[static_cast<size_t>(mNextBuffer)];
    mNextBuffer = (mNextBuffer + 1) % NUM_BUFFERS;
    uint32_t got = ReadPackets(mCurrentPacket, mPacketsPerBuffer, buffer);
    if (got == 0) {
        // The file holds fewer frames than it claims: it ends here.
        Log(LogLevel::Warning, "Audio", "music %d ends early at frame %llu", mId,
            static_cast<unsigned long long>(mCurrentPacket));
        // The shortened count makes the next call, which true brings at once, wrap or end at the
        // check above. If frame 0 already gives nothing the count becomes 0, and even a looping
        // song ends instead of trying forever.
        mPacketCount = mCurrentPacket;
        return true;
    }
    mCurrentPacket += got;
    queue->Enqueue(buffer.mAudio.data(), buffer.mFrames);
    if (mCurrentPacket >= mPacketCount) {
        if (mLooping) {
            mCurrentPacket = 0;
            // The phase and saved frame belong to the end of the song and must not be blended into
            // its beginning.
            ResetConverter();
        } else {
            mStopped = true;
            queue->StopAfterQueued();
        }
    }
    return true;
}

void CoreAudioMusicStream::DisposeBuffers(AudioQueue*)
{
    // Swapping with an empty vector gives the memory back, where clear would keep the capacity.
    // Empty mBuffers also make FeedAudioQueue return false, and an empty mPrimed makes the next
    // Start prime afresh.
    std::vector<QueueBuffer>().swap(mBuffers);
    std::vector<QueueBuffer>().swap(mPrimed);
    std::vector<float>().swap(mDecoded);
}

void CoreAudioMusicStream::Close(AudioQueue* queue)
{
    DisposeBuffers(queue);
    // The null check lets Close be called repeatedly, as when the destructor runs on a song
    // already closed.
    if (mAudioFile != nullptr) {
        sf_close(mAudioFile);
        mAudioFile = nullptr;
    }
}

} // namespace Tando
