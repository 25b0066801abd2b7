// What the task level asks of the world outside its scene: the persistent sound, effects and
// advert managers, and where the screen's bottom edge lies. One place for these calls keeps the
// level's own files free of the managers' classes, and lets tests put a recording stand-in in
// place (Install), as the engine does with its platform services.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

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
    virtual void PlayBirdyHouse();
    // A sentence of voice clips by key, read word by word; a new line cuts it.
    virtual void Say(const std::vector<std::string>& keys);
    virtual void StopSaying();
    virtual bool IsSaying();
    virtual bool IsSpeaking();

    // ---- effects and adverts ----
    virtual void SandStormEffect(engine::Vec3 position);
    virtual void HideBanner();

    // ---- the screen, in world units (the engine's camera fit) ----
    virtual float WorldWidth();
    virtual engine::Vec3 BottomLeft();
    virtual engine::Vec3 BottomCenter();
    virtual engine::Vec3 BottomRight();
    // How the visible area compares with the 9:16 view the art is laid out for; objects made at
    // run time are scaled by its x and by the grow-up factor.
    virtual engine::Vec3 ChangedScale();
    virtual float GrowUpFactor();

    static LevelServices& Current();
    // Puts `services` in place (nullptr: back to the real managers).
    static void Install(std::unique_ptr<LevelServices> services);
};

}  // namespace game
