// What the task level asks of the world outside its scene: the persistent sound, effects and
// advert managers, and where the screen's bottom edge lies. One place for these calls keeps the
// level's own files free of the managers' classes, and lets tests put a recording stand-in in
// place (Install), as the engine does with its platform services.
#pragma once

#include "engine/core/math.h"

#include <memory>

namespace game {

class LevelServices {
public:
    virtual ~LevelServices() = default;

    // ---- the sound manager ----
    virtual void PlaySoundWarning();
    virtual void PlayExplosionRain();
    virtual void PlaySoundWellDone();
    virtual void PlaySoundInfo();
    // Plays one of the final clips; its length in seconds (0 when there is nothing to play).
    virtual float PlayLastStageFinished();
    virtual void PlayBirdy();
    virtual void PlayBirdyFalseAnswer();
    virtual void PlayParot();

    // ---- effects and adverts ----
    virtual void SandStormEffect(engine::Vec3 position);
    virtual void HideBanner();

    // ---- the screen, in world units (from the main camera) ----
    virtual float WorldWidth();
    virtual engine::Vec3 BottomLeft();
    virtual engine::Vec3 BottomCenter();
    virtual engine::Vec3 BottomRight();
    // How much larger than the reference view (9 x 16 units) the visible area is; objects made
    // at run time are scaled by its x.
    virtual engine::Vec3 ChangedScale();
    virtual float GrowUpFactor() { return 1.0f; }

    static LevelServices& Current();
    // Puts `services` in place (nullptr: back to the real managers).
    static void Install(std::unique_ptr<LevelServices> services);

    // The width of the view the level's art is laid out for.
    static constexpr float kReferenceWidth = 9.0f;
};

}  // namespace game
