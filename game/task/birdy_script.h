// One bird. The task level moves the bird itself; the bird turns the level's calls into
// animations (a hop, a sad shake, settling into its house) and offers its sounds and delayed
// voice lines to the events of its animation clips. A bird shown in a menu (usedInMenu) also
// asks for help after its voice line.
#pragma once

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/data/assets.h"
#include "engine/routines/routine.h"

namespace game {

class BirdyScript final : public engine::Component {
    ENGINE_COMPONENT(BirdyScript)
public:
    static constexpr const char* kJump = "trgJump";
    static constexpr const char* kSad = "trgSad";
    static constexpr const char* kHouse = "boolHouse";

    engine::AssetRef<engine::AudioClip> audioSad;
    engine::AssetRef<engine::AudioClip> audioHappy;
    engine::AssetRef<engine::AudioClip> audioSong;
    engine::Ref<engine::Animator> animator;
    bool usedInMenu = false;
    engine::Ref<engine::AudioSource> audioSourceTweet;

    // 1: cheer, 2: sad, 3: into the house; any other mode does nothing.
    void Call(int32_t mode);
    void Cheer();
    void WrongAnswer();
    void InTheHouse();  // the house animation stays for good

    void PlayTweet();
    void PlaySad();
    void PlaySong();

    engine::Routine WaitingMethodOnMouseCheer(float delay);
    engine::Routine WaitingMethodOnMouseWrongAnswer(float delay);
    engine::Routine WaitingMethodOnMouse(float delay);

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<BirdyScript>& ops);

private:
    engine::Animator* Anim();
    void PlayOneShot(const engine::AssetRef<engine::AudioClip>& clip);
    // Animation events start the voice lines by name.
    void StartOnMouseCheer(float delay) { StartRoutine(WaitingMethodOnMouseCheer(delay)); }
    void StartOnMouseWrongAnswer(float delay) { StartRoutine(WaitingMethodOnMouseWrongAnswer(delay)); }
    void StartOnMouse(float delay) { StartRoutine(WaitingMethodOnMouse(delay)); }
};

}  // namespace game
