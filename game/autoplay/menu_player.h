// The built-in player's part in the menus. In the main menu it now and then pages to the
// difficulty and picks one, then opens the addition or the subtraction level menu; in a level
// menu it picks one of the ranges or, now and then, goes back to the main menu. Every choice is
// drawn from the auto player's own generator.
#pragma once

#include "game/autoplay/auto_player.h"

#include <string>

namespace game {

class MainMenuPlayer final : public ScenePlayer {
public:
    static constexpr float kLookMin = 0.8f, kLookMax = 1.6f;  // seconds before each tap
    void Step(AutoPlayer& player) override;

private:
    bool TapPath(AutoPlayer& player, const std::string& path);
    int step_ = 0;
    double nextAt_ = -1;
    bool changeDifficulty_ = false;
    int difficulty_ = 1;
    bool addition_ = true;
};

class LevelMenuPlayer final : public ScenePlayer {
public:
    static constexpr float kLookMin = 0.8f, kLookMax = 1.6f;
    static constexpr float kBackChance = 0.4f;  // back to the main menu instead of a range
    void Step(AutoPlayer& player) override;

private:
    double tapAt_ = -1;
    bool tapped_ = false;
};

void RegisterMenuPlayers();

}  // namespace game
