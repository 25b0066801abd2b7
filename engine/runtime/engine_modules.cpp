#include "engine/runtime/engine_modules.h"

#include "engine/animation/animation_module.h"
#include "engine/audio/audio_module.h"
#include "engine/particles/register_particle_types.h"
#include "engine/physics/register_physics_types.h"
#include "engine/runtime/input_module.h"
#include "engine/runtime/platform_module.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/service_installer.h"
#include "engine/ui/register_ui_types.h"

namespace engine {

void AddEngineModules() {
    AddPlatformInstallers();  // the window (or the headless picture) and the renderer
    RegisterInputTypes();     // the input system and the tap, swipe, key and tilt commands
    RegisterUiTypes();
    RegisterPhysicsTypes();
    RegisterParticleTypes();
    RegisterAnimationTypes();
    RegisterAudioTypes();
    RegisterServiceInstaller();  // the store, analytics, languages, clock and adverts of the run
    // Headless runs have no sound device; their sources keep time on the silent backend.
    Runtime::AddInstaller("audio", InstallOrder::kAudio,
                          [](Runtime& rt) { InstallAudio(rt.world(), rt.options().headless); });
}

}  // namespace engine
