// Setting up the animation module: the clip and controller loaders and the component types.
#pragma once

namespace engine {

void RegisterAnimationTypes();

}  // namespace engine
