/*
 * Drives the sound manager's audio2 source from the music switch: Apply mutes and starts it, and
 * OnDestroy stops it when the next screen is a level.
 */
#include "game/ui/menu_music.h"

#include "game/audio/sound_manager.h"
#include "game/core/game_state.h"

namespace game {

namespace {
engine::AudioSource* MusicSource() {
    return SoundManager::Instance ? SoundManager::Instance->audio2.get() : nullptr;
}

bool GoingIntoLevel() {
    using GlobalEnums::ScreenType;
    if (!GameState::Instance) return false;
    const ScreenType screen = GameState::Instance->enumScreenType;
    // This relies on the enum's order: both ends count as levels, and so does any type declared
    // between them.
    return screen >= ScreenType::TaskAdd10 && screen <= ScreenType::TaskOrder;
}
}  // namespace

void MenuMusic::Apply() {
    engine::AudioSource* music = MusicSource();
    if (!music) return;
    music->mute = !(GameState::Instance && GameState::Instance->playMusic);
    // Started even while muted, so switching the music on later only has to unmute it.
    if (!music->isPlaying() && music->clip) music->Play();
}

void MenuMusic::OnDestroy() {
    engine::AudioSource* music = MusicSource();
    if (music && GoingIntoLevel()) music->Stop();
}

}  // namespace game
