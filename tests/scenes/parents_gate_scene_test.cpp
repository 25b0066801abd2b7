// The parents' gate in the real main menu, in front of the store page: a storm of random taps
// never gets through, a grown-up holding the named numbers does, cancelling leaves the child
// where it was; and in every scene file the store page is reached only through a gate.
#include "game_session.h"

#include "engine/core/game_object.h"
#include "engine/services/services.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_state.h"
#include "game/parents/parents_gate.h"
#include "game/ui/rate_us_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

using scene_testing::GameSession;

const std::string kCanvas = "MainMenu/CanvasMainMenu";
const std::string kGate = kCanvas + "/GateRate";
const std::string kRatePanel = kCanvas + "/RatePanel";

class RateGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.started());
        ASSERT_TRUE(session.RunUntilScene("MenuMain1"));
        // The store page opens only while online; this machine's own network must not decide.
        engine::Services::Application().SetOffline(false);
        engine::Services::Application().ForceReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        gate = session.Find(kGate)->GetComponent<game::ParentsGate>();
        ASSERT_NE(gate, nullptr);
        session.Find(kCanvas + "/PanelButtons/PageRight/RateUs")->GetComponent<game::RateUsScript>()->Click();  // the heart
        session.Frames(2);
        session.TapObject(kRatePanel + "/Card/RateNow");
        ASSERT_TRUE(gate->isOpen()) << "\"Rate now\" opens the gate instead of the store page";
    }
    void TearDown() override { engine::Services::Application().ForceReachability(std::nullopt); }

    std::string ChoicePath(int target) const {
        const auto& offered = gate->offered();
        for (size_t i = 0; i < offered.size(); ++i)
            if (offered[i] == target) return kGate + "/Panel/Card/Choice" + std::to_string(i);
        ADD_FAILURE() << target << " is not offered";
        return "";
    }
    // Lookups find active objects only.
    bool RatePanelShown() const { return session.Find(kRatePanel) != nullptr; }
    bool StoreOpened() const { return !session.Of("url").empty(); }

    mutable GameSession session{11};
    game::ParentsGate* gate = nullptr;
};

TEST_F(RateGateTest, AStormOfRandomTapsNeverGetsThrough) {
    std::mt19937 random(20261224);
    const engine::Rect area = session.Find(kGate + "/Panel")->GetComponent<engine::RectTransform>()->ScreenRect();
    std::uniform_real_distribution<float> x(area.x, area.x + area.width), y(area.y, area.y + area.height);
    std::uniform_int_distribution<int> pause(0, 4), kind(0, 9);
    int reopened = 0;
    for (int i = 0; i < 2500; ++i) {
        const engine::Vec2 at{x(random), y(random)};
        if (kind(random) == 0) {
            // A finger that slides while it is down.
            session.Hold(at, 0.3f);
        } else {
            session.Tap(at);
        }
        session.Frames(pause(random));
        if (!gate->isOpen()) {  // the storm found the gate's Back: the child presses "Rate now" again
            ASSERT_TRUE(RatePanelShown());
            session.TapObject(kRatePanel + "/Card/RateNow");
            ++reopened;
        }
        ASSERT_FALSE(StoreOpened()) << "after " << i + 1 << " taps";
    }
    EXPECT_EQ(game::GameState::Instance->RatedGame, 0);
    EXPECT_TRUE(session.Of("analytics").empty());
    EXPECT_GT(reopened, 0) << "the storm should have reached the gate's Back now and then";
}

TEST_F(RateGateTest, HoldingTheNamedNumbersOpensTheStorePage) {
    for (int step = 0; step < gate->steps; ++step) {
        ASSERT_EQ(gate->step(), step);
        session.Hold(session.CentreOf(ChoicePath(gate->target())), gate->holdSeconds + 0.1f);
    }
    EXPECT_FALSE(gate->isOpen());
    ASSERT_EQ(session.Of("url").size(), 1u);
    EXPECT_EQ(session.Of("url")[0]["url"].get<std::string>().rfind("market://details?id=", 0), 0u);
    EXPECT_EQ(game::GameState::Instance->RatedGame, 1);
    EXPECT_FALSE(RatePanelShown()) << "rating hides the panel as before";
}

