// What scenes, buttons and the control protocol reach by name on the application core's
// managers: every field of the game state, and every operation a binding may call. A name that
// drops out of a table breaks a scene silently, so each is listed here once.
#include "core_fixture.h"

#include "engine/core/game_object.h"
#include "engine/data/json_fields.h"
#include "game/core/game_state.h"

using core_testing::CoreTest;

namespace {

class BindingsTest : public CoreTest {};

TEST_F(BindingsTest, TheGameStateBindsEveryFieldItKeeps) {
    auto* state = world.CreateObject("GameState")->AddComponent<game::GameState>();
    const nlohmann::json fields = engine::DumpFields(*state);
    for (const char* name :
         {"taskAdd10Values", "taskAdd20Values", "taskAdd50Values", "taskAdd100Values", "taskSub10Values",
          "taskSub20Values", "taskSub50Values", "taskSub100Values", "DateLastRateShow", "RatedGame",
          "enumScreenType", "playMusic", "gUIfreeToClick", "levelDificculty", "BaloonFreeToClick", "ScoreAdd10",
          "ScoreAdd20", "ScoreAdd50", "ScoreAdd100", "ScoreSub10", "ScoreSub20", "ScoreSub50", "ScoreSub100",
          "Language", "BoomedBaloons"})
        EXPECT_TRUE(fields.contains(name)) << name;
}

TEST_F(BindingsTest, EveryOperationABindingMayCallIsThereByName) {
    struct Case {
        const char* type;
        std::vector<const char*> operations;
    };
    const Case cases[] = {
        {"ScreenController",
         {"ScreenToTaskAdd10", "ScreenToTaskAdd20", "ScreenToTaskAdd30", "ScreenToTaskAdd50", "ScreenToTaskAdd100",
          "ScreenToTaskSub10", "ScreenToTaskSub20", "ScreenToTaskSub30", "ScreenToTaskSub50", "ScreenToTaskSub100",
          "ScreenToMenuAdd", "ScreenToMenuSub", "Back", "ScreenChanged", "ScreenUp", "QuitGame",
          "ScreenToMenuAddWithInterstitial", "ScreenToMenuSubWithInterstitial"}},
        {"AddController", {"ShowBanner", "HideBanner", "ShowVideo", "ShowVideoOrBanner"}},
        {"Loader",
         {"InstantiateGameStateManager", "InstantiateSoundManagerManager", "InstantiateScreenControllerManager",
          "InstantiateSpeccialEffectsHelper", "InstantiateAddController"}},
        {"GameState",
         {"SetScoreToMenu", "SetScoreToMenuNoPop", "SetBalloonsToMenu", "SetBalloonsNoPopUpToMenu",
          "SaveGameState", "DeleteGameState", "setMonster1", "ResetProgress",
          "InitializeGameState", "LoadGameState"}},
    };
    for (const Case& c : cases) {
        const engine::ComponentType* type = engine::ComponentRegistry::Find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        for (const char* op : c.operations) EXPECT_NE(type->FindOperation(op), nullptr) << c.type << "." << op;
    }
    // "Pause" is heard by the game state but has no handler there: another component of its
    // object may take it.
    EXPECT_EQ(engine::ComponentRegistry::Find("GameState")->FindOperation("Pause"), nullptr);
}

}  // namespace
