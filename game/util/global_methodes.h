// The game's colour vocabulary: balloons, rockets and effects keep a colour name and turn it into
// a colour here. (More shared helpers of GlobalMethodes live beside this file.)
#pragma once

#include "engine/core/math.h"
#include "game/core/global_enums.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game::GlobalMethodes {

// Every value gives a colour: names outside the table (8, below -1, above 10) are opaque white.
engine::Color GetColorFromEnumColorName(GlobalEnums::enumColorNames enumColorName);
engine::Color GetColorFromEnumColorName(int32_t enumColorName);

// One of blue, red, yellow, green, orange, magenta, from a generator seeded anew with the
// millisecond tick counter on every call (so calls within one millisecond agree).
GlobalEnums::enumColorNames GetRandomColorEnum();
// The draw behind it, for a given seed.
GlobalEnums::enumColorNames RandomColorEnumFromSeed(uint64_t seed);
// The candidates of the random balloon colour, in their order.
const std::vector<GlobalEnums::enumColorNames>& RandomColorCandidates();

// The average of the colours, alpha included; transparent black for none.
engine::Color CombineColors(const std::vector<engine::Color>& aColors);

// Fades the sprite renderers of the active object of that name and of its active descendants
// to `fadeEnd` alpha over `duration` seconds. Nothing happens when no active object has the name.
void FadeGOWithChildren(const std::string& GoName, float fadeEnd, float duration);

}  // namespace game::GlobalMethodes