TEST_F(RateGateTest, ShortHoldsWrongPressesAndStaleFingersCountForNothing) {
    // Held not quite long enough: the bar empties, the step stays.
    session.Hold(session.CentreOf(ChoicePath(gate->target())), gate->holdSeconds - 0.3f);
    EXPECT_EQ(gate->step(), 0);
    EXPECT_FLOAT_EQ(gate->heldSeconds(), 0);

    // A wrong number: new numbers, and the finger kept down on the same place (which may now show
    // the right number) does not count, however long it stays.
    const auto& offered = gate->offered();
    size_t wrong = 0;
    while (offered[wrong] == gate->target()) ++wrong;
    session.Hold(session.CentreOf(kGate + "/Panel/Card/Choice" + std::to_string(wrong)), 8);
    EXPECT_TRUE(gate->isOpen());
    EXPECT_EQ(gate->step(), 0);
    EXPECT_FALSE(StoreOpened());

    // A first number held, then a wrong press: back to the first step.
    session.Seconds(gate->lockSeconds + 0.1);
    session.Hold(session.CentreOf(ChoicePath(gate->target())), gate->holdSeconds + 0.1f);
    ASSERT_EQ(gate->step(), 1);
    wrong = 0;
    while (gate->offered()[wrong] == gate->target()) ++wrong;
    session.Tap(session.CentreOf(kGate + "/Panel/Card/Choice" + std::to_string(wrong)));
    EXPECT_EQ(gate->step(), 0);
    EXPECT_TRUE(gate->locked());
    EXPECT_FALSE(StoreOpened());
}

TEST_F(RateGateTest, BackLeavesTheChildWhereItWas) {
    session.TapObject(kGate + "/Panel/Card/Cancel");
    EXPECT_FALSE(gate->isOpen());
    EXPECT_TRUE(RatePanelShown()) << "the rate-us panel is still there";
    EXPECT_EQ(session.activeScene(), "MenuMain1");
    EXPECT_FALSE(StoreOpened());
    EXPECT_EQ(game::GameState::Instance->RatedGame, 0);
    EXPECT_TRUE(session.Of("analytics").empty());
}

// Scene data could bind a control straight to the store page again; every binding of an
// operation that leaves the game must sit in a gate's onPassed.
void CollectWaysOut(const nlohmann::json& node, bool inGate, const std::string& where, std::vector<std::string>& bad) {
    if (node.is_object()) {
        if (node.contains("operation") && node["operation"] == "ButtonRateNow" && !inGate) bad.push_back(where);
        for (auto& [key, value] : node.items()) CollectWaysOut(value, inGate || key == "onPassed", where, bad);
    } else if (node.is_array()) {
        for (const auto& item : node) CollectWaysOut(item, inGate, where, bad);
    }
}

TEST(ParentsGateData, EveryWayOutOfTheGameIsBehindAGate) {
    std::vector<std::string> bad;
    int gated = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(SKYSUMS_SOURCE_DIR) + "/assets/scenes")) {
        std::ifstream in(entry.path());
        const nlohmann::json scene = nlohmann::json::parse(in);
        CollectWaysOut(scene, false, entry.path().filename().string(), bad);
        const std::string text = scene.dump();
        for (size_t at = text.find("\"ParentsGate\""); at != std::string::npos; at = text.find("\"ParentsGate\"", at + 1)) ++gated;
    }
    EXPECT_TRUE(bad.empty()) << "ungated store page in " << (bad.empty() ? "" : bad[0]);
    EXPECT_GE(gated, 1);
}

}  // namespace
