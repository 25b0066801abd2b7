#include "game/autoplay/menu_player.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

#include <memory>

namespace game {

namespace {
const char* const kRanges[] = {"Button10", "Button20", "Button50", "Button100"};
}

bool MainMenuPlayer::TapPath(AutoPlayer& player, const std::string& path) {
    engine::GameObject* target = player.world().Find(path);
    if (!target || !target->activeInHierarchy() || !player.TapObject(*target)) return false;
    nextAt_ = player.sceneTime() + player.Range(kLookMin, kLookMax);
    ++step_;
    return true;
}

// Steps: (page left, pick a difficulty, page back,) open a level menu.
void MainMenuPlayer::Step(AutoPlayer& player) {
    if (nextAt_ < 0) {
        changeDifficulty_ = player.Chance(0.5f);
        difficulty_ = player.Range(1, 4);
        addition_ = player.Chance(0.5f);
        nextAt_ = player.sceneTime() + player.Range(kLookMin, kLookMax);
        if (!changeDifficulty_) step_ = 3;
    }
    if (player.sceneTime() < nextAt_ || !player.readyToTap()) return;
    const std::string canvas = "MainMenu/CanvasMainMenu/";
    switch (step_) {
        case 0: TapPath(player, canvas + "ArrowLeft"); break;
        case 1: TapPath(player, canvas + "PanelButtons/PageLeft/Difficulty" + std::to_string(difficulty_)); break;
        case 2: TapPath(player, canvas + "ArrowRight"); break;
        case 3: TapPath(player, canvas + "PanelButtons/PageCenter/" + (addition_ ? "CardAdd" : "CardSub")); break;
        default: break;
    }
}

void LevelMenuPlayer::Step(AutoPlayer& player) {
    if (tapped_) return;
    if (tapAt_ < 0) tapAt_ = player.sceneTime() + player.Range(kLookMin, kLookMax);
    if (player.sceneTime() < tapAt_ || !player.readyToTap()) return;
    // A level ends in its level menu; going back now and then lets the main menu vary the
    // operation and the difficulty too, instead of one level menu for the whole run.
    const std::string name = player.Chance(kBackChance) ? "ButtonBack" : kRanges[player.Range(0, 4)];
    engine::GameObject* button = player.world().Find("LevelMenu/CanvasLevelMenu/" + name);
    if (button && player.TapObject(*button)) tapped_ = true;
}

void RegisterMenuPlayers() {
    AutoPlayer::RegisterScene("MenuMain1", [] { return std::make_unique<MainMenuPlayer>(); });
    for (const char* scene : {"MenuLevelAdd", "MenuLevelSub"})
        AutoPlayer::RegisterScene(scene, [] { return std::make_unique<LevelMenuPlayer>(); });
}

}  // namespace game
