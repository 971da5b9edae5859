// Seeds of the curve-text fuzz target: both versions, every flag, tangents,
// step characters and a text without a comma.

#include <string>

#include "support/FuzzSeeds.h"

namespace {

using FuzzSeeds::Bytes;

std::vector<Bytes> CurveTextSeeds()
{
    const char* texts[] = {
        "a0,1,0.01,#          #~",
        "b#0,10,0.1,4,#  A  #~   M",
        "b+0,1,0,1,#8##          #~###",
        "b;-2.5,3,0.25,2,~$#%",
        "b3,0,1,0.02,1,#~#~#~",
        "a,,,",
        "b#",
    };
    std::vector<Bytes> seeds;
    for (const char* t : texts) {
        const std::string s(t);
        seeds.emplace_back(s.begin(), s.end());
    }
    return seeds;
}

FuzzSeeds::SeedRegistrar gCurveTextSeeds("CurveText", CurveTextSeeds);

} // namespace
