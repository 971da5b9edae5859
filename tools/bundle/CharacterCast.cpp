/*
 * Keeps one constant row per character and looks rows up by index; a row's position is its index,
 * so reordering rows changes who each index means.
 */
#include "tools/bundle/CharacterCast.h"

#include <algorithm>

namespace ZindleBundle {

namespace {

// Colours follow the game's character colour table.
const CastMember CAST[CHARACTER_COUNT] = {
    {"Torvek", "Guide", "Super Guide", 0x65AAF5},
    {"Dunro", "Multiball", "Multiball", 0x9BD54D},
    {"Zefira", "Pyramid", "Pyramid", 0xF3C13E},
    {"Gloobix", "SpaceBlast", "Space Blast", 0xCB43FF},
    {"Crustov", "Flippers", "Flippers", 0x28E5FF},
    {"Hollisk", "SpookyBall", "Spooky Ball", 0x7C2C45},
    {"Vennia", "FlowerPower", "Flower Power", 0xFEB0E0},
    {"Brusko", "LuckySpin", "Lucky Spin", 0xF55E57},
    {"Smoldreth", "Fireball", "Fireball", 0xFED811},
    {"Wexu", "ZenBall", "Zen Ball", 0x938F8E},
    {"Selkari", "Chainlightning", "Electrobolt", 0xAD3EFD},
};

} // namespace

// The reference points into the static table, so callers may keep it and must not free it.
const CastMember& CastOf(int index)
{
    // Out-of-range indices get the nearest end row: -1 gives Torvek, 11 gives Selkari.
    return CAST[std::clamp(index, 0, CHARACTER_COUNT - 1)];
}

} // namespace ZindleBundle
