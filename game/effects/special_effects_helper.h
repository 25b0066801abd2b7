// The persistent effects manager: it holds the particle-effect templates and the effect sounds,
// and offers one operation per kind of effect. Each makes a copy of a template at a world
// position (tinted where the effect has a colour), lets the copy remove itself after a fixed
// time, and plays the effect's sound on the manager's own audio source. Callers never keep the
// copies. Reached as SpecialEffectsHelper::Instance.
//
// The colour goes on each copy rather than on the shared template: every coloured effect sets
// its colour right before its copy is made, so the picture is the same either way, and the
// templates stay as their files describe them.
#pragma once

#include <optional>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/messages/notification.h"
#include "game/core/global_enums.h"

namespace game {

class SpecialEffectsHelper final : public engine::Component {
    ENGINE_COMPONENT(SpecialEffectsHelper)
public:
    using enumColorNames = GlobalEnums::enumColorNames;

    inline static engine::Ref<SpecialEffectsHelper> Instance;

    // A particle copy lives this many times its template's start lifetime; a copy of a whole
    // object template (the two-layer burst) lives kObjectLifetime seconds.
    static constexpr float kParticleLifetimeFactor = 3.3f;
    static constexpr float kObjectLifetime = 3.0f;

    engine::AssetRef<engine::Prefab> SmallExplosionEffect;
    engine::AssetRef<engine::Prefab>
        LeterExplosionEffect2;  // a particle system, a second one on its first child
    engine::AssetRef<engine::AudioClip> audiofireworks;
    engine::AssetRef<engine::Prefab> TargetHitWithPenColorExplosionEffect;
    engine::AssetRef<engine::Prefab> TargetHitWithWrongColorExplosionEffect;
    engine::AssetRef<engine::Prefab> TintShootEffect;
    engine::AssetRef<engine::Prefab> SandStorm;
    engine::AssetRef<engine::AudioClip> audioTintShoot;
    engine::AssetRef<engine::AudioClip> audioCollorExplosion;
    engine::AssetRef<engine::AudioClip> audioWrongCollorExplosion;
    engine::Ref<engine::AudioSource> audioSource;

    // The coloured explosion of a balloon. The two names do the same; callers use both.
    void TargetHitWithPenColorExplosionLetterRightCollorNoDelay(engine::Vec3 position, engine::Color color);
    void TargetHitWithPenColorExplosionLetterRightCollor(engine::Vec3 position, engine::Color color);
    void TargetHitWithwrongColorExplosion(engine::Vec3 position, engine::Color color);
    void TintShootWithPenColor(engine::Vec3 position, enumColorNames enumColor);
    void SandStormEffect(engine::Vec3 position);
    // The small explosion has no colour of its own: enumColor is not used.
    void CoinIncrease(engine::Vec3 position, enumColorNames enumColor);
    // A two-layer burst: the outer layer in enumColor, the inner one in a random balloon colour.
    void LeterExplosion2(engine::Vec3 position, enumColorNames enumColor);

    // A copy of a particle template at `position`, unturned, in `startColor` if one is given,
    // removed after its start lifetime x kParticleLifetimeFactor. Nothing for an unset template.
    engine::GameObject* instantiate(const engine::AssetRef<engine::Prefab>& particleTemplate,
                                    engine::Vec3 position,
                                    std::optional<engine::Color> startColor = std::nullopt);
    // A copy of an object template at `position`, unturned, removed after kObjectLifetime.
    engine::GameObject* instantiateObject(const engine::AssetRef<engine::Prefab>& objectTemplate,
                                          engine::Vec3 position);

    void Awake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<SpecialEffectsHelper>& ops);

private:
    // By name, the position in the message's vector: what a level or an animation event calls.
    void SandStormEffectAt(const engine::Notification& info);
    void ColoredEffect(const engine::AssetRef<engine::Prefab>& effect, engine::Vec3 position,
                       engine::Color color, const engine::AssetRef<engine::AudioClip>& sound);
    void PlaySound(const engine::AssetRef<engine::AudioClip>& sound);
};

}  // namespace game
