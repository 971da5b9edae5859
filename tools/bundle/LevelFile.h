#pragma once

// Level files as the game reads them: version, the record-variant flag and
// the list of object records, written and read with the game's own object
// code and data serialiser.

#include "tools/bundle/LevelKit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZindleBundle {

extern const int LEVEL_FILE_VERSION;

// The file's bytes for the objects.
std::vector<uint8_t> LevelFileBytes(ObjectList& objects);
bool WriteLevelFile(const std::string& path, ObjectList& objects, std::string* error);

// Reads a level file into *objects; false with *error set on a file the game
// would refuse.
bool ReadLevelBytes(const std::vector<uint8_t>& bytes, ObjectList* objects, std::string* error);
bool ReadLevelFile(const std::string& path, ObjectList* objects, std::string* error);

} // namespace ZindleBundle
