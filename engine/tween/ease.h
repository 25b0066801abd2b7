// Easing curves: each maps the share of a tween's time that has passed (0..1) to the share of
// the way it has come (0..1). None of them overshoots, so a value never leaves its two ends.
#pragma once

namespace engine {

enum class Ease { Linear, OutQuad, InSine, InOutSine, InCirc, InBounce };

// Every tween eases out-quad unless told otherwise: it starts briskly and settles gently.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased share at `t` (clamped to 0..1); 0 maps to 0 and 1 to 1 exactly.
float ApplyEase(Ease ease, float t);

}  // namespace engine
