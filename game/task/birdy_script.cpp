/*
 * Turns the level's calls into animator parameters and sounds. Call picks one of three reactions,
 * which set their parameter through Anim, while the Play methods hand a clip to the bird's own
 * audio source. The delayed routines speak through LevelServices instead, so their lines do not
 * use that source.
 */
#include "game/task/birdy_script.h"

#include "engine/core/game_object.h"
#include "engine/messages/notification_bus.h"
#include "game/task/level_services.h"

namespace game {

void BirdyScript::Start() {
    audioSourceTweet = GetComponent<engine::AudioSource>();
    animator = GetComponent<engine::Animator>();
    // Listed for "CallParrot", which nothing posts and the bird has no handler for.
    engine::Bus().Register(this, "CallParrot");
}

// The level may call a bird before its first frame (the bird is made in the level's Start).
engine::Animator* BirdyScript::Anim() {
    // A failed lookup is not remembered: the next call tries again, and callers must check for
    // null.
    if (!animator) animator = GetComponent<engine::Animator>();
    return animator.get();
}

void BirdyScript::Call(int32_t mode) {
    switch (mode) {
        case 1:
            Cheer();
            break;
        case 2:
            WrongAnswer();
            break;
        case 3:
            InTheHouse();
            break;
        default:
            break;
    }
}

void BirdyScript::Cheer() {
    if (engine::Animator* a = Anim()) a->SetTrigger(kJump);
}

void BirdyScript::WrongAnswer() {
    if (engine::Animator* a = Anim()) a->SetTrigger(kSad);
}

void BirdyScript::InTheHouse() {
    // Unlike the two triggers above this is a bool parameter, and nothing in this class sets it
    // back to false.
    if (engine::Animator* a = Anim()) a->SetBool(kHouse, true);
}

void BirdyScript::PlayOneShot(const engine::AssetRef<engine::AudioClip>& clip) {
    // A sound may be asked for before Start has run, so the source is fetched here too; a bird
    // without one stays silent.
    if (!audioSourceTweet) audioSourceTweet = GetComponent<engine::AudioSource>();
    if (audioSourceTweet) audioSourceTweet->PlayOneShot(clip);
}

void BirdyScript::PlayTweet() {
    PlayOneShot(audioHappy);
}
void BirdyScript::PlaySad() {
    PlayOneShot(audioSad);
}
void BirdyScript::PlaySong() {
    PlayOneShot(audioSong);
}

engine::Routine BirdyScript::WaitingMethodOnMouseCheer(float delay) {
    co_await engine::Wait(delay);
    // The services are looked up after the wait, so a set installed during the delay is the one
    // that speaks.
    LevelServices::Current().PlayBirdy();
}

engine::Routine BirdyScript::WaitingMethodOnMouseWrongAnswer(float delay) {
    co_await engine::Wait(delay);
    LevelServices::Current().PlayBirdyFalseAnswer();
}

engine::Routine BirdyScript::WaitingMethodOnMouse(float delay) {
    co_await engine::Wait(delay);
    LevelServices::Current().PlayParot();
    // Posted as soon as the voice line has been started, not when it ends: PlayParot returns no
    // length to wait for.
    if (usedInMenu) engine::Bus().Post(this, "CallHelp");
}

void BirdyScript::Fields(engine::FieldVisitor& f) {
    f("audioSad", audioSad);
    f("audioHappy", audioHappy);
    f("audioSong", audioSong);
    f("animator", animator);
    f("usedInMenu", usedInMenu);
    f("audioSourceTweet", audioSourceTweet);
}

void BirdyScript::Operations(engine::OperationTable<BirdyScript>& ops) {
    ops("Call", &BirdyScript::Call);
    ops("Cheer", &BirdyScript::Cheer);
    ops("WrongAnswer", &BirdyScript::WrongAnswer);
    ops("InTheHouse", &BirdyScript::InTheHouse);
    ops("PlayTweet", &BirdyScript::PlayTweet);
    ops("PlaySad", &BirdyScript::PlaySad);
    ops("PlaySong", &BirdyScript::PlaySong);
    // These three names lead to the wrappers that pass the routine to StartRoutine; the methods of
    // the same name only return one.
    ops("WaitingMethodOnMouseCheer", &BirdyScript::StartOnMouseCheer);
    ops("WaitingMethodOnMouseWrongAnswer", &BirdyScript::StartOnMouseWrongAnswer);
    ops("WaitingMethodOnMouse", &BirdyScript::StartOnMouse);
}

}  // namespace game
