// Throughput of the archive code's own SHA-256 and of its streaming inflater,
// the latter against a plain zlib inflate of the same data in the same run.

#include "DiffArcLib/Sha256.h"
#include "DiffArcLib/ZipIn.h"
#include "LinuxShell/HeapSettings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <time.h>
#include <vector>
#include <zlib.h>

namespace {

// The content update inflates inside the game, which keeps large freed
// blocks in its heap rather than trimming them: measured under the same
// policy. Without it, each run's output ring is mapped and page-faulted
// afresh while zlib writes into the benchmark's reused buffer, and the ratio
// measures the kernel's page faults rather than the inflater.
const bool gHeapConfigured = [] {
    Tando::ConfigureHeap();
    return true;
}();

// Content-like bytes: words from a small vocabulary with some noise, so
// deflate finds matches as it would in real content files.
std::vector<unsigned char> ContentLikeData(size_t size)
{
    static const char* words[] = {"image", "layer", "peg",           "board",  "launcher", "bucket", "0.25",
                                  "1024",  "true",  "<item name=\"", "\"/>\n", "font",     "sound",  "level"};
    std::mt19937 generator(7);
    std::vector<unsigned char> data;
    data.reserve(size);
    while (data.size() < size) {
        const char* word = words[generator() % (sizeof words / sizeof words[0])];
        while (*word != 0 && data.size() < size)
            data.push_back(static_cast<unsigned char>(*word++));
        if (generator() % 8 == 0 && data.size() < size)
            data.push_back(static_cast<unsigned char>(generator()));
    }
    return data;
}

const std::vector<unsigned char>& Plain()
{
    static const std::vector<unsigned char> data = ContentLikeData(size_t(8) << 20);
    return data;
}

const std::vector<unsigned char>& Packed()
{
    static const std::vector<unsigned char> packed = [] {
        const auto& plain = Plain();
        uLongf size = compressBound(static_cast<uLong>(plain.size()));
        std::vector<unsigned char> out(size);
        compress2(out.data(), &size, plain.data(), static_cast<uLong>(plain.size()), 6);
        out.resize(size);
        return out;
    }();
    return packed;
}

void Sha256(benchmark::State& state)
{
    const auto& data = Plain();
    unsigned char digest[DiffArchive::SHA256_DIGEST_SIZE];
    for (auto _ : state) {
        DiffArchive::sha256_ctx ctx;
        DiffArchive::sha256_begin(&ctx);
        DiffArchive::sha256_hash(data.data(), data.size(), &ctx);
        DiffArchive::sha256_end(digest, &ctx);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(Sha256)->Unit(benchmark::kMillisecond);

// The archive loader's way: 2 KB pieces in, whole body out of the ring.
size_t InflateWithZipIn(std::vector<unsigned char>* out)
{
    const auto& packed = Packed();
    DiffArchive::ZipIn zip(2);
    zip.SetOutputLimit(size_t(1) << 30);
    for (size_t at = 0; at < packed.size(); at += 2048) {
        const unsigned long n = static_cast<unsigned long>(std::min<size_t>(2048, packed.size() - at));
        zip.AddData(packed.data() + at, 1, n);
    }
    zip.Flush();
    const unsigned long available = zip.GetDataAvailable();
    out->resize(available);
    return zip.ReadData(out->data(), 1, available);
}

// Plain zlib into one buffer of the known size.
size_t InflateWithZlib(std::vector<unsigned char>* out)
{
    const auto& packed = Packed();
    out->resize(Plain().size());
    uLongf size = static_cast<uLongf>(out->size());
    uncompress(out->data(), &size, packed.data(), static_cast<uLong>(packed.size()));
    return size;
}

void InflateZipIn(benchmark::State& state)
{
    std::vector<unsigned char> out;
    for (auto _ : state)
        benchmark::DoNotOptimize(InflateWithZipIn(&out));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Plain().size()));
}
BENCHMARK(InflateZipIn)->Unit(benchmark::kMillisecond);

void InflateZlib(benchmark::State& state)
{
    std::vector<unsigned char> out;
    for (auto _ : state)
        benchmark::DoNotOptimize(InflateWithZlib(&out));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Plain().size()));
}
BENCHMARK(InflateZlib)->Unit(benchmark::kMillisecond);

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Both in alternation within one benchmark, so the ratio compares runs on
// the same machine state: time of the streaming inflater / time of zlib.
// One untimed run of each first: the data is made and the heap has grown to
// its working size, so neither side pays for first-touch page faults that
// the other side's reused buffer does not. On a shared machine the wall
// clock counts time spent waiting for a core, so the ratio of the thread's
// processor time is given too.
void InflateRatio(benchmark::State& state)
{
    std::vector<unsigned char> a;
    std::vector<unsigned char> b;
    InflateWithZipIn(&a);
    InflateWithZlib(&b);
    if (a != Plain() || b != Plain()) {
        state.SkipWithError("an inflater gave other bytes");
        return;
    }
    double zipIn = 0;
    double zlib = 0;
    double zipInCpu = 0;
    double zlibCpu = 0;
    for (auto _ : state) {
        const double c0 = ThreadSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(InflateWithZipIn(&a));
        const auto t1 = std::chrono::steady_clock::now();
        const double c1 = ThreadSeconds();
        benchmark::DoNotOptimize(InflateWithZlib(&b));
        const auto t2 = std::chrono::steady_clock::now();
        const double c2 = ThreadSeconds();
        zipIn += std::chrono::duration<double>(t1 - t0).count();
        zlib += std::chrono::duration<double>(t2 - t1).count();
        zipInCpu += c1 - c0;
        zlibCpu += c2 - c1;
    }
    const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(Plain().size());
    state.counters["ZipIn_MBps"] = bytes / zipIn / 1e6;
    state.counters["zlib_MBps"] = bytes / zlib / 1e6;
    state.counters["time_ratio"] = zipIn / zlib;
    state.counters["cpu_ratio"] = zipInCpu / zlibCpu;
}
BENCHMARK(InflateRatio)->Unit(benchmark::kMillisecond);

} // namespace
