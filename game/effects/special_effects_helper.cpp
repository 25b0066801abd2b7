/*
 * Turns a request for an effect into a copy of a particle template, a colour and a sound. The
 * coloured effects run through ColoredEffect, which calls instantiate and then PlaySound; the
 * burst uses instantiateObject instead, because it has two layers to tint. Both copying methods
 * schedule the removal of a copy as soon as it is made, so nothing has to track it afterwards. If
 * a template is missing, an effect that has a sound still asks for it.
 */
#include "game/effects/special_effects_helper.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/instantiate.h"
#include "engine/particles/particle_system.h"
#include "game/core/single_instance.h"
#include "game/util/global_methodes.h"

namespace game {

namespace {

// Prefers the system on the object itself and looks among its children only when there is none;
// null means that neither search found one.
engine::ParticleSystem* ParticlesOf(engine::GameObject& object) {
    if (auto* own = object.GetComponent<engine::ParticleSystem>()) return own;
    return object.GetComponentInChildren<engine::ParticleSystem>(true);
}

engine::ParticleSystem* ParticlesOfFirstChild(engine::GameObject& object) {
    // Tested first because GetChild(0) needs a child to exist; without one the inner layer is
    // simply not tinted.
    if (object.transform().childCount() == 0) return nullptr;
    return object.transform().GetChild(0)->gameObject()->GetComponent<engine::ParticleSystem>();
}

}  // namespace

void SpecialEffectsHelper::Awake() {
    ApplySingleInstanceRule(*this, Instance, ManagerKind::SpecialEffectsHelper);
}

void SpecialEffectsHelper::Start() {
    // Replaces whatever audioSource held before, such as a value read through Fields.
    audioSource = GetComponent<engine::AudioSource>();
}

// ---- the effects ----------------------------------------------------------------------------

void SpecialEffectsHelper::TargetHitWithPenColorExplosionLetterRightCollorNoDelay(engine::Vec3 position,
                                                                                  engine::Color color) {
    ColoredEffect(TargetHitWithPenColorExplosionEffect, position, color, audioCollorExplosion);
}

void SpecialEffectsHelper::TargetHitWithPenColorExplosionLetterRightCollor(engine::Vec3 position,
                                                                           engine::Color color) {
    ColoredEffect(TargetHitWithPenColorExplosionEffect, position, color, audioCollorExplosion);
}

void SpecialEffectsHelper::TargetHitWithwrongColorExplosion(engine::Vec3 position, engine::Color color) {
    ColoredEffect(TargetHitWithWrongColorExplosionEffect, position, color, audioWrongCollorExplosion);
}

void SpecialEffectsHelper::TintShootWithPenColor(engine::Vec3 position, enumColorNames enumColor) {
    // The colour name is resolved here, since ColoredEffect takes a finished colour.
    ColoredEffect(TintShootEffect, position, GlobalMethodes::GetColorFromEnumColorName(enumColor),
                  audioTintShoot);
}

void SpecialEffectsHelper::SandStormEffect(engine::Vec3 position) {
    // With no colour argument the copy keeps the start colour of its template. This effect plays
    // no sound.
    instantiate(SandStorm, position);
}

void SpecialEffectsHelper::CoinIncrease(engine::Vec3 position, enumColorNames) {
    instantiate(SmallExplosionEffect, position);
}

void SpecialEffectsHelper::LeterExplosion2(engine::Vec3 position, enumColorNames enumColor) {
    const engine::Color outer = GlobalMethodes::GetColorFromEnumColorName(enumColor);
    // Drawn anew for each burst and not compared with outer, so nothing here rules out two layers
    // of the same colour.
    const engine::Color inner =
        GlobalMethodes::GetColorFromEnumColorName(GlobalMethodes::GetRandomColorEnum());
    if (engine::GameObject* burst = instantiateObject(LeterExplosionEffect2, position)) {
        if (auto* ps = burst->GetComponent<engine::ParticleSystem>()) ps->startColor.Set(outer);
        if (auto* ps = ParticlesOfFirstChild(*burst)) ps->startColor.Set(inner);
    }
    // Stands outside the if, so the sound is asked for even when no burst could be made.
    PlaySound(audiofireworks);
}

void SpecialEffectsHelper::ColoredEffect(const engine::AssetRef<engine::Prefab>& effect,
                                         engine::Vec3 position, engine::Color color,
                                         const engine::AssetRef<engine::AudioClip>& sound) {
    instantiate(effect, position, color);
    PlaySound(sound);
}

// ---- copies and sounds ----------------------------------------------------------------------

engine::GameObject* SpecialEffectsHelper::instantiate(
    const engine::AssetRef<engine::Prefab>& particleTemplate, engine::Vec3 position,
    std::optional<engine::Color> startColor) {
    if (!particleTemplate) {
        engine::Log::Warning(
            "SpecialEffectsHelper: an effect template is not set" +
            (particleTemplate.path().empty() ? std::string() : " (" + particleTemplate.path() + ")"));
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(particleTemplate, position, 0);
    if (!copy) return nullptr;
    engine::ParticleSystem* ps = ParticlesOf(*copy);
    // Set before the copy's first step, so that even its first particles have the colour.
    if (ps && startColor) ps->startColor.Set(*startColor);
    if (!ps)
        engine::Log::Warning("SpecialEffectsHelper: " + particleTemplate.path() + " has no particle system");
    // The longest start lifetime counts, with a margin on top: a maximum of 2 s gives 2 x 3.3 =
    // 6.6 s. A copy without a particle system has no such value and gets the fixed 3 s, so it is
    // removed as well.
    const float lifetime = ps ? ps->startLifetime.max * kParticleLifetimeFactor : kObjectLifetime;
    engine::Destroy(copy, lifetime);
    return copy;
}

// Leaves colours to the caller, who sets them on the returned copy right away, as LeterExplosion2
// does. The pointer must not be relied on after kObjectLifetime, and it can be null.
engine::GameObject* SpecialEffectsHelper::instantiateObject(
    const engine::AssetRef<engine::Prefab>& objectTemplate, engine::Vec3 position) {
    if (!objectTemplate) {
        engine::Log::Warning(
            "SpecialEffectsHelper: an effect template is not set" +
            (objectTemplate.path().empty() ? std::string() : " (" + objectTemplate.path() + ")"));
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(objectTemplate, position, 0);
    if (copy) engine::Destroy(copy, kObjectLifetime);
    return copy;
}

void SpecialEffectsHelper::PlaySound(const engine::AssetRef<engine::AudioClip>& sound) {
    // Looked up here too: an effect asked for in the manager's first frame, before its Start.
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    // A missing source or clip is passed over without a warning, unlike a missing template.
    if (audioSource && sound) audioSource->PlayOneShot(sound, 1.0f);
}

void SpecialEffectsHelper::SandStormEffectAt(const engine::Notification& info) {
    const auto position = info.data.asVec3();
    // A message without a vector ends in a warning instead of a storm at some default point.
    if (!position) {
        engine::Log::Warning(
            "SpecialEffectsHelper.SandStormEffect needs a position (a vector) in its message");
        return;
    }
    SandStormEffect(*position);
}

// ---- data -----------------------------------------------------------------------------------

void SpecialEffectsHelper::Fields(engine::FieldVisitor& f) {
    // The keys are part of the data format, odd spellings included: renaming one here would cut it
    // off from data that uses the old name.
    f("SmallExplosionEffect", SmallExplosionEffect);
    f("LeterExplosionEffect2", LeterExplosionEffect2);
    f("audiofireworks", audiofireworks);
    f("TargetHitWithPenColorExplosionEffect", TargetHitWithPenColorExplosionEffect);
    f("TargetHitWithWrongColorExplosionEffect", TargetHitWithWrongColorExplosionEffect);
    f("TintShootEffect", TintShootEffect);
    f("SandStorm", SandStorm);
    f("audioTintShoot", audioTintShoot);
    f("audioCollorExplosion", audioCollorExplosion);
    f("audioWrongCollorExplosion", audioWrongCollorExplosion);
    f("audioSource", audioSource);
}

void SpecialEffectsHelper::Operations(engine::OperationTable<SpecialEffectsHelper>& ops) {
    // The name leads to SandStormEffectAt, not to the public method of the same name, because a
    // call by name brings its position inside a notification.
    ops("SandStormEffect", &SpecialEffectsHelper::SandStormEffectAt);
}

}  // namespace game
