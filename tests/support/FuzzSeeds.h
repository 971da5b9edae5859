#pragma once

// Starting inputs of the fuzz targets, made by the tests' own fixture code:
// one list of files per target name (the names of fuzz/targets/<Name>Fuzz.cpp).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace FuzzSeeds {

typedef std::vector<uint8_t> Bytes;

std::map<std::string, std::vector<Bytes>> MakeSeeds();

// Seeds of targets whose fixtures need the game itself, registered by the
// programs that link it; MakeSeeds adds them.
typedef std::vector<Bytes> (*SeedMaker)();
std::map<std::string, SeedMaker>& MoreSeedMakers();

struct SeedRegistrar {
    SeedRegistrar(const char* name, SeedMaker maker) { MoreSeedMakers()[name] = maker; }
};

} // namespace FuzzSeeds
