// Where a rain balloon may come in along the top of the sky. The points counters stand in the top
// corners, over the sky, and a balloon that falls under one is hidden behind it and crowds it: so
// the balloons keep to the width that lies under no counter, whatever the window's shape.
#pragma once

#include <vector>

namespace game::RainLanes {

struct Span {
    float from = 0, to = 0;
};

// A place in `range` outside every blocked span, from `u` (0..1) spread evenly over what is left;
// with nothing left, the middle of the range. The spans may overlap and reach past the range.
float Pick(Span range, std::vector<Span> blocked, float u);

}  // namespace game::RainLanes
