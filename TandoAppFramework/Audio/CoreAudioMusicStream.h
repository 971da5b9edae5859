#pragma once

// One song: its file, its buffers and its position. The song is decoded from
// the file in buffers of about half a second, converted to the output's
// stereo rate; its first three buffers are read when it is primed and kept,
// so that a start plays at once. A looping song runs from its last frame
// straight into its first. Open reads the format and may be followed by
// Close at once: the song keeps its path and format, and priming opens the
// file again, so only a song about to play holds a decoder and buffers.
//
// Threads: the feeding thread calls FeedAudioQueue; the owner calls the rest;
// the owner's feed lock keeps them apart.

#include <cstdint>
#include <string>
#include <vector>

struct sf_private_tag;

namespace Tando {

class AudioQueue;

// A song file's data format.
struct MusicFormat {
    double mSampleRate = 0.0;
    int mChannels = 0;
    int mFormatId = 0; // the sound-file library's format code; 0: none
};

// Stereo frames at the output rate on their way into the queue.
struct QueueBuffer {
    std::vector<float> mAudio; // capacity x 2 samples
    unsigned int mCapacityFrames = 0;
    unsigned int mFrames = 0;  // filled
    unsigned int mPackets = 0; // file frames they came from
};

class CoreAudioMusicStream {
public:
    static constexpr int NUM_BUFFERS = 3;
    // Bounds of one buffer in bytes of decoded frames.
    static constexpr uint32_t MAX_BUFFER_BYTES = 0x50000;
    static constexpr uint32_t MIN_BUFFER_BYTES = 0x4000;

    explicit CoreAudioMusicStream(int id);
    ~CoreAudioMusicStream();
    CoreAudioMusicStream(const CoreAudioMusicStream&) = delete;
    CoreAudioMusicStream& operator=(const CoreAudioMusicStream&) = delete;

    int id() const { return mId; }
    const MusicFormat& Format() const { return mFormat; }

    bool Open(const std::string& path);
    // The file is open or its buffers are held.
    bool HoldsResources() const { return mAudioFile != nullptr || !mBuffers.empty() || !mPrimed.empty(); }
    // Buffer size for `seconds` of the file; one packet is one decoded frame.
    void DeriveBufferSize(uint32_t maxPacketSize, double seconds);
    void AllocateBuffers(AudioQueue* queue);
    // Opens the file again if it was closed, and reads the first three
    // buffers once; false when the file cannot be read any more.
    bool Prime(AudioQueue* queue);
    // Queues the primed start; feeding goes on after it. False when the
    // song could not be primed.
    bool Start(AudioQueue* queue, bool loop);
    // Feeding thread: reads the next buffer into the queue when it has room
    // for one. True when it queued or ended something.
    bool FeedAudioQueue(AudioQueue* queue);
    void DisposeBuffers(AudioQueue* queue);
    // Frees the buffers and closes the file; the song can still be primed.
    void Close(AudioQueue* queue);

    uint32_t mBufferSize; // bytes of decoded frames per buffer
    uint32_t mPacketsPerBuffer;
    uint32_t mNumPrimedPackets;
    uint64_t mCurrentPacket;
    uint64_t mPacketCount;
    bool mStopped;
    bool mLooping;

private:
    // Reads up to `count` packets from `start` and converts them into `out`;
    // returns the packets read.
    uint32_t ReadPackets(uint64_t start, uint32_t count, QueueBuffer& out);
    void ResetConverter();
    bool Reopen();
    // Opens the file and reads its format: the song's format the first time,
    // the one it must still have when opened again.
    bool OpenFile(const std::string& path, bool again);

    int mId;
    std::string mPath;
    MusicFormat mFormat;
    sf_private_tag* mAudioFile;
    uint64_t mFilePosition;
    std::vector<QueueBuffer> mBuffers;
    std::vector<QueueBuffer> mPrimed;
    int mNextBuffer;
    std::vector<float> mDecoded; // one read of the file's own frames

    // Linear rate conversion, carried across reads: the next output frame
    // lies mPhase input frames after the first frame of the next read; frame
    // -1 is the last frame of the previous read.
    double mPhase;
    float mPrevious[2];
    double mPrimedPhase;
    float mPrimedPrevious[2];
};

} // namespace Tando
