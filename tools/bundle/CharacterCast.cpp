#include "tools/bundle/CharacterCast.h"

#include <algorithm>

namespace ZindleBundle {

namespace {

// Colours follow the game's character colour table.
const CastMember CAST[CHARACTER_COUNT] = {
    {"Torvek", "Guide", 0x65AAF5},       {"Dunro", "Multiball", 0x9BD54D},        {"Zefira", "Pyramid", 0xF3C13E},
    {"Gloobix", "SpaceBlast", 0xCB43FF}, {"Crustov", "Flippers", 0x28E5FF},       {"Hollisk", "SpookyBall", 0x7C2C45},
    {"Vennia", "FlowerPower", 0xFEB0E0}, {"Brusko", "LuckySpin", 0xF55E57},       {"Smoldreth", "Fireball", 0xFED811},
    {"Wexu", "ZenBall", 0x938F8E},       {"Selkari", "Chainlightning", 0xAD3EFD},
};

} // namespace

const CastMember& CastOf(int index)
{
    return CAST[std::clamp(index, 0, CHARACTER_COUNT - 1)];
}

} // namespace ZindleBundle
