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

} // namespace FuzzSeeds
