#pragma once

// One fuzz target: an entry that takes one input of any bytes and must neither
// crash nor leak nor hang on it. Built two ways: with clang and libFuzzer (each
// target its own program, the entry becoming LLVMFuzzerTestOneInput), and into
// the regular test build, where every entry is registered by name so the
// replay test can feed it the kept inputs.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace ZindleFuzz {

typedef int (*Entry)(const uint8_t* data, size_t size);

// Every target linked into the program, by name.
std::map<std::string, Entry>& Targets();

struct Registrar {
    Registrar(const char* name, Entry entry) { Targets()[name] = entry; }
};

// Writes the bytes to a file of this process's scratch folder (one name per
// use, replaced on every call) and returns its path. The folder is under
// $ZINDLE_TEST_TMP when set, else in /dev/shm or /tmp.
std::string ScratchFile(const std::string& name, const uint8_t* data, size_t size);
// The scratch folder itself, ending in '/'.
const std::string& ScratchFolder();

} // namespace ZindleFuzz

#ifdef ZINDLE_LIBFUZZER
#define ZINDLE_FUZZ_TARGET(name)                                                                                       \
    static int ZindleFuzz_##name(const uint8_t* data, size_t size);                                                    \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)                                            \
    {                                                                                                                  \
        return ZindleFuzz_##name(data, size);                                                                          \
    }                                                                                                                  \
    static int ZindleFuzz_##name(const uint8_t* data, size_t size)
#else
#define ZINDLE_FUZZ_TARGET(name)                                                                                       \
    static int ZindleFuzz_##name(const uint8_t* data, size_t size);                                                    \
    static ZindleFuzz::Registrar gZindleFuzzRegistrar_##name(#name, ZindleFuzz_##name);                                \
    static int ZindleFuzz_##name(const uint8_t* data, size_t size)
#endif
