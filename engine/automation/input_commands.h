// The automation commands of input (scripts and the control protocol):
//   tap-world X Y             press and release at a world point (through the main camera)
//   tap-screen X Y            press and release at a pixel (origin bottom-left)
//   tap-object PATH           press and release on the object at PATH (its control's rectangle,
//                             its collider, its renderer, else its position) or, failing that,
//                             on the first active object of that name
//   tap-label TEXT            press and release on the active object whose visible Text or
//                             TextMesh reads exactly TEXT
//   swipe X0 Y0 X1 Y1 SECONDS a pointer drag in pixels over that time, a step each frame
//   key NAME                  a key down for one frame, up on the next
//   tilt AX AY AZ             the device's acceleration, in g
// A tap presses on the next frame and releases on the one after; taps and swipes queue behind
// one another. The answers name the pixel and what a press there reaches now.
#pragma once

#include "engine/base/status.h"
#include "engine/core/math.h"

#include <string>

namespace engine {

class GameObject;

void RegisterInputCommands();

// Where a tap on the object lands on the screen, or nothing (with the reason).
Result<Vec2> ScreenPointOf(GameObject& object);
// The active object whose visible text reads exactly `text`, or nullptr.
GameObject* FindVisibleLabel(const std::string& text);

}  // namespace engine
